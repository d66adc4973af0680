#pragma once

#include "shell/fixeddialog.h"

namespace gravitix {

class FrmGravitix;

// The first window of every run. Building it runs the start-up sequence on the
// (still hidden) main window; OK or its close box lead to the main window.
class FrmWelc : public FixedDialog {
    Q_OBJECT

public:
    explicit FrmWelc(FrmGravitix& main);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startUp();
    // The button OK, and the close box.
    void showMainWindow();

    FrmGravitix& main;
};

} // namespace gravitix
