#pragma once
// A documents folder for the tests of the pages that show documents: a
// private folder holding the documents root "Dokumente/" with the book
// folder "Handel/", a database with that one book as the current book, the
// settings file, an opener that only records what it was asked to open,
// and helpers to lay out files with given contents, sizes and times.

#include "RecordingPresenter.h"
#include "TestMain.h"
#include "WhenShown.h"

#include "core/AppState.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "gui/controls/FileOpener.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace zb;

inline void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// size bytes of 'x'; modified (when valid) becomes the file's time.
inline void writeFile(const QString& path, qint64 size, const QDateTime& modified = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(size, 'x'));
    QVERIFY(f.flush());   // a later flush would set the time again
    if (modified.isValid())
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

// A base for the test class, next to QObject.
class DocumentsFixture {
protected:
    QTemporaryDir m_dir;
    RecordingPresenter m_messages;
    QStringList m_opened;   // what the program asked to open, in order

    QString root() const { return m_dir.path() + QStringLiteral("/Dokumente/"); }
    QString book() const { return root() + QStringLiteral("Handel/"); }

    // For init(): everything fresh, the documents root empty, and the
    // book "Handel" with key buchId and first year startjahr.
    void openFixture(const QString& buchId, const QString& startjahr)
    {
        ResetProgramGlobals();
        zb::SetMessagePresenter(&m_messages);
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(root());
        zb::Store().Open(m_dir.path() + QStringLiteral("/t.dbs"));
        QVERIFY(zb::CreateTables());
        zb::Store().Exec(
            QStringLiteral("INSERT INTO tab_buecher (Buch_ID,Bezeichnung,Startjahr) VALUES (:Id,'Handel',:Jahr)"),
            {{"Id", buchId}, {"Jahr", startjahr}});
        zb::App().CurrentBuchID = buchId;
        zb::App().documentsRoot = root();
        zb::App().settingsFile = m_dir.path() + QStringLiteral("/Konvix.ini");
        m_opened.clear();
        SetFileOpener([this](const QString& path) {
            m_opened << path;
            return true;
        });
    }

    // For cleanup(), once the page is gone: every expected message was
    // shown, and nothing is left set for the next test.
    void closeFixture()
    {
        QVERIFY(m_messages.VerifyDone());
        m_messages.ClearRecord();
        SetFileOpener({});
        zb::Store().Close();
    }
};
