#pragma once

#include <QString>

namespace gravitix {

class FrmGravitix;
class Session;
struct Reel;

// `gravitix --export RECORDING OUT`: the replay of a recording as a looping
// animated picture, each frame drawn by the main window as it shows the
// replay, at the recording's pace times `pace`. A wait longer than two
// seconds is shown for two. The picture is written whole or not at all, and
// only where the session allows (over an existing file only with `replace`).
// The exit status: 0 written, 1 the picture cannot be written, 2 the
// recording cannot be played to its end; the reason on standard error.
int exportReplay(FrmGravitix& window, const Session& session, Reel reel, const QString& out, double pace, bool replace);

} // namespace gravitix
