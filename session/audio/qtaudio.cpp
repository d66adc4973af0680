#include "session/audio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QFile>
#include <QMediaDevices>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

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

// A wave file's samples, as they go to the output.
struct Sound {
    QAudioFormat format;
    QByteArray samples;
};

std::uint32_t littleEndian(const char* bytes, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The samples of a RIFF wave file of 8-, 16-, 24- or 32-bit PCM or 32-bit float
// samples, plain or in the extensible layout; 24-bit samples are widened to 32 bits,
// which the output takes. nullopt for any other file.
std::optional<Sound> readWave(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<QAudioFormat> format;
    int bits = 0;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const char* chunk = bytes.constData() + at;
        const qsizetype length = std::min<qsizetype>(littleEndian(chunk + 4, 4), bytes.size() - at - 8);
        const char* body = chunk + 8;
        if (bytes.mid(at, 4) == "fmt " && length >= 16) {
            std::uint32_t tag = littleEndian(body, 2);
            constexpr std::uint32_t extensible = 0xfffe;
            if (tag == extensible && length >= 26)
                tag = littleEndian(body + 24, 2);
            bits = static_cast<int>(littleEndian(body + 14, 2));
            const int channels = static_cast<int>(littleEndian(body + 2, 2));
            const int rate = static_cast<int>(littleEndian(body + 4, 4));
            QAudioFormat::SampleFormat sampleFormat = QAudioFormat::Unknown;
            if (tag == 1 && bits == 8)
                sampleFormat = QAudioFormat::UInt8;
            else if (tag == 1 && bits == 16)
                sampleFormat = QAudioFormat::Int16;
            else if (tag == 1 && (bits == 24 || bits == 32))
                sampleFormat = QAudioFormat::Int32;
            else if (tag == 3 && bits == 32)
                sampleFormat = QAudioFormat::Float;
            if (sampleFormat == QAudioFormat::Unknown || channels < 1 || rate < 1)
                return std::nullopt;
            format.emplace();
            format->setSampleFormat(sampleFormat);
            format->setChannelCount(channels);
            format->setSampleRate(rate);
        } else if (bytes.mid(at, 4) == "data" && format) {
            Sound sound{*format, {}};
            if (bits == 24) {
                const qsizetype whole = length / (3 * format->channelCount()) * 3 * format->channelCount();
                sound.samples.reserve(whole / 3 * 4);
                for (qsizetype i = 0; i < whole; i += 3) {
                    sound.samples.append('\0');
                    sound.samples.append(body + i, 3);
                }
            } else {
                sound.samples = QByteArray(body, length - length % format->bytesPerFrame());
            }
            return sound;
        }
        at += 8 + length + (length & 1);
    }
    return std::nullopt;
}

// What the sound server keeps of a stream ahead of the ear.
constexpr int bufferMicroseconds = 20000;

// The game's own wave files are 16-bit mono at 22 050 Hz (as the build synthesises them): the
// speaker opens its stream in that format as it loads.
QAudioFormat gameFormat()
{
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setChannelCount(1);
    format.setSampleRate(22050);
    return format;
}

// An output stream of one format, held open so that a cue only has to be written:
// the server starts it at once. A cue is handed over whole, so that nothing on the
// game's thread has to keep feeding it (the server queues some 20 s of CD sound; a
// longer file is cut short there).
class Output {
public:
    explicit Output(const QAudioFormat& format) : sink(QMediaDevices::defaultAudioOutput(), format)
    {
        sink.setBufferSize(format.bytesForDuration(bufferMicroseconds));
        input = sink.start();
    }

    QAudioFormat format() const { return sink.format(); }

    void play(const QByteArray& samples)
    {
        // Samples still queued at the server go only with their stream; a stream that
        // failed is opened afresh too.
        if (input == nullptr || sink.state() != QAudio::IdleState)
            restart();
        if (input == nullptr)
            return;
        input->write(samples);
        // The server starts a stream once it holds a buffer's worth: a shorter cue is
        // followed by silence.
        const qsizetype missing = sink.bufferSize() - samples.size();
        if (missing > 0)
            input->write(QByteArray(missing, format().sampleFormat() == QAudioFormat::UInt8 ? '\x80' : '\0'));
    }

    void stop()
    {
        if (sink.state() == QAudio::ActiveState)
            restart();
    }

private:
    void restart()
    {
        // Stopped and started rather than made anew: deleting a sink runs the event loop.
        sink.stop();
        input = sink.start();
    }

    QAudioSink sink;
    QIODevice* input = nullptr;
};

// Each file is read once, on its first cue, and kept. One cue plays at a time: a new
// one cuts off the one still playing.
class QtAudio final : public Audio {
public:
    QtAudio() : present(anyOutput())
    {
        if (present)
            outputs.push_back(std::make_unique<Output>(gameFormat()));
    }

    // The streams stay open to the end of the process. Closing one lets the server's
    // sink fall idle, and the news of that can arrive just as Qt's sound engine,
    // destroyed at exit, disconnects from the server without holding its thread's lock:
    // the engine's thread then aborts the program (Qt 6.4).
    ~QtAudio() override
    {
        for (std::unique_ptr<Output>& output : outputs)
            static_cast<void>(output.release());
    }

    bool outputPresent() const override { return present; }

    void play(const QString& path) override
    {
        const Sound* sound = present ? soundOf(path) : nullptr;
        if (sound == nullptr)
            return;
        Output* chosen = nullptr;
        for (const std::unique_ptr<Output>& output : outputs) {
            if (output->format() == sound->format)
                chosen = output.get();
            else
                output->stop();
        }
        if (chosen == nullptr)
            chosen = outputs.emplace_back(std::make_unique<Output>(sound->format)).get();
        chosen->play(sound->samples);
    }

private:
    const Sound* soundOf(const QString& path)
    {
        auto found = sounds.find(path);
        if (found == sounds.end())
            found = sounds.emplace(path, readWave(path)).first;
        return found->second ? &*found->second : nullptr;
    }

    bool present;
    std::unordered_map<QString, std::optional<Sound>> sounds;
    // One for each format met, in the order met; never deleted.
    std::vector<std::unique_ptr<Output>> outputs;
};

} // namespace

} // namespace gravitix

extern "C" Q_DECL_EXPORT gravitix::Audio* gravitixCreateAudio() { return new gravitix::QtAudio; }
