#pragma once

#include "prefs/prefsfile.h"

#include "shell/fixeddialog.h"

#include <array>

class QLabel;

namespace gravitix {

// The table of the ten best scores: rank, name and score of each place, and OK,
// which hides it. Escape does nothing here: OK is neither the default nor the
// cancel button, only the one with the focus.
class FrmHisc : public FixedDialog {
    Q_OBJECT

public:
    explicit FrmHisc(QWidget* parent);

    // Fills the rows from the table and shows the window modally.
    void showHighScores(const HiNames& hiNames, const HiScores& hiScores);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<QLabel*, placeCount> LName{};
    std::array<QLabel*, placeCount> LHiSc{};
};

} // namespace gravitix
