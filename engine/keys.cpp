/*
 * Turns a key press into engine work through a chain of gates. The panel and sound keys act
 * whether or not a game runs; without a game, only the start keys get any further. During a game a
 * press first ends a pause, then goes on only while a piece falls. What is left is looked up in
 * the key table and becomes a tryMove or one or more ticks.
 */
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/keytable.h"

#include <optional>

namespace gravitix {

namespace {

enum class Action { move, softDrop, hardDrop, turn, flip };

// Both drops leave the move at its default, and onKeyDown does not read it for them.
struct KeyAction {
    Action action;
    Move move = Move::shiftLeft;
};

// What the engine does for each action of the key table.
std::optional<KeyAction> actionFor(int keyCode)
{
    const std::optional<GameAction> action = actionOfKey(keyCode);
    if (!action)
        return std::nullopt;
    switch (*action) {
    case GameAction::left: return KeyAction{Action::move, Move::shiftLeft};
    case GameAction::right: return KeyAction{Action::move, Move::shiftRight};
    case GameAction::leftWall: return KeyAction{Action::move, Move::zoomLeft};
    case GameAction::rightWall: return KeyAction{Action::move, Move::zoomRight};
    case GameAction::down: return KeyAction{Action::softDrop};
    case GameAction::drop: return KeyAction{Action::hardDrop};
    case GameAction::turnLeft: return KeyAction{Action::turn, Move::rotateCCW};
    case GameAction::turnRight: return KeyAction{Action::turn, Move::rotateCW};
    case GameAction::mirrorLeftRight: return KeyAction{Action::flip, Move::flipHorizontal};
    case GameAction::mirrorTopBottom: return KeyAction{Action::flip, Move::flipVertical};
    }
    return std::nullopt;
}

} // namespace

void Engine::onKeyDown(int keyCode)
{
    switch (keyCode) {
    case statsKey:
        // Swaps 0 and 1, so the slot must hold one of the two.
        s.currentPrefs[slot::showStats] = i16(1 - s.currentPrefs[slot::showStats]);
        hooks.updatePanels();
        return;
    case soundKey: toggleSound(); return;
    case nextKey:
        s.currentPrefs[slot::showNext] = i16(s.currentPrefs[slot::showNext] + 1);
        if (s.currentPrefs[slot::showNext] > 2)
            s.currentPrefs[slot::showNext] = 0;
        hooks.updatePanels();
        return;
    default: break;
    }

    if (s.gameRunning == 0) {
        if (keyCode == startKey || keyCode == vk::cancel)
            newGame();
        return;
    }
    // Every other key ends a pause, even one that does nothing else.
    if (s.paused != 0)
        togglePause();
    // Tested after the pause has ended, so a key pressed during a special's animation still
    // resumes the game but moves nothing.
    if (s.animPhase != AnimPhase::fall)
        return;

    const std::optional<KeyAction> key = actionFor(keyCode);
    if (!key)
        return;
    switch (key->action) {
    case Action::move: tryMove(key->move); return;
    case Action::softDrop: tick(); return;
    case Action::hardDrop:
        // The squares are wiped where they are shown now, before the ticks below move the piece.
        // Those ticks must change hardDropping or set a pause, or the loop would not end.
        s.hardDropping = 1;
        for (int i = 1; i <= s.piece.cellCount; ++i)
            hooks.clearCell(s.piece.shown.cells[i].column, s.piece.shown.cells[i].row);
        // The whole fall runs inside this key press; nothing is drawn until the piece lands.
        while (s.hardDropping == 1 && s.paused == 0)
            tick();
        return;
    case Action::turn:
        if (s.piece.special == special::none)
            tryMove(key->move);
        return;
    case Action::flip:
        if (s.piece.special == special::none && s.currentPrefs[slot::flipsAllowed] != 0)
            tryMove(key->move);
        return;
    }
}

} // namespace gravitix
