#pragma once
// Test entry points. Each test binary runs in a private HOME with private
// XDG folders, so no test can touch a real user's settings or data.

#include <QtTest/QtTest>
#include <QByteArray>
#include <QDir>
#include <cstdlib>
#include <string>
#include <unistd.h>

class PrivateHome {
public:
    PrivateHome()
    {
        std::string tmpl = (QDir::tempPath() + "/zb-test-XXXXXX").toStdString();
        char* made = mkdtemp(tmpl.data());
        if (!made)
            std::abort();
        m_root = QString::fromLocal8Bit(made);
        const QByteArray root = m_root.toLocal8Bit();
        for (const char* sub : {"/.config", "/.local/share", "/.cache", "/runtime", "/Documents"})
            QDir().mkpath(m_root + QString::fromLatin1(sub));
        QFile::setPermissions(m_root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setenv("HOME", root.constData(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/.config").constData(), 1);
        setenv("XDG_DATA_HOME", (root + "/.local/share").constData(), 1);
        setenv("XDG_CACHE_HOME", (root + "/.cache").constData(), 1);
        setenv("XDG_RUNTIME_DIR", (root + "/runtime").constData(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ~PrivateHome() { QDir(m_root).removeRecursively(); }
    QString root() const { return m_root; }

private:
    QString m_root;
};

#define ZB_CORE_TEST_MAIN(TestObject)                                      \
    int main(int argc, char** argv)                                        \
    {                                                                      \
        PrivateHome home;                                                  \
        QCoreApplication app(argc, argv);                                  \
        TestObject tc;                                                     \
        return QTest::qExec(&tc, argc, argv);                              \
    }

#define ZB_GUI_TEST_MAIN(TestObject)                                       \
    int main(int argc, char** argv)                                        \
    {                                                                      \
        PrivateHome home;                                                  \
        QApplication app(argc, argv);                                      \
        TestObject tc;                                                     \
        return QTest::qExec(&tc, argc, argv);                              \
    }
