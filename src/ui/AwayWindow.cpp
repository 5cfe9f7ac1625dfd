/*
 * Shows a window listing reminders that came due unseen, one grid row per reminder with snooze,
 * done and open buttons, and hands each answer to the OnAnswer callback. AddMissed merges new
 * lines into lines_, rebuilds the grid from scratch and sizes the window. Answers are queued and
 * matched back to their line by address, because every rebuild deletes the buttons. Closing the
 * window in any way empties the list, so the next AddMissed starts a fresh one.
 */
#include "ui/AwayWindow.h"

#include "notification/AlarmButtons.h"
#include "ui/DialogControls.h"
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <span>

namespace nudgeon {
namespace {

QLabel* HeaderLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TAwayWindow::TAwayWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("WhileYouWereAway");
    setWindowTitle("While you were away");
    // Opened by the tick, never in the way of what the user is typing into.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel("These reminders came due while Nudgeon was not running or the "
                             "computer was asleep:",
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    scroll_ = new QScrollArea(this);
    // Resizable so the table takes the scroll area's width; with few lines the grid stays at the
    // top.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    table_ = new QWidget(scroll_);
    grid_ = new QGridLayout(table_);
    grid_->setAlignment(Qt::AlignTop);
    scroll_->setWidget(table_);
    layout->addWidget(scroll_, 1);

    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton("&Copy", this);
    copy->setObjectName("CopyButton");
    copy->setToolTip("Copy the list as text");
    DismissAllButton = new QPushButton("&Dismiss all", this);
    DismissAllButton->setObjectName("DismissAllButton");
    DismissAllButton->setToolTip("Close this window; the reminders stay as they are");
    buttons->addStretch(1);
    buttons->addWidget(copy);
    buttons->addWidget(DismissAllButton);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, &TAwayWindow::CopyList);
    connect(DismissAllButton, &QPushButton::clicked, this, &TAwayWindow::DismissAll);
    // Both shortcuts work anywhere in the window, not only on a focused button.
    auto* copyKey = new QShortcut(QKeySequence::Copy, this);
    connect(copyKey, &QShortcut::activated, this, &TAwayWindow::CopyList);
    auto* escape = new QShortcut(Qt::Key_Escape, this);
    connect(escape, &QShortcut::activated, this, &TAwayWindow::DismissAll);
}

void TAwayWindow::AddMissed(const std::vector<MissedReminder>& missed)
{
    for (const MissedReminder& line : missed)
        Merge(line);
    // Read before show: only a window that was hidden gets focus set and is centred, while one
    // already open stays where the user left it.
    const bool opening = !isVisible();
    Rebuild();
    FitToLines();
    if (opening) {
        if (!remindAgainButtons_.empty())
            remindAgainButtons_.front()->setFocus();
        CenterForm(*this, parentWidget());
        KeepOnScreenOnceFramed(*this);
    }
    show();
    // raise brings the window forward without activating it, so typing elsewhere goes on.
    raise();
}

void TAwayWindow::FitToLines()
{
    // Every line whole where the screen has room; the rest scrolls.
    const QSize table = table_->sizeHint();
    // What the layout needs besides the scroll area: the intro, the buttons and the spacing.
    const QSize around = layout()->sizeHint() - scroll_->sizeHint();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Width is the table plus a vertical scroll bar, or the rest if wider, plus side margins;
    // height is the rest plus the table plus room for a horizontal bar. Example: table 500 x 120,
    // bar 16, rest 300 x 80, margins 9 + 9 give 534 x 216.
    QSize wanted(std::max(table.width() + scrollBar, around.width()) +
                     layout()->contentsMargins().left() + layout()->contentsMargins().right(),
                 around.height() + table.height() + scrollBar);
    if (const QScreen* shownOn = screen())
        wanted =
            wanted.boundedTo(shownOn->availableGeometry().marginsRemoved(FrameAllowance).size());
    // Never shrinks: a window the user widened, or one that held more lines, keeps its size.
    resize(wanted.expandedTo(size()));
}

void TAwayWindow::Merge(const MissedReminder& missed)
{
    const auto same = std::ranges::find_if(
        lines_, [&](const MissedReminder& line) { return SameReminder(line, missed); });
    // A reminder not listed yet gets a line of its own at the end.
    if (same == lines_.end()) {
        lines_.push_back(missed);
        return;
    }
    if (missed.Kind == rkOneTime) {
        // Reminded again and missed again: only the last time counts.
        *same = missed;
        return;
    }
    // A repeating reminder missed again adds to its count and moves its last time on: 2 missed,
    // then 3 more, gives 5.
    same->Count += missed.Count;
    same->Last = missed.Last;
}

QPushButton* TAwayWindow::RemindAgainButton(int line) const
{
    // Out of range, including when no line exists, gives null.
    return line >= 0 && line < static_cast<int>(remindAgainButtons_.size())
               ? remindAgainButtons_[static_cast<std::size_t>(line)]
               : nullptr;
}

void TAwayWindow::Rebuild()
{
    // Read before the widgets go: focus that was inside the table goes back to the first line's
    // button instead of being lost.
    const bool hadFocus = table_->isAncestorOf(QApplication::focusWidget());
    while (QLayoutItem* item = grid_->takeAt(0)) {
        // Each layout item is freed at once; its widget only once control is back in the event
        // loop.
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    remindAgainButtons_.clear();
    grid_->addWidget(HeaderLabel("Reminder", table_), 0, 0);
    grid_->addWidget(HeaderLabel("Due", table_), 0, 1);
    grid_->addWidget(HeaderLabel("Kind", table_), 0, 2);
    for (int line = 0; line < static_cast<int>(lines_.size()); ++line)
        AddLine(line);
    grid_->setColumnStretch(0, 1);
    // Tab goes from the last line's snooze button to Dismiss all.
    setTabOrder(remindAgainButtons_.empty() ? DismissAllButton : remindAgainButtons_.back(),
                DismissAllButton);
    if (hadFocus && !remindAgainButtons_.empty())
        remindAgainButtons_.front()->setFocus();
}

void TAwayWindow::AddLine(int line)
{
    const MissedReminder& missed = lines_[static_cast<std::size_t>(line)];
    // Row 0 holds the headers, so line n sits in row n + 1.
    const int row = line + 1;
    auto* text = new QLabel(ToQString(missed.Description), table_);
    // Plain text, so a description that looks like markup is shown as typed.
    text->setTextFormat(Qt::PlainText);
    grid_->addWidget(text, row, 0);
    grid_->addWidget(new QLabel(ToQString(MissedWhenText(missed)), table_), row, 1);
    grid_->addWidget(new QLabel(ToQString(MissedKindText(missed)), table_), row, 2);

    // The lambdas keep the line's address, not its index; Answered looks that address up in lines_
    // again and drops an answer whose line is gone.
    const MissedReminder* key = &missed;
    auto* again = new QPushButton("Remind me again in\u2026", table_);
    again->setToolTip("Snooze this reminder");
    auto* periods = new QMenu(again);
    for (const AlarmButton& button : std::span(AlarmButtons).first(SnoozeButtonCount)) {
        // The first SnoozeButtonCount alarm buttons give the periods; each one's minutes are its
        // Answer negated.
        const int minutes = -button.Answer;
        QAction* action = periods->addAction(ToQString(button.Caption));
        connect(action, &QAction::triggered, this,
                [this, key, minutes] { Answer(key, MissedAnswer::RemindAgain, minutes); });
    }
    again->setMenu(periods);
    auto* done = new QPushButton("Mark done", table_);
    done->setToolTip("Nothing more to do for this reminder");
    connect(done, &QPushButton::clicked, this, [this, key] { Answer(key, MissedAnswer::Done, 0); });
    auto* open = new QPushButton("Open", table_);
    open->setToolTip("Open the reminder in its editor");
    connect(open, &QPushButton::clicked, this, [this, key] { Answer(key, MissedAnswer::Open, 0); });
    grid_->addWidget(again, row, 3);
    grid_->addWidget(done, row, 4);
    grid_->addWidget(open, row, 5);
    remindAgainButtons_.push_back(again);
}

void TAwayWindow::Answer(const MissedReminder* line, MissedAnswer answer, int minutes)
{
    // Taken up once the button's click or the menu has ended: answering rebuilds the lines and
    // with them the button.
    QMetaObject::invokeMethod(
        this, [this, line, answer, minutes] { Answered(line, answer, minutes); },
        Qt::QueuedConnection);
}

void TAwayWindow::Answered(const MissedReminder* line, MissedAnswer answer, int minutes)
{
    const auto found = std::ranges::find_if(
        lines_, [line](const MissedReminder& candidate) { return &candidate == line; });
    // A line gone since the click, or no handler set, ends the answer here.
    if (found == lines_.end() || !OnAnswer)
        return;
    // The answer may open an editor, and the lines may change meanwhile.
    const MissedReminder answered = *found;
    // A false result leaves the line listed.
    if (!OnAnswer(answered, answer, minutes))
        return;
    // Looked up again by SameReminder, since the handler may have changed lines_ and the old
    // address no longer counts.
    const auto still = std::ranges::find_if(
        lines_, [&](const MissedReminder& candidate) { return SameReminder(candidate, answered); });
    if (still != lines_.end())
        lines_.erase(still);
    // Answering the last line closes the window, and closeEvent clears and rebuilds.
    if (lines_.empty()) {
        close();
        return;
    }
    Rebuild();
}

void TAwayWindow::DismissAll()
{
    close();
}

void TAwayWindow::closeEvent(QCloseEvent* event)
{
    // However it is closed, what it listed is dismissed: the next loss starts a new list.
    lines_.clear();
    // Emptied now, so a window shown again holds only what the next AddMissed brings.
    Rebuild();
    QWidget::closeEvent(event);
}

void TAwayWindow::CopyList()
{
    QApplication::clipboard()->setText(ToQString(MissedListText(lines_)));
}

} // namespace nudgeon
