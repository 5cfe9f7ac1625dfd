/*
 * Keeps one chosen column sized so that all columns end RightMargin pixels short of the client
 * width, falling back to its recorded width when they overflow.
 */
#include "lists/GridColumns.h"

#include <cstddef>
#include <numeric>

namespace nudgeon {

void GridColumns::RecordAutoColumnWidth()
{
    if (const int* column = AutoColumn())
        AutoColumnWidth = *column;
}

void GridColumns::AdjustColumnWidths(int clientWidth)
{
    int* column = AutoColumn();
    if (column == nullptr)
        return;
    const int total = TotalWidth();
    // Columns of 100 and 200, the second auto, in a client width of 400 total 300, so it grows to
    // 295 and the total to 395.
    if (total < clientWidth)
        *column += clientWidth - total - RightMargin;
    else if (total > clientWidth)
        *column = AutoColumnWidth;
    // The recorded width may leave a gap of its own.
    const int fallbackTotal = TotalWidth();
    if (fallbackTotal < clientWidth)
        *column += clientWidth - fallbackTotal - RightMargin;
}

int* GridColumns::AutoColumn()
{
    if (AutoAdjustColumn <= 0 || static_cast<std::size_t>(AutoAdjustColumn) > ColWidths.size())
        return nullptr;
    return &ColWidths[static_cast<std::size_t>(AutoAdjustColumn - 1)];
}

int GridColumns::TotalWidth() const
{
    return std::accumulate(ColWidths.begin(), ColWidths.end(), 0);
}

} // namespace nudgeon
