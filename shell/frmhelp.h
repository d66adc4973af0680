#pragma once

#include "shell/fixeddialog.h"

#include <QPointer>
#include <QStringList>

#include <cstdint>

class QPushButton;

namespace gravitix {

class FrmHelp1;

// The help index: one button for each of the five pages and Exit Help. Exit
// Help and Escape hide it; its close box destroys it. helpPage belongs to the
// caller, so that it outlives the window.
class FrmHelp : public FixedDialog {
    Q_OBJECT

public:
    FrmHelp(std::int16_t& helpPage, QWidget* parent);

    // Shows the index modally and returns when it is hidden or closed.
    void showHelpIndex();

private:
    // Page button n: that page in the page window, shown modally over the index.
    void openPage(std::int16_t page);

    std::int16_t& helpPage;
    QPointer<FrmHelp1> pageWindow;
};

// The page window: the text of page helpPage in a fixed-pitch font, with Prev,
// Next (Enter) and Index (Escape). Index hides it; its close box destroys it.
class FrmHelp1 : public FixedDialog {
    Q_OBJECT

public:
    FrmHelp1(std::int16_t& helpPage, QWidget* parent);

    // Shows page helpPage: its caption, its stepping buttons and its text.
    void showHelpPage();

    // The lines of the page on show, spaces kept.
    const QStringList& lines() const;

    // The font the page text is drawn in.
    static QFont textFont();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The buttons Prev and Next: nothing on the first and the last page.
    void showPreviousPage();
    void showNextPage();

    std::int16_t& helpPage;
    // The page drawn; painted afresh whenever the window is uncovered.
    std::int16_t shownPage = 1;
    QPushButton* CHPrev = nullptr;
    QPushButton* CHNext = nullptr;
};

} // namespace gravitix
