#pragma once
// A message presenter for tests that knows which boxes a test expects.
//
//   RecordingPresenter messages;                      // installs itself
//   messages.Expect("Soll ... gelöscht werden?", TModalResult::mrYes);
//   ... the action that shows the box ...
//   QVERIFY(messages.VerifyDone());                   // every expected box came
//   QCOMPARE(messages.Last().defaultButton, int(mbNo));
//
// A box that was not announced with Expect() (or tolerated with Allow())
// fails the running test where it appears; so does an answer that is not one
// of the box's buttons. Expectations are met in order. An expectation left
// unused fails the test in VerifyDone() (a fixture that keeps the recorder as
// a member calls it in cleanup()) and in the destructor (a recorder that
// lives inside one test function). Every box that came is recorded with its
// exact text, caption, type, buttons and default button.

#include "gui/Messages.h"
#include <QList>
#include <QQueue>
#include <QStringList>
#include <QtTest/QtTest>

using namespace zb;

class RecordingPresenter : public zb::MessagePresenter {
public:
    RecordingPresenter() { zb::SetMessagePresenter(this); }
    ~RecordingPresenter() override
    {
        if (zb::GetMessagePresenter() == this)
            zb::SetMessagePresenter(nullptr);
        // Only inside a test function; a fixture member dies after the run.
        if (QTest::currentTestFunction() && !QTest::currentTestFailed() && !Pending().isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("expected but not shown: ") + Pending().join(QStringLiteral(" | "))),
                         __FILE__, __LINE__);
    }
    RecordingPresenter(const RecordingPresenter&) = delete;
    RecordingPresenter& operator=(const RecordingPresenter&) = delete;

    // The next box reads exactly text; the user answers with answer.
    void Expect(const QString& text, zb::TModalResult answer = zb::TModalResult::mrOK)
    {
        FExpected.enqueue({text, false, answer});
    }
    // The next box contains part (a long text with a path or an engine
    // detail line); the user answers with answer.
    void ExpectContaining(const QString& part, zb::TModalResult answer = zb::TModalResult::mrOK)
    {
        FExpected.enqueue({part, true, answer});
    }
    // The next file dialog; the user picks path (empty: cancels) under the
    // filter numbered filter from 1 (0: leaves the preselected one).
    void ExpectFile(const QString& path, int filter = 0) { FFileAnswers.enqueue({path, filter}); }
    // A box that a test machine may or may not show (no printer, no help
    // file), any number of times, at any point; answered with its usual
    // button (OK, else No, else Cancel). Not recorded.
    void Allow(const QString& text) { FAllowed << text; }

    // True when every expected box and file dialog has come; otherwise
    // names the missing ones in the test log, forgets them and is false.
    // Use as QVERIFY(messages.VerifyDone()).
    bool VerifyDone()
    {
        const QStringList missing = Pending();
        FExpected.clear();
        FFileAnswers.clear();
        if (missing.isEmpty())
            return true;
        qWarning("expected but not shown: %s", qPrintable(missing.join(QStringLiteral(" | "))));
        return false;
    }

    // What was shown, in order.
    const QList<zb::MessageRequest>& Messages() const { return FMessages; }
    QStringList Texts() const
    {
        QStringList out;
        for (const zb::MessageRequest& m : FMessages)
            out << m.text;
        return out;
    }
    // The last box shown (an empty request when none was).
    const zb::MessageRequest& Last() const
    {
        static const zb::MessageRequest none;
        return FMessages.isEmpty() ? none : FMessages.last();
    }
    QString LastText() const { return Last().text; }
    const QList<zb::FileDialogRequest>& FileRequests() const { return FFileRequests; }
    // Forgets what was shown (not what is expected).
    void ClearRecord()
    {
        FMessages.clear();
        FFileRequests.clear();
    }

    zb::TModalResult Present(const zb::MessageRequest& request) override
    {
        const int buttons = request.buttons == 0 || request.kind == zb::MessageRequest::Kind::PlainBox
                                ? int(zb::mbOK) : request.buttons;
        if (FAllowed.contains(request.text) && !(FExpected.size() && Matches(FExpected.head(), request.text)))
            return UsualAnswer(buttons);
        FMessages.append(request);
        if (FExpected.isEmpty()) {
            Fail(QStringLiteral("unexpected box: \"%1\"").arg(request.text));
            return UsualAnswer(buttons);
        }
        const Expectation next = FExpected.dequeue();
        if (!Matches(next, request.text)) {
            Fail(QStringLiteral("unexpected box: \"%1\"; expected %2\"%3\"")
                     .arg(request.text, next.part ? QStringLiteral("one containing ") : QString(), next.text));
            return UsualAnswer(buttons);
        }
        if (!(buttons & ButtonOf(next.answer))) {
            Fail(QStringLiteral("box \"%1\" has no button for the answer given").arg(request.text));
            return UsualAnswer(buttons);
        }
        return next.answer;
    }

    QString ChooseFile(zb::FileDialogRequest& request) override
    {
        request.chosenFilterIndex = 0;
        FFileRequests.append(request);
        if (FFileAnswers.isEmpty()) {
            Fail(QStringLiteral("unexpected file dialog: \"%1\"").arg(request.title));
            return QString();
        }
        const FileAnswer answer = FFileAnswers.dequeue();
        if (!answer.path.isEmpty())
            request.chosenFilterIndex = answer.filter > 0 ? answer.filter : request.filterIndex;
        return answer.path;
    }

private:
    struct Expectation {
        QString text;
        bool part = false;
        zb::TModalResult answer = zb::TModalResult::mrOK;
    };

    static bool Matches(const Expectation& e, const QString& text)
    {
        return e.part ? text.contains(e.text) : text == e.text;
    }
    static int ButtonOf(zb::TModalResult answer)
    {
        switch (answer) {
        case zb::TModalResult::mrOK: return zb::mbOK;
        case zb::TModalResult::mrCancel: return zb::mbCancel;
        case zb::TModalResult::mrYes: return zb::mbYes;
        case zb::TModalResult::mrNo: return zb::mbNo;
        case zb::TModalResult::mrNone: break;
        }
        return 0;
    }
    static zb::TModalResult UsualAnswer(int buttons)
    {
        if (buttons & zb::mbOK)
            return zb::TModalResult::mrOK;
        if (buttons & zb::mbNo)
            return zb::TModalResult::mrNo;
        return zb::TModalResult::mrCancel;
    }
    static void Fail(const QString& why)
    {
        if (QTest::currentTestFunction())
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        else
            qCritical("%s", qPrintable(why));
    }
    QStringList Pending() const
    {
        QStringList out;
        for (const Expectation& e : FExpected)
            out << (e.part ? QStringLiteral("...%1...").arg(e.text) : e.text);
        for (const FileAnswer& f : FFileAnswers)
            out << QStringLiteral("file dialog answered \"%1\"").arg(f.path);
        return out;
    }

    QQueue<Expectation> FExpected;
    struct FileAnswer {
        QString path;
        int filter = 0;
    };
    QQueue<FileAnswer> FFileAnswers;
    QStringList FAllowed;
    QList<zb::MessageRequest> FMessages;
    QList<zb::FileDialogRequest> FFileRequests;
};
