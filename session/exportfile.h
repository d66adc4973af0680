#pragma once

#include <QString>

#include <string>

namespace gravitix {

class Session;

// Where `gravitix --export` may write a game's picture: never over the
// recording it reads, a file of the games folder, nor the game's preferences
// or settings file, whatever name reaches them; never through a link; over
// another file only when `replace` says so. An empty text, or why not.
std::string exportRefusal(const Session& session, const QString& recording, const QString& out, bool replace);

// Writes the picture where exportRefusal allows it, whole or not at all: an
// empty text, or why it was not written.
std::string writeExport(const Session& session, const QString& recording, const QString& out, const std::string& bytes,
                        bool replace);

} // namespace gravitix
