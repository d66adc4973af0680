#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QSoundEffect;

namespace gravitix {

// Plays the game's short wave files, one at a time: a new cue stops the one still
// playing. Each file is loaded once, on its first cue, and kept ready, so that a
// repeated cue starts without delay. A missing or unreadable file plays nothing
// and reports nothing.
class SoundPlayer : public QObject {
public:
    explicit SoundPlayer(QObject* parent) : QObject(parent) {}

    // Starts the file and returns at once.
    void play(const QString& path);

private:
    QHash<QString, QSoundEffect*> effects;
    QSoundEffect* playing = nullptr;
};

} // namespace gravitix
