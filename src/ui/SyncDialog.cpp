/*
 * Builds the sync settings form from the stored settings and password, and reads them back once
 * the dialog closes. Settings trims the text fields, while Password returns the password exactly
 * as typed. Sync Now accepts the dialog as OK does, but it first sets the flag that SyncNowAsked
 * reports.
 */
#include "ui/SyncDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace nudgeon {

TSyncDialog::TSyncDialog(QWidget* parent, const SyncSettings& settings, const QString& password,
                         const QString& lastResult)
    : QDialog(parent)
{
    setObjectName("SyncDialog");
    setWindowTitle("Sync");
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel("Keep both lists in step with a CalDAV calendar (Nextcloud, "
                             "Radicale, Baïkal, Fastmail…), and so with your other machines.",
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    // Makes a labelled line edit, stores it through the pointer reference and adds it to the form,
    // so each field's member is set before the lines below use it.
    const auto field = [&](QLineEdit*& edit, const char* name, const QString& label,
                           const QString& value) {
        edit = new QLineEdit(value, this);
        edit->setObjectName(name);
        form->addRow(label, edit);
    };
    field(ServerEdit, "SyncServer", "&Server address:", QString::fromStdString(settings.Server));
    ServerEdit->setPlaceholderText("https://dav.example.com/");
    field(UserEdit, "SyncUser", "&User name:", QString::fromStdString(settings.User));
    field(PasswordEdit, "SyncPassword", "Pass&word:", password);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    field(CalendarEdit, "SyncCalendar", "&Calendar:", QString::fromStdString(settings.Calendar));
    IntervalEdit = new QSpinBox(this);
    IntervalEdit->setObjectName("SyncInterval");
    // At 0 the spin box shows the special text instead of "0 minutes"; the top, 1440, is one day
    // in minutes.
    IntervalEdit->setRange(0, 1440);
    IntervalEdit->setSuffix(" minutes");
    IntervalEdit->setSpecialValueText("only at start and after changes");
    IntervalEdit->setValue(settings.IntervalMinutes);
    form->addRow("Sync &every:", IntervalEdit);
    LastResult = new QLabel(lastResult.isEmpty() ? "Not synced yet" : lastResult, this);
    LastResult->setObjectName("SyncLastResult");
    LastResult->setWordWrap(true);
    LastResult->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    form->addRow("Last sync:", LastResult);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // With AcceptRole the button also makes the box emit accepted, so it closes the dialog as OK
    // does; only the flag tells the two apart.
    QPushButton* now = buttons->addButton("Sync &Now", QDialogButtonBox::AcceptRole);
    now->setObjectName("SyncNowButton");
    connect(now, &QPushButton::clicked, this, [this] { syncNow_ = true; });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The width is fixed at 460, and the height is as much as the layout needs.
    resize(460, sizeHint().height());
}

SyncSettings TSyncDialog::Settings() const
{
    SyncSettings settings;
    settings.Server = ServerEdit->text().trimmed().toStdString();
    settings.User = UserEdit->text().trimmed().toStdString();
    // An empty or all-blank calendar name falls back to the calendar of a default SyncSettings.
    settings.Calendar = CalendarEdit->text().trimmed().isEmpty()
                            ? SyncSettings{}.Calendar
                            : CalendarEdit->text().trimmed().toStdString();
    settings.IntervalMinutes = IntervalEdit->value();
    return settings;
}

QString TSyncDialog::Password() const
{
    return PasswordEdit->text();
}

} // namespace nudgeon
