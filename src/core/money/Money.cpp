/*
 * Converts between stored amount text and cents, splits gross amounts into tax and net, formats
 * cents for storage and display, and sums cents with an overflow flag that stays set. Reading
 * tries the strict plain form first and only falls back to decoding Windows-1252 bytes and
 * ParseAmount for other forms. Every division goes through RundeHalbWeg on 128-bit values, so
 * products of cents and rates cannot overflow.
 */
#include "core/money/Money.h"

#include "core/NumberText.h"
#include "core/store/Cp1252.h"
#include "core/store/StoreError.h"

namespace zb {

namespace {

using Int128 = __int128;

Int128 Abs(Int128 v) { return v < 0 ? -v : v; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "digits", "digits.d" or "digits.dd" with an optional minus, at most 15
// digits before the point: read without a detour through text.
bool PlainCents(QByteArrayView text, qint64& cents)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == '-';
    if (negative)
        ++i;
    qint64 whole = 0;
    int digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
        whole = whole * 10 + (text[i] - '0');
    // Fifteen digits keep whole * 100 + fraction well inside 64 bits, so the plain path needs no
    // overflow check; an empty or longer digit run goes to the general reader.
    if (digits == 0 || digits > 15)
        return false;
    qint64 fraction = 0;
    if (i < text.size()) {
        const qsizetype rest = text.size() - i;
        // rest counts the point too: ".5" (rest 2) becomes 50 cents after the scaling below, ".05"
        // (rest 3) stays 5, and "12." or three decimals leave the plain path.
        if (text[i] != '.' || rest < 2 || rest > 3)
            return false;
        for (qsizetype k = i + 1; k < text.size(); ++k) {
            if (!IsDigit(text[k]))
                return false;
            fraction = fraction * 10 + (text[k] - '0');
        }
        if (rest == 2)
            fraction *= 10;
    }
    const qint64 value = whole * 100 + fraction;
    cents = negative ? -value : value;
    return true;
}

bool IsAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

QString TextOf(QByteArrayView bytes)
{
    // ASCII bytes are the same in Latin-1 and Windows-1252, so the cheaper decoder is used for
    // them.
    return IsAscii(bytes) ? QString::fromLatin1(bytes) : DecodeCp1252(bytes.data(), int(bytes.size()));
}

bool IsBlank(QStringView text)
{
    return text.trimmed().isEmpty();
}

} // namespace

Int128 RundeHalbWeg(Int128 num, Int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negative = num < 0;
    const Int128 a = Abs(num);
    Int128 q = a / den;
    // Example: -5 / 2 gives a = 5 and q = 2 with remainder 1; 1 * 2 >= 2 raises q to 3, so the
    // result is -3.
    if ((a % den) * 2 >= den)
        ++q;
    return negative ? -q : q;
}

TSteuerAnteil SteuerAnteil(TCents brutto, TRate satz)
{
    TSteuerAnteil r;
    if (satz.Hundertstel <= 0) {
        r.Netto = brutto.Wert;
        return r;
    }
    // Example at 19 %: 1000 cents * 1900 / 11900 is 159.66, rounded to 160 tax and 840 net; 11900
    // cents gives exactly 1900 tax and 10000 net.
    r.Steuer = qint64(RundeHalbWeg(Int128(brutto.Wert) * satz.Hundertstel, Int128(10000) + satz.Hundertstel));
    r.Netto = brutto.Wert - r.Steuer;
    return r;
}

TAusNetto SteuerAufNetto(TCents netto, TRate satz)
{
    TAusNetto r;
    if (satz.Hundertstel > 0)
        r.Steuer = qint64(RundeHalbWeg(Int128(netto.Wert) * satz.Hundertstel, 10000));
    r.Brutto = netto.Wert + r.Steuer;
    return r;
}

bool CentsAusSpeicher(QByteArrayView stored, qint64& cents)
{
    if (PlainCents(stored, cents))
        return true;
    if (stored.isNull())
        return false;
    return ParseAmount(TextOf(stored), cents);
}

bool CentsAusSpeicher(QStringView stored, qint64& cents)
{
    // Up to 20 ASCII characters are copied into a byte buffer so that one plain parser serves both
    // overloads; a non-ASCII character stops the copy and skips the plain path.
    if (stored.size() <= 20) {
        char buffer[20];
        bool ascii = true;
        for (qsizetype i = 0; i < stored.size() && ascii; ++i) {
            ascii = stored[i].unicode() < 0x80;
            buffer[i] = char(stored[i].unicode());
        }
        if (ascii && PlainCents(QByteArrayView(buffer, stored.size()), cents))
            return true;
    }
    if (stored.isNull())
        return false;
    return ParseAmount(stored.toString(), cents);
}

bool SatzAusSpeicher(QByteArrayView stored, qint64& hundertstel)
{
    if (IsBlank(TextOf(stored))) {
        hundertstel = 0;
        return true;
    }
    // The rate is read with the amount reader, so "19" becomes 1900 hundredths, the same scaling
    // as cents.
    return CentsAusSpeicher(stored, hundertstel) && hundertstel >= 0;
}

bool SatzAusSpeicher(QStringView stored, qint64& hundertstel)
{
    if (IsBlank(stored)) {
        hundertstel = 0;
        return true;
    }
    return CentsAusSpeicher(stored, hundertstel) && hundertstel >= 0;
}

QString SpeicherText(qint64 cents)
{
    // Unsigned arithmetic, so the smallest 64-bit value has a magnitude too.
    const bool negative = cents < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString BetragAnzeige(qint64 cents)
{
    const bool negative = cents < 0;
    // Through 128 bits so that the smallest value has a magnitude too.
    Int128 a = Abs(Int128(cents));
    // Example: 123456789 cents gives fraction 89, and the whole digits are built from the right
    // with a dot before every fourth one, giving "1.234.567,89".
    const int fraction = int(a % 100);
    a /= 100;
    QString whole;
    int n = 0;
    do {
        if (n > 0 && n % 3 == 0)
            whole.prepend(QLatin1Char('.'));
        whole.prepend(QChar(char16_t('0' + int(a % 10))));
        a /= 10;
        ++n;
    } while (a > 0);
    QString out = whole + QLatin1Char(',') + QChar(char16_t('0' + fraction / 10)) + QChar(char16_t('0' + fraction % 10));
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString BetragMitWaehrung(qint64 cents, const QString& waehrung)
{
    QString text = BetragAnzeige(cents);
    if (!waehrung.isEmpty())
        text += QLatin1Char(' ') + waehrung;
    return text;
}

void TCentSumme::Add(qint64 cents)
{
    if (FUeberlauf)
        return;
    // On overflow FWert holds the wrapped result and the flag makes every later Add return early,
    // so callers must test Ueberlauf before using Wert.
    if (__builtin_add_overflow(FWert, cents, &FWert))
        FUeberlauf = true;
}

void TCentSumme::Add(const TCentSumme& other)
{
    // An overflowed operand makes this sum overflowed as well, without touching FWert.
    if (other.FUeberlauf)
        FUeberlauf = true;
    else
        Add(other.FWert);
}

void TCentSumme::Subtract(const TCentSumme& other)
{
    if (FUeberlauf || other.FUeberlauf) {
        FUeberlauf = true;
        return;
    }
    if (__builtin_sub_overflow(FWert, other.FWert, &FWert))
        FUeberlauf = true;
}

void TBetragSummen::Add(qint64 brutto, const TSteuerAnteil& anteil)
{
    Brutto.Add(brutto);
    Steuer.Add(anteil.Steuer);
    Netto.Add(anteil.Netto);
}

void TBetragSummen::Add(const TBetragSummen& other)
{
    Brutto.Add(other.Brutto);
    Steuer.Add(other.Steuer);
    Netto.Add(other.Netto);
}

void TBetragSummen::Subtract(const TBetragSummen& other)
{
    Brutto.Subtract(other.Brutto);
    Steuer.Subtract(other.Steuer);
    Netto.Subtract(other.Netto);
}

QString UeberlaufText()
{
    return QStringLiteral("Die Summe der Beträge ist zu groß, um sie zu berechnen. "
                          "Bitte prüfen Sie die Beträge der Buchungen im gewählten Zeitraum.");
}

void PruefeUeberlauf(bool ueberlauf)
{
    if (ueberlauf)
        throw EStoreError(TStoreFault::Other, UeberlaufText());
}

} // namespace zb
