/*
 * Builds and runs the frameless reminder dialog: a message label above a panel of ten buttons laid
 * out from the AlarmButtons table, each ending the modal exec() with its table answer. Every
 * ending goes through done(), which stops the foreground check, emits CloseQuery and withdraws any
 * desktop notification before the dialog returns. On each showing, FormShow centres the window and
 * starts the key guard. It arms the countdown when a time-out applies, and it announces on the
 * desktop either at once or after a foreground check, as DesktopMode says. Answers given in the
 * desktop notification come back through AnswerFromDesktop and end the dialog the same way.
 */
#include "notification/NotificationWindow.h"

#include "notification/AlarmButtons.h"
#include "notification/AlarmCountdown.h"
#include "notification/AlarmTickCount.h"
#include "notification/CaptionStrip.h"
#include "notification/DesktopNotifier.h"
#include "notification/PlatformSession.h"
#include "store/Settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace nudgeon {
namespace {

// Sizes in pixels, as the window was drawn at 96 pixels per inch.
constexpr int ClientWidth = 384;
constexpr int ClientHeight = 239;
constexpr QRect MessageRect{8, 6, 368, 44};
// The panel fills the client area below the message, from y 56 for 239 − 56 = 183 pixels.
constexpr QRect PanelRect{0, 56, ClientWidth, ClientHeight - 56};
constexpr QPoint Label1Pos{8, 8};
constexpr int ButtonWidth = 86;
constexpr int ButtonHeight = 25;
constexpr int ColumnStep = 94;
constexpr int FirstRowTop = 28;
constexpr int RowStep = 32;
constexpr int BottomRowTop = 146;
constexpr QRect CountDownRect{102, 150, 180, 17};
constexpr int CountdownIntervalMs = 100;
// The window draws its own one-pixel border around its caption and client area.
constexpr int Border = 1;

// Indices into AlarmButtons: the snooze buttons fill 0 to 7, and Delete and Ok sit on the bottom
// row.
constexpr std::size_t DeleteIndex = 8;
constexpr std::size_t OkIndex = 9;

QFont ArialFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Snooze index i goes to column i mod SnoozeButtonsPerRow and row i / SnoozeButtonsPerRow, 94
// pixels apart across and 32 down from (8, 28); Ok takes column 3, x = 8 + 3·94 = 290.
QRect ButtonRect(std::size_t index)
{
    if (index == DeleteIndex)
        return {8, BottomRowTop, ButtonWidth, ButtonHeight};
    if (index == OkIndex)
        return {8 + 3 * ColumnStep, BottomRowTop, ButtonWidth, ButtonHeight};
    const int column = static_cast<int>(index) % SnoozeButtonsPerRow;
    const int row = static_cast<int>(index) / SnoozeButtonsPerRow;
    return {8 + column * ColumnStep, FirstRowTop + row * RowStep, ButtonWidth, ButtonHeight};
}

QString FromView(std::string_view text)
{
    // The size is passed along, so the view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TAlarmShow::TAlarmShow(QWidget* parent)
    // Without the window manager's frame there is no box to minimise, maximise or close the
    // window, on any desktop: minimised or maximised, it would hide the answer the program
    // waits for. Its own caption takes the title bar's place.
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Timer1(new QTimer(this)), desktopNotifier_(nullptr), foregroundCheck_(new QTimer(this))
{
    // desktopNotifier_ is nullptr from the initialiser list, so this call has no old notifier to
    // unhook; the notifier is a child of the window and is deleted with it.
    SetDesktopNotifier(new TFreedesktopNotifier(this));
    setWindowTitle(QStringLiteral("Reminder Notification"));
    // 384 + 2 = 386 pixels wide, and the caption's height plus 239 + 2 tall, which leaves room for
    // the one-pixel border on each side.
    setFixedSize(ClientWidth + 2 * Border, CaptionStrip::Height + ClientHeight + 2 * Border);
    setFont(ArialFont(11, false));
    // Closing a notification must never end the program, also while the main window is
    // hidden in the tray.
    setAttribute(Qt::WA_QuitOnClose, false);
    caption_ = new CaptionStrip(this);
    caption_->setGeometry(Border, Border, ClientWidth, CaptionStrip::Height);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Client"));
    client_->setGeometry(Border, Border + CaptionStrip::Height, ClientWidth, ClientHeight);
    CreateMessage();
    CreatePanel();
    SetTabOrder();
    // The window filters its own keys, and CreateButton filters each button's, so the key guard
    // and Enter apply wherever the focus is.
    installEventFilter(this);

    Timer1->setInterval(CountdownIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TAlarmShow::Timer1Timer);
    foregroundCheck_->setSingleShot(true);
    // Fires once, ForegroundGraceMs after FormShow starts it.
    foregroundCheck_->setInterval(ForegroundGraceMs);
    connect(foregroundCheck_, &QTimer::timeout, this, &TAlarmShow::CheckForeground);
}

void TAlarmShow::CreateMessage()
{
    AlarmMsg = new QLabel(client_);
    AlarmMsg->setObjectName(QStringLiteral("AlarmMsg"));
    AlarmMsg->setGeometry(MessageRect);
    AlarmMsg->setFont(ArialFont(13, true));
    QPalette palette = AlarmMsg->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    AlarmMsg->setPalette(palette);
    AlarmMsg->setWordWrap(true);
    // Plain text: an "&" in a message is shown as itself.
    AlarmMsg->setTextFormat(Qt::PlainText);
    AlarmMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TAlarmShow::CreatePanel()
{
    Panel1 = new QFrame(client_);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(PanelRect);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    Label1 = new QLabel(QStringLiteral("Remind me again in:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(Label1Pos);

    b5min = CreateButton(0);
    b10min = CreateButton(1);
    b30min = CreateButton(2);
    b1hour = CreateButton(3);
    b2hr = CreateButton(4);
    b4hr = CreateButton(5);
    b24hr = CreateButton(6);
    OneWeek = CreateButton(7);
    DeleteButton = CreateButton(DeleteIndex);
    OkButton = CreateButton(OkIndex);

    DeleteButton->setFont(ArialFont(11, true));
    QPalette red = DeleteButton->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    DeleteButton->setPalette(red);
    OkButton->setFont(ArialFont(11, true));
    OkButton->setDefault(true);

    CountDown = new QLabel(Panel1);
    CountDown->setObjectName(QStringLiteral("CountDown"));
    CountDown->setGeometry(CountDownRect);
    CountDown->setAlignment(Qt::AlignCenter);
}

QPushButton* TAlarmShow::CreateButton(std::size_t index)
{
    const AlarmButton& shown = AlarmButtons[index];
    auto* button = new QPushButton(FromView(shown.Caption), Panel1);
    button->setObjectName(FromView(shown.Name));
    button->setToolTip(FromView(shown.Hint));
    button->setGeometry(ButtonRect(index));
    // Enter means Ok whichever button has the focus: no button becomes the default by it.
    button->setAutoDefault(false);
    button->installEventFilter(this);
    const int answer = shown.Answer;
    // The answer is copied into the lambda, so each button ends exec() with its own table value.
    connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
    return button;
}

void TAlarmShow::SetTabOrder()
{
    QWidget* const inOrder[] = {b5min, b10min, b30min,  b1hour,       b2hr,
                                b4hr,  b24hr,  OneWeek, DeleteButton, OkButton};
    // Each pair is chained, so Tab walks the buttons in table order: the snoozes, then Delete,
    // then Ok.
    for (std::size_t i = 1; i < std::size(inOrder); ++i)
        setTabOrder(inOrder[i - 1], inOrder[i]);
}

void TAlarmShow::SetDesktopNotifier(DesktopNotifier* notifier)
{
    // The replaced notifier is unhooked first, so it can no longer call into this window.
    if (desktopNotifier_ != nullptr)
        desktopNotifier_->Answered = nullptr;
    desktopNotifier_ = notifier;
    if (notifier != nullptr)
        notifier->Answered = [this](int answer) {
            AnswerFromDesktop(answer);
        };
}

int TAlarmShow::Notify(const std::string& message, bool deleteOffered, bool withSound)
{
    // The settings are copied here, so a change made while the window is open does not affect this
    // showing.
    DesktopMode = DesktopNotificationMode;
    DesktopSnoozeMinutes = nudgeon::DesktopSnoozeMinutes;
    WithSound = withSound;
    return ShowAlarm(QString::fromStdString(message), deleteOffered, nudgeon::TimeoutSeconds,
                     nudgeon::TimeoutAction);
}

int TAlarmShow::ShowAlarm(const QString& message, bool deleteOffered, std::int32_t timeoutSeconds,
                          std::int32_t timeoutAction)
{
    Prepare(message, deleteOffered, timeoutSeconds, timeoutAction);
    return exec();
}

void TAlarmShow::Prepare(const QString& message, bool deleteOffered, std::int32_t timeoutSeconds,
                         std::int32_t timeoutAction)
{
    AlarmMsg->setText(message);
    DeleteButton->setVisible(deleteOffered);
    TimeoutSeconds = timeoutSeconds;
    TimeoutAction = timeoutAction;
    // The transient parent is set before exec() shows the window.
    KeepAboveOwnWindows();
}

void TAlarmShow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on a restore, so FormShow
    // runs only when the program itself shows the window.
    if (!event->spontaneous())
        FormShow();
}

void TAlarmShow::FormShow()
{
    // exec() clears the result just before it shows the window; an end of the modal wait
    // that no answer caused (the program told to end) then reads as Ok.
    setResult(AnswerOnSystemClose);
    // Here the window's frame is known, so the whole window lands in the middle.
    CenterOnScreen();
    OkButton->setFocus();
    // The key guard counts from here.
    shownAtTick_ = TickCount();
    // A countdown left over from the last showing is cleared before a new one may start.
    Timer1->stop();
    CountDown->clear();
    if (TimeoutArmed(TimeoutSeconds)) {
        StartTick = TickCount();
        Timer1->start();
    }
    // Deferred to the event loop, so it runs after the window has finished showing.
    QTimer::singleShot(0, this, &TAlarmShow::TakeForeground);
    // Any other mode sends nothing to the desktop.
    if (DesktopMode == DesktopNotifications::Always)
        QTimer::singleShot(0, this, &TAlarmShow::AnnounceOnDesktop);
    else if (DesktopMode == DesktopNotifications::WhenWindowHidden)
        foregroundCheck_->start();
}

void TAlarmShow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

void TAlarmShow::FormHide()
{
    CountDown->clear();
    Timer1->stop();
    foregroundCheck_->stop();
}

void TAlarmShow::closeEvent(QCloseEvent* event)
{
    // Alt+F4, the session ending or the program told to end.
    if (isVisible())
        done(AnswerOnSystemClose);
    event->accept();
}

void TAlarmShow::done(int answer)
{
    foregroundCheck_->stop();
    // Emitted before QDialog::done, so the listeners react before exec() returns the answer.
    emit CloseQuery();
    if (desktopNotifier_ != nullptr)
        desktopNotifier_->Withdraw();
    QDialog::done(answer);
}

// Left empty so that Escape has no effect.
void TAlarmShow::reject() {}

bool TAlarmShow::KeyGuardActive() const
{
    // For example, shown at tick 1000 and checked at 1600: 600 < 750, so keys are still ignored.
    return TicksBetween(shownAtTick_, TickCount()) < KeyGuardMs;
}

bool TAlarmShow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // ShortcutOverride is caught as well, so during the guard a key cannot set off a shortcut
    // either.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    // A key meant for another window, typed as this one opened, must not answer unseen.
    if (KeyGuardActive()) {
        // Both presses and releases are swallowed, so no half of a keystroke reaches a button.
        event->accept();
        return true;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        event->accept();
        // A held key gives auto-repeats and a release, but only its first press while the window
        // is visible answers Ok.
        if (type == QEvent::KeyPress && !key->isAutoRepeat() && isVisible())
            done(AlarmButtons[OkIndex].Answer);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAlarmShow::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // The rectangle is shrunk by one pixel, so its right and bottom edges fall on the window's
    // last pixels rather than just outside them.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TAlarmShow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        caption_->update();
    // Minimised, the window would hold the program's clock still out of sight.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) &&
        isVisible())
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
            show();
            raise();
            activateWindow();
        });
}

void TAlarmShow::Timer1Timer()
{
    // Stopped at the start and restarted only at the end, so each interval counts from the end of
    // the last tick; once the time-out expires the timer stays stopped.
    Timer1->stop();
    const std::uint32_t elapsed = TicksBetween(StartTick, TickCount());
    if (TimeoutExpired(TimeoutSeconds, elapsed)) {
        // An action of 0 leaves the window waiting for a button, the countdown at its last text.
        if (TimeoutAction != AnswerNone)
            done(TimeoutAction);
        return;
    }
    CountDown->setText(QString::fromStdString(CountdownText(TimeoutSeconds, elapsed)));
    Timer1->start();
}

void TAlarmShow::TakeForeground()
{
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void TAlarmShow::CheckForeground()
{
    if (DesktopMode != DesktopNotifications::WhenWindowHidden)
        return;
    // Only where stay-on-top is honoured does an active window count as seen; elsewhere the
    // desktop is told even when the window is active.
    const bool keptOnTop = PlatformKeepsWindowsOnTop(QGuiApplication::platformName().toStdString());
    if (keptOnTop && isActiveWindow())
        return;
    AnnounceOnDesktop();
}

void TAlarmShow::AnnounceOnDesktop()
{
    // The window may have closed during the grace delay or before the deferred call ran.
    if (!isVisible() || desktopNotifier_ == nullptr)
        return;
    DesktopAnnouncement announcement;
    announcement.Summary = AlarmMsg->text();
    // The body gives the time at which the window is shown.
    announcement.Body = QString::fromStdString("Due at " + FormatDateTime("h:mmam/pm", Now()));
    announcement.Critical = WithSound;
    announcement.WithButtons = true;
    announcement.SnoozeMinutes = DesktopSnoozeMinutes;
    // isHidden reflects only setVisible, whereas isVisible would also depend on the window itself
    // being shown.
    announcement.DeleteOffered = !DeleteButton->isHidden();
    desktopNotifier_->Announce(announcement);
}

void TAlarmShow::AnswerFromDesktop(int answer)
{
    // An answer that arrives after the window has closed is dropped.
    if (!isVisible())
        return;
    if (answer == AnswerNone) {
        TakeForeground();
        return;
    }
    done(answer);
}

void TAlarmShow::KeepAboveOwnWindows()
{
    // Where the window system ignores stay-on-top, a window tied to one of the program's
    // visible windows still opens above that window.
    if (PlatformKeepsWindowsOnTop(QGuiApplication::platformName().toStdString()))
        return;
    QWidget* owner = QApplication::activeWindow();
    // The owner is the active window unless that is this window; otherwise it is the first visible
    // plain top-level window, or none at all.
    if (owner == nullptr || owner == this) {
        owner = nullptr;
        for (QWidget* candidate : QApplication::topLevelWidgets())
            if (candidate != this && candidate->isVisible() &&
                candidate->windowType() == Qt::Window) {
                owner = candidate;
                break;
            }
    }
    // winId() forces the native window to exist, so windowHandle() is not null here.
    winId();
    windowHandle()->setTransientParent(owner != nullptr ? owner->windowHandle() : nullptr);
}

void TAlarmShow::CenterOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // frameSize includes the window manager's frame, so the whole window is centred on the primary
    // screen.
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameSize(), screen->geometry())
             .topLeft());
}

} // namespace nudgeon
