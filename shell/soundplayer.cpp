#include "shell/soundplayer.h"

#include <QSoundEffect>
#include <QUrl>

namespace gravitix {

void SoundPlayer::play(const QString& path)
{
    QSoundEffect*& effect = effects[path];
    if (effect == nullptr) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(path));
    }
    if (playing != nullptr && playing != effect)
        playing->stop();
    playing = effect;
    // A file still loading starts as soon as it is ready.
    effect->play();
}

} // namespace gravitix
