#pragma once
// Test entry points. Each test binary runs in a private HOME with private
// XDG folders, so no test can touch a real user's settings or data, and
// starts with every process-wide setting of the program at its default.
// Call ResetProgramGlobals() from a test class's init() to get the same
// clean state before every test function.

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/NetworkShare.h"
#ifdef QT_WIDGETS_LIB
#include "gui/Application.h"
#include "gui/HelpViewer.h"
#include "gui/Messages.h"
#include <QApplication>
#endif

#include <QtTest/QtTest>
#include <QByteArray>
#include <QDir>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace zb;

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

// Puts back every global the program keeps: the clock runs again, the
// start-up state (folders, open book, password, currency unit...) is the
// default one, the network share connector refuses (tests never mount
// anything), and on the GUI side no message presenter or sound player is
// installed (boxes are answered silently), no help file is set and an open
// help window is closed. The store's connection is left alone: a test that opens
// a database closes it in its own cleanup.
inline void ResetProgramGlobals()
{
    zb::Clock::Reset();
    zb::App() = zb::AppState{};
    zb::SetShareConnector([](const zb::SharePath&) { return false; });
#ifdef QT_WIDGETS_LIB
    zb::SetMessagePresenter(nullptr);
    zb::SetSoundPlayer(nullptr);
    SetHelpFile(QString());
    if (HelpWindow* help = HelpWindow::Instance())
        delete help;
#endif
}

#define ZB_CORE_TEST_MAIN(TestObject)                                      \
    int main(int argc, char** argv)                                        \
    {                                                                      \
        PrivateHome home;                                                  \
        QCoreApplication app(argc, argv);                                  \
        ResetProgramGlobals();                                             \
        TestObject tc;                                                     \
        return QTest::qExec(&tc, argc, argv);                              \
    }

#define ZB_GUI_TEST_MAIN(TestObject)                                       \
    int main(int argc, char** argv)                                        \
    {                                                                      \
        PrivateHome home;                                                  \
        TApplication app(argc, argv);                                      \
        ResetProgramGlobals();                                             \
        TestObject tc;                                                     \
        return QTest::qExec(&tc, argc, argv);                              \
    }
