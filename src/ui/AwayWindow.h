// TAwayWindow: "While you were away", the reminders that came due while the program was
// stopped or the machine asleep, each line with its answers.
#pragma once

#include "schedule/MissedReminders.h"

#include <QWidget>
#include <functional>
#include <vector>

class QGridLayout;
class QPushButton;
class QScrollArea;

namespace nudgeon {

// The answers a line of "While you were away" offers.
enum class MissedAnswer { RemindAgain, Done, Open };

class TAwayWindow : public QWidget {
    Q_OBJECT

public:
    explicit TAwayWindow(QWidget* parent = nullptr);

    // Applies a line's answer (minutes only for RemindAgain); returns whether the line is
    // answered and leaves the window.
    std::function<bool(const MissedReminder& line, MissedAnswer answer, int minutes)> OnAnswer;

    // Adds the lines, a reminder listed already taking the new firings into its own line, and
    // shows the window without taking the focus from what has it.
    void AddMissed(const std::vector<MissedReminder>& missed);
    const std::vector<MissedReminder>& Lines() const { return lines_; }

    // Each line's first button, in the order of the lines.
    QPushButton* RemindAgainButton(int line) const;
    QPushButton* DismissAllButton = nullptr;

    void DismissAll();
    // Puts the lines on the clipboard as text.
    void CopyList();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Merge(const MissedReminder& missed);
    void Rebuild();
    void FitToLines();
    void AddLine(int line);
    void Answer(const MissedReminder* line, MissedAnswer answer, int minutes);
    void Answered(const MissedReminder* line, MissedAnswer answer, int minutes);

    std::vector<MissedReminder> lines_;
    QScrollArea* scroll_ = nullptr;
    QWidget* table_ = nullptr;
    QGridLayout* grid_ = nullptr;
    std::vector<QPushButton*> remindAgainButtons_;
};

} // namespace nudgeon
