#include "shell/fpreferences.h"

#include "shell/captionframe.h"
#include "shell/windows.h"
#include "view/picture.h"
#include "view/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <qdrawutil.h>

#include <algorithm>
#include <utility>

namespace gravitix {

namespace {

// The four frames of three option buttons and the slots they set: slot 13 + f takes
// the position of the chosen button in frame f.
struct Frame {
    const char* name;
    const char* caption;
    int left;
    std::array<const char*, 3> buttons;
};
constexpr std::array<Frame, 4> frames = {{
    {"Frame1", "Si&ze", 360, {"Small", "Medium", "Large"}},
    {"Frame2", "S&peed", 1920, {"Slow", "Normal", "Fast"}},
    {"Frame3", "I&nit Blocks", 3480, {"None", "Some", "Many"}},
    {"Frame4", "Show Ne&xt", 5040, {"None", "1", "2"}},
}};

struct Box {
    const char* name;
    const char* caption;
    int left;
    int top;
    int slot;
};
constexpr std::array<Box, 11> checkBoxes = {{
    {"Check1(0)", "&Mono", 240, 480, slot::mono},
    {"Check1(1)", "D&i", 255, 855, slot::di},
    {"Check1(2)", "T&ri", 240, 1200, slot::tri},
    {"Check1(3)", "&Tetra", 1320, 480, slot::tetra},
    {"Check1(4)", "P&enta", 1320, 840, slot::penta},
    {"Check2(0)", "&Bomb", 3000, 480, slot::bomb},
    {"Check2(1)", "&Weight", 3000, 840, slot::weight},
    {"Check2(2)", "Water Ba&g", 3000, 1200, slot::waterBag},
    {"Check3", "A &Lot", 3000, 1680, slot::specialsOften},
    {"CPFlip", "Enable &Flip", 4920, 1080, slot::flipsAllowed},
    {"CPStat", "S&how Stats", 4920, 480, slot::showStats},
}};

// Check boxes and option buttons take the height of one line of the window's font
// and the width their caption needs.
void place(QAbstractButton* button, int left, int top)
{
    button->adjustSize();
    button->move(pixels(left), pixels(top));
}

} // namespace

FPreferences::FPreferences(QWidget* parent, Preferences defaultPrefs, Choices onOk, Choices onSave)
    : FixedDialog(parent, QStringLiteral("Preferences"), 6720, 4230, Background::white),
      defaultPrefs(defaultPrefs),
      onOk(std::move(onOk)),
      onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("FPreferences"));
    QPalette blackText = palette();
    blackText.setColor(QPalette::WindowText, Qt::black);
    setPalette(blackText);

    for (const auto& [name, caption, left] : {std::tuple{"Label1", "Blocks", 960}, std::tuple{"Label2", "Special Blocks", 3000}}) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setObjectName(QString::fromLatin1(name));
        label->adjustSize();
        label->move(pixels(left), pixels(120));
    }
    for (const Box& b : checkBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(b.caption), this);
        box->setObjectName(QString::fromLatin1(b.name));
        place(box, b.left, b.top);
        boxes[static_cast<std::size_t>(b.slot)] = box;
    }
    for (std::size_t f = 0; f < frames.size(); ++f) {
        auto* frame = new CaptionFrame(QString::fromLatin1(frames[f].caption), this);
        frame->setObjectName(QString::fromLatin1(frames[f].name));
        frame->setGeometry(twipRect(frames[f].left, 2040, 1215, 1455));
        // The first button of the last frame sits a little lower than the others.
        const std::array<int, 3> tops = {f == 3 ? 330 : 270, 705, 1080};
        for (std::size_t b = 0; b < 3; ++b) {
            auto* button = new QRadioButton(QString::fromLatin1(frames[f].buttons[b]), frame);
            const std::size_t index = 3 * f + b;
            button->setObjectName(QStringLiteral("OPSw(%1)").arg(index));
            place(button, 120, tops[b]);
            // This font is wider than the one the frames were laid out for: a button
            // that would cross the frame's line ends inside it, its caption still whole.
            if (button->geometry().right() > frame->inside().right())
                button->resize(frame->inside().right() + 1 - button->x(), button->height());
            OPSw[index] = button;
        }
    }

    auto addButton = [this](const char* name, const char* caption, int left) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(twipRect(left, 3720, 1095, 375));
        return button;
    };
    QPushButton* CPDefault = addButton("CPDefault", "&Default", 600);
    QPushButton* CPSave = addButton("CPSave", "&Save", 2040);
    QPushButton* CPCancel = addButton("CPCancel", "&Cancel", 3480);
    QPushButton* CPOK = addButton("CPOK", "&OK", 4920);
    // Enter presses OK while no other button has the focus; Escape rejects the dialog as Cancel does.
    CPOK->setDefault(true);
    connect(CPOK, &QPushButton::clicked, this, [this] { applyChoices(); });
    connect(CPSave, &QPushButton::clicked, this, [this] { saveChoices(); });
    connect(CPDefault, &QPushButton::clicked, this, [this] { restoreDefaults(); });
    connect(CPCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FPreferences::openPreferencesDialog(const Preferences& currentPrefs)
{
    dialogPrefs = currentPrefs;
    fillPreferencesControls();
    exec();
}

void FPreferences::fillPreferencesControls()
{
    for (int s = 1; s <= slot::showStats; ++s)
        boxes[static_cast<std::size_t>(s)]->setChecked(dialogPrefs[s] != 0);
    for (int f = 0; f < 4; ++f) {
        // A value outside 0 to 2 selects no button of its frame.
        const int chosen = dialogPrefs[slot::containerSize + f];
        for (int b = 0; b < 3; ++b) {
            QRadioButton* button = OPSw[static_cast<std::size_t>(3 * f + b)];
            button->setAutoExclusive(false);
            button->setChecked(b == chosen);
            button->setAutoExclusive(true);
        }
    }
}

void FPreferences::readPreferencesControls()
{
    for (int s = 1; s <= slot::showStats; ++s)
        dialogPrefs[s] = boxes[static_cast<std::size_t>(s)]->isChecked() ? 1 : 0;
    // A frame without a chosen button leaves its slot as it was.
    for (int f = 0; f < 4; ++f)
        for (int b = 0; b < 3; ++b)
            if (OPSw[static_cast<std::size_t>(3 * f + b)]->isChecked())
                dialogPrefs[slot::containerSize + f] = static_cast<std::int16_t>(b);
}

void FPreferences::applyChoices()
{
    readPreferencesControls();
    onOk(dialogPrefs);
    accept();
}

void FPreferences::saveChoices()
{
    readPreferencesControls();
    onSave(dialogPrefs);
}

void FPreferences::restoreDefaults()
{
    dialogPrefs = defaultPrefs;
    fillPreferencesControls();
}

} // namespace gravitix
