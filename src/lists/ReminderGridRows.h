// The rows of one reminder list: a header row and body rows that own their reminders.
#pragma once

#include "model/Reminder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace nudgeon {

// The row model behind a list grid. Row 0 is the header; rows 1 to RowCount() - 1 are body
// rows, each owning the reminder shown in it (or nothing, between AddRow and SetReminder).
// The body rows are kept as one ReminderList in row order, so a whole list can be handed to
// the data file as it stands. The cells hold no texts: every text is computed while painting.
//
// Row indexes outside the range an operation allows raise std::out_of_range.
class ReminderGridRows {
public:
    // The header row only; it is not fixed and it is the current row.
    ReminderGridRows() = default;

    // Header plus body rows; always at least 1.
    int RowCount() const { return static_cast<int>(rows_.size()) + 1; }
    // Raising adds empty rows; lowering releases the reminders of the rows that go. The fixed
    // rows and the current row are pulled below the new count.
    void SetRowCount(int count);

    // Leading rows that do not scroll; always below RowCount().
    int FixedRows() const { return fixedRows_; }
    // A different value makes row `count` the current row (the view scrolls to the top);
    // setting the value it has changes nothing.
    void SetFixedRows(int count);

    // The current row.
    int Row() const { return row_; }
    // Any row from FixedRows() to RowCount() - 1.
    void SetRow(int row);

    // Appends an empty body row and returns its index; the current row does not change.
    int AddRow();
    // Releases the row's reminder and closes the gap. The current row keeps its index, so the
    // row that followed becomes current; past the end it becomes the new last row.
    void DeleteRow(int row);
    // Deletes every body row whose reminder `remove` picks, in one pass, leaving the current
    // and fixed rows as deleting them one by one from the bottom would; returns how many.
    // Empty rows stay.
    int DeleteRowsWhere(const std::function<bool(const TReminder&)>& remove);
    // Releases every body row; the header alone is left, not fixed, and current.
    void ClearRows();
    // Takes body row `fromIndex` out and puts it back in at `toIndex`, the rows between
    // shifting by one. The current row index stays where it was.
    void MoveRow(int fromIndex, int toIndex);

    // The reminder of a body row, or nullptr when the row is empty. Reading through a const
    // list changes nothing; the reminder a non-const list hands out may be changed by the
    // caller, so it counts as a change of the list (Version, InTimeOrderApartFrom).
    const TReminder* Reminder(int row) const;
    TReminder* Reminder(int row);
    void SetReminder(int row, std::unique_ptr<TReminder> reminder);

    // The body rows' reminders in row order: element i is row i + 1. For reading: a reminder
    // changed through it goes unseen by Version; change one through Reminder(row).
    const ReminderList& Reminders() const { return rows_; }
    // As ClearRows followed by one AddRow and SetReminder per reminder, in order.
    void AssignReminders(ReminderList reminders);

    // Moves on with every change of the rows or of a reminder handed out for changing, so that
    // what is worked out from the list can be kept until it changes.
    std::uint64_t Version() const { return version_; }

    // Whether every body row but `row` holds a reminder and those reminders are in ascending
    // order of AlarmTime (none of them not a number). Cheap while the list has changed at no
    // more than one row since it was last known to be in order; otherwise one walk.
    bool InTimeOrderApartFrom(int row);

private:
    std::size_t BodyIndex(int row) const;
    // The reminder of `row` may change: the list is no longer known to be in order there.
    void Touch(int row);
    bool FitsBetweenNeighbours(int row, int apart) const;
    bool AllInTimeOrderApartFrom(int row) const;

    // What InTimeOrderApartFrom knows without looking: 0, every body row is in order;
    // a row, every body row but that one is; Unknown, nothing.
    static constexpr int Unknown = -1;

    ReminderList rows_;
    int fixedRows_ = 0;
    int row_ = 0;
    std::uint64_t version_ = 0;
    int outOfOrder_ = 0;
};

} // namespace nudgeon
