// The speaker module, loaded as the game loads it, against a private sound server:
// speaker_under_pulse.sh runs this with PULSE_SERVER set and records the monitor of
// the server's null sink (44 100 Hz, mono, 16-bit) into GRAVITIX_RECORDING. What was
// heard is measured in recorded samples, so a busy machine does not change it.
#include "session/audio.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <vector>

namespace gravitix {
namespace {

constexpr int recordRate = 44100;
// Well above the quiet of an idle null sink (zero) and well below the tones (a quarter of full scale).
constexpr int loud = 300;

// How a test tone is stored: the format tag (1 PCM, 3 float, 0xfffe extensible PCM),
// bits per sample, channels and sample rate.
struct Layout {
    const char* what;
    int tag;
    int bits;
    int channels;
    int rate;
};

constexpr Layout gameLayout{"16-bit mono at 22 050 Hz, as the game's own", 1, 16, 1, 22050};

// A sine tone at a quarter of full scale, in the given layout.
void writeTone(const QString& path, const Layout& layout, double hertz, double seconds)
{
    const int frames = static_cast<int>(std::lround(seconds * layout.rate));
    const int bytesPerSample = layout.bits / 8;
    QByteArray data;
    QDataStream samples(&data, QIODevice::WriteOnly);
    samples.setByteOrder(QDataStream::LittleEndian);
    samples.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (int i = 0; i < frames; ++i) {
        const double value = 0.25 * std::sin(2 * std::numbers::pi * hertz * i / layout.rate);
        for (int c = 0; c < layout.channels; ++c) {
            if (layout.tag == 3) {
                samples << static_cast<float>(value);
            } else if (layout.bits == 8) {
                samples << static_cast<quint8>(128 + std::lround(value * 127));
            } else {
                const qint64 full = std::llround(value * ((qint64{1} << (layout.bits - 1)) - 1));
                for (int b = 0; b < bytesPerSample; ++b)
                    samples << static_cast<quint8>(full >> (8 * b));
            }
        }
    }
    const bool extensible = layout.tag == 0xfffe;
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 formatLength = extensible ? 40 : 16;
    out.writeRawData("RIFF", 4);
    out << static_cast<quint32>(4 + 8 + formatLength + 8 + data.size());
    out.writeRawData("WAVEfmt ", 8);
    out << formatLength << static_cast<quint16>(layout.tag) << static_cast<quint16>(layout.channels)
        << static_cast<quint32>(layout.rate) << static_cast<quint32>(layout.rate * layout.channels * bytesPerSample)
        << static_cast<quint16>(layout.channels * bytesPerSample) << static_cast<quint16>(layout.bits);
    if (extensible) {
        // Valid bits, channel mask, and the PCM subformat's GUID.
        out << quint16{22} << static_cast<quint16>(layout.bits) << quint32{0} << quint16{1};
        out.writeRawData("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    }
    out.writeRawData("data", 4);
    out << static_cast<quint32>(data.size());
    out.writeRawData(data.constData(), static_cast<int>(data.size()));
    QFile wave(path);
    ASSERT_TRUE(wave.open(QIODevice::WriteOnly) && wave.write(file) == file.size());
}

// The recorded samples from a given one on.
std::vector<std::int16_t> recorded(std::size_t from)
{
    std::ifstream in(qEnvironmentVariable("GRAVITIX_RECORDING").toStdString(), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from * 2));
    std::vector<std::int16_t> samples;
    char pair[2];
    while (in.read(pair, 2))
        samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(pair[0]) | pair[1] << 8));
    return samples;
}

std::size_t recordedCount()
{
    return static_cast<std::size_t>(QFile(qEnvironmentVariable("GRAVITIX_RECORDING")).size() / 2);
}

bool isLoud(std::int16_t sample) { return sample > loud || sample < -loud; }

bool heardSince(std::size_t from)
{
    const std::vector<std::int16_t> samples = recorded(from);
    return std::any_of(samples.begin(), samples.end(), isLoud);
}

// What was heard from a recorded sample on: the samples from the first loud one to
// the last, once 300 ms of quiet have followed; empty when nothing was heard in 10 s.
std::vector<std::int16_t> nextSound(std::size_t from)
{
    for (int tries = 0; tries < 500; ++tries) {
        const std::vector<std::int16_t> samples = recorded(from);
        std::size_t first = samples.size(), last = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (isLoud(samples[i])) {
                first = std::min(first, i);
                last = i;
            }
        }
        if (first < samples.size() && samples.size() - last > recordRate * 3 / 10)
            return {samples.begin() + static_cast<long>(first), samples.begin() + static_cast<long>(last) + 1};
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return {};
}

double secondsOf(const std::vector<std::int16_t>& sound) { return static_cast<double>(sound.size()) / recordRate; }

// The pitch of a stretch of a tone, from its crossings of a band around zero, which
// noise near zero does not cross twice.
double hertzOf(const std::vector<std::int16_t>& sound, std::size_t from, std::size_t to)
{
    int crossings = 0;
    int side = 0;
    for (std::size_t i = from; i < to; ++i) {
        const int now = sound[i] > loud ? 1 : sound[i] < -loud ? -1 : side;
        if (side != 0 && now != side)
            ++crossings;
        side = now;
    }
    return crossings / 2.0 / (static_cast<double>(to - from) / recordRate);
}

class Speaker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("GRAVITIX_RECORDING")) << "run through speaker_under_pulse.sh";
        ASSERT_NE(speaker, nullptr) << "the module " GRAVITIX_AUDIO_MODULE " did not load";
        ASSERT_TRUE(speaker->outputPresent());
    }

    QString tone(const char* name, const Layout& layout, double hertz, double seconds)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        writeTone(path, layout, hertz, seconds);
        return path;
    }

    QTemporaryDir folder;
    static inline std::unique_ptr<Audio> speaker;

public:
    static void SetUpTestSuite() { speaker = loadAudio(QStringLiteral(GRAVITIX_AUDIO_MODULE)); }
    static void TearDownTestSuite() { speaker.reset(); }
};

TEST_F(Speaker, PlaysEachLayoutWholeAtItsPitch)
{
    const Layout layouts[] = {
        gameLayout,
        {"8-bit stereo at 44 100 Hz", 1, 8, 2, 44100},
        {"24-bit mono at 48 000 Hz", 1, 24, 1, 48000},
        {"32-bit stereo at 22 050 Hz", 1, 32, 2, 22050},
        {"float mono at 44 100 Hz", 3, 32, 1, 44100},
        {"extensible 16-bit stereo at 48 000 Hz", 0xfffe, 16, 2, 48000},
    };
    double hertz = 400;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        hertz += 100;
        const QString path = tone(layout.what, layout, hertz, 0.4);
        const std::size_t from = recordedCount();
        speaker->play(path);
        const std::vector<std::int16_t> sound = nextSound(from);
        ASSERT_FALSE(sound.empty()) << "nothing was heard";
        EXPECT_NEAR(secondsOf(sound), 0.4, 0.03);
        EXPECT_NEAR(hertzOf(sound, 0, sound.size()), hertz, hertz * 0.03);
    }
}

TEST_F(Speaker, ANewCueCutsOffTheOneStillPlaying)
{
    const Layout others[] = {gameLayout, {"a cue in another format", 1, 8, 2, 44100}};
    for (const Layout& other : others) {
        SCOPED_TRACE(other.what);
        const QString first = tone("LONG.WAV", gameLayout, 440, 2.0);
        const QString second = tone("SHORT.WAV", other, 880, 0.3);
        const std::size_t from = recordedCount();
        speaker->play(first);
        // The second cue comes once the first is heard.
        for (int tries = 0; tries < 500 && !heardSince(from); ++tries)
            QThread::msleep(10);
        speaker->play(second);
        const std::vector<std::int16_t> sound = nextSound(from);
        ASSERT_FALSE(sound.empty()) << "nothing was heard";
        EXPECT_LT(secondsOf(sound), 1.5) << "the first cue played on";
        const std::size_t lastQuarter = sound.size() - recordRate / 4;
        EXPECT_NEAR(hertzOf(sound, lastQuarter, sound.size()), 880, 880 * 0.03) << "the sound did not end with the second cue";
    }
}

TEST_F(Speaker, ACueShorterThanTheBufferIsHeard)
{
    const QString path = tone("CLICK.WAV", gameLayout, 1000, 0.01);
    const std::size_t from = recordedCount();
    speaker->play(path);
    const std::vector<std::int16_t> sound = nextSound(from);
    ASSERT_FALSE(sound.empty()) << "nothing was heard";
    EXPECT_NEAR(secondsOf(sound), 0.01, 0.003);
}

TEST_F(Speaker, AMissingOrUnreadableFilePlaysNothing)
{
    QFile text(folder.filePath(QStringLiteral("TEXT.WAV")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("not a wave file") > 0);
    text.close();
    const QString adpcm = tone("ADPCM.WAV", {"4-bit ADPCM", 2, 4, 1, 22050}, 440, 0.2);
    const std::size_t from = recordedCount();
    speaker->play(folder.filePath(QStringLiteral("MISSING.WAV")));
    speaker->play(text.fileName());
    speaker->play(adpcm);
    // Half a second of what the server played since.
    for (int tries = 0; tries < 500 && recordedCount() < from + recordRate / 2; ++tries)
        QThread::msleep(10);
    const std::vector<std::int16_t> since = recorded(from);
    ASSERT_GE(since.size(), std::size_t{recordRate / 2});
    EXPECT_FALSE(std::any_of(since.begin(), since.end(), isLoud)) << "a bad file was heard";
    // And the speaker still plays.
    const QString good = tone("GOOD.WAV", gameLayout, 660, 0.2);
    const std::size_t next = recordedCount();
    speaker->play(good);
    EXPECT_NEAR(secondsOf(nextSound(next)), 0.2, 0.03);
}

} // namespace
} // namespace gravitix

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Qt 6.4's sound engine can still crash while the process tears it down, once
    // every test has run and said how it went (seen once in five runs on a loaded
    // machine): the verdict stands, and the teardown is skipped.
    std::fflush(nullptr);
    std::_Exit(result);
}
