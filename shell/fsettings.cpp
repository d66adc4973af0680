/*
 * Builds the settings dialog and carries a Settings value through its controls and back.
 * openSettingsDialog calls fill, which spreads the value over the controls and keeps working
 * copies in base, keys and padButtons. Key and pad edits pass through bindKey and bindPadButton,
 * which check them against those copies before storing them and redraw from the copies. OK
 * collects everything with shown and gives it to onOk; until then the edits live only in the
 * dialog. keyButtons and padBoxes are indexed exactly as keys and padButtons are.
 */
#include "shell/fsettings.h"

#include "shell/captionframe.h"
#include "shell/keymap.h"
#include "shell/windows.h"
#include "view/twips.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLibrary>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <optional>

namespace gravitix {

namespace {

// Searches the settings table for a key. An unknown key yields the first entry instead of an
// error, so a key passed here has to be spelled as in the table, which must not be empty.
const SettingField& fieldOf(const char* key)
{
    for (const SettingField& field : settingFields())
        if (field.key == key)
            return field;
    return settingFields().front();
}

QCheckBox* addCheckBox(QWidget* frame, const char* name, const char* caption, int top)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), frame);
    box->setObjectName(QString::fromLatin1(name));
    // No layout manages the frames, so the box has to be sized to its caption by hand, once the
    // caption is set.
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
    // The object name is the part of the key after the slash: "Controls/SideDelay" gives
    // "SideDelay". The key must therefore contain a slash.
    box->setObjectName(QString::fromLatin1(std::strchr(key, '/') + 1));
    const SettingField& field = fieldOf(key);
    // The limits come from the settings table, so the dialog and the table agree on them. The box
    // clamps a value set later to this range.
    box->setRange(field.lowest, field.highest);
    box->setSuffix(QStringLiteral(" ms"));
    box->setGeometry(twipRect(3000, top, 1320, 330));
    // The buddy makes the caption's Alt letter move the focus to the number box.
    label->setBuddy(box);
    return box;
}

// The names of an action's keys in the game's key table ("Pad 4, 4, Left, J").
QString tableKeyNames(GameAction action)
{
    QStringList names;
    // A code of 0 marks an unused place in the table and is left out of the list.
    for (const int code : actionKeys(action))
        if (code != 0)
            names << QString::fromStdString(keyName(code));
    return names.join(QStringLiteral(", "));
}

// A button that shows a player's key and takes the next key pressed on it:
// Delete or Backspace clears it, Escape leaves it as it was.
class KeyButton final : public QPushButton {
public:
    KeyButton(FSettings& dialog, GameAction action, int slot, QWidget* parent)
        : QPushButton(parent), dialog(dialog), action(action), slot(slot)
    {
        // A click only arms the button. The text it had is kept in shown, to be put back when the
        // wait ends.
        connect(this, &QPushButton::clicked, this, [this] {
            waiting = true;
            shown = text();
            setText(QStringLiteral("Press a key"));
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Unarmed, this is an ordinary button. Armed, it keeps key presses from the base class, so
        // Enter becomes the player's key instead of pressing a button.
        if (!waiting) {
            QPushButton::keyPressEvent(event);
            return;
        }
        const std::optional<int> code = virtualKeyCode(*event);
        // A modifier alone waits for the key it goes with.
        if (!code)
            return;
        // The wait ends and the old text returns before bindKey is called. bindKey redraws the
        // buttons only when it takes the key; after a refusal the text restored here is what
        // stays.
        waiting = false;
        setText(shown);
        // Returning without ignoring the event keeps Escape from reaching the dialog, which would
        // close on it.
        if (event->key() == Qt::Key_Escape)
            return;
        // These two keys cannot be given to an action from here, since they stand for clearing; 0
        // is the code of an empty place.
        const bool clear = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
        dialog.bindKey(action, slot, clear ? 0 : *code);
    }
    // Leaving the button calls the wait off. This also covers Tab, which Qt uses to move the focus
    // before keyPressEvent sees it.
    void focusOutEvent(QFocusEvent* event) override
    {
        if (waiting) {
            waiting = false;
            setText(shown);
        }
        QPushButton::focusOutEvent(event);
    }

private:
    FSettings& dialog;
    GameAction action;
    int slot;
    bool waiting = false;
    QString shown;
};

} // namespace

// Creates and wires the controls but puts no settings in them; fill does that. onOk is called
// without a check and must hold a function, while showGames may be empty.
FSettings::FSettings(QWidget* parent, Accept onOk, const QString& padsModule, std::function<void()> showGames)
    : FixedDialog(parent, QStringLiteral("Gravitix Settings"), 12840, 9000, Background::white), onOk(std::move(onOk))
{
    setObjectName(QStringLiteral("FSettings"));
    // The dialog asks for a white background, on which the light text of a dark desktop theme
    // would be lost. The child widgets inherit this palette.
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
    // Keeps the four numbers editable only while the game's own repeat is on. The signal comes
    // only on a change, so fill sets the state itself too.
    for (QSpinBox* box : {sideDelay, sideInterval, downDelay, downInterval})
        connect(ownKeyRepeat, &QCheckBox::toggled, box, &QWidget::setEnabled);

    auto* play = new CaptionFrame(QStringLiteral("Play"), this);
    play->setObjectName(QStringLiteral("Play"));
    play->setGeometry(twipRect(4800, 120, 3600, 3000));
    pauseOnFocusLoss = addCheckBox(play, "PauseOnFocusLoss", "&Pause when the game is left", 300);
    pauseOnLockOrSleep = addCheckBox(play, "PauseOnLockOrSleep", "Pause on screen &lock or sleep", 780);
    offerInterruptedGame = addCheckBox(play, "OfferInterruptedGame", "&Offer a game cut short", 1260);
    keepQuitGame = addCheckBox(play, "KeepQuitGame", "&Keep a game I quit", 1740);

    auto* keysFrame = new CaptionFrame(QStringLiteral("Keys"), this);
    keysFrame->setObjectName(QStringLiteral("Keys"));
    keysFrame->setGeometry(twipRect(120, 3240, 8280, 3960));
    for (int a = 0; a < gameActionCount; ++a) {
        const auto action = static_cast<GameAction>(a);
        // Rows are 360 twips apart. The frame is 3960 high, so ten fit: row 9 starts at 3540 and
        // its buttons end at 3870.
        const int top = 300 + 360 * a;
        auto* name = new QLabel(QString::fromLatin1(actionName(action)), keysFrame);
        name->setGeometry(twipRect(120, top + 45, 2280, 255));
        // This column only displays the keys of the game's own table; the buttons to its right
        // hold the player's additions.
        auto* design = new QLabel(tableKeyNames(action), keysFrame);
        design->setGeometry(twipRect(2400, top + 45, 2520, 255));
        for (int s = 0; s < playerKeysPerAction; ++s) {
            auto* button = new KeyButton(*this, action, s, keysFrame);
            button->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(actionKey(action))).arg(s + 1));
            // Two buttons fill the row: the second starts at 6600 and ends at 8160, in a frame
            // 8280 wide. A third would start at 8280, outside it.
            button->setGeometry(twipRect(4920 + 1680 * s, top, 1560, 330));
            keyButtons[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)] = button;
        }
    }

    auto* padFrame = new CaptionFrame(QStringLiteral("Gamepad"), this);
    padFrame->setObjectName(QStringLiteral("Gamepad"));
    padFrame->setGeometry(twipRect(8520, 120, 4200, 7080));
    // Loading the module tells whether SDL is there; it stays loaded, as it
    // would once a pad is plugged in.
    QLibrary module(padsModule);
    // Tried once for each dialog built; the result picks the text below and decides whether the
    // choice lists are enabled.
    const bool padsWork = module.load();
    auto* mapping = new QLabel(padsWork ? QStringLiteral("D-pad and left stick: move and down, up turns right. Triggers: drop.")
                                        : QStringLiteral("No pad library on this machine: gamepads need SDL 2 (libsdl2)."),
                               padFrame);
    mapping->setObjectName(QStringLiteral("PadMapping"));
    mapping->setGeometry(twipRect(120, 300, 3960, 765));
    mapping->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mapping->setWordWrap(true);
    // A choice list for each action rather than a press of the pad's button:
    // it needs no pad at hand, nor SDL, and a screen reader reads it out.
    for (int action = 0; action < padActionCount; ++action) {
        const int top = 1200 + 480 * action;
        auto* name = new QLabel(QString::fromLatin1(padActionName(action)), padFrame);
        name->setGeometry(twipRect(120, top + 45, 1800, 255));
        auto* box = new QComboBox(padFrame);
        box->setObjectName(QStringLiteral("Pad") + QString::fromLatin1(padActionKey(action)));
        box->setAccessibleName(QStringLiteral("Pad button for ") + QString::fromLatin1(padActionName(action)));
        // The list that drops down is named as the box is.
        box->view()->setAccessibleName(box->accessibleName());
        // "None" has to stay the first entry: showPadButtons falls back to index 0 for a button it
        // cannot find.
        box->addItem(QString::fromLatin1(padButtonName(noPadButton)), noPadButton);
        for (const int button : assignablePadButtons())
            box->addItem(QString::fromLatin1(padButtonName(button)), button);
        box->setGeometry(twipRect(1920, top, 2160, 330));
        // A disabled list still shows its button, and OK still passes the assignments on, so they
        // survive on a machine without the library.
        box->setEnabled(padsWork);
        name->setBuddy(box);
        // activated reports only the user's choices, not setCurrentIndex, so the redraw in
        // showPadButtons does not call bindPadButton again. The button number is read from the
        // item's data because list positions differ from it.
        connect(box, &QComboBox::activated, this, [this, action, box](int index) { bindPadButton(action, box->itemData(index).toInt()); });
        padBoxes[static_cast<std::size_t>(action)] = box;
    }

    auto* look = new CaptionFrame(QStringLiteral("Look"), this);
    look->setObjectName(QStringLiteral("Look"));
    look->setGeometry(twipRect(120, 7320, 12600, 1080));
    landingShadow = addCheckBox(look, "LandingShadow", "Landing s&hadow", 300);
    kindMarks = addCheckBox(look, "KindMarks", "Kind &marks", 660);
    // Makes a captioned list whose position is the setting's value, so the order of the choices
    // carries meaning.
    auto addChoice = [look](const char* name, const char* caption, int left, int top, const QStringList& choices) {
        auto* label = new QLabel(QString::fromLatin1(caption), look);
        label->setGeometry(twipRect(left, top + 45, 1080, 255));
        auto* box = new QComboBox(look);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(choices);
        box->setGeometry(twipRect(left + 1080, top, 2400, 330));
        label->setBuddy(box);
        // The list that drops down is named as the box is.
        box->view()->setAccessibleName(QString::fromLatin1(caption).remove(QLatin1Char('&')));
        return box;
    };
    // The index is what goes into settings.palette: 0 is Design, 2 is High contrast. Reordering
    // the entries would change what a stored number selects.
    paletteChoice = addChoice("Palette", "&Colours", 3600, 270, {QStringLiteral("Design"), QStringLiteral("Colour-blind safe"), QStringLiteral("High contrast")});
    // Likewise for settings.size: 1 selects 1.5 times and 3 selects 3 times.
    sizeChoice = addChoice("Size", "Si&ze", 3600, 660,
                     {QStringLiteral("1\u00d7"), QStringLiteral("1.5\u00d7 (next start)"), QStringLiteral("2\u00d7 (next start)"),
                      QStringLiteral("3\u00d7 (next start)")});

    auto addButton = [this](const char* name, const char* caption, int left) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(twipRect(left, 8520, 1095, 375));
        return button;
    };
    QPushButton* CPDefault = addButton("CPDefault", "D&efault", 120);
    // The recorded games are one button away.
    if (showGames) {
        QPushButton* CPGames = addButton("CPGames", "&Games...", 1335);
        connect(CPGames, &QPushButton::clicked, this, std::move(showGames));
    }
    QPushButton* CPCancel = addButton("CPCancel", "&Cancel", 10200);
    QPushButton* CPOK = addButton("CPOK", "&OK", 11625);
    CPOK->setDefault(true);
    connect(CPOK, &QPushButton::clicked, this, [this] {
        // The constructor's parameter of the same name hides the member and has been moved from,
        // hence this->. The settings are handed over while the dialog is still open.
        this->onOk(shown());
        accept();
    });
    // Refills everything, base, keys and pad buttons included, but nothing is handed on until OK;
    // Cancel still drops it.
    connect(CPDefault, &QPushButton::clicked, this, [this] { fill(Settings{}); });
    connect(CPCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Filling first wipes out edits left from an earlier showing that was cancelled. The result comes
// through onOk, not from this call.
void FSettings::openSettingsDialog(const Settings& current)
{
    fill(current);
    exec();
}

void FSettings::fill(const Settings& settings)
{
    // Kept whole, so that shown can return fields that no control displays.
    base = settings;
    ownKeyRepeat->setChecked(settings.ownKeyRepeat);
    sideDelay->setValue(settings.sideDelay);
    sideInterval->setValue(settings.sideInterval);
    downDelay->setValue(settings.downDelay);
    downInterval->setValue(settings.downInterval);
    // Needed beside the toggled connection: setting the check box to the state it already has
    // sends no signal. On a new dialog the box is unchecked and the numbers enabled, so settings
    // with ownKeyRepeat off would leave them editable.
    for (QSpinBox* box : {sideDelay, sideInterval, downDelay, downInterval})
        box->setEnabled(settings.ownKeyRepeat);
    pauseOnFocusLoss->setChecked(settings.pauseOnFocusLoss);
    pauseOnLockOrSleep->setChecked(settings.pauseOnLockOrSleep);
    offerInterruptedGame->setChecked(settings.offerInterruptedGame);
    keepQuitGame->setChecked(settings.keepQuitGame);
    landingShadow->setChecked(settings.landingShadow);
    kindMarks->setChecked(settings.kindMarks);
    // Palette must be 0 to 2 and size 0 to 3, the positions in their lists.
    paletteChoice->setCurrentIndex(settings.palette);
    sizeChoice->setCurrentIndex(settings.size);
    keys = settings.keys;
    showKeys();
    padButtons = settings.padButtons;
    showPadButtons();
}

// Brings the lists in line with padButtons, and padButtons in line with what the lists can show.
void FSettings::showPadButtons()
{
    for (std::size_t action = 0; action < padButtons.size(); ++action) {
        QComboBox* box = padBoxes[action];
        // A button the list does not offer (a d-pad's) shows as none, and is kept as none.
        box->setCurrentIndex(std::max(0, box->findData(padButtons[action])));
        // Written back so that later refusal checks and OK work with the assignment the user sees.
        padButtons[action] = box->currentData().toInt();
    }
}

void FSettings::bindPadButton(int action, int button)
{
    const std::string refusal = padButtonRefusal(padButtons, action, button);
    if (refusal.empty())
        padButtons[static_cast<std::size_t>(action)] = button;
    else
        showError(this, QString::fromStdString(refusal));
    // Runs after a refusal too: the list already displays the rejected choice and has to return to
    // the stored one.
    showPadButtons();
}

void FSettings::showKeys()
{
    // Redraws every key button from keys; an empty place shows a dash.
    for (std::size_t a = 0; a < keys.size(); ++a)
        for (std::size_t s = 0; s < keys[a].size(); ++s)
            keyButtons[a][s]->setText(keys[a][s] == 0 ? QStringLiteral("-") : QString::fromStdString(keyName(keys[a][s])));
}

void FSettings::bindKey(GameAction action, int slot, int code)
{
    int& place = keys[static_cast<std::size_t>(action)][static_cast<std::size_t>(slot)];
    // Clearing skips the check, since an empty place cannot clash with another key.
    if (code != 0) {
        const std::string refusal = keyRefusal(keys, action, code);
        if (!refusal.empty()) {
            showError(this, QString::fromStdString(refusal));
            // Leaves keys and the button texts untouched; KeyButton has already put its old text
            // back.
            return;
        }
    }
    place = code;
    showKeys();
}

Settings FSettings::shown() const
{
    // Starts from the settings last filled in and overwrites what the controls hold, so the
    // remaining fields come through unchanged.
    Settings settings = base;
    settings.ownKeyRepeat = ownKeyRepeat->isChecked();
    settings.sideDelay = sideDelay->value();
    settings.sideInterval = sideInterval->value();
    settings.downDelay = downDelay->value();
    settings.downInterval = downInterval->value();
    settings.pauseOnFocusLoss = pauseOnFocusLoss->isChecked();
    settings.pauseOnLockOrSleep = pauseOnLockOrSleep->isChecked();
    settings.offerInterruptedGame = offerInterruptedGame->isChecked();
    settings.keepQuitGame = keepQuitGame->isChecked();
    settings.landingShadow = landingShadow->isChecked();
    settings.kindMarks = kindMarks->isChecked();
    settings.palette = paletteChoice->currentIndex();
    settings.size = sizeChoice->currentIndex();
    // Taken from the working copies, because the key buttons hold only names, not codes.
    settings.keys = keys;
    settings.padButtons = padButtons;
    return settings;
}

} // namespace gravitix
