/*
 * Holds a reminder grid's rows: row 0 is not stored, and body row n lives at rows_[n-1], owning a
 * reminder or none. Every change bumps version_. outOfOrder_ is 0 when the rows are in alarm-time
 * order, a row number when only that row may be out of place, and Unknown otherwise, so
 * InTimeOrderApartFrom can often check one row against its neighbours instead of the whole list.
 */
#include "lists/ReminderGridRows.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace nudgeon {
namespace {

[[noreturn]] void ThrowIndexOutOfRange()
{
    throw std::out_of_range("Grid index out of range");
}

} // namespace

void ReminderGridRows::SetRowCount(int count)
{
    // count includes row 0, so 1 means no body rows.
    if (count < 1)
        ThrowIndexOutOfRange();
    const int before = RowCount();
    rows_.resize(static_cast<std::size_t>(count - 1));
    if (count != before)
        ++version_;
    // A candidate row cut off by shrinking, or any once no body rows remain, is forgotten.
    if (outOfOrder_ >= count || count == 1)
        outOfOrder_ = 0;
    // New rows are empty: out of order until they are given reminders.
    for (int row = before; row < count; ++row)
        Touch(row);
    fixedRows_ = std::min(fixedRows_, count - 1);
    row_ = std::min(row_, count - 1);
}

void ReminderGridRows::SetFixedRows(int count)
{
    if (count < 0 || count >= RowCount())
        throw std::out_of_range("Fixed row count must be less than row count");
    if (count == fixedRows_)
        return;
    fixedRows_ = count;
    // Changing the fixed rows puts the current row on the first row below them.
    row_ = count;
}

void ReminderGridRows::SetRow(int row)
{
    if (row < fixedRows_ || row >= RowCount())
        ThrowIndexOutOfRange();
    row_ = row;
}

int ReminderGridRows::AddRow()
{
    rows_.emplace_back();
    Touch(RowCount() - 1);
    return RowCount() - 1;
}

void ReminderGridRows::DeleteRow(int row)
{
    // BodyIndex throws for row 0 or a row past the end before anything changes.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(BodyIndex(row)));
    ++version_;
    // The rows left keep their order; the one that may have been out of it moves up or goes.
    if (outOfOrder_ == row)
        outOfOrder_ = 0;
    else if (outOfOrder_ > row)
        --outOfOrder_;
    SetRowCount(RowCount());
}

int ReminderGridRows::DeleteRowsWhere(const std::function<bool(const TReminder&)>& remove)
{
    const auto removed = std::erase_if(rows_, [&](const std::unique_ptr<TReminder>& reminder) {
        return reminder && remove(*reminder);
    });
    if (removed > 0) {
        ++version_;
        // Which index the row out of order has now is not worth the bookkeeping.
        if (outOfOrder_ > 0)
            outOfOrder_ = Unknown;
    }
    // Each single delete would have brought the current and fixed rows into range; the last
    // of them leaves the same as once at the end.
    SetRowCount(RowCount());
    return static_cast<int>(removed);
}

void ReminderGridRows::ClearRows()
{
    SetRowCount(1);
}

void ReminderGridRows::MoveRow(int fromIndex, int toIndex)
{
    const auto from = rows_.begin() + static_cast<std::ptrdiff_t>(BodyIndex(fromIndex));
    const auto to = rows_.begin() + static_cast<std::ptrdiff_t>(BodyIndex(toIndex));
    ++version_;
    // The other rows keep their order among themselves.
    outOfOrder_ = outOfOrder_ == 0 || outOfOrder_ == fromIndex ? toIndex : Unknown;
    // Moving row 2 to 4 shifts rows 3 and 4 up one and puts the old row 2 at 4.
    if (from < to)
        std::rotate(from, std::next(from), std::next(to));
    else
        std::rotate(to, from, std::next(from));
}

const TReminder* ReminderGridRows::Reminder(int row) const
{
    return rows_[BodyIndex(row)].get();
}

TReminder* ReminderGridRows::Reminder(int row)
{
    TReminder* reminder = rows_[BodyIndex(row)].get();
    // The caller gets a writable reminder and may change its alarm time, so the row is marked.
    Touch(row);
    return reminder;
}

void ReminderGridRows::SetReminder(int row, std::unique_ptr<TReminder> reminder)
{
    rows_[BodyIndex(row)] = std::move(reminder);
    Touch(row);
}

void ReminderGridRows::AssignReminders(ReminderList reminders)
{
    ClearRows();
    rows_ = std::move(reminders);
    ++version_;
    // A replaced list may be in any order, so a non-empty one is Unknown.
    outOfOrder_ = rows_.empty() ? 0 : Unknown;
}

void ReminderGridRows::Touch(int row)
{
    ++version_;
    // The first row touched becomes the candidate; a second, different one makes the order
    // Unknown.
    if (outOfOrder_ == 0)
        outOfOrder_ = row;
    else if (outOfOrder_ != row)
        outOfOrder_ = Unknown;
}

bool ReminderGridRows::InTimeOrderApartFrom(int row)
{
    // row is left out of the check: with outOfOrder_ 3 and row 5, row 3 is compared with rows 2
    // and 4.
    if (outOfOrder_ == 0 || outOfOrder_ == row)
        return true;
    const bool ordered = outOfOrder_ == Unknown ? AllInTimeOrderApartFrom(row)
                                                : FitsBetweenNeighbours(outOfOrder_, row);
    if (ordered)
        outOfOrder_ = row >= 1 && row < RowCount() ? row : 0;
    return ordered;
}

namespace {

bool Ordered(const TReminder* earlier, const TReminder* later)
{
    // Empty rows and NaN alarm times never count as ordered; equal times do.
    return earlier != nullptr && later != nullptr && !std::isnan(earlier->AlarmTime) &&
           !std::isnan(later->AlarmTime) && earlier->AlarmTime <= later->AlarmTime;
}

} // namespace

bool ReminderGridRows::FitsBetweenNeighbours(int row, int apart) const
{
    const TReminder* reminder = rows_[BodyIndex(row)].get();
    if (reminder == nullptr || std::isnan(reminder->AlarmTime))
        return false;
    int before = row - 1;
    if (before == apart)
        --before;
    int after = row + 1;
    if (after == apart)
        ++after;
    // A side with no row left, or only apart beyond it, sets no bound; this const method calls the
    // const Reminder, which touches nothing.
    if (before >= 1 && !Ordered(Reminder(before), reminder))
        return false;
    return after >= RowCount() || Ordered(reminder, Reminder(after));
}

bool ReminderGridRows::AllInTimeOrderApartFrom(int row) const
{
    const TReminder* previous = nullptr;
    for (int i = 1; i < RowCount(); ++i) {
        if (i == row)
            continue;
        const TReminder* reminder = rows_[static_cast<std::size_t>(i - 1)].get();
        if (reminder == nullptr || std::isnan(reminder->AlarmTime))
            return false;
        if (previous != nullptr && !Ordered(previous, reminder))
            return false;
        previous = reminder;
    }
    return true;
}

std::size_t ReminderGridRows::BodyIndex(int row) const
{
    if (row < 1 || row >= RowCount())
        ThrowIndexOutOfRange();
    return static_cast<std::size_t>(row - 1);
}

} // namespace nudgeon
