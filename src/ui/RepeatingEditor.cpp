/*
 * Handles the repeating reminder editor's behaviour on top of the shared reminder editor. It
 * enables controls to match the chosen recurrence and repeat options, converts between the
 * recurrence controls and DaysSpec, and validates before closing. FormActivate runs in order:
 * button states, focus, event type and sound file, the recurrence from DaysSpec, then sound
 * control enabling. ReadChoice and ShowChoice move a TRecurrenceChoice to and from the controls,
 * and SetEmUp and DetermineDaysString wrap them with ChoiceFromDaysSpec and MakeDaysString.
 * SetAlarmButtonClick checks the fields in order and closes with mrOk only after the checks its
 * path needs have passed.
 */
#include "ui/RepeatingEditor.h"

#include "rules/TimeFields.h"
#include "store/MessageBoxes.h"
#include "ui/DialogControls.h"
#include "ui/RepeatingEditorSpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace nudgeon {

void TEditAlarmRepeating::FormActivate()
{
    Setbuttons();
    Descript->setFocus();
    ShowEventTypeAndSoundFile();
    SetEmUp();
    // Called directly because setCurrentIndex emits no signal when the index does not change,
    // which would leave the sound controls' enabled state stale.
    EventTypeComboClick();
}

void TEditAlarmRepeating::SetRecurType()
{
    // Each recurrence group is enabled only while its own radio is checked.
    for (QCheckBox* day : dayBoxes_)
        day->setEnabled(rbDayOfweek->isChecked());
    AllDaysCheck->setEnabled(rbDayOfweek->isChecked());
    DayOfMonthDay->setEnabled(rbDayOfMonth->isChecked());
    DayOfMonthMonth->setEnabled(rbDayOfMonth->isChecked());
    DayOfYearDay->setEnabled(rbDayOfYear->isChecked());
    for (QComboBox* list : {SpecialOccurrance, SpecialDayOfWeek, SpecialMonth})
        list->setEnabled(rbSpecial->isChecked());
    for (QRadioButton* radio : {rbDayOfweek, rbDayOfMonth, rbDayOfYear, rbSpecial})
        SetBold(*radio, radio->isChecked());
}

void TEditAlarmRepeating::AllDaysCheckClick()
{
    // Copies the master box's state onto every day box; later changes to single days are not read
    // back into it.
    for (QCheckBox* day : dayBoxes_)
        day->setChecked(AllDaysCheck->isChecked());
}

void TEditAlarmRepeating::Setbuttons()
{
    // The repeat-until panel shows only while repeating is on, and the end time controls work only
    // with the until-time radio.
    RepeatUntilPanel->setVisible(RepeatEveryCheck->isChecked());
    RepeatEverySpinner->setEnabled(RepeatEveryCheck->isChecked());
    UntilTimeEdit->setEnabled(UntilTime->isChecked());
    EndingtimeButton->setEnabled(UntilTime->isChecked());
    // Hidden until the next click on one of the time radios.
    if (!CheckValidTime())
        RepeatUntilPanel->hide();
}

TRecurrenceChoice TEditAlarmRepeating::ReadChoice() const
{
    TRecurrenceChoice choice;
    // If no radio is checked, the choice counts as day of week.
    if (rbDayOfMonth->isChecked())
        choice.Type = TRecurType::rtDayOfMonth;
    else if (rbDayOfYear->isChecked())
        choice.Type = TRecurType::rtDayOfYear;
    else if (rbSpecial->isChecked())
        choice.Type = TRecurType::rtSpecial;
    else
        choice.Type = TRecurType::rtDayOfWeek;
    for (std::size_t day = 0; day < dayBoxes_.size(); ++day)
        choice.Days[day] = dayBoxes_[day]->isChecked();
    choice.DayOfMonthDay = DayOfMonthDay->Value();
    choice.DayOfMonthMonth = DayOfMonthMonth->currentIndex();
    choice.DayOfYearDay = DayOfYearDay->Value();
    choice.SpecialOccurrance = SpecialOccurrance->currentIndex();
    choice.SpecialDayOfWeek = SpecialDayOfWeek->currentIndex();
    choice.SpecialMonth = SpecialMonth->currentIndex();
    return choice;
}

void TEditAlarmRepeating::ShowChoice(const TRecurrenceChoice& choice)
{
    QRadioButton* const radios[] = {rbDayOfweek, rbDayOfMonth, rbDayOfYear, rbSpecial};
    // The radio array's order must follow the TRecurType values, because the type indexes it
    // directly.
    radios[static_cast<int>(choice.Type)]->setChecked(true);
    for (std::size_t day = 0; day < dayBoxes_.size(); ++day)
        dayBoxes_[day]->setChecked(choice.Days[day]);
    DayOfMonthDay->SetValue(choice.DayOfMonthDay);
    DayOfMonthMonth->setCurrentIndex(choice.DayOfMonthMonth);
    DayOfYearDay->SetValue(choice.DayOfYearDay);
    SpecialOccurrance->setCurrentIndex(choice.SpecialOccurrance);
    SpecialDayOfWeek->setCurrentIndex(choice.SpecialDayOfWeek);
    SpecialMonth->setCurrentIndex(choice.SpecialMonth);
}

void TEditAlarmRepeating::SetEmUp()
{
    // The current control state is passed in as the starting choice.
    ShowChoice(ChoiceFromDaysSpec(DaysSpec, ReadChoice()));
}

bool TEditAlarmRepeating::DetermineDaysString()
{
    const TDaysStringResult result = MakeDaysString(ReadChoice());
    // On an invalid choice the message is shown and DaysSpec keeps its old value.
    if (!result.Valid) {
        ShowInfo(result.Message);
        return false;
    }
    DaysSpec = result.DaysSpec;
    return true;
}

bool TEditAlarmRepeating::CheckValidEndTime()
{
    // The end time is checked against the start time field's text.
    const TTimeFieldCheck check =
        CheckEndingTime(UntilTimeEdit->text().toStdString(), TimeEdit->text().toStdString());
    UntilTimeEdit->setText(QString::fromStdString(check.Text));
    return check.Valid;
}

void TEditAlarmRepeating::SetAlarmButtonClick()
{
    // The sound file is stored before any check, so it stays updated even if the save is refused.
    TakeSoundFile();
    if (!DetermineDaysString() || !CheckValidTime())
        return;
    // The check has just passed, so the value_or(0) fallback applies only if reading the checked
    // text still fails.
    StartTime = ReadUserTime(TimeEdit->text().toStdString()).value_or(0);
    // Once per day needs neither an interval nor an end time.
    if (OncePerDayCheck->isChecked()) {
        done(mrOk);
        return;
    }
    if (RepeatEverySpinner->Value() < RepeatEveryMin) {
        ShowInfo(BadIntervalMessage);
        return;
    }
    // Repeating for the rest of the day skips the end time, so EndTime keeps its old value.
    if (ForRemainderOfDay->isChecked()) {
        done(mrOk);
        return;
    }
    if (!CheckValidEndTime())
        return;
    EndTime = ReadUserTime(UntilTimeEdit->text().toStdString()).value_or(0);
    done(mrOk);
}

void TEditAlarmRepeating::EndingtimeButtonClick()
{
    // A rejected end time is replaced with the current time before the quick-set dialog opens, so
    // the dialog starts from it.
    if (!CheckValidEndTime())
        UntilTimeEdit->setText(QString::fromStdString(UserTimeText(CurrentTime())));
    QuickSetTime(*UntilTimeEdit);
}

} // namespace nudgeon
