#include "tests/shell/window_support.h"

#include "shell/frmwelc.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace gravitix {
namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name), old(qgetenv(name)), had(qEnvironmentVariableIsSet(name))
    {
        if (value != nullptr)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }

private:
    const char* name;
    QByteArray old;
    bool had;
};

TEST(Welcome, SoundsComeFromTheCurrentFolderOnlyWhenItHoldsThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString current = QDir::currentPath();
    struct Case { bool holdsWaveFiles; bool fromCurrent; };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.holdsWaveFiles ? "with wave files" : "without");
        if (c.holdsWaveFiles) {
            QFile wave(folder.filePath(QStringLiteral("SND00.WAV")));
            ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        FrmGravitix window;
        FrmWelc welcome(window);
        QDir::setCurrent(current);
        const QString expected = c.fromCurrent ? QDir(folder.path()).canonicalPath() + '/' : QStringLiteral(GRAVITIX_BUILD_SOUND_DIR "/");
        EXPECT_EQ(window.soundDir().toStdString(), expected.toStdString());
    }
}

TEST(Welcome, StartUpPreparesTheHiddenMainWindow)
{
    struct Case {
        const char* configHome;
        QString dataDir;
    };
    const Case cases[] = {
        {"/tmp/gravitix-config", QStringLiteral("/tmp/gravitix-config/GRVX")},
        {nullptr, QDir::homePath() + QStringLiteral("/.config/GRVX")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataDir.toStdString());
        const ScopedEnv env("XDG_CONFIG_HOME", c.configHome);
        FrmGravitix window;
        EngineProbe(window.engine).setPiecesPerStep(3);
        FrmWelc welcome(window);
        EXPECT_EQ(window.dataDir(), c.dataDir);
        EXPECT_EQ(window.lastPlayerName(), "Anonymous");
        EXPECT_EQ(window.engine.state().piecesPerStep, 10);
        EXPECT_EQ(window.engine.state().defaultPrefs, defaultPreferences());
        EXPECT_EQ(window.engine.state().currentPrefs, defaultPreferences());
        EXPECT_EQ(window.preferencesFile(), defaultPrefsFile());
        EXPECT_EQ(window.engine.state().soundOn, 0);
        // The panels follow the defaults already: both previews, no statistics.
        EXPECT_TRUE(window.findChild<QWidget*>("preview0")->isVisibleTo(&window));
        EXPECT_TRUE(window.findChild<QWidget*>("preview1")->isVisibleTo(&window));
        EXPECT_FALSE(window.findChild<QWidget*>("Image1")->isVisibleTo(&window));
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(welcome.windowTitle(), "Welcome to Gravitix");
        EXPECT_EQ(welcome.size(), QSize(271, 172));
    }
}

TEST(Welcome, OkAndTheCloseBoxBothOpenTheMainWindowWithoutAGame)
{
    const std::function<void(FrmWelc&)> leave[] = {
        [](FrmWelc& welcome) { QTest::keyClick(&welcome, Qt::Key_Return); },
        [](FrmWelc& welcome) { welcome.findChild<QPushButton*>("WCOK")->click(); },
        [](FrmWelc& welcome) { welcome.close(); },
    };
    for (const auto& way : leave) {
        FrmGravitix window;
        FrmWelc welcome(window);
        welcome.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&welcome));
        // Escape has no button on this window.
        QTest::keyClick(&welcome, Qt::Key_Escape);
        EXPECT_TRUE(welcome.isVisible());
        way(welcome);
        EXPECT_FALSE(welcome.isVisible());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.engine.state().gameRunning, 0);
        EXPECT_EQ(window.findChild<QLabel*>("LScore")->text(), "");
        EXPECT_FALSE(window.findChild<QAction*>("miPause")->isEnabled());
        window.hide();
    }
}

} // namespace
} // namespace gravitix
