#pragma once

#include "engine/engine.h"
#include "screen/screen.h"
#include "session/session.h"
#include "session/tape.h"

#include <functional>

namespace gravitix {

// The main window without a window: a Screen and an Engine behind the session's
// Tape, as the game has them. What the player answers at the name prompt is the
// test's: it runs while the prompt would be up.
class HeadlessGame final : public Screen {
public:
    explicit HeadlessGame(Session& session) : Screen(engine), tape(session, engine, *this) { tape.startUp(); }

    const GameState& state() const { return engine.state(); }

    std::function<void()> namePrompt;

    Tape tape;

private:
    void playCue(std::int16_t) override {}
    void recordHighScore() override
    {
        // The window opens its prompt only for a player's own game that enters the table.
        if (tape.entersHighScores() && namePrompt) {
            tape.hold();
            namePrompt();
            tape.release();
        }
    }

    Engine engine{*this, tape.draws()};
};

} // namespace gravitix
