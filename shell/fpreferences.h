#pragma once

#include "engine/preferences.h"

#include "shell/fixeddialog.h"

#include <array>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QRadioButton;

namespace gravitix {

// The preferences dialog: it edits a working copy of the choices. OK puts them in
// effect without saving them, Save stores them without putting them in effect and
// stays open, Default refills the controls with the built-in choices, Cancel,
// Escape and the close box leave everything as it was.
class FPreferences : public FixedDialog {
    Q_OBJECT

public:
    using Choices = std::function<void(const Preferences&)>;
    FPreferences(QWidget* parent, Preferences defaultPrefs, Choices onOk, Choices onSave);

    // Shows the dialog modally, starting from the choices in effect.
    void openPreferencesDialog(const Preferences& currentPrefs);

private:
    void fillPreferencesControls();
    void readPreferencesControls();
    // The buttons OK, Save and Default.
    void applyChoices();
    void saveChoices();
    void restoreDefaults();

    Preferences dialogPrefs;
    Preferences defaultPrefs;
    Choices onOk;
    Choices onSave;
    // Slots 1 to 11 by slot number; index 0 is unused.
    std::array<QCheckBox*, slot::showStats + 1> boxes{};
    std::array<QRadioButton*, 12> OPSw{};
};

} // namespace gravitix
