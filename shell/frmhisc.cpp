#include "shell/frmhisc.h"

#include "screen/screen.h"
#include "shell/windows.h"
#include "view/picture.h"
#include "view/twips.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace gravitix {

namespace {

// The space between a name and its score.
constexpr int columnGap = 4;

QLabel* rowLabel(QWidget* parent, const QString& name, const QRect& geometry, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Names are shown exactly as typed, spaces and markup-like text included.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

// The width of the score column: enough for any score the table can hold, in the
// window's font. The column was drawn for a narrower font and shorter numbers.
int scoreColumnWidth(const QFont& font)
{
    const QFontMetrics metrics(font);
    int width = pixels(735);
    for (const std::int32_t extreme : {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()})
        width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(labelNumber(extreme))));
    return width;
}

} // namespace

FrmHisc::FrmHisc(QWidget* parent)
    : FixedDialog(parent, QStringLiteral("Hi Scores"), 5625, 4545, Background::document, Border::sizeable)
{
    setObjectName(QStringLiteral("FrmHisc"));

    // The scores keep their right edge and widen to the left; the names end a little
    // before them.
    const int scoreRight = pixels(4440 + 735);
    const int scoreWidth = scoreColumnWidth(font());
    const int nameLeft = pixels(840);
    const int nameWidth = std::min(pixels(3375), scoreRight - scoreWidth - columnGap - nameLeft);
    for (int k = 0; k < placeCount; ++k) {
        const int top = 240 + 360 * k;
        rowLabel(this, QStringLiteral("LRank(%1)").arg(k), twipRect(240, top, 375, 255), Qt::AlignRight)
            ->setText(QString::number(k + 1));
        const QRect row = twipRect(840, top, 3375, 255);
        LName[static_cast<std::size_t>(k)] =
            rowLabel(this, QStringLiteral("LName(%1)").arg(k), QRect(nameLeft, row.top(), nameWidth, row.height()),
                     Qt::AlignLeft);
        LHiSc[static_cast<std::size_t>(k)] =
            rowLabel(this, QStringLiteral("LHiSc(%1)").arg(k),
                     QRect(scoreRight - scoreWidth, row.top(), scoreWidth, row.height()), Qt::AlignRight);
    }

    const QPixmap icon = picture(QStringLiteral(":/pictures/icon.xpm"));
    for (const int left : {240, 4800}) {
        auto* image = new PictureView(icon, this);
        image->setGeometry(twipRect(left, 3840, 480, 480));
        image->setAccessibleName(QStringLiteral("Gravitix icon"));
    }

    auto* ChiOK = new QPushButton(QStringLiteral("&OK"), this);
    ChiOK->setObjectName(QStringLiteral("ChiOK"));
    ChiOK->setGeometry(twipRect(2280, 3960, 975, 375));
    ChiOK->setFocus();
    connect(ChiOK, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmHisc::showHighScores(const HiNames& hiNames, const HiScores& hiScores)
{
    for (int p = 1; p <= placeCount; ++p) {
        const auto row = static_cast<std::size_t>(p - 1);
        const QString name = QString::fromStdString(hiNames[static_cast<std::size_t>(p)]);
        LName[row]->setText(name);
        // A place nobody has taken yet shows blanks; the reader hears that it is empty.
        LName[row]->setAccessibleName(name.trimmed().isEmpty() ? QStringLiteral("No name") : QString());
        LHiSc[row]->setText(QString::fromStdString(labelNumber(hiScores[static_cast<std::size_t>(p)])));
    }
    exec();
}

void FrmHisc::keyPressEvent(QKeyEvent* event)
{
    // No button of this window answers Escape.
    if (!letEscapeGo(*event))
        FixedDialog::keyPressEvent(event);
}

} // namespace gravitix
