#pragma once

#include <QObject>

namespace gravitix {

// Tells when the player leaves the machine without leaving the window: the
// login manager's PrepareForSleep before a suspend, the session's Lock, and
// the screen savers' ActiveChanged, over D-Bus where a bus is there; without
// one it tells nothing. Any sender is heard: at worst a game is paused.
class LeaveWatch : public QObject {
    Q_OBJECT

public:
    explicit LeaveWatch(QObject* parent);

Q_SIGNALS:
    void left();

private Q_SLOTS:
    void sleeping(bool starts);
    void screenSaver(bool active);
    void locked();
};

} // namespace gravitix
