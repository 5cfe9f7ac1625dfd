// The main window and the CalDAV sync: the server is talked to in a thread of its own, so the
// tick and the windows never wait on the network.
#include "store/ProgramDir.h"
#include "store/ReminderUids.h"
#include "sync/SyncCommand.h"
#include "sync/SyncEngine.h"
#include "sync/SyncPassword.h"
#include "ui/MainWindow.h"
#include "ui/SyncDialog.h"

#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QTimer>

namespace nudgeon {

// A sync under way: the copy of the lists it settles, and what it found.
struct SyncRun {
    CalDavAccount Account;
    QString AccountName;
    ReminderList OneTime;
    ReminderList Repeating;
    std::filesystem::path StateFile;
    SyncState State;
    SyncPlan Plan;
    std::string Error;
};

namespace {

constexpr int ApplyRetryMs = 250;
// A change goes up this long after it was made, so a burst of changes goes up at once.
constexpr int SyncAfterChangeMs = 5000;
// The first sync waits until the window is up and the first tick has run.
constexpr int SyncAtStartMs = 2000;
constexpr int MsPerMinute = 60000;

ReminderList CopyOf(const ReminderList& list)
{
    ReminderList copy;
    for (const auto& reminder : list)
        if (reminder)
            copy.push_back(reminder->Clone());
    return copy;
}

} // namespace

void TMainForm::StartAutoSync()
{
    syncTimer_ = new QTimer(this);
    connect(syncTimer_, &QTimer::timeout, this, &TMainForm::SyncQuietly);
    syncSoon_ = new QTimer(this);
    syncSoon_->setSingleShot(true);
    syncSoon_->setInterval(SyncAfterChangeMs);
    connect(syncSoon_, &QTimer::timeout, this, &TMainForm::SyncQuietly);
    const SyncSettings settings = ReadSyncSettings(settingsFile_);
    if (!settings.Configured())
        return;
    if (settings.IntervalMinutes > 0)
        syncTimer_->start(settings.IntervalMinutes * MsPerMinute);
    QTimer::singleShot(SyncAtStartMs, this, &TMainForm::SyncQuietly);
}

void TMainForm::SyncSoon()
{
    if (syncSoon_ != nullptr && !applyingSync_ && ReadSyncSettings(settingsFile_).Configured())
        syncSoon_->start(SyncAfterChangeMs);
}

void TMainForm::SyncQuietly()
{
    if (syncing_) {
        // The change goes up with the next one.
        SyncSoon();
        return;
    }
    ScriptCommand sync;
    sync.Verb = ScriptVerb::Sync;
    SyncNow(sync, [this](const ScriptResult& result) { ShowSyncResult(result); });
}

void TMainForm::ShowSyncResult(const ScriptResult& result)
{
    QString text = QString::fromStdString(result.Output).trimmed();
    if (text.startsWith("nudgeon: "))
        text.remove(0, 9);
    lastSyncResult_ = FormatDateTime("hh:nn", Now()).c_str() + QString(" ") + text;
    SyncStatus->setVisible(result.ExitCode != ScriptOk);
    SyncStatus->setToolTip(text);
    // A server that is away is tried again, less often the longer it stays away.
    syncFailures_ = result.ExitCode == ScriptOk ? 0 : syncFailures_ + 1;
    const SyncSettings settings = ReadSyncSettings(settingsFile_);
    if (syncFailures_ > 0 && settings.Configured())
        syncSoon_->start(SyncRetryDelayMs(syncFailures_, settings.IntervalMinutes));
    // For whoever reads the program's output (a session log, a test).
    qInfo("%s", qUtf8Printable(lastSyncResult_));
}

void TMainForm::mnuSyncClick()
{
    SyncSettings settings = ReadSyncSettings(settingsFile_);
    const QString key =
        PasswordKey(QString::fromStdString(settings.Server), QString::fromStdString(settings.User));
    TSyncDialog dialog(this, settings, settings.Configured() ? ReadSyncPassword(key) : QString(),
                       lastSyncResult_);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    RunCommand([&] {
        settings = dialog.Settings();
        WriteSyncSettings(settingsFile_, settings);
        if (!dialog.Password().isEmpty())
            WriteSyncPassword(PasswordKey(QString::fromStdString(settings.Server),
                                          QString::fromStdString(settings.User)),
                              dialog.Password());
        syncTimer_->stop();
        if (settings.Configured() && settings.IntervalMinutes > 0)
            syncTimer_->start(settings.IntervalMinutes * MsPerMinute);
        if (dialog.SyncNowAsked())
            SyncQuietly();
    });
}

void TMainForm::mnuSyncNowClick()
{
    if (!ReadSyncSettings(settingsFile_).Configured()) {
        mnuSyncClick();
        return;
    }
    SyncQuietly();
}

void TMainForm::SyncNow(const ScriptCommand& command,
                        const std::function<void(const ScriptResult& result)>& reply)
{
    if (syncing_) {
        reply({ScriptFailed, "nudgeon: a sync is under way; try again when it has ended\n", 0});
        return;
    }
    const AccountLookup account = SyncAccount(SyncSettingsFor(command, settingsFile_));
    if (!account.Account) {
        reply({ScriptFailed, "nudgeon: " + account.Problem + "\n", 0});
        return;
    }
    if (GiveUids(AlarmGrid->Rows().Reminders(), RepeatingAlarmGrid->Rows().Reminders()))
        commands_->SaveChanges();
    auto run = std::make_shared<SyncRun>();
    run->Account = *account.Account;
    run->AccountName =
        run->Account.Server.toString() + " " + run->Account.User + " " + run->Account.Calendar;
    run->OneTime = CopyOf(AlarmGrid->Rows().Reminders());
    run->Repeating = CopyOf(RepeatingAlarmGrid->Rows().Reminders());
    run->StateFile = SyncStateFileFor(dataStore_.Path());
    run->State = ReadSyncState(run->StateFile);
    syncing_ = true;
    QThread* thread = QThread::create([run] {
        try {
            CalDavClient client(run->Account);
            run->Plan = SyncWithServer(run->OneTime, run->Repeating, run->State, run->StateFile,
                                       client, run->AccountName, Now());
        } catch (const std::exception& error) {
            run->Error = error.what();
        }
    });
    connect(thread, &QThread::finished, this, [this, thread, run, reply] {
        thread->deleteLater();
        ApplySyncWhenFree(run, reply);
    });
    thread->start();
}

void TMainForm::ApplySyncWhenFree(const std::shared_ptr<SyncRun>& run,
                                  const std::function<void(const ScriptResult& result)>& reply)
{
    // A dialog, an editor or a reminder's window holds rows it will come back to.
    if (QApplication::activeModalWidget() != nullptr || engine_->Ticking()) {
        QTimer::singleShot(ApplyRetryMs, this,
                           [this, run, reply] { ApplySyncWhenFree(run, reply); });
        return;
    }
    syncing_ = false;
    if (!run->Error.empty()) {
        reply({ScriptFailed,
               "nudgeon: sync failed: " + run->Error +
                   "\nNothing is lost: the changes go up with the next sync.\n",
               0});
        return;
    }
    try {
        applyingSync_ = true;
        ApplySyncPlan(run->Plan, run->State, run->StateFile, *commands_, AlarmGrid->Rows(),
                      RepeatingAlarmGrid->Rows());
        applyingSync_ = false;
    } catch (const std::exception& error) {
        applyingSync_ = false;
        reply({ScriptFailed, std::string("nudgeon: sync failed: ") + error.what() + "\n", 0});
        return;
    }
    AlarmGrid->RowsChanged();
    RepeatingAlarmGrid->RowsChanged();
    SetButtons();
    reply({ScriptOk, SyncReportText(run->Plan), 0});
}

} // namespace nudgeon
