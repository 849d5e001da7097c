/*
 * Converts booking numbers and amounts between their stored and shown forms, and computes a row's
 * tax share.
 */
#include "core/bookings/BookingRow.h"


namespace zb {

qint64 TBuchungRow::MwSt() const
{
    return Anteil().Steuer;
}

QString NummerAnzeige(const QString& stored)
{
    const QString n = stored.trimmed();
    // For example, "20240001" is shown as "2024-0001"; NummerSpeicherform removes the dash again.
    if (n.size() <= 4)
        return n;
    return n.left(4) + QLatin1Char('-') + n.mid(4);
}

QString NummerSpeicherform(const QString& shown)
{
    QString n = shown.trimmed();
    n.remove(QLatin1Char('-'));
    return n;
}

TSteuerAnteil TBuchungRow::Anteil() const
{
    // An unreadable amount gives an empty share.
    if (!BetragOk)
        return {};
    // An empty rate is 0 %, as everywhere.
    return SteuerAnteil(TCents{Betrag}, TRate{SteuerOk ? Steuer : 0});
}

QString BetragSpeicherform(qint64 cents)
{
    return SpeicherText(cents);
}

bool LeseGespeichertenBetrag(const QString& stored, qint64& hundredths)
{
    return CentsAusSpeicher(QStringView(stored), hundredths);
}

} // namespace zb
