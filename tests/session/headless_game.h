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
    explicit HeadlessGame(Session& session, std::uint32_t firstSeed = 1) : Screen(engine), tape(session, engine, *this)
    {
        tape.dealFrom([seed = firstSeed]() mutable { return seed++; });
        tape.startUp();
    }

    const GameState& state() const { return engine.state(); }
    const Engine& game() const { return engine; }

    // The player's answer at the name prompt, which comes when the window's would.
    std::function<QString()> namePrompt;

    Tape tape;

private:
    void playCue(std::int16_t) override {}
    void recordHighScore() override
    {
        // The same rule as the window's: only a player's own game that enters the table is asked for.
        if (namePrompt)
            tape.enterHighScore(namePrompt);
    }

    Engine engine{*this, tape.draws()};
};

} // namespace gravitix
