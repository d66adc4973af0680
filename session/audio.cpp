#include "session/audio.h"

#include <QLibrary>

namespace gravitix {

std::unique_ptr<Audio> loadAudio(const QString& modulePath)
{
    QLibrary module(modulePath);
    // The module stays loaded for the rest of the run.
    if (const auto create = reinterpret_cast<decltype(&gravitixCreateAudio)>(module.resolve("gravitixCreateAudio")))
        return std::unique_ptr<Audio>(create());
    return nullptr;
}

} // namespace gravitix
