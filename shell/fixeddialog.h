#pragma once

#include <QDialog>

namespace gravitix {

// What every small window of the game shares: a title and a close box but no
// minimise or maximise button, the windows' font, its background, its size in
// twips, and its place at the middle of the screen when it is made. The window's
// own buttons and Escape only hide it; its close box destroys it, so that its
// next use makes it afresh, centred. Enter presses the button that has the
// focus, as every push button of a QDialog is an auto-default one unless told
// otherwise; a window's default button takes Enter only while no button has it.
class FixedDialog : public QDialog {
    Q_OBJECT

public:
    enum class Background {
        white,
        // The system's window colour, the background of a document.
        document,
    };
    enum class Border { fixed, sizeable };

    FixedDialog(QWidget* parent, const QString& title, int widthTwips, int heightTwips, Background background,
                Border border = Border::fixed);

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace gravitix
