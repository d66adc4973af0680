#pragma once

#include "session/pads.h"
#include "tests/support/pad_wire.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gravitix::testing_support {

// The game's pad module with a wire for its pads of SDL's making.
class WiredPads final : public Pads {
public:
    WiredPads(std::unique_ptr<Pads> module, const PadWire& wire) : module(std::move(module)), wire(wire) {}
    std::vector<PadEvent> poll() override { return module->poll(); }
    int count() const override { return module->count(); }
    void setButtons(const PadButtons& buttons) override { module->setButtons(buttons); }
    std::vector<std::string> deviceFiles() const override
    {
        std::vector<std::string> files = module->deviceFiles();
        files.push_back(wire.file());
        return files;
    }

private:
    std::unique_ptr<Pads> module;
    const PadWire& wire;
};

// A pad of SDL's own making, which goes through the same game-controller
// layer as a real one: attached at run time, its buttons and axes set by
// hand; each change, its attaching and its detaching are signalled on the wire
// when it has one.
class VirtualPad {
public:
    explicit VirtualPad(const PadWire* wire = nullptr) : wire(wire)
    {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = "Gravitix test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        id = SDL_JoystickInstanceID(joystick);
        signal();
    }
    ~VirtualPad() { detach(); }

    void button(SDL_GameControllerButton which, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick, which, down ? 1 : 0);
        signal();
    }
    void axis(SDL_GameControllerAxis which, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(joystick, which, value);
        signal();
    }
    void detach()
    {
        if (joystick == nullptr)
            return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
        signal();
    }

private:
    void signal() const
    {
        if (wire != nullptr)
            wire->signal();
    }

    const PadWire* wire;
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};

} // namespace gravitix::testing_support
