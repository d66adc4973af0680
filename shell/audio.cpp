#include "shell/audio.h"

#include <QCoreApplication>
#include <QLibrary>

namespace gravitix {

std::unique_ptr<Audio> loadAudio()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/gravitix/libgravitix-audio.so");
    for (const QString& path : {beside, QStringLiteral(GRAVITIX_BUILD_AUDIO_MODULE)}) {
        QLibrary module(path);
        // The module stays loaded for the rest of the run.
        if (const auto create = reinterpret_cast<decltype(&gravitixCreateAudio)>(module.resolve("gravitixCreateAudio")))
            return std::unique_ptr<Audio>(create());
    }
    return nullptr;
}

} // namespace gravitix
