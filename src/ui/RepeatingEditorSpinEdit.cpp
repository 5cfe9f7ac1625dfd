/*
 * TSpinEdit builds a number field on QAbstractSpinBox that keeps no stored value: Value parses the
 * line edit's text on each call, and SetValue writes a number brought into the limits back into
 * that text. Construction, stepping and losing the focus all go through SetValue, so only these
 * apply the limits. Typing is checked by validate for form only: an optional sign and at most nine
 * digits.
 */
#include "ui/RepeatingEditorSpinEdit.h"

#include "rules/RepeatingEditorNumbers.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>

namespace nudgeon {
namespace {

// Enough digits for every value the fields take, few enough to stay a valid int.
constexpr int MaxDigits = 9;

} // namespace

TSpinEdit::TSpinEdit(int minimum, int maximum, int increment, int value, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum), increment_(increment)
{
    SetValue(value);
}

int TSpinEdit::Value() const
{
    // Because the text is parsed fresh each time, a typed number beyond the limits, such as 500 in
    // a field whose maximum is 365, is read as typed until the field loses the focus.
    return NumberFieldValue(text().toStdString(), minimum_);
}

void TSpinEdit::SetValue(int value)
{
    lineEdit()->setText(QString::number(PullIntoLimits(value, minimum_, maximum_)));
    // The repaint lets the arrows follow stepEnabled for the new text.
    update();
}

void TSpinEdit::stepBy(int steps)
{
    // Working in long long keeps value plus steps times increment from overflowing int before the
    // clamp brings it back into the limits.
    const long long stepped =
        static_cast<long long>(Value()) + static_cast<long long>(steps) * increment_;
    SetValue(static_cast<int>(std::clamp<long long>(stepped, minimum_, maximum_)));
    // Keeping the number selected means the next typed digit replaces it.
    selectAll();
}

QValidator::State TSpinEdit::validate(QString& input, int&) const
{
    // An empty text and a lone "-" are Acceptable, so editing can pass through them; Value then
    // falls back to the minimum.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{0,%1}$").arg(MaxDigits));
    return number.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

QSize TSpinEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (const int limit : {minimum_, maximum_})
        width = std::max(width, metrics.horizontalAdvance(QString::number(limit)));
    // Room for the cursor after the last digit.
    width += 2 + metrics.horizontalAdvance(QLatin1Char(' '));
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option,
                                     QSize(width, lineEdit()->sizeHint().height()), this);
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    const int value = Value();
    StepEnabled enabled = StepNone;
    // Each arrow is turned off at its limit. For a typed value above the maximum, only the down
    // arrow stays on.
    if (value < maximum_)
        enabled |= StepUpEnabled;
    if (value > minimum_)
        enabled |= StepDownEnabled;
    return enabled;
}

void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    // Re-setting the value pulls a typed out-of-range number into the limits before the base class
    // handles the focus change.
    SetValue(Value());
    QAbstractSpinBox::focusOutEvent(event);
}

} // namespace nudgeon
