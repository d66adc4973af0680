#pragma once

#include <optional>
#include <string_view>

namespace gravitix {

// Chooses, before the application is made, how the windows reach the desktop. The
// game's windows centre themselves and keep a fixed size, which only X11 lets a
// program do: on a Wayland desktop that also runs an X server (Xwayland), the game
// goes there. Natively on Wayland, where the compositor draws no title bars (weston,
// GNOME), Qt draws its own, so that every window can still be moved, minimised and
// closed; a platform or a title-bar choice that the user named in the environment
// always wins.
void choosePlatform();

// Whether the windows have anywhere to go: a display in the environment (DISPLAY,
// WAYLAND_DISPLAY or WAYLAND_SOCKET, or Wayland's default socket in XDG_RUNTIME_DIR),
// or a platform or display that the user named (QT_QPA_PLATFORM, -platform,
// -display), which is left to Qt to judge. Without any, Qt would abort with a hint
// to reinstall: the program says so in one line instead.
bool canShowWindows(int argc, char* argv[]);

// The number of an X display on this machine named by a DISPLAY value (":0", ":1.0",
// "unix:2"); nullopt for a display on another host or a value that names none.
std::optional<int> localDisplayNumber(std::string_view display);

} // namespace gravitix
