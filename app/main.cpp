// Nudgeon's entry: the single-instance check, then the long-lived windows, then the loop.
#include "notification/MediaPlayer.h"
#include "notification/NotificationWindow.h"
#include "notification/PlatformSession.h"
#include "script/ScriptCommand.h"
#include "store/ProgramDir.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxHooks.h"
#include "ui/ScriptMode.h"
#include "ui/SingleInstanceGuard.h"
#include "ui/Termination.h"

#include <QApplication>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // A script command needs no screen: it runs without the windows' application.
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (nudgeon::IsScriptCommand(words)) {
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName("Nudgeon");
        return nudgeon::RunScriptMode(words);
    }

    nudgeon::PreferX11OnWayland();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Nudgeon");
    QGuiApplication::setDesktopFileName("nudgeon");
    // The notification window may be the only one shown while the program sits in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second copy hands over to the first before it reads or writes anything: one copy per
    // program file name, and one per data folder, however the program was started.
    nudgeon::TPreviousInstance previousInstance(
        QCoreApplication::applicationFilePath(), {},
        QString::fromStdString(nudgeon::ProgramDir().string()));
    if (previousInstance.PreviousFound) {
        previousInstance.ActivatePrevious();
        return 0;
    }

    nudgeon::InstallMessageBoxes();
    nudgeon::TMediaPlayer mediaPlayer;
    nudgeon::TAlarmShow alarmShow;
    // Every closing of the notification stops the reminder's sound.
    QObject::connect(&alarmShow, &nudgeon::TAlarmShow::CloseQuery, &mediaPlayer,
                     &nudgeon::TMediaPlayer::Shutup);
    nudgeon::TMainForm mainForm(alarmShow, mediaPlayer, &previousInstance, nudgeon::ProgramDir());
    mainForm.Preview = nudgeon::PreviewOn(&mediaPlayer);
    nudgeon::CloseOnTerminationRequest(mainForm);
    mainForm.show();
    return QApplication::exec();
}
