#include "engine/engine.h"
#include "engine/hooks.h"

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
    switch (keyCode) {
    case 100: case 52: case 37: case 74: return KeyAction{Action::move, Move::shiftLeft};
    case 102: case 54: case 39: case 76: return KeyAction{Action::move, Move::shiftRight};
    case 103: case 55: case 36: case 85: return KeyAction{Action::move, Move::zoomLeft};
    case 105: case 57: case 33: case 79: return KeyAction{Action::move, Move::zoomRight};
    case 98: case 50: case 40: case 77: return KeyAction{Action::softDrop};
    case 96: case 48: case 45: case 32: return KeyAction{Action::hardDrop};
    case 101: case 53: case 12: case 75: return KeyAction{Action::turn, Move::rotateCCW};
    case 104: case 56: case 38: case 73: return KeyAction{Action::turn, Move::rotateCW};
    case 109: case 189: case 80: return KeyAction{Action::flip, Move::flipHorizontal};
    case 107: case 187: case 186: return KeyAction{Action::flip, Move::flipVertical};
    default: return std::nullopt;
    }
}

constexpr int keyEnter = 13;
constexpr int keyCancel = 3;
constexpr int keyStats = 84;
constexpr int keySound = 83;
constexpr int keyNext = 78;

} // namespace

void Engine::onKeyDown(int keyCode)
{
    switch (keyCode) {
    case keyStats:
        currentPrefs[slot::showStats] = static_cast<std::int16_t>(1 - currentPrefs[slot::showStats]);
        hooks.updatePanels();
        return;
    case keySound: hooks.toggleSound(); return;
    case keyNext:
        currentPrefs[slot::showNext] = static_cast<std::int16_t>(currentPrefs[slot::showNext] + 1);
        if (currentPrefs[slot::showNext] > 2)
            currentPrefs[slot::showNext] = 0;
        hooks.updatePanels();
        return;
    default: break;
    }

    if (gameRunning == 0) {
        if (keyCode == keyEnter || keyCode == keyCancel)
            newGame();
        return;
    }
    // Every other key ends a pause, even one that does nothing else.
    if (paused != 0)
        hooks.togglePause();
    if (animPhase > 0)
        return;

    const std::optional<KeyAction> key = actionFor(keyCode);
    if (!key)
        return;
    switch (key->action) {
    case Action::move: tryMove(key->move); return;
    case Action::softDrop: tick(); return;
    case Action::hardDrop:
        hardDropping = 1;
        for (int i = 1; i <= piece.cellCount; ++i)
            hooks.clearCell(piece.shown.cells[i].column, piece.shown.cells[i].row);
        // The whole fall runs inside this key press; nothing is drawn until the piece lands.
        while (hardDropping == 1 && paused == 0)
            tick();
        return;
    case Action::turn:
        if (piece.special == special::none)
            tryMove(key->move);
        return;
    case Action::flip:
        if (piece.special == special::none && currentPrefs[slot::flipsAllowed] != 0)
            tryMove(key->move);
        return;
    }
}

} // namespace gravitix
