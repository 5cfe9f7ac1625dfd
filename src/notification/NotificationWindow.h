// TAlarmShow: the stay-on-top window that announces a due reminder and returns the answer.
#pragma once

#include "schedule/TickServices.h"
#include "store/Settings.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace nudgeon {

class CaptionStrip;
class DesktopNotifier;

// Created once at start and reused for every notification. It has no parent: a top-level
// window of its own, it opens even while the main window is hidden in the tray. Its answer
// is the modal result: 1 done, 2 delete, -N snooze for N minutes.
class TAlarmShow : public QDialog, public Notifier {
    Q_OBJECT

public:
    // How long after opening the window must be in the foreground before the desktop is
    // asked to announce the reminder as well.
    static constexpr int ForegroundGraceMs = 1000;
    // For this long after opening, the window ignores the keyboard.
    static constexpr std::uint32_t KeyGuardMs = 750;

    explicit TAlarmShow(QWidget* parent = nullptr);

    // The tick's notification: the time-out comes from the settings TimeoutSeconds and
    // TimeoutAction as they are at this moment.
    int Notify(const std::string& message, bool deleteOffered, bool withSound) override;
    // Fills in the window, shows it modally and returns the answer.
    int ShowAlarm(const QString& message, bool deleteOffered, std::int32_t timeoutSeconds,
                  std::int32_t timeoutAction);
    // Fills in the window for one showing without showing it.
    void Prepare(const QString& message, bool deleteOffered, std::int32_t timeoutSeconds,
                 std::int32_t timeoutAction);

    // Where the desktop notification of the reminder is sent: the freedesktop.org service
    // unless replaced; nullptr sends none. Not owned. An answer given there closes the window
    // as the same button in the window would.
    void SetDesktopNotifier(DesktopNotifier* notifier);

    // When the desktop is told besides the window (the setting DesktopNotificationMode at the
    // time of Notify), with which snooze period, and whether the reminder plays a sound.
    DesktopNotifications DesktopMode = DesktopNotifications::WhenWindowHidden;
    std::int32_t DesktopSnoozeMinutes = DefaultDesktopSnoozeMinutes;
    bool WithSound = false;

    QLabel* AlarmMsg;
    QFrame* Panel1;
    QLabel* Label1;
    QPushButton* b5min;
    QPushButton* b10min;
    QPushButton* b30min;
    QPushButton* b1hour;
    QPushButton* b2hr;
    QPushButton* b4hr;
    QPushButton* b24hr;
    QPushButton* OneWeek;
    QPushButton* DeleteButton;
    QLabel* CountDown;
    QPushButton* OkButton;
    // The countdown, every 100 ms while a time-out is armed.
    QTimer* Timer1;

    // The tick count (AlarmTickCount.h) when the time-out was armed.
    std::uint32_t StartTick = 0;
    // Seconds until the window answers by itself; 0 or less: never.
    std::int32_t TimeoutSeconds = 0;
    // The answer at the time-out; 0 leaves the window open.
    std::int32_t TimeoutAction = 0;

public slots:
    void Timer1Timer();
    // Announces the reminder on the desktop unless the window is visibly in the foreground.
    void CheckForeground();
    // Sends the reminder to the desktop now.
    void AnnounceOnDesktop();
    // An answer given in the desktop's notification.
    void AnswerFromDesktop(int answer);
    // Every answer closes the window through here.
    void done(int answer) override;
    // Escape, which would cancel another dialog, does nothing here.
    void reject() override;

signals:
    // Sent as the window closes, whatever closed it; the sound of the reminder stops on it.
    void CloseQuery();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMessage();
    void CreatePanel();
    QPushButton* CreateButton(std::size_t index);
    void SetTabOrder();
    void FormShow();
    void FormHide();
    void TakeForeground();
    void KeepAboveOwnWindows();
    void CenterOnScreen();
    bool KeyGuardActive() const;

    CaptionStrip* caption_ = nullptr;
    // Holds the message and the buttons, below the caption.
    QWidget* client_ = nullptr;
    DesktopNotifier* desktopNotifier_;
    QTimer* foregroundCheck_;
    std::uint32_t shownAtTick_ = 0;
};

} // namespace nudgeon
