// TTrayIcon: the program's icon in the notification area, its menu ("&Show Nudgeon",
// "E&xit") and its ticking animation. What the main window does on its requests is the
// main window's business.
#pragma once

#include <QSystemTrayIcon>
#include <memory>

class QMenu;
class QTimer;

namespace nudgeon {

class TTrayIcon : public QSystemTrayIcon {
    Q_OBJECT

public:
    explicit TTrayIcon(QObject* parent);
    ~TTrayIcon() override;

    QMenu* Menu() const { return menu_.get(); }
    // Shows or hides the icon, and starts or stops its animation.
    void SetUp(bool use, bool animate);
    // The animation timer's step to the next frame.
    void AdvanceFrame();
    // The frame the icon shows: 0 the still clock, 1 to 11 the animation.
    int Frame() const { return frame_; }
    // The animation's interval in milliseconds; 0 while it stands still.
    int AnimationInterval() const;
    // A double-click brings the window back at once; the single click it began is dropped.
    void DoubleClicked();

signals:
    // A click (after the double-click time), a double-click or "&Show Nudgeon".
    void ShowRequested();
    // "E&xit".
    void ExitRequested();

private:
    std::unique_ptr<QMenu> menu_;
    QTimer* animation_;
    QTimer* click_;
    int frame_ = 0;
};

} // namespace nudgeon
