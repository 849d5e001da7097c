/*
 * Runs the self-test: the constructor schedules a polling loop and a timeout on the event loop,
 * and the object also serves as the message presenter, so no box or file dialog waits for a
 * person. Poll looks every 20 ms for a visible main window showing the start page, prints its
 * frame's name and closes that window. The timeout closes the window and exits with code 1 unless
 * the page was reached first. FReached and FGivenUp keep the two paths from both acting.
 */
#include "gui/SelfTest.h"

#include "gui/Form_Konvix.h"
#include "gui/pages/PageRegistry.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

namespace zb {

TSelfTest::TSelfTest(int timeoutMs)
{
    // Both lambdas capture this, so the object must stay alive until the poll and the timeout have
    // run.
    QTimer::singleShot(0, [this] { Poll(); });
    QTimer::singleShot(timeoutMs, [this] {
        if (FReached)
            return;
        FGivenUp = true;
        QTextStream(stderr) << "Die Startseite wurde nicht erreicht." << Qt::endl;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<TForm_Konvix*>(top))
                w->close();
        QApplication::exit(1);
    });
}

void TSelfTest::Poll()
{
    if (FReached || FGivenUp)
        return;
    const TPageInfo* start = TPageRegistry::StartPage();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* w = qobject_cast<TForm_Konvix*>(top);
        if (!w || !w->isVisible() || !start || !w->ActiveFrame() || !w->ActiveFrame()->isVisible()
            || w->ActivePageKind() != start->kind)
            continue;
        FReached = true;
        QTextStream(stdout) << "Startseite: " << w->ActiveFrame()->objectName() << Qt::endl;
        // Closing the window ends the program the usual way, shutdown included.
        QTimer::singleShot(0, w, [w] { w->close(); });
        return;
    }
    QTimer::singleShot(20, [this] { Poll(); });
}

TModalResult TSelfTest::Present(const MessageRequest& request)
{
    // Newlines become spaces so each box stays on a single stderr line.
    QTextStream(stderr) << "Meldung: " << QString(request.text).replace(QLatin1Char('\n'), QLatin1Char(' '))
                        << Qt::endl;
    if (request.buttons & mbOK)
        return TModalResult::mrOK;
    if (request.buttons & mbCancel)
        return TModalResult::mrCancel;
    // A box offering only Yes and No is answered No, so a question never goes ahead unattended.
    return TModalResult::mrNo;
}

QString TSelfTest::ChooseFile(FileDialogRequest& request)
{
    QTextStream(stderr) << "Dateiauswahl: " << request.title << Qt::endl;
    request.chosenFilterIndex = 0;
    return QString();
}

bool SelfTestRequested(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--selbsttest"));
}

} // namespace zb
