// "Sync": the CalDAV server, user, password and calendar the lists are kept in step with, how
// often, and how the last sync went.
#pragma once

#include "sync/SyncCommand.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace nudgeon {

class TSyncDialog : public QDialog {
public:
    TSyncDialog(QWidget* parent, const SyncSettings& settings, const QString& password,
                const QString& lastResult);

    SyncSettings Settings() const;
    QString Password() const;
    // Whether the user asked for a sync now (the dialog is then accepted).
    bool SyncNowAsked() const { return syncNow_; }

    QLineEdit* ServerEdit = nullptr;
    QLineEdit* UserEdit = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QLineEdit* CalendarEdit = nullptr;
    QSpinBox* IntervalEdit = nullptr;
    QLabel* LastResult = nullptr;

private:
    bool syncNow_ = false;
};

} // namespace nudgeon
