// The main window and iCalendar files: Import and Export in the File menu.
#include "calendar/CalendarImport.h"
#include "calendar/CalendarScript.h"
#include "calendar/CalendarSyntax.h"
#include "store/MessageBoxes.h"
#include "ui/CalendarDialogs.h"
#include "ui/MainWindow.h"

#include <QDir>

namespace nudgeon {

void TMainForm::mnuImportCalendarClick()
{
    // An empty file name ends the command with nothing done.
    const QString file = ChooseCalendarFile(this, CalendarFileUse::Import, ExecDialog);
    if (file.isEmpty())
        return;
    std::vector<ImportItem> items;
    // The file is read and parsed before anything changes, so a bad file leaves both lists as they
    // were and the error box says so.
    try {
        items = ReadCalendar(ReadCalendarFile(file.toStdString()), Now());
    } catch (const std::exception& error) {
        ShowErrorBox("Cannot import " + QDir::toNativeSeparators(file) + ":\n" + error.what() +
                     "\nNothing was changed.");
        return;
    }
    // This first ApplyImport, with its second option false, builds the report whose text the
    // dialog shows; the one after Accept runs with that option true and with the dialog's
    // NextOccurrences choice.
    const ImportReport preview = ApplyImport(items, *commands_, AlarmGrid->Rows(),
                                             RepeatingAlarmGrid->Rows(), {true, false});
    // The last argument tells the dialog whether any item falls under AsNextOccurrence, so it can
    // offer that choice.
    TImportDialog dialog(this, file, QString::fromStdString(ImportReportText(preview, false)),
                         !preview.AsNextOccurrence.empty());
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // The grids and buttons are refreshed inside the command, so an error skips them along with
    // the report.
    RunCommand([&] {
        const ImportReport report =
            ApplyImport(items, *commands_, AlarmGrid->Rows(), RepeatingAlarmGrid->Rows(),
                        {dialog.NextOccurrences(), true});
        AlarmGrid->RowsChanged();
        RepeatingAlarmGrid->RowsChanged();
        SetButtons();
        ShowInfo(ImportReportText(report, true));
    });
}

void TMainForm::mnuExportCalendarClick()
{
    const QString file = ChooseCalendarFile(this, CalendarFileUse::Export, ExecDialog);
    if (file.isEmpty())
        return;
    RunCommand([&] {
        // Both lists go into one file; the count picks the wording, so 1 gives "Exported 1
        // reminder to" and 3 gives "Exported 3 reminders to".
        const int count = ExportCalendarFile(file.toStdString(), *commands_, AlarmGrid->Rows(),
                                             RepeatingAlarmGrid->Rows(), Now());
        ShowInfo("Exported " + std::to_string(count) +
                 (count == 1 ? " reminder to " : " reminders to ") +
                 QDir::toNativeSeparators(file).toStdString());
    });
}

} // namespace nudgeon
