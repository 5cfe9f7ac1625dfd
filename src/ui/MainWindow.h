// TMainForm: the main window with both reminder lists, the clock, the tick and the tray icon.
#pragma once

#include "schedule/ReminderCommands.h"
#include "schedule/TickEngine.h"
#include "schedule/TickServices.h"
#include "script/ScriptRunner.h"
#include "store/DataFileStore.h"
#include "store/Placement.h"
#include "ui/AwayWindow.h"
#include "ui/CaptionPanel.h"
#include "ui/ReminderGrid.h"
#include "ui/SingleInstanceGuard.h"
#include "ui/SoundPreview.h"
#include "ui/TrayIcon.h"

#include <QDialog>
#include <QMainWindow>
#include <QSystemTrayIcon>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace nudgeon {

class ScriptBus;
class SleepWatcher;
class TTabSet;

// How the program was asked to show itself when it started.
enum class StartupShowState { Normal, Minimized };

class TMainForm : public QMainWindow, private TickWindow, private PlacementWindow {
    Q_OBJECT

public:
    // Runs FormCreate: reads the settings and the data file. The notification and the sound
    // are the program's long-lived ones; guard may be null (no second copy can call).
    // programDir holds the data file and the settings file.
    TMainForm(Notifier& notification, SoundPlayer& sound, const TPreviousInstance* guard,
              const std::filesystem::path& programDir, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Controls, by the names the program gives them.
    TClickableStringGrid* AlarmGrid = nullptr;
    TClickableStringGrid* RepeatingAlarmGrid = nullptr;
    TGraphicPanel* TimePanel = nullptr;
    TTabSet* TabSet = nullptr;
    QStackedWidget* Notebook = nullptr;
    QToolButton* AddAlarmButton = nullptr;
    QToolButton* EditAlarmButton = nullptr;
    QToolButton* DeleteAlarmButton = nullptr;
    QToolButton* CloneButton = nullptr;
    QToolButton* AdjustTimeButton = nullptr;
    QToolButton* Minimizebutton = nullptr;
    QToolButton* Exitbutton = nullptr;
    QMenu* AdjustItemTimeMenu = nullptr;
    TTrayIcon* TrayIcon = nullptr;
    QTimer* Timer1 = nullptr;
    // "While you were away"; made when something was first missed.
    TAwayWindow* AwayWindow = nullptr;

    TickEngine& Engine() { return *engine_; }
    const std::filesystem::path& DataFile() const { return dataStore_.Path(); }
    const std::filesystem::path& SettingsFile() const { return settingsFile_; }
    bool FirstActivation() const { return firstActivation_; }
    bool Closing() const { return closing_; }
    // The show state the first activation acts on; a normal start unless set before it.
    StartupShowState ShowState = StartupShowState::Normal;
    // Whether a notification area exists to hide the program in.
    std::function<bool()> SystemTrayAvailable = [] {
        return QSystemTrayIcon::isSystemTrayAvailable();
    };

    // What the editors' "Play Now" and "Shhhh" buttons play through.
    SoundPreview Preview;
    // Runs a modal dialog and returns its result; replaceable so tests can answer it.
    std::function<int(QDialog& dialog)> ExecDialog = [](QDialog& dialog) {
        return dialog.exec();
    };

    // The standard error box; replaceable so that tests need no one at the screen.
    std::function<void(const QString& message)> ErrorBox;

    // Shown page: 0 one-time, 1 repeating.
    int ShownPage() const;
    void TabSetClick();
    void SetButtons();

    void AddAlarmButtonClick();
    void EditAlarmButtonClick();
    void AddNormal();
    void EditNormal();
    void AddRepeating();
    void EditRepeating();
    void mnuSetPreferencesClick();
    void mnuAboutClick();
    void DeleteAlarmButtonClick();
    void CloneButtonClick();
    void AdjustTimeButtonClick();
    void mnuContentsClick();
    void VisitOurInternetWebsite1Click();
    void mnuDeleteremindersmarkedasdoneClick();
    void Deleteremindersmarkedasexpired1Click();
    // File menu: a calendar file's events in, both lists out.
    void mnuImportCalendarClick();
    void mnuExportCalendarClick();
    // File menu: the sync's settings, and a sync now.
    void mnuSyncClick();
    void mnuSyncNowClick();
    // The bottom bar's mark of a failed sync.
    QLabel* SyncStatus = nullptr;
    // Exit in the File menu, the tray menu and the bottom bar: closes the main window.
    void ExitClick();
    void MinimizebuttonClick();
    void mnuShowNudgeonClick();
    // Applies UseTray and AnimateTrayIcon to the tray icon.
    void SetUpTrayIcon();
    bool InTray() const { return inTray_; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateMenus();
    void CreateTopBar(QWidget* bar);
    void CreateListArea(QWidget* area);
    void CreateBottomBar(QWidget* bar);
    void CreateTray();
    void ConfigureGrid(TClickableStringGrid& grid, const QStringList& headers,
                       const QList<int>& widths, TVertAlignment alignment);
    void ConnectGrid(TClickableStringGrid& grid);
    void FormCreate();
    void FormActivate();
    // Saves placement and data file; false when the data file could not be written.
    bool FormCloseQuery();
    void NotebookPageChanged();
    void Timer1Timer();
    void HideInTray();
    void RestoreFromTray();
    void ShowErrorBox(const QString& message);
    TClickableStringGrid& Grid(ReminderListId list);
    // Runs a command; an error it raises is shown in the standard error box.
    void RunCommand(const std::function<void()>& command);
    void DeleteAllWithStatus(TReminderStatus status, const std::string& word);

    // TickWindow
    void ShowTime(const std::string& text) override;
    void ProcessMessages() override;
    void RepaintList(ReminderListId list) override;
    void EnableTimer(bool enabled) override;
    void ShowError(const std::string& message) override;
    void ShowMissed(const std::vector<MissedReminder>& missed) override;
    // An answer given in "While you were away"; whether the line is answered.
    bool AnswerMissed(const MissedReminder& line, MissedAnswer answer, int minutes);
    void OpenInEditor(ReminderListId list, int row);
    void WatchForSleep();
    // Script commands handed over by later copies of the program.
    void ServeScripts();
    void RunScript(const QStringList& words,
                   const std::function<void(const ScriptResult& result)>& reply);
    // One sync with the CalDAV server: the network part in a thread of its own, what came
    // down applied here once no dialog holds the lists.
    void SyncNow(const ScriptCommand& command,
                 const std::function<void(const ScriptResult& result)>& reply);
    // Syncs at the start, every IntervalMinutes, and shortly after each change.
    void StartAutoSync();
    void SyncSoon();
    void SyncQuietly();
    void ShowSyncResult(const ScriptResult& result);
    void ApplySyncWhenFree(const std::shared_ptr<struct SyncRun>& run,
                           const std::function<void(const ScriptResult& result)>& reply);
    // PlacementWindow
    std::string ClassName() const override { return "TMainForm"; }
    TRect NormalRect() const override;
    QMargins FrameMargins() const;
    bool IsMaximized() const override { return isMaximized(); }
    void SetBounds(const TBounds& bounds) override;
    void ApplyWantedBounds();
    void StopWaitingForFrame();
    // Whether enough of the rectangle lies on a screen to grab the window by.
    bool OnSomeScreen(const QRect& outer) const;
    static constexpr int MinVisibleEdge = 48;
    void Maximize() override { showMaximized(); }
    void Center() override;
    TScreenSize ScreenSize() const override;
    int PixelsPerInch() const override;

    SoundPlayer& sound_;
    // Every load and save of the lists goes through it.
    DataFileStore dataStore_;
    std::filesystem::path settingsFile_;
    std::unique_ptr<TickEngine> engine_;
    std::unique_ptr<ReminderCommands> commands_;
    TJustOne* justOne_ = nullptr;
    SleepWatcher* sleepWatcher_ = nullptr;
    ScriptBus* scriptBus_ = nullptr;
    // The outer rectangle restored before the window manager framed the window.
    std::optional<QRect> wantedOuter_;
    QTimer* frameWait_ = nullptr;
    bool firstActivation_ = true;
    bool closing_ = false;
    bool inTray_ = false;
    bool syncing_ = false;
    bool applyingSync_ = false;
    QTimer* syncTimer_ = nullptr;
    QTimer* syncSoon_ = nullptr;
    // Failed syncs in a row: the next try waits longer each time.
    int syncFailures_ = 0;
    QString lastSyncResult_;
};

} // namespace nudgeon
