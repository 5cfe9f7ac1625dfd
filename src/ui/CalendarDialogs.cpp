/*
 * Builds the two dialogs of the calendar commands: a file chooser set up either to read or to
 * write an iCalendar file, and a read-only preview of what an import will do. The chooser does not
 * run itself but hands the dialog to the caller's exec function, so the caller decides how the
 * modal run happens, and the chosen path comes back as a string that is empty when nothing was
 * chosen. The import dialog is run by its caller, who then asks NextOccurrences for the user's
 * choice.
 */
#include "ui/CalendarDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace nudgeon {

QString ChooseCalendarFile(QWidget* parent, CalendarFileUse use,
                           const std::function<int(QDialog&)>& exec)
{
    QFileDialog dialog(parent);
    const bool importing = use == CalendarFileUse::Import;
    dialog.setObjectName(importing ? "ImportCalendarDialog" : "ExportCalendarDialog");
    dialog.setWindowTitle(importing ? "Open iCalendar File" : "Export to iCalendar");
    // Import needs a file that already exists; export accepts a new name, and the save mode is
    // what makes the chooser ask before replacing a file.
    dialog.setFileMode(importing ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setAcceptMode(importing ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // File names are case-sensitive here, so both spellings are listed.
    dialog.setNameFilters(
        {"iCalendar files (*.ics *.ICS *.ical *.ifb *.icalendar)", "All files (*)"});
    dialog.setDirectory(QDir::home());
    if (!importing) {
        // A name typed without an extension gets .ics added, and a default name is proposed so
        // Enter alone can export.
        dialog.setDefaultSuffix("ics");
        dialog.selectFile("Nudgeon.ics");
    }
    // A cancel and an accept with no selection both give an empty QString, which the caller takes
    // as no file.
    if (exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

TImportDialog::TImportDialog(QWidget* parent, const QString& file, const QString& preview,
                             bool offerNextOccurrences)
    : QDialog(parent)
{
    setObjectName("ImportDialog");
    setWindowTitle("Import from iCalendar");
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel("Importing " + QDir::toNativeSeparators(file) + ":", this);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto* report = new QPlainTextEdit(preview, this);
    report->setObjectName("ImportReport");
    report->setReadOnly(true);
    report->setAccessibleName("What the import will do");
    report->setMinimumSize(480, 200);
    layout->addWidget(report);
    if (offerNextOccurrences) {
        nextOccurrences_ = new QCheckBox(
            "&Add the events that repeat in a way the days rules cannot give as one-time "
            "reminders for their next occurrence",
            this);
        nextOccurrences_->setObjectName("NextOccurrences");
        // Checked from the start, so pressing Enter imports those events as one-time reminders.
        nextOccurrences_->setChecked(true);
        layout->addWidget(nextOccurrences_);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* import = buttons->addButton("&Import", QDialogButtonBox::AcceptRole);
    import->setObjectName("ImportButton");
    import->setDefault(true);
    // Enter imports, Escape cancels, Tab reaches the report and the choice.
    import->setFocus();
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool TImportDialog::NextOccurrences() const
{
    // Without the checkbox there are no such events to decide about, so the answer is yes.
    return nextOccurrences_ == nullptr || nextOccurrences_->isChecked();
}

} // namespace nudgeon
