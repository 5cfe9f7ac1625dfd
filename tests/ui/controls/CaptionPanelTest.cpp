/*
 * Tests TGraphicPanel, a panel that fills its area with one colour, draws bevel and border rings,
 * and paints the first line of its caption by alignment. Each render goes into a magenta-filled
 * image, so any pixel left unpainted stands out. The fixture fixes a 20 by 12 panel, a known fill
 * and an empty caption, and tests read exact pixel colours from it. Further tests check that
 * repaints happen only for a changed caption, and that a click emits Click with the panel itself.
 */
#include "ui/CaptionPanel.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace nudgeon {
namespace {

// Counts paint events so a test can tell whether a setter scheduled a repaint.
class CountingPanel : public TGraphicPanel {
public:
    using TGraphicPanel::TGraphicPanel;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        TGraphicPanel::paintEvent(event);
    }
};

QImage Render(TGraphicPanel& panel)
{
    QImage image(panel.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta); // shows any pixel the panel leaves unpainted
    panel.render(&image);
    return image;
}

class CaptionPanelTest : public testing::Test {
protected:
    TGraphicPanel panel;
    // The palette colours are taken without alpha so they compare equal to pixels read from an
    // RGB32 image.
    QColor light = QColor(panel.palette().color(QPalette::Light).rgb());
    QColor dark = QColor(panel.palette().color(QPalette::Dark).rgb());
    QColor fill{200, 210, 220};

    void SetUp() override
    {
        panel.resize(20, 12);
        panel.SetColor(fill);
        panel.SetCaption("");
    }
};

// On a 20 by 12 panel the default bevel is a one-pixel ring, so everything from (1,1) to (18,10)
// is fill.
TEST_F(CaptionPanelTest, DefaultRaisedBevelIsLightTopLeftAndDarkBottomRight)
{
    const QImage image = Render(panel);
    EXPECT_EQ(image.pixelColor(0, 0), light);
    EXPECT_EQ(image.pixelColor(18, 0), light);
    EXPECT_EQ(image.pixelColor(0, 10), light);
    EXPECT_EQ(image.pixelColor(19, 0), dark); // top-right corner
    EXPECT_EQ(image.pixelColor(0, 11), dark); // bottom-left corner
    EXPECT_EQ(image.pixelColor(19, 11), dark);
    EXPECT_EQ(image.pixelColor(10, 11), dark);
    EXPECT_EQ(image.pixelColor(19, 5), dark);
    for (int y = 1; y < 11; ++y)
        for (int x = 1; x < 19; ++x)
            ASSERT_EQ(image.pixelColor(x, y), fill) << x << "," << y;
}

TEST_F(CaptionPanelTest, WithoutBevelTheWholeAreaIsFilled)
{
    panel.SetBevelOuter(TGraphicPanel::bvNone);
    const QImage image = Render(panel);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixelColor(x, y), fill) << x << "," << y;
}

// Rings go from the outside in: a one-pixel black line for bsSingle, the outer bevel, BorderWidth
// pixels of fill, then the inner bevel. Here that puts the interior fill at column 4.
TEST_F(CaptionPanelTest, RingsNestFromTheOutside)
{
    panel.SetBorderStyle(TGraphicPanel::bsSingle);
    panel.SetBevelOuter(TGraphicPanel::bvLowered);
    panel.SetBorderWidth(1);
    panel.SetBevelInner(TGraphicPanel::bvRaised);
    const QImage image = Render(panel);
    // Along the left edge: black line, lowered bevel (dark on the left), border, raised bevel.
    EXPECT_EQ(image.pixelColor(0, 6), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 6), dark);
    EXPECT_EQ(image.pixelColor(2, 6), fill);
    EXPECT_EQ(image.pixelColor(3, 6), light);
    EXPECT_EQ(image.pixelColor(4, 6), fill);
    // Along the right edge the other way round.
    EXPECT_EQ(image.pixelColor(19, 6), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(18, 6), light);
    EXPECT_EQ(image.pixelColor(16, 6), dark);
}

// The columns a caption's pixels cover, or an empty pair when nothing differs from the fill.
std::pair<int, int> InkColumns(const QImage& image, const QColor& fill)
{
    // A value of -1 for both means no ink was found. The scan runs column by column, so first
    // keeps the leftmost differing column and last ends at the rightmost.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != fill) {
                if (first < 0)
                    first = x;
                last = x;
            }
    return {first, last};
}

TEST_F(CaptionPanelTest, CaptionIsPlacedByAlignment)
{
    panel.resize(120, 25);
    panel.SetBevelOuter(TGraphicPanel::bvNone);
    panel.SetCaption("Wi");
    const auto centred = InkColumns(Render(panel), fill);
    ASSERT_GE(centred.first, 0);
    // On a 120-wide panel, centred ink should sit midway at column 60, within 3 pixels.
    EXPECT_NEAR((centred.first + centred.second) / 2.0, 60, 3);

    panel.SetAlignment(taLeftJustify);
    // With no bevel, left-justified ink starts within 2 pixels of the edge. Right-justified ink
    // reaches column 117 or further, out of 0 to 119.
    EXPECT_LE(InkColumns(Render(panel), fill).first, 2);
    panel.SetAlignment(taRightJustify);
    EXPECT_GE(InkColumns(Render(panel), fill).second, 117);
}

TEST_F(CaptionPanelTest, OnlyTheFirstLineShowsAndLongTextStaysInsideTheBevel)
{
    panel.resize(60, 25);
    panel.SetCaption("12:00");
    const QImage oneLine = Render(panel);
    panel.SetCaption("12:00\nsecond line");
    // The second line adds nothing, so the picture is pixel for pixel the one-line picture.
    EXPECT_EQ(Render(panel), oneLine);

    panel.SetCaption("WWWWWWWWWWWWWWWWWWWW");
    const QImage image = Render(panel);
    // Text far wider than 60 pixels is clipped inside the bevel, so every row above the bottom
    // edge keeps the bevel colours in the outer columns.
    for (int y = 0; y < 24; ++y) {
        EXPECT_EQ(image.pixelColor(0, y), light) << y;
        EXPECT_EQ(image.pixelColor(59, y), dark) << y;
    }
}

// Neither the same caption nor SetBorderStyle(bsNone) schedules a paint here. A new caption paints
// once, and SetAlignment repaints even with an unchanged value.
TEST(CaptionPanel, RepaintsOnlyForANewCaption)
{
    CountingPanel panel;
    panel.SetCaption("09:00:00am");
    panel.show();
    // Waiting for exposure and draining events lets the first paints finish before the count is
    // cleared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QApplication::processEvents();
    panel.paints = 0;

    panel.SetCaption("09:00:00am");
    panel.SetBorderStyle(TGraphicPanel::bsNone);
    QApplication::processEvents();
    EXPECT_EQ(panel.paints, 0);

    panel.SetCaption("09:00:01am");
    QApplication::processEvents();
    EXPECT_EQ(panel.paints, 1);

    panel.SetAlignment(panel.Alignment()); // the same value still repaints
    QApplication::processEvents();
    EXPECT_EQ(panel.paints, 2);
}

TEST(CaptionPanel, AClickReportsThePanel)
{
    TGraphicPanel panel;
    panel.resize(24, 19);
    panel.setProperty("Tag", 13);
    QSignalSpy clicks(&panel, &TGraphicPanel::Click);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<TGraphicPanel*>(), &panel);
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
}

} // namespace
} // namespace nudgeon
