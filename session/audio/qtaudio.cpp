#include "session/audio.h"

#include <QAudioDevice>
#include <QHash>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace gravitix {

namespace {

// Qt's sound backend tells standard error when there is no sound server to reach;
// for the game that only means no output, so those lines are kept back while the
// outputs are counted.
QtMessageHandler passedOn = nullptr;

void withoutServerWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("PulseAudioService:")))
        return;
    if (passedOn != nullptr)
        passedOn(type, context, message);
}

bool anyOutput()
{
    passedOn = qInstallMessageHandler(withoutServerWarnings);
    const bool present = !QMediaDevices::audioOutputs().isEmpty();
    qInstallMessageHandler(passedOn);
    return present;
}

// One effect per file, loaded on its first cue and kept ready, so that a repeated
// cue starts without delay; one plays at a time.
class QtAudio final : public Audio {
public:
    QtAudio() : present(anyOutput()) {}

    bool outputPresent() const override { return present; }

    void play(const QString& path) override
    {
        std::unique_ptr<QSoundEffect>& effect = effects[path];
        if (effect == nullptr) {
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl::fromLocalFile(path));
        }
        if (playing != nullptr && playing != effect.get())
            playing->stop();
        playing = effect.get();
        // A file still loading starts as soon as it is ready.
        effect->play();
    }

private:
    bool present;
    std::unordered_map<QString, std::unique_ptr<QSoundEffect>> effects;
    QSoundEffect* playing = nullptr;
};

} // namespace

} // namespace gravitix

extern "C" Q_DECL_EXPORT gravitix::Audio* gravitixCreateAudio() { return new gravitix::QtAudio; }
