#include "session/pads.h"

#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <set>

namespace gravitix {

namespace {

// A stick pushed past half way counts as the d-pad's direction; it lets go a
// little nearer the middle, so that a stick held at the edge does not flicker.
constexpr Sint16 pushed = 16384;
constexpr Sint16 letGo = 12000;

// The settings number the buttons as SDL does.
static_assert(padButton::a == SDL_CONTROLLER_BUTTON_A && padButton::start == SDL_CONTROLLER_BUTTON_START
              && padButton::leftShoulder == SDL_CONTROLLER_BUTTON_LEFTSHOULDER
              && padButton::dpadRight == SDL_CONTROLLER_BUTTON_DPAD_RIGHT && padButtonCount == SDL_CONTROLLER_BUTTON_MAX);

constexpr int actionOf(GameAction action) { return static_cast<int>(action); }
constexpr int left = actionOf(GameAction::left), right = actionOf(GameAction::right), down = actionOf(GameAction::down),
              turnRight = actionOf(GameAction::turnRight), drop = actionOf(GameAction::drop);

class SdlPads final : public Pads {
public:
    SdlPads()
    {
        // The game's own signals stay its own: a TERM ends it as before.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The window asks for pad input only while it is active.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        setButtons(standardPadButtons);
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
        events.swap(released);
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

    std::vector<std::string> deviceFiles() const override
    {
        std::vector<std::string> files;
        for (const auto& [id, pad] : pads)
            if (const char* path = SDL_GameControllerPath(pad.controller))
                files.emplace_back(path);
        return files;
    }

    void setButtons(const PadButtons& buttons) override
    {
        controls.fill(std::nullopt);
        // The d-pad is the pad's directions on every pad; up turns right, as the Up key does.
        controls[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = left;
        controls[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = right;
        controls[SDL_CONTROLLER_BUTTON_DPAD_DOWN] = down;
        controls[SDL_CONTROLLER_BUTTON_DPAD_UP] = turnRight;
        for (int action = 0; action < padActionCount; ++action) {
            const int button = buttons[static_cast<std::size_t>(action)];
            // The d-pad's directions stay; a button out of range is none.
            if (button < 0 || button >= padButtonCount || controls[static_cast<std::size_t>(button)])
                continue;
            controls[static_cast<std::size_t>(button)] = action;
        }
        // A button held now may do something else when it is let go.
        for (auto& [id, pad] : pads) {
            for (const int control : pad.held)
                released.push_back({control, false});
            pad.held.clear();
        }
    }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::set<int> held;
    };

    std::optional<int> buttonControl(Uint8 button) const
    {
        return button < controls.size() ? controls[button] : std::nullopt;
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
        for (const int control : pad->second.held)
            events.push_back({control, false});
        SDL_GameControllerClose(pad->second.controller);
        pads.erase(pad);
    }

    void change(SDL_JoystickID id, int control, bool pressed, std::vector<PadEvent>& events)
    {
        const auto pad = pads.find(id);
        if (pad == pads.end())
            return;
        std::set<int>& held = pad->second.held;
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
        const auto heldNow = [&](int control) { return pad->second.held.count(control) != 0; };
        const auto follow = [&](int control, bool beyond, bool within) {
            if (beyond && !heldNow(control))
                change(motion.which, control, true, events);
            else if (within && heldNow(control))
                change(motion.which, control, false, events);
        };
        const Sint16 value = motion.value;
        switch (motion.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            follow(left, value <= -pushed, value > -letGo);
            follow(right, value >= pushed, value < letGo);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY: follow(down, value >= pushed, value < letGo); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            follow(drop, value >= pushed, value < letGo);
            break;
        default: break;
        }
    }

    bool started = false;
    std::map<SDL_JoystickID, Pad> pads;
    std::array<std::optional<int>, SDL_CONTROLLER_BUTTON_MAX> controls{};
    std::vector<PadEvent> released;
};

} // namespace

} // namespace gravitix

extern "C" gravitix::Pads* gravitixCreatePads() { return new gravitix::SdlPads(); }
