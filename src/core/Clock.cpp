/*
 * Keeps an optional fixed moment under a mutex. Now returns that moment while it is valid and the
 * system's local time otherwise; every setter goes through SetFixed.
 */
#include "core/Clock.h"

#include <QMutex>
#include <QMutexLocker>


namespace zb {

namespace {
QMutex g_lock;
QDateTime g_fixed;
} // namespace

QDateTime Clock::Now()
{
    {
        QMutexLocker locker(&g_lock);
        if (g_fixed.isValid())
            return g_fixed;
    }
    return QDateTime::currentDateTime();
}

QDate Clock::Today() { return Now().date(); }

void Clock::SetFixed(const QDateTime& moment)
{
    QMutexLocker locker(&g_lock);
    g_fixed = moment;
}

void Clock::SetFixedDate(const QDate& date) { SetFixed(date.isValid() ? QDateTime(date, QTime(12, 0)) : QDateTime()); }

void Clock::Reset() { SetFixed(QDateTime()); }

bool Clock::IsFixed()
{
    QMutexLocker locker(&g_lock);
    return g_fixed.isValid();
}

} // namespace zb
