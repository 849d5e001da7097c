#pragma once
// Points the scanner library at a private configuration folder whose
// dll.conf lists only the library's "test" backend (or nothing), so tests
// scan from a simulated device and never touch a real one. The library
// reads the folder each time it is started, and the scanner layer starts it
// for every job, so a test can change the device between two jobs.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>

class SaneTestConfig {
public:
    SaneTestConfig() { setenv("SANE_CONFIG_DIR", FDir.path().toLocal8Bit().constData(), 1); }
    ~SaneTestConfig() { unsetenv("SANE_CONFIG_DIR"); }
    SaneTestConfig(const SaneTestConfig&) = delete;
    SaneTestConfig& operator=(const SaneTestConfig&) = delete;

    bool IsValid() const { return FDir.isValid(); }

    // The simulated device; settings are lines of its configuration file
    // ("mode Color", "depth 16", "test-picture \"Color pattern\"" ...) that
    // override the defaults below.
    void UseTestDevice(const QStringList& settings = {}, int devices = 1)
    {
        Write(QStringLiteral("dll.conf"), QStringLiteral("test\n"));
        QStringList lines{QStringLiteral("number_of_devices %1").arg(devices),
                          QStringLiteral("mode Gray"),
                          QStringLiteral("depth 8"),
                          QStringLiteral("resolution 50.0"),
                          QStringLiteral("test-picture \"Solid black\""),
                          QStringLiteral("tl_x 0.0"),
                          QStringLiteral("tl_y 0.0"),
                          QStringLiteral("br_x 80.0"),
                          QStringLiteral("br_y 100.0")};
        lines += settings;
        Write(QStringLiteral("test.conf"), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    // A library that finds no device at all.
    void UseNoDevice()
    {
        Write(QStringLiteral("dll.conf"), QString());
        QFile::remove(FDir.filePath(QStringLiteral("test.conf")));
    }

private:
    void Write(const QString& name, const QString& text)
    {
        QFile f(FDir.filePath(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
    }
    QTemporaryDir FDir;
};
