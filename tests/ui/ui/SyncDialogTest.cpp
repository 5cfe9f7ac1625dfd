// File > Sync… in the headless main window: the settings it keeps, and the mark a failed sync
// leaves in the bottom bar.
#include "ui/SyncDialog.h"

#include "MainFormFixture.h"
#include "store/IniFile.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>

namespace nudgeon {
namespace {

// A port on which nothing listens.
int ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool WaitUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

TEST_F(MainFormTest, TheSyncDialogKeepsItsSettingsAndAFailedSyncShowsTheMark)
{
    qunsetenv("NUDGEON_SYNC_PASSWORD");
    Create();
    ShowAndActivate();
    QLabel* mark = form->findChild<QLabel*>("SyncStatus");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());

    const QString server = QString("http://127.0.0.1:%1/").arg(ClosedPort());
    form->ExecDialog = [&](QDialog& dialog) {
        auto* sync = dynamic_cast<TSyncDialog*>(&dialog);
        EXPECT_NE(sync, nullptr);
        if (sync == nullptr)
            return 0;
        sync->ServerEdit->setText(server);
        sync->UserEdit->setText("ann");
        sync->PasswordEdit->setText("secret");
        sync->CalendarEdit->setText("Home");
        sync->IntervalEdit->setValue(30);
        sync->findChild<QPushButton*>("SyncNowButton")->click();
        return dialog.result();
    };
    form->findChild<QAction*>("mnuSync")->trigger();

    TIniFile settings(dir / "Nudgeon.INI");
    EXPECT_EQ(settings.ReadString("Sync", "Server", ""), server.toStdString());
    EXPECT_EQ(settings.ReadString("Sync", "User", ""), "ann");
    EXPECT_EQ(settings.ReadString("Sync", "Calendar", ""), "Home");
    EXPECT_EQ(settings.ReadInteger("Sync", "IntervalMinutes", 0), 30);
    // Never in the settings file.
    std::ifstream file(dir / "Nudgeon.INI");
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(text.find("secret"), std::string::npos);

    // Nothing listens there: the sync fails, and the bottom bar says so.
    ASSERT_TRUE(WaitUntil([&] { return mark->isVisible(); }));
    EXPECT_TRUE(mark->toolTip().contains("sync failed")) << mark->toolTip().toStdString();

    // The dialog shows what it keeps (the password from this run) and how the last sync went.
    form->ExecDialog = [&](QDialog& dialog) {
        auto* sync = dynamic_cast<TSyncDialog*>(&dialog);
        EXPECT_NE(sync, nullptr);
        if (sync == nullptr)
            return 0;
        EXPECT_EQ(sync->ServerEdit->text(), server);
        EXPECT_EQ(sync->PasswordEdit->text(), "secret");
        EXPECT_EQ(sync->IntervalEdit->value(), 30);
        EXPECT_TRUE(sync->LastResult->text().contains("sync failed"))
            << sync->LastResult->text().toStdString();
        return 0;
    };
    form->findChild<QAction*>("mnuSync")->trigger();
}

} // namespace
} // namespace nudgeon
