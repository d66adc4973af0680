#include "session/pads.h"

#include <SDL.h>

#include <map>
#include <optional>
#include <set>

namespace gravitix {

namespace {

// A stick pushed past half way counts as the d-pad's direction; it lets go a
// little nearer the middle, so that a stick held at the edge does not flicker.
constexpr Sint16 pushed = 16384;
constexpr Sint16 letGo = 12000;

class SdlPads final : public Pads {
public:
    SdlPads()
    {
        // The game's own signals stay its own: a TERM ends it as before.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The window asks for pad input only while it is active.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    ~SdlPads() override
    {
        for (const auto& [id, pad] : pads)
            SDL_GameControllerClose(pad.controller);
        if (started)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    std::vector<PadEvent> poll() override
    {
        std::vector<PadEvent> events;
        if (!started)
            return events;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED: open(event.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: close(event.cdevice.which, events); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const auto control = buttonControl(event.cbutton.button))
                    change(event.cbutton.which, *control, event.type == SDL_CONTROLLERBUTTONDOWN, events);
                break;
            case SDL_CONTROLLERAXISMOTION: axis(event.caxis, events); break;
            default: break;
            }
        }
        return events;
    }

    int count() const override { return static_cast<int>(pads.size()); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::set<PadControl> held;
    };

    static std::optional<PadControl> buttonControl(Uint8 button)
    {
        switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadControl::left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadControl::right;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadControl::down;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadControl::turnRight;
        case SDL_CONTROLLER_BUTTON_A: return PadControl::drop;
        case SDL_CONTROLLER_BUTTON_B: return PadControl::turnRight;
        case SDL_CONTROLLER_BUTTON_X: return PadControl::turnLeft;
        case SDL_CONTROLLER_BUTTON_Y: return PadControl::mirrorLeftRight;
        case SDL_CONTROLLER_BUTTON_BACK: return PadControl::mirrorTopBottom;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadControl::leftWall;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadControl::rightWall;
        case SDL_CONTROLLER_BUTTON_START: return PadControl::start;
        default: return std::nullopt;
        }
    }

    void open(int index)
    {
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (controller == nullptr)
            return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (pads.count(id) != 0) {
            SDL_GameControllerClose(controller);
            return;
        }
        pads[id].controller = controller;
    }

    // A pad pulled out mid-hold lets go of everything it held.
    void close(SDL_JoystickID id, std::vector<PadEvent>& events)
    {
        const auto pad = pads.find(id);
        if (pad == pads.end())
            return;
        for (const PadControl control : pad->second.held)
            events.push_back({control, false});
        SDL_GameControllerClose(pad->second.controller);
        pads.erase(pad);
    }

    void change(SDL_JoystickID id, PadControl control, bool pressed, std::vector<PadEvent>& events)
    {
        const auto pad = pads.find(id);
        if (pad == pads.end())
            return;
        std::set<PadControl>& held = pad->second.held;
        // Only a change counts: a stick and the d-pad may both hold a direction.
        if (pressed == (held.count(control) != 0))
            return;
        if (pressed)
            held.insert(control);
        else
            held.erase(control);
        events.push_back({control, pressed});
    }

    void axis(const SDL_ControllerAxisEvent& motion, std::vector<PadEvent>& events)
    {
        const auto pad = pads.find(motion.which);
        if (pad == pads.end())
            return;
        const auto heldNow = [&](PadControl control) { return pad->second.held.count(control) != 0; };
        const auto follow = [&](PadControl control, bool beyond, bool within) {
            if (beyond && !heldNow(control))
                change(motion.which, control, true, events);
            else if (within && heldNow(control))
                change(motion.which, control, false, events);
        };
        const Sint16 value = motion.value;
        switch (motion.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            follow(PadControl::left, value <= -pushed, value > -letGo);
            follow(PadControl::right, value >= pushed, value < letGo);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY: follow(PadControl::down, value >= pushed, value < letGo); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            follow(PadControl::drop, value >= pushed, value < letGo);
            break;
        default: break;
        }
    }

    bool started = false;
    std::map<SDL_JoystickID, Pad> pads;
};

} // namespace

} // namespace gravitix

extern "C" gravitix::Pads* gravitixCreatePads() { return new gravitix::SdlPads(); }
