// Checks on pictures of windows: that what a test shows a person is really drawn there.
#pragma once

#include <QImage>
#include <QRect>
#include <set>

namespace nudgeon::test {

// The number of colours in a rectangle of a picture, counted up to `enough`.
inline int ColoursIn(const QImage& image, const QRect& area, int enough = 64)
{
    std::set<QRgb> colours;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            colours.insert(image.pixel(x, y));
            if (static_cast<int>(colours.size()) >= enough)
                return enough;
        }
    return static_cast<int>(colours.size());
}

} // namespace nudgeon::test
