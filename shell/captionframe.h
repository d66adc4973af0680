#pragma once

#include <QGroupBox>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

#include <algorithm>

namespace gravitix {

// A frame with its caption set into its top line: an etched line half a caption's
// height below the top, broken at the left by the caption.
class CaptionFrame final : public QGroupBox {
public:
    CaptionFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

    // The inside of the frame, within its lines.
    QRect inside() const { return rect().adjusted(lineWidth, lineTop() + lineWidth, -lineWidth, -lineWidth); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect caption = captionRect();
        // The top line is left out beside the caption as well; the side lines are not.
        const QRect gap = caption.adjusted(-captionGap, 0, captionGap, 0) &
                          QRect(lineWidth, 0, width() - 2 * lineWidth, caption.height());
        painter.setClipRegion(QRegion(rect()) - gap);
        qDrawShadeRect(&painter, rect().adjusted(0, lineTop(), 0, 0), palette(), true, 1, 0);
        painter.setClipping(false);
        const bool underline = style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) != 0;
        style()->drawItemText(&painter, caption,
                              Qt::AlignLeft | Qt::AlignTop | (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic),
                              palette(), isEnabled(), title(), QPalette::WindowText);
    }

private:
    int lineTop() const { return fontMetrics().height() / 2; }

    // Where the caption's text stands. A caption too wide to start at its usual place
    // moves left as far as it must to end inside the frame's lines.
    QRect captionRect() const
    {
        const QFontMetrics metrics = fontMetrics();
        const int textWidth = metrics.size(Qt::TextShowMnemonic, title()).width();
        const int left = std::max(lineWidth, std::min(captionLeft, width() - lineWidth - textWidth));
        return {left, 0, textWidth, metrics.height()};
    }

    // The etched line: a dark line with a light one beside it.
    static constexpr int lineWidth = 2;
    static constexpr int captionLeft = 8;
    // The space kept free of the line on either side of the caption.
    static constexpr int captionGap = 2;
};

} // namespace gravitix
