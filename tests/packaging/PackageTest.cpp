// The Debian package: its control data, where it puts each file, and whether the desktop files
// in it agree with each other and pass the freedesktop validators.
#include "UnpackedPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>

namespace nudgeon::test {
namespace {

// Paths are relative to the unpacked package root and are resolved through package_.Path.
const QString DesktopEntry = "usr/share/applications/nudgeon.desktop";
const QString AutostartEntry = "usr/share/nudgeon/nudgeon-autostart.desktop";
const QString Metainfo = "usr/share/metainfo/app.nudgeon.Nudgeon.metainfo.xml";
const QString ManualPage = "usr/share/man/man1/nudgeon.1";

// Runs dpkg-deb --field on the built package file and returns the tool's output.
QString ControlField(const QString& field)
{
    return RunTool("dpkg-deb", {"--field", PackageFile(), field}).output;
}

// The Depends field as its groups of alternatives, each a list of bare package names.
QList<QStringList> DependencyGroups()
{
    // Example: "libc6 (>= 2.34), foo | bar (>= 1)" splits on ',' into two groups. Each group
    // splits on '|', loses its parenthesised version and is trimmed, giving [["libc6"], ["foo",
    // "bar"]].
    QList<QStringList> groups;
    for (const QString& group : ControlField("Depends").split(',', Qt::SkipEmptyParts)) {
        QStringList names;
        for (QString alternative : group.split('|')) {
            alternative.remove(QRegularExpression(R"(\(.*\))"));
            names << alternative.trimmed();
        }
        groups << names;
    }
    return groups;
}

// Unpacks the package before each test and prints the unpack log when unpacking fails.
class PackageTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(package_.Unpacked()) << package_.Log().toStdString(); }
    UnpackedPackage package_;
};

// Needs only the .deb file, not an unpacked tree, so it uses no fixture. The version and
// architecture are compared with compile-time macros, so package and build must agree.
TEST(PackageFileTest, ItsControlDataAgreesWithItsName)
{
    ASSERT_TRUE(QFileInfo::exists(PackageFile())) << PackageFile().toStdString();
    EXPECT_EQ(ControlField("Package"), "nudgeon");
    EXPECT_EQ(ControlField("Version"), NUDGEON_VERSION);
    EXPECT_EQ(ControlField("Architecture"), NUDGEON_ARCHITECTURE);
}

TEST(PackageFileTest, DependsOnTheRuntimeLibrariesAndAGeneralMidiSoundfont)
{
    const QList<QStringList> groups = DependencyGroups();
    const QString required[] = {"libqt6widgets6", "libqt6gui6", "libsdl2-mixer-2.0-0",
                                "timgm6mb-soundfont"};
    for (const QString& package : required) {
        SCOPED_TRACE(package.toStdString());
        // A required name passes when it appears in any group, even as one alternative among
        // several.
        EXPECT_TRUE(std::any_of(groups.begin(), groups.end(), [&](const QStringList& names) {
            return names.contains(package);
        })) << ControlField("Depends").toStdString();
    }
}

TEST_F(PackageTest, PutsEachFileInItsStandardPlaceUnderUsr)
{
    QStringList expected = {"usr/bin/nudgeon", DesktopEntry, AutostartEntry,
                            Metainfo,          ManualPage,   ScalableIconPath()};
    // One PNG icon is expected for each size in IconSizes.
    for (const int size : IconSizes)
        expected << PngIconPath(size);
    for (const QString& file : expected) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(QFileInfo(package_.Path(file)).isFile());
    }
    EXPECT_TRUE(QFileInfo(package_.Path("usr/bin/nudgeon")).isExecutable());
    // The root must hold only "usr", so nothing is installed outside /usr.
    EXPECT_EQ(QDir(package_.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"usr"});
}

TEST_F(PackageTest, TheManualPageNamesEveryCommandOfTheProgram)
{
    QFile page(package_.Path(ManualPage));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.startsWith(".TH NUDGEON 1 ")) << text.left(40).toStdString();
    EXPECT_TRUE(text.contains(QString("\"Nudgeon %1\"").arg(NUDGEON_VERSION)));
    // "\\-" is the escaped hyphen as written in roff source. The trailing space stops "add " from
    // matching only inside "add\-repeating".
    for (const char* command :
         {"add ", "add\\-repeating ", "list ", "next ", "done ", "delete ", "snooze ", "purge "})
        EXPECT_TRUE(text.contains(command)) << command;
}

TEST_F(PackageTest, BothDesktopEntriesStartTheInstalledProgramWithItsIcon)
{
    for (const QString& entry : {DesktopEntry, AutostartEntry}) {
        SCOPED_TRACE(entry.toStdString());
        const QString file = package_.Path(entry);
        EXPECT_EQ(DesktopEntryValue(file, "Name"), "Nudgeon!");
        // Exec names a program on the PATH, which for a package under /usr is /usr/bin.
        const QString program = DesktopEntryValue(file, "Exec").section(' ', 0, 0);
        EXPECT_FALSE(program.contains('/'));
        EXPECT_TRUE(QFileInfo(package_.Path("usr/bin/" + program)).isExecutable())
            << program.toStdString();
        // The entry's Icon name must resolve to the scalable icon and to a PNG at every size.
        const QString icon = DesktopEntryValue(file, "Icon");
        EXPECT_TRUE(QFileInfo::exists(package_.Path(ScalableIconPath(icon)))) << icon.toStdString();
        for (const int size : IconSizes)
            EXPECT_TRUE(QFileInfo::exists(package_.Path(PngIconPath(size, icon))))
                << icon.toStdString() << " at " << size;
    }
    // Categories is checked on the main entry only.
    EXPECT_EQ(DesktopEntryValue(package_.Path(DesktopEntry), "Categories"), "Utility;Clock;");
}

TEST_F(PackageTest, MetainfoNamesTheInstalledDesktopEntryAndThisVersionAsItsNewestRelease)
{
    QFile file(package_.Path(Metainfo));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString id, launchable, newestRelease;
    // id and launchable keep the last such element met. newestRelease keeps the first release
    // element, because it is assigned only while still empty.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"id")
            id = xml.readElementText();
        else if (xml.name() == u"launchable")
            launchable = xml.readElementText();
        else if (xml.name() == u"release" && newestRelease.isEmpty())
            newestRelease = xml.attributes().value("version").toString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The file name is "app.nudgeon.Nudgeon.metainfo.xml", so id must be "app.nudgeon.Nudgeon".
    EXPECT_EQ(QFileInfo(Metainfo).fileName(), id + ".metainfo.xml");
    // launchable must be "nudgeon.desktop" for the joined path to equal DesktopEntry.
    EXPECT_EQ("usr/share/applications/" + launchable, DesktopEntry);
    EXPECT_EQ(newestRelease, NUDGEON_VERSION);
}

TEST_F(PackageTest, DesktopFilesPassTheFreedesktopValidators)
{
    struct Validation {
        QString program;
        QStringList arguments;
        // When true, any output, including warnings, fails the check. appstreamcli rows set it
        // false, so only their exit code is checked.
        bool silentWhenValid;
    };
    const Validation validations[] = {
        {"desktop-file-validate", {package_.Path(DesktopEntry)}, true},
        {"desktop-file-validate", {package_.Path(AutostartEntry)}, true},
        {"appstreamcli", {"validate", "--no-net", package_.Path(Metainfo)}, false},
        // The whole tree: the metainfo's desktop entry and icons are really there.
        {"appstreamcli", {"validate-tree", "--no-net", package_.Root()}, false},
    };
    for (const Validation& validation : validations) {
        SCOPED_TRACE((validation.program + " " + validation.arguments.join(' ')).toStdString());
        const CommandResult result = RunTool(validation.program, validation.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
        if (validation.silentWhenValid) {
            EXPECT_EQ(result.output, "");
        }
    }
}

} // namespace
} // namespace nudgeon::test
