#include "shell/fsettings.h"

#include "shell/captionframe.h"
#include "view/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cstring>

namespace gravitix {

namespace {

const SettingField& fieldOf(const char* key)
{
    for (const SettingField& field : settingFields())
        if (std::strcmp(field.key, key) == 0)
            return field;
    return settingFields().front();
}

QCheckBox* addCheckBox(QWidget* frame, const char* name, const char* caption, int top)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), frame);
    box->setObjectName(QString::fromLatin1(name));
    box->adjustSize();
    box->move(pixels(120), pixels(top));
    return box;
}

// A number of milliseconds with its caption, in the range its setting takes.
QSpinBox* addMilliseconds(QWidget* frame, const char* key, const char* caption, int top)
{
    auto* label = new QLabel(QString::fromLatin1(caption), frame);
    label->adjustSize();
    label->move(pixels(360), pixels(top + 45));
    auto* box = new QSpinBox(frame);
    box->setObjectName(QString::fromLatin1(std::strchr(key, '/') + 1));
    const SettingField& field = fieldOf(key);
    box->setRange(field.lowest, field.highest);
    box->setSuffix(QStringLiteral(" ms"));
    box->setGeometry(twipRect(3000, top, 1320, 330));
    label->setBuddy(box);
    return box;
}

} // namespace

FSettings::FSettings(QWidget* parent, Accept onOk)
    : FixedDialog(parent, QStringLiteral("Gravitix Settings"), 8520, 3840, Background::white), onOk(std::move(onOk))
{
    setObjectName(QStringLiteral("FSettings"));
    QPalette blackText = palette();
    blackText.setColor(QPalette::WindowText, Qt::black);
    setPalette(blackText);

    auto* controls = new CaptionFrame(QStringLiteral("Controls"), this);
    controls->setObjectName(QStringLiteral("Controls"));
    controls->setGeometry(twipRect(120, 120, 4560, 3000));
    ownKeyRepeat = addCheckBox(controls, "OwnKeyRepeat", "The game's own key &repeat", 300);
    sideDelay = addMilliseconds(controls, "Controls/SideDelay", "Sideways &delay", 780);
    sideInterval = addMilliseconds(controls, "Controls/SideInterval", "Sideways &interval", 1260);
    downDelay = addMilliseconds(controls, "Controls/DownDelay", "Do&wn delay", 1740);
    downInterval = addMilliseconds(controls, "Controls/DownInterval", "Down i&nterval", 2220);
    auto* wall = new QLabel(QStringLiteral("Sideways interval 0: to the wall"), controls);
    wall->adjustSize();
    wall->move(pixels(360), pixels(2640));
    for (QSpinBox* box : {sideDelay, sideInterval, downDelay, downInterval})
        connect(ownKeyRepeat, &QCheckBox::toggled, box, &QWidget::setEnabled);

    auto* play = new CaptionFrame(QStringLiteral("Play"), this);
    play->setObjectName(QStringLiteral("Play"));
    play->setGeometry(twipRect(4800, 120, 3600, 3000));
    pauseOnFocusLoss = addCheckBox(play, "PauseOnFocusLoss", "&Pause when the game is left", 300);
    offerInterruptedGame = addCheckBox(play, "OfferInterruptedGame", "&Offer a game cut short", 780);
    keepQuitGame = addCheckBox(play, "KeepQuitGame", "&Keep a game I quit", 1260);

    auto addButton = [this](const char* name, const char* caption, int left) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(twipRect(left, 3300, 1095, 375));
        return button;
    };
    QPushButton* CPDefault = addButton("CPDefault", "D&efault", 120);
    QPushButton* CPCancel = addButton("CPCancel", "&Cancel", 5880);
    QPushButton* CPOK = addButton("CPOK", "&OK", 7305);
    CPOK->setDefault(true);
    connect(CPOK, &QPushButton::clicked, this, [this] {
        this->onOk(shown());
        accept();
    });
    connect(CPDefault, &QPushButton::clicked, this, [this] { fill(Settings{}); });
    connect(CPCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FSettings::openSettingsDialog(const Settings& current)
{
    fill(current);
    exec();
}

void FSettings::fill(const Settings& settings)
{
    base = settings;
    ownKeyRepeat->setChecked(settings.ownKeyRepeat);
    sideDelay->setValue(settings.sideDelay);
    sideInterval->setValue(settings.sideInterval);
    downDelay->setValue(settings.downDelay);
    downInterval->setValue(settings.downInterval);
    for (QSpinBox* box : {sideDelay, sideInterval, downDelay, downInterval})
        box->setEnabled(settings.ownKeyRepeat);
    pauseOnFocusLoss->setChecked(settings.pauseOnFocusLoss);
    offerInterruptedGame->setChecked(settings.offerInterruptedGame);
    keepQuitGame->setChecked(settings.keepQuitGame);
}

Settings FSettings::shown() const
{
    Settings settings = base;
    settings.ownKeyRepeat = ownKeyRepeat->isChecked();
    settings.sideDelay = sideDelay->value();
    settings.sideInterval = sideInterval->value();
    settings.downDelay = downDelay->value();
    settings.downInterval = downInterval->value();
    settings.pauseOnFocusLoss = pauseOnFocusLoss->isChecked();
    settings.offerInterruptedGame = offerInterruptedGame->isChecked();
    settings.keepQuitGame = keepQuitGame->isChecked();
    return settings;
}

} // namespace gravitix
