/*
 * Common base for the program's dialogs: it sets the dialog font, makes Cancel, Esc and the close
 * box all end with mrCancel, and opens help at the dialog's topic. Subclasses create Cancel and
 * Help either alone or in a bar with a default button. On the first show, showEvent frees Cancel's
 * Alt key if it clashes and then runs the subclass's FormActivate. activated_ makes later shows
 * skip both steps.
 */
#include "ui/ProgramDialog.h"

#include "ui/DialogControls.h"
#include "ui/Help.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShowEvent>

namespace nudgeon {

TProgramDialog::TProgramDialog(QWidget* parent, Qt::WindowFlags flags, int helpTopic)
    : QDialog(parent, flags), helpTopic_(helpTopic)
{
    setFont(DialogFont());
}

void TProgramDialog::CancelButtonClick()
{
    done(mrCancel);
}

void TProgramDialog::HelpbuttonClick()
{
    ShowHelpTopic(helpTopic_, this);
}

void TProgramDialog::reject()
{
    done(mrCancel);
}

void TProgramDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        // This check runs at show time rather than in the constructor, because subclass buttons
        // are created after this constructor and only exist by now.
        LeaveCancelToEscape();
        FormActivate();
    }
}

// Returns without change when there is no Cancel button or it has no shortcut. Otherwise it clears
// Cancel's key as soon as any other button is found with the same one, for example a caption that
// gives another button Cancel's Alt letter.
void TProgramDialog::LeaveCancelToEscape()
{
    if (CancelButton == nullptr || CancelButton->shortcut().isEmpty())
        return;
    // Two buttons on one Alt key only move the focus between them; the other button keeps
    // the key and Cancel stays on Escape.
    for (const QAbstractButton* button : findChildren<QAbstractButton*>())
        if (button != CancelButton && button->shortcut() == CancelButton->shortcut()) {
            CancelButton->setShortcut(QKeySequence());
            return;
        }
}

void TProgramDialog::CreateCancelAndHelp(QWidget* parent)
{
    CancelButton = MakeControl<QPushButton>(parent, CancelButtonText);
    Helpbutton = MakeControl<QPushButton>(parent, HelpButtonText);
    connect(CancelButton, &QPushButton::clicked, this, &TProgramDialog::CancelButtonClick);
    connect(Helpbutton, &QPushButton::clicked, this, &TProgramDialog::HelpbuttonClick);
}

QWidget* TProgramDialog::CreateButtonBar(const TControlText& defaultText,
                                         QPushButton*& defaultButton, TButtonAlignment alignment)
{
    auto* bar = new QWidget(this);
    defaultButton = MakeControl<QPushButton>(bar, defaultText);
    defaultButton->setDefault(true);
    CreateCancelAndHelp(bar);
    auto* layout = new QHBoxLayout(bar);
    // Zero margins let the bar line up with the layout it is placed in. The leading stretch pushes
    // the buttons to the right; Centre adds a second stretch after them, so the free space is
    // split evenly on both sides.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    for (QPushButton* button : {defaultButton, CancelButton, Helpbutton})
        layout->addWidget(button);
    if (alignment == TButtonAlignment::Centre)
        layout->addStretch(1);
    return bar;
}

} // namespace nudgeon
