#pragma once

#include "session/padbuttons.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace gravitix {

// What a pad asks of the game, whatever pad it is: an action of the game's key
// table, or Start (padStartAction), pressed or let go.
struct PadEvent {
    int action;
    bool pressed;
};

// The gamepads: they live in a module of their own, with SDL's game-controller
// layer, which the game loads only when a pad is there, so that a player
// without one pays nothing. Every pad SDL knows speaks one mapping: the d-pad
// and the left stick move and soft-drop (up turns right, as the Up key does)
// and either trigger drops, on every pad; the buttons do what the player's
// PadButtons say, the standard mapping unless the player changed it.
class Pads {
public:
    virtual ~Pads() = default;
    // What the pads did since the last call; a pad plugged in is opened, one
    // pulled out lets go of whatever it held.
    virtual std::vector<PadEvent> poll() = 0;
    // How many pads are open.
    virtual int count() const = 0;
    // What each button does from now on; whatever the pads held lets go at
    // the next poll, so that nothing held under the old buttons sticks.
    virtual void setButtons(const PadButtons& buttons) = 0;
    // The files an open pad's input arrives in (the device nodes SDL reads),
    // for the caller to wait on instead of polling: when one becomes readable,
    // poll() has news. A pad of SDL's own making has none.
    virtual std::vector<std::string> deviceFiles() const = 0;
};

// Loads the module from its place; nullptr when it or SDL cannot be loaded.
std::unique_ptr<Pads> loadPads(const QString& modulePath);

// Whether a joystick or gamepad device is there under /dev/input, asked without
// loading anything: a js node, or an event node that reports joystick buttons.
bool padDevicePresent(const QString& inputDir = QStringLiteral("/dev/input"));

} // namespace gravitix

// The module's one entry point.
extern "C" gravitix::Pads* gravitixCreatePads();
