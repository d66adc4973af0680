#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace gravitix {

// One running copy of the game's session, with its configuration in the given folder.
class Copy {
public:
    // `inChild` runs in the copy's process before the driver starts (to give it another user, say).
    explicit Copy(const QString& configHome, const std::function<void()>& inChild = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        // Recorded games go beside it, never into the real home.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), configHome + QStringLiteral("/share"));
        environment.insert(QStringLiteral("HOME"), configHome);
        process.setProcessEnvironment(environment);
        if (inChild)
            process.setChildProcessModifier(inChild);
        process.start(QStringLiteral(GRAVITIX_SESSION_DRIVER), QStringList());
        EXPECT_EQ(answer(), "started");
    }
    ~Copy()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(30000))
            process.kill();
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    void send(const std::string& line) { process.write((line + '\n').c_str()); }
    std::string ask(const std::string& line)
    {
        send(line);
        return answer();
    }

    // Waits for the copy's next line, as long as it takes.
    std::string answer()
    {
        while (!process.canReadLine()) {
            if (process.state() == QProcess::NotRunning || !process.waitForReadyRead(-1))
                return "copy ended: " + process.readAllStandardError().toStdString();
        }
        return process.readLine().trimmed().toStdString();
    }

    // Ends the copy as the player's leaving would, and what it said on standard error.
    std::string finish()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(30000))
            process.kill();
        return process.readAllStandardError().toStdString();
    }

private:
    QProcess process;
};

} // namespace gravitix
