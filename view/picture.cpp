/*
 * Loads the game's pictures and paints them pixel for pixel, and supplies the shared window font.
 */
#include "view/picture.h"

#include "assets/builtin.h"

#include <QPainter>

namespace gravitix {

QFont windowFont()
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

QPixmap picture(const QString& path)
{
    // Drops the leading ":/", so ":/tiles/tile00.xpm" is looked up as "tiles/tile00.xpm". The
    // bytes need a named variable because the string_view only points at them.
    const QByteArray name = path.mid(2).toLatin1();
    if (const char* const* xpm = builtinXpm(std::string_view(name.constData(), static_cast<std::size_t>(name.size()))))
        return QPixmap(xpm);
    // A name without a built-in array is left to Qt to load by its full path.
    return QPixmap(path);
}

void setSharpPictures(QPainter& painter)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

PictureView::PictureView(const QPixmap& picture, QWidget* parent) : QWidget(parent), picture(picture)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!picture.isNull())
        resize(picture.size());
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    setSharpPictures(painter);
    painter.drawPixmap(0, 0, picture);
}

} // namespace gravitix
