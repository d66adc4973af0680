#pragma once

#include "screen/screen.h"

#include <QPixmap>
#include <QWidget>

namespace gravitix {

// The statistics panel: its picture of every kind, with the count of each
// printed in a white box beside it, and the total below.
class StatsPanel : public QWidget {
public:
    // Where the panel lies on the main window.
    static constexpr QRect area{15, 30, 146, 261};

    StatsPanel(const Snapshot& snapshot, QWidget* parent);

    // The white box of count 0-32 in the panel's own coordinates; 0 is the total.
    static QRect countBox(int box);
    // Repaints only that box.
    void countChanged(int box) { update(countBox(box)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Snapshot& snapshot;
    QPixmap picture;
};

} // namespace gravitix
