#pragma once

#include <QFont>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace gravitix {

// The font of every window: the system's sans-serif at 8.25 point, bold.
QFont windowFont();

// One of the game's own pictures by its resource path (":/tiles/tile00.xpm"),
// read from the array compiled into the program.
QPixmap picture(const QString& path);

// Pictures are drawn unscaled in logical pixels; on a high-density screen each
// pixel becomes a block of device pixels, never a blur.
void setSharpPictures(QPainter& painter);

// A borderless area that shows one picture unscaled at its top left.
class PictureView : public QWidget {
public:
    PictureView(const QPixmap& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture;
};

} // namespace gravitix
