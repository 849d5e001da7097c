#include "core/NumberText.h"

#include "core/money/Money.h"

#include <limits>

namespace zb {

namespace {

using Int128 = __int128;

// A decimal number: mantissa / 10^scale.
struct Decimal {
    Int128 mantissa = 0;
    int scale = 0;
};

constexpr int kMaxDigits = 18;

Int128 Pow10(int n)
{
    Int128 result = 1;
    for (int i = 0; i < n; ++i)
        result *= 10;
    return result;
}

Int128 Abs(Int128 v) { return v < 0 ? -v : v; }

// The program's one rounding rule (half away from zero).
Int128 DivRound(Int128 num, Int128 den)
{
    return RundeHalbWeg(num, den);
}

// Parses a number text (see the header for the accepted form).
bool ParseDecimal(const QString& input, Decimal& out)
{
    const QString text = PointToComma(input);
    int i = 0;
    const int n = int(text.size());
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    Int128 mantissa = 0;
    int scale = 0;
    int digits = 0;          // all digits seen
    int significant = 0;     // digits after leading zeros
    bool comma = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(',')) {
            if (comma)
                return false;
            comma = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        ++digits;
        if (comma)
            ++scale;
        if (significant > 0 || c != QLatin1Char('0'))
            ++significant;
        // Up to 36 digits are read (trailing zeros of the fraction are
        // dropped below); the mantissa then stays far inside 128 bits.
        if (significant > 2 * kMaxDigits)
            return false;
        mantissa = mantissa * 10 + (c.unicode() - '0');
    }
    if (digits == 0)
        return false;
    // Trailing zeros of the fraction carry no value.
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    if (mantissa >= Pow10(kMaxDigits) || scale > kMaxDigits)
        return false;
    out.mantissa = negative ? -mantissa : mantissa;
    out.scale = scale;
    return true;
}

// The value rounded to the given number of decimals, as a mantissa at that
// scale.
Int128 RoundTo(const Decimal& d, int decimals)
{
    if (d.scale <= decimals)
        return d.mantissa * Pow10(decimals - d.scale);
    return DivRound(d.mantissa, Pow10(d.scale - decimals));
}

QString DigitsOf(Int128 value)   // value >= 0
{
    if (value == 0)
        return QStringLiteral("0");
    QString out;
    while (value > 0) {
        out.prepend(QChar(char16_t('0' + int(value % 10))));
        value /= 10;
    }
    return out;
}

// Mantissa at the given scale as fixed-point text with a decimal comma,
// right-aligned in at least width characters. No "-0,00".
QString FormatFixed(Int128 mantissa, int decimals, int width)
{
    QString digits = DigitsOf(Abs(mantissa));
    if (digits.size() <= decimals)
        digits = QString(decimals - digits.size() + 1, QLatin1Char('0')) + digits;
    QString out = digits.left(digits.size() - decimals);
    if (decimals > 0)
        out += QLatin1Char(',') + digits.right(decimals);
    if (mantissa < 0)
        out.prepend(QLatin1Char('-'));
    if (out.size() < width)
        out = QString(width - out.size(), QLatin1Char(' ')) + out;
    return out;
}

// Largest mantissa a formatted result may have: whatever fits in 18 digits
// plus the decimals keeps the text readable and the arithmetic exact.
bool InRange(Int128 mantissa, int decimals)
{
    return Abs(mantissa) < Pow10(kMaxDigits + decimals);
}

} // namespace

QString CommaToPoint(const QString& text)
{
    QString out = text.trimmed();
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

QString PointToComma(const QString& text)
{
    QString out = text.trimmed();
    out.replace(QLatin1Char('.'), QLatin1Char(','));
    return out;
}

bool ParseAmount(const QString& text, qint64& cents)
{
    Decimal d;
    if (!ParseDecimal(text, d))
        return false;
    const Int128 value = RoundTo(d, 2);
    if (Abs(value) > std::numeric_limits<qint64>::max())
        return false;
    cents = qint64(value);
    return true;
}

QString FormatCents(qint64 cents, int width)
{
    return FormatFixed(cents, 2, width);
}

QString FormatNumberText(const QString& text, int width, int decimals)
{
    Decimal d;
    if (!ParseDecimal(text, d))
        return QString();
    decimals = qBound(0, decimals, kMaxDigits);
    return FormatFixed(RoundTo(d, decimals), decimals, width);
}

QString CalcNumberText(const QString& a, const QString& b, int op, int width)
{
    Decimal x, y;
    if (!ParseDecimal(a, x) || !ParseDecimal(b, y))
        return QString();
    Decimal r;
    if (op == 1) {
        // Both mantissas are below 10^18, so the product fits.
        r.mantissa = x.mantissa * y.mantissa;
        r.scale = x.scale + y.scale;
    } else {
        r.scale = qMax(x.scale, y.scale);
        const Int128 xm = x.mantissa * Pow10(r.scale - x.scale);
        const Int128 ym = y.mantissa * Pow10(r.scale - y.scale);
        r.mantissa = op == 2 ? xm - ym : xm + ym;
    }
    const Int128 rounded = RoundTo(r, 2);
    if (!InRange(rounded, 2))
        return QString();
    return FormatFixed(rounded, 2, width);
}

QString FormatBytes(qint64 size)
{
    constexpr qint64 KB = 1024;
    constexpr qint64 MB = KB * 1024;
    constexpr qint64 GB = MB * 1024;
    QString out;
    auto hundredths = [size](qint64 unit) {
        return FormatFixed(DivRound(Int128(size) * 100, unit), 2, 0);
    };
    if (size / GB > 0)
        out = hundredths(GB) + QStringLiteral(" GB");
    else if (size / MB > 0)
        out = hundredths(MB) + QStringLiteral(" MB");
    else if (size / KB <= 0)
        out = QString::number(size) + QStringLiteral(" Byte");
    else
        out = hundredths(KB) + QStringLiteral(" KB");
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

void SplitText(const QString& text, const QString& delimiter, QStringList& list)
{
    list.clear();
    if (text.isEmpty())
        return;
    if (delimiter.isEmpty()) {
        list << text;
        return;
    }
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = text.indexOf(delimiter, start);
        if (at < 0)
            break;
        list << text.mid(start, at - start);
        start = at + delimiter.size();
    }
    if (start < text.size())
        list << text.mid(start);
}

// ---------------------------------------------------------------------------
// Pattern formatting.
//
// A pattern has up to three sections separated by ";": positive, negative
// and zero values; an empty or missing negative or zero section uses the
// first one (the negative value then gets a leading minus). In a section,
// "0" is a digit that is always shown, "#" a digit shown only when it
// carries value, the first "." marks the decimal point and any "," asks for
// thousands grouping. Text before and after the placeholders is copied, in
// single or double quotes or plain. An empty pattern gives the shortest
// exact form of the number. Scientific notation is not supported.
// ---------------------------------------------------------------------------

namespace {

bool IsPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

QStringList SplitSections(const QString& pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

QString Unquote(const QString& literal)
{
    QString out;
    QChar quote;
    for (QChar c : literal) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

QString GroupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

QString FormatGeneral(const Decimal& d)
{
    return FormatFixed(d.mantissa, d.scale, 0);
}

// Formats the absolute value of d with one section; isZero tells whether
// the value shown is zero after rounding.
QString FormatSection(const Decimal& d, const QString& section, bool* isZero = nullptr)
{
    if (isZero)
        *isZero = true;
    // Find the placeholder area outside quotes.
    qsizetype first = -1, last = -1;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (IsPlaceholder(c)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return Unquote(section);   // no placeholders: the text alone
    const QString prefix = Unquote(section.left(first));
    const QString suffix = Unquote(section.mid(last + 1));
    const QString area = section.mid(first, last - first + 1);

    bool grouping = false;
    bool inFraction = false;
    int intPlaceholders = 0;     // integer placeholders from the first "0" on
    bool intZeroSeen = false;
    int fracPlaceholders = 0;
    int fracForced = 0;          // fraction digits up to the last "0"
    for (QChar c : area) {
        if (c == QLatin1Char(',')) {
            grouping = true;
        } else if (c == QLatin1Char('.')) {
            inFraction = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (inFraction) {
                ++fracPlaceholders;
                if (c == QLatin1Char('0'))
                    fracForced = fracPlaceholders;
            } else {
                if (c == QLatin1Char('0'))
                    intZeroSeen = true;
                if (intZeroSeen)
                    ++intPlaceholders;
            }
        }
    }

    fracPlaceholders = qMin(fracPlaceholders, kMaxDigits);
    fracForced = qMin(fracForced, fracPlaceholders);
    const Int128 rounded = Abs(RoundTo(d, fracPlaceholders));
    if (isZero)
        *isZero = rounded == 0;
    QString digits = DigitsOf(rounded);
    if (digits.size() <= fracPlaceholders)
        digits = QString(fracPlaceholders - digits.size() + 1, QLatin1Char('0')) + digits;
    QString intPart = digits.left(digits.size() - fracPlaceholders);
    QString fracPart = digits.right(fracPlaceholders);
    while (fracPart.size() > fracForced && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (intPart == QLatin1String("0"))
        intPart.clear();
    if (intPart.size() < intPlaceholders)
        intPart = QString(intPlaceholders - intPart.size(), QLatin1Char('0')) + intPart;
    if (grouping)
        intPart = GroupThousands(intPart);
    QString number = intPart;
    if (!fracPart.isEmpty())
        number += QLatin1Char(',') + fracPart;
    return prefix + number + suffix;
}

} // namespace

QString FormatFloatText(const QString& text, const QString& pattern)
{
    Decimal d;
    if (!ParseDecimal(text, d))
        return QString();
    const QStringList sections = SplitSections(pattern);
    if (sections[0].isEmpty())
        return FormatGeneral(d);

    if (d.mantissa == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return FormatSection(d, sections[2]);
    if (d.mantissa < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return FormatSection(d, sections[1]);

    bool isZero = true;
    const QString body = FormatSection(d, sections[0], &isZero);
    // A negative value that rounds to zero is shown without a sign.
    if (d.mantissa < 0 && !isZero)
        return QLatin1Char('-') + body;
    return body;
}

} // namespace zb
