#pragma once

#include "session/settings.h"

#include "shell/fixeddialog.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace gravitix {

// The game's own settings, beside the design's preferences: a frame for the
// controls, one for play, one for the player's own keys and one for what a
// gamepad's buttons do (or that this machine has no pad library). OK hands the settings on (to be saved and put in
// effect), Default refills the controls with the defaults, which keep the game
// as designed; Cancel, Escape and the close box leave everything as it was.
class FSettings : public FixedDialog {
    Q_OBJECT

public:
    using Accept = std::function<void(const Settings&)>;
    // `showGames`, when given, is what its Games... button opens.
    FSettings(QWidget* parent, Accept onOk, const QString& padsModule, std::function<void()> showGames = {});

    // Shows the dialog modally, starting from the settings in effect.
    void openSettingsDialog(const Settings& current);

    // The settings as the controls show them.
    Settings shown() const;

    // A player's key of the action: a key the game has for something else is
    // refused with a message that names what has it. 0 clears it.
    void bindKey(GameAction action, int slot, int code);

    // The pad button of an action (or of Start): a button another action has
    // is refused with a message that names it. noPadButton clears it.
    void bindPadButton(int action, int button);

private:
    void fill(const Settings& settings);
    void showKeys();
    void showPadButtons();

    Accept onOk;
    Settings base;
    QCheckBox* ownKeyRepeat = nullptr;
    QSpinBox* sideDelay = nullptr;
    QSpinBox* sideInterval = nullptr;
    QSpinBox* downDelay = nullptr;
    QSpinBox* downInterval = nullptr;
    QCheckBox* pauseOnFocusLoss = nullptr;
    QCheckBox* pauseOnLockOrSleep = nullptr;
    QCheckBox* offerInterruptedGame = nullptr;
    QCheckBox* keepQuitGame = nullptr;
    QCheckBox* landingShadow = nullptr;
    QCheckBox* kindMarks = nullptr;
    QComboBox* paletteChoice = nullptr;
    QComboBox* sizeChoice = nullptr;
    PlayerKeys keys{};
    std::array<std::array<QPushButton*, playerKeysPerAction>, gameActionCount> keyButtons{};
    PadButtons padButtons = standardPadButtons;
    std::array<QComboBox*, padActionCount> padBoxes{};
};

} // namespace gravitix
