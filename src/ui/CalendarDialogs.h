// The dialogs of the calendar commands: which file, and what an import will do.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;

namespace nudgeon {

enum class CalendarFileUse { Import, Export };

// A file chooser for an iCalendar file to read, or to write (it asks before replacing one).
QString ChooseCalendarFile(QWidget* parent, CalendarFileUse use,
                           const std::function<int(QDialog&)>& exec);

// What an import will do, before it does it; the user imports or cancels.
class TImportDialog : public QDialog {
public:
    // `offerNextOccurrences`: some events repeat in a way no days rule gives, and the user
    // chooses whether they come in for their next occurrence.
    TImportDialog(QWidget* parent, const QString& file, const QString& preview,
                  bool offerNextOccurrences);

    bool NextOccurrences() const;

private:
    QCheckBox* nextOccurrences_ = nullptr;
};

} // namespace nudgeon
