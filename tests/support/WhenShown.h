#pragma once
// Acting on a modal dialog from inside a test: exec() blocks the test, so
// the action is queued and runs once a dialog of the wanted type is the
// active modal widget.

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs act on the next modal dialog of type Dlg once it is shown.
template <typename Dlg>
void whenShown(std::function<void(Dlg*)> act)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dlg);
        }
    });
    timer->start();
}
