/*
 * Key filter for name fields: a key press whose text is a single refused character is consumed by
 * returning true, and every other event goes on to QObject's default filter.
 */
#include "gui/pages/documents/NameKeyFilter.h"

#include <QKeyEvent>

namespace zb {

bool TNameKeyFilter::IsRefused(QChar c)
{
    return QStringLiteral("*./:|~\\").contains(c);
}

bool TNameKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1 && IsRefused(text.at(0)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zb
