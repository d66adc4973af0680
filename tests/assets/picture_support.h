#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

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

inline QImage loadPicture(const QString& path)
{
    QImage image(path);
    EXPECT_FALSE(image.isNull()) << path.toStdString();
    return image;
}

} // namespace gravitix::test
