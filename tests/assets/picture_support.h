#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <set>

namespace gravitix::test {

inline QString tilePath(int tile) { return QString(":/tiles/tile%1.xpm").arg(tile, 2, 10, QChar('0')); }

// Opaque colours compare as 0xRRGGBB; a transparent pixel reads as -1.
inline long long colourAt(const QImage& image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    if (qAlpha(pixel) == 0)
        return -1;
    return pixel & 0xFFFFFF;
}

// Every colour a picture uses, transparent as -1.
inline std::set<long long> coloursOf(const QImage& image)
{
    std::set<long long> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(colourAt(image, x, y));
    return colours;
}

inline QImage loadPicture(const QString& path)
{
    QImage image(path);
    EXPECT_FALSE(image.isNull()) << path.toStdString();
    return image;
}

} // namespace gravitix::test
