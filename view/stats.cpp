#include "view/stats.h"

#include "view/picture.h"
#include "view/twips.h"

#include <QPaintEvent>
#include <QPainter>

namespace gravitix {

StatsPanel::StatsPanel(const Snapshot& snapshot, QWidget* parent)
    : QWidget(parent), snapshot(snapshot), picture(gravitix::picture(QStringLiteral(":/pictures/stats.xpm")))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(area);
}

QRect StatsPanel::countBox(int box)
{
    // Kinds 1-16 stand in the left column, 17-32 in the right, the total below them.
    int left = 495;
    int right = 1000;
    int top = 3555;
    int bottom = 3780;
    if (box != 0) {
        const int row = box <= 16 ? box : box - 16;
        if (box > 16) {
            left = 1545;
            right = 2000;
        }
        top = 210 * row - 60;
        bottom = 210 * row + 135;
    } else {
        left = 1545;
        right = 2000;
    }
    // The box takes both of its corners.
    return {QPoint(pixels(left), pixels(top)), QPoint(pixels(right), pixels(bottom))};
}

void StatsPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    setSharpPictures(painter);
    painter.drawPixmap(0, 0, picture);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    for (int box = 0; box < countBoxCount; ++box) {
        const std::string& text = snapshot.counts[static_cast<std::size_t>(box)];
        const QRect rect = countBox(box);
        // A box never printed on is not drawn: the picture shows there.
        if (text.empty() || !rect.intersects(event->rect()))
            continue;
        painter.fillRect(rect, Qt::white);
        // The text starts at the box's top left; four digits fit in the box.
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(text));
    }
}

} // namespace gravitix
