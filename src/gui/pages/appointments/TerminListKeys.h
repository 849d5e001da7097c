#pragma once
// Enter edits and Entf deletes the selected appointment, in the appointment
// grid and in the reminder list alike. Keys with Ctrl or Alt stay with the
// main window's routing.

#include <QEvent>
#include <QKeyEvent>
#include <functional>

namespace zb {

// True when the key was one of the two and has been handled.
inline bool HandleTerminListKey(QEvent* event, bool selected, const std::function<void()>& edit,
                                const std::function<void()>& remove)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selected)
            edit();
        return true;
    case Qt::Key_Delete:
        if (selected)
            remove();
        return true;
    default:
        return false;
    }
}

} // namespace zb
