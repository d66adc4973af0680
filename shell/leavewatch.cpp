/*
 * Turns D-Bus signals from the login manager on the system bus and from two screen savers on the
 * session bus into the one signal left(). The constructor makes the subscriptions; after that the
 * slots run as messages arrive. Signals with a flag count only when it is true, so waking up or a
 * screen saver ending emits nothing.
 */
#include "shell/leavewatch.h"

#include <QDBusConnection>

namespace gravitix {

namespace {

// The object of this login session, as logind names it: characters other than
// letters and digits as _ and two hex digits.
QString sessionPath()
{
    const QByteArray id = qgetenv("XDG_SESSION_ID");
    // The empty path makes the constructor skip the Lock subscription; sleep is still watched.
    if (id.isEmpty())
        return {};
    QString path = QStringLiteral("/org/freedesktop/login1/session/");
    // An id of c2 stays as it is, while 7-1 becomes 7_2d. The unsigned cast keeps bytes above 127
    // from turning into negative numbers.
    for (const char c : id) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            path += QLatin1Char(c);
        else
            path += QStringLiteral("_%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
    }
    return path;
}

} // namespace

LeaveWatch::LeaveWatch(QObject* parent) : QObject(parent)
{
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(QString(), QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(sleeping(bool)));
        if (const QString path = sessionPath(); !path.isEmpty())
            system.connect(QString(), path, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), this,
                           SLOT(locked()));
    }
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        session.connect(QString(), QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                        QStringLiteral("ActiveChanged"), this, SLOT(screenSaver(bool)));
        session.connect(QString(), QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
                        QStringLiteral("ActiveChanged"), this, SLOT(screenSaver(bool)));
    }
}

void LeaveWatch::sleeping(bool starts)
{
    if (starts)
        Q_EMIT left();
}

void LeaveWatch::screenSaver(bool active)
{
    if (active)
        Q_EMIT left();
}

void LeaveWatch::locked() { Q_EMIT left(); }

} // namespace gravitix
