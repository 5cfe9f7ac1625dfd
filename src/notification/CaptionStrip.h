// A window's own title bar, for a window that must offer no box to minimise, maximise or
// close it: window managers that ignore the hints for those boxes show none on a window
// without their frame.
#pragma once

#include <QWidget>

namespace nudgeon {

class CaptionStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr int Height = 20;

    explicit CaptionStrip(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Dragging the strip moves the window, as a title bar does.
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace nudgeon
