// The main window and "While you were away": the word of a sleep, the window, its answers.
#include "store/Settings.h"
#include "ui/AwayWindow.h"
#include "ui/MainWindow.h"
#include "ui/SleepWatcher.h"
#include "ui/TabSet.h"

namespace nudgeon {

void TMainForm::WatchForSleep()
{
    sleepWatcher_ = new SleepWatcher(this);
    connect(sleepWatcher_, &SleepWatcher::AboutToSleep, this,
            [this] { engine_->PrepareForSleep(); });
    connect(sleepWatcher_, &SleepWatcher::Woken, this, [this] { engine_->Resumed(); });
}

// With the ShowMissedReminders setting off, missed reminders are dropped here and no window is
// made or filled.
void TMainForm::ShowMissed(const std::vector<MissedReminder>& missed)
{
    if (!ShowMissedReminders)
        return;
    // The window is made on the first call and then kept, so later calls add their lines to the
    // same window; each answer given in it comes back through AnswerMissed.
    if (AwayWindow == nullptr) {
        AwayWindow = new TAwayWindow(this);
        AwayWindow->OnAnswer = [this](const MissedReminder& line, MissedAnswer answer,
                                      int minutes) {
            return AnswerMissed(line, answer, minutes);
        };
    }
    AwayWindow->AddMissed(missed);
}

bool TMainForm::AnswerMissed(const MissedReminder& line, MissedAnswer answer, int minutes)
{
    const ReminderListId list =
        line.Kind == rkOneTime ? ReminderListId::OneTime : ReminderListId::Repeating;
    // The reminder is looked up again by pointer and id, because rows may have moved or gone since
    // the window listed it.
    const int row = commands_->RowOf(list, line.Reminder, line.Id);
    // Deleted meanwhile: nothing is left to answer.
    if (row == 0)
        return true;
    bool answered = true;
    // An error raised here goes to the error box and leaves answered true, so a failed command
    // still counts the line as answered.
    RunCommand([&] {
        switch (answer) {
        case MissedAnswer::RemindAgain:
            commands_->RemindAgain(list, row, minutes);
            break;
        case MissedAnswer::Done:
            // A repeating reminder's passed slots are behind it already.
            if (list == ReminderListId::OneTime)
                commands_->MarkDone(row);
            break;
        case MissedAnswer::Open:
            OpenInEditor(list, row);
            // Opening the editor is not an answer in itself, so false is returned and the line
            // stays unanswered.
            answered = false;
            break;
        }
    });
    // The grid is refreshed even when the command failed, so it shows whatever change did take
    // place.
    Grid(list).RowsChanged();
    Grid(list).RepaintNow();
    SetButtons();
    return answered;
}

void TMainForm::OpenInEditor(ReminderListId list, int row)
{
    // The main window is brought back first when it is hidden or minimized, so the editor opens
    // over a shown window.
    if (!isVisible() || isMinimized())
        mnuShowNudgeonClick();
    // The tab is switched and TabSetClick run before the edit, because EditAlarmButtonClick picks
    // the editor by ShownPage.
    TabSet->setCurrentIndex(list == ReminderListId::OneTime ? 0 : 1);
    TabSetClick();
    Grid(list).SetRow(row);
    EditAlarmButtonClick();
}

} // namespace nudgeon
