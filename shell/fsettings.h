#pragma once

#include "session/settings.h"

#include "shell/fixeddialog.h"

#include <functional>

class QCheckBox;
class QSpinBox;

namespace gravitix {

// The game's own settings, beside the design's preferences: a frame for the
// controls and one for play. OK hands the settings on (to be saved and put in
// effect), Default refills the controls with the defaults, which keep the game
// as designed; Cancel, Escape and the close box leave everything as it was.
class FSettings : public FixedDialog {
    Q_OBJECT

public:
    using Accept = std::function<void(const Settings&)>;
    FSettings(QWidget* parent, Accept onOk);

    // Shows the dialog modally, starting from the settings in effect.
    void openSettingsDialog(const Settings& current);

    // The settings as the controls show them.
    Settings shown() const;

private:
    void fill(const Settings& settings);

    Accept onOk;
    Settings base;
    QCheckBox* ownKeyRepeat = nullptr;
    QSpinBox* sideDelay = nullptr;
    QSpinBox* sideInterval = nullptr;
    QSpinBox* downDelay = nullptr;
    QSpinBox* downInterval = nullptr;
    QCheckBox* pauseOnFocusLoss = nullptr;
    QCheckBox* offerInterruptedGame = nullptr;
    QCheckBox* keepQuitGame = nullptr;
};

} // namespace gravitix
