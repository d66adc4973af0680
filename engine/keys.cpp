#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/keycodes.h"

#include <optional>

namespace gravitix {

namespace {

enum class Action { move, softDrop, hardDrop, turn, flip };

struct KeyAction {
    Action action;
    Move move = Move::shiftLeft;
};

// Each action has a key on the numeric pad, one in the digit row, one among the
// navigation keys and a letter; the flips have no navigation key.
std::optional<KeyAction> actionFor(int keyCode)
{
    using namespace vk;
    switch (keyCode) {
    case numpad(4): case digit(4): case left: case letter('J'): return KeyAction{Action::move, Move::shiftLeft};
    case numpad(6): case digit(6): case right: case letter('L'): return KeyAction{Action::move, Move::shiftRight};
    case numpad(7): case digit(7): case home: case letter('U'): return KeyAction{Action::move, Move::zoomLeft};
    case numpad(9): case digit(9): case pageUp: case letter('O'): return KeyAction{Action::move, Move::zoomRight};
    case numpad(2): case digit(2): case down: case letter('M'): return KeyAction{Action::softDrop};
    case numpad(0): case digit(0): case insert: case space: return KeyAction{Action::hardDrop};
    case numpad(5): case digit(5): case clear: case letter('K'): return KeyAction{Action::turn, Move::rotateCCW};
    case numpad(8): case digit(8): case up: case letter('I'): return KeyAction{Action::turn, Move::rotateCW};
    case subtract: case minus: case letter('P'): return KeyAction{Action::flip, Move::flipHorizontal};
    case add: case equals: case semicolon: return KeyAction{Action::flip, Move::flipVertical};
    default: return std::nullopt;
    }
}

constexpr int keyStats = vk::letter('T');
constexpr int keySound = vk::letter('S');
constexpr int keyNext = vk::letter('N');

} // namespace

void Engine::onKeyDown(int keyCode)
{
    switch (keyCode) {
    case keyStats:
        s.currentPrefs[slot::showStats] = i16(1 - s.currentPrefs[slot::showStats]);
        hooks.updatePanels();
        return;
    case keySound: toggleSound(); return;
    case keyNext:
        s.currentPrefs[slot::showNext] = i16(s.currentPrefs[slot::showNext] + 1);
        if (s.currentPrefs[slot::showNext] > 2)
            s.currentPrefs[slot::showNext] = 0;
        hooks.updatePanels();
        return;
    default: break;
    }

    if (s.gameRunning == 0) {
        if (keyCode == vk::enter || keyCode == vk::cancel)
            newGame();
        return;
    }
    // Every other key ends a pause, even one that does nothing else.
    if (s.paused != 0)
        togglePause();
    if (s.animPhase != AnimPhase::fall)
        return;

    const std::optional<KeyAction> key = actionFor(keyCode);
    if (!key)
        return;
    switch (key->action) {
    case Action::move: tryMove(key->move); return;
    case Action::softDrop: tick(); return;
    case Action::hardDrop:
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
