// Where the main window opens, on a desktop whose window manager frames it: the same place at
// every start, and on the screen even when it was saved where no screen is any more.
#include "AppProcess.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace nudgeon::test {
namespace {

// The placement the settings file holds, as "Left,Top,Right,Bottom".
QString SavedPlacement(const ProgramCopy& program)
{
    QFile settings(program.FilePath("Nudgeon.INI"));
    if (!settings.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(settings.readAll());
    QStringList edges;
    for (const char* key : {"Left", "Top", "Right", "Bottom"}) {
        const auto match = QRegularExpression(QString("\\n%1=(-?\\d+)").arg(key)).match(text);
        edges << (match.hasMatch() ? match.captured(1) : "?");
    }
    return edges.join(',');
}

class WindowPlacementEndToEnd : public testing::Test {
protected:
    XvfbServer server{{QSize(1024, 768), true, false}};
    RuntimeDir runtime;
    ProgramCopy program;

    void SetUp() override { ASSERT_TRUE(server.IsRunning()) << "Xvfb and openbox are needed"; }

    // Starts the program and returns its main window once its placement is in force.
    QString StartAndSettle()
    {
        program.Start(runtime.path(), server.Display());
        const QString window = WaitForWindow("Nudgeon!", server.Display());
        // The restored rectangle waits for the window manager's frame for a moment.
        QThread::msleep(2000);
        return window;
    }
};

TEST_F(WindowPlacementEndToEnd, TenRestartsLeaveTheWindowWhereItWas)
{
    QString first;
    QRect firstGeometry;
    for (int start = 1; start <= 10; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const QString window = StartAndSettle();
        ASSERT_FALSE(window.isEmpty()) << program.Report(server.Display());
        const QRect geometry = WindowGeometry(window, server.Display());
        ASSERT_TRUE(program.Terminate());
        const QString saved = SavedPlacement(program);
        ASSERT_FALSE(saved.contains('?')) << saved.toStdString();
        if (start == 1) {
            first = saved;
            firstGeometry = geometry;
            continue;
        }
        EXPECT_EQ(saved.toStdString(), first.toStdString());
        EXPECT_EQ(geometry, firstGeometry);
    }
}

TEST_F(WindowPlacementEndToEnd, AWindowSavedWhereNoScreenIsOpensOnTheScreen)
{
    // Saved on a second monitor, to the left of this one, that has since been unplugged.
    std::ofstream(program.FilePath("Nudgeon.INI").toStdString())
        << "[TMainForm_Placement]\nLeft=-1900\nTop=100\nRight=-1300\nBottom=500\nMaximized=0\n";
    const QString window = StartAndSettle();
    ASSERT_FALSE(window.isEmpty()) << program.Report(server.Display());
    const QRect geometry = WindowGeometry(window, server.Display());
    ExpectWindowDrawn("placement-off-screen.png", window, server.Display());
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(geometry))
        << geometry.x() << "," << geometry.y() << " " << geometry.width() << "x"
        << geometry.height();
    ASSERT_TRUE(program.Terminate());
    // What is saved now is where the window was seen.
    const QStringList edges = SavedPlacement(program).split(',');
    ASSERT_EQ(edges.size(), 4);
    EXPECT_GE(edges[0].toInt(), 0);
    EXPECT_LE(edges[2].toInt(), 1024);
}

// On a small screen the help window, opened from an editor, stays wholly on the screen with
// its Close button in reach.
TEST(SmallScreenEndToEnd, TheHelpWindowStaysOnTheScreen)
{
    XvfbServer server({QSize(800, 600), true, false});
    ASSERT_TRUE(server.IsRunning()) << "Xvfb and openbox are needed";
    RuntimeDir runtime;
    ProgramCopy program;
    program.Start(runtime.path(), server.Display());
    const QString main = WaitForWindow("Nudgeon!", server.Display());
    ASSERT_FALSE(main.isEmpty()) << program.Report(server.Display());
    ASSERT_TRUE(program.WaitUntilRunning());
    ASSERT_TRUE(Activate(main, server.Display()));
    Keys({"alt+n"}, server.Display());
    const QString editor = WaitForWindow("Reminder Description", server.Display());
    ASSERT_FALSE(editor.isEmpty()) << program.Report(server.Display());
    ASSERT_TRUE(Activate(editor, server.Display()));
    Keys({"alt+h"}, server.Display());
    const QString help = WaitForWindow("Nudgeon! Help", server.Display());
    ASSERT_FALSE(help.isEmpty()) << program.Report(server.Display());
    // The window manager places the window first; the program then fits it.
    const auto onScreen = [&] {
        return QRect(0, 0, 800, 600).contains(WindowGeometry(help, server.Display()));
    };
    WaitFor(onScreen, 15000);
    ExpectWindowDrawn("help-small-screen.png", help, server.Display());
    const QRect geometry = WindowGeometry(help, server.Display());
    EXPECT_TRUE(onScreen()) << geometry.x() << "," << geometry.y() << " " << geometry.width() << "x"
                            << geometry.height();
    ASSERT_TRUE(program.Terminate());
}

} // namespace
} // namespace nudgeon::test
