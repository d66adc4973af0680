#pragma once

#include <QString>

#include <memory>

namespace gravitix {

// The speaker: it lives in a module of its own, with Qt Multimedia and the sound
// server's libraries, which is loaded only when the player first switches sound
// on, so that none of them delays the start or weighs on a silent game.
class Audio {
public:
    virtual ~Audio() = default;
    // Whether the system reported at least one sound output; asked once, on loading.
    virtual bool outputPresent() const = 0;
    // Starts the file and returns at once; a cue still playing stops. A missing or
    // unreadable file plays nothing and reports nothing.
    virtual void play(const QString& path) = 0;
};

// Loads the module from its place; nullptr when it cannot be loaded, which means no sound.
std::unique_ptr<Audio> loadAudio(const QString& modulePath);

} // namespace gravitix

// The module's one entry point.
extern "C" gravitix::Audio* gravitixCreateAudio();
