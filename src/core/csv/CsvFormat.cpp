/*
 * Turns booking fields into CSV text and back. On the way out, CsvZeile quotes and joins the
 * fields of one line, and CsvKodieren turns the lines into Windows-1252 bytes ending in CR LF. On
 * the way in, CsvDekodieren picks the encoding from a byte-order mark, CsvZeilen cuts the text
 * into lines, and CsvFelder splits each line into fields. The reader is looser than the writer: it
 * also takes unquoted fields and quotes that were not doubled.
 */
#include "core/csv/CsvFormat.h"

#include "core/store/Cp1252.h"

#include <QStringDecoder>


namespace zb {

namespace {
const QChar kQuote = QLatin1Char('"');
const QChar kSep = QLatin1Char(';');

// Only space and tab count as blanks. They may stand between a closing quote and the separator, so
// "a" ;"b" still splits into a and b.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
} // namespace

QString CsvKopfzeile()
{
    // The header goes through CsvZeile, so it is quoted like every data line.
    return CsvZeile({QStringLiteral("Buch-Nr"), QStringLiteral("Datum"), QStringLiteral("Buchungstext"),
                     QStringLiteral("Kategorie"), QStringLiteral("Rechnungsbeleg"), QStringLiteral("Einnahme"),
                     QStringLiteral("Ausgabe"), QStringLiteral("Steuer")});
}

QString CsvZeile(const QStringList& felder)
{
    QString line;
    for (qsizetype i = 0; i < felder.size(); ++i) {
        if (i > 0)
            line += kSep;
        QString f = felder.at(i);
        // CR LF is replaced first, so a Windows line break becomes one blank rather than two. Lone
        // CR and LF are replaced after it.
        f.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        f.replace(QLatin1Char('\r'), QLatin1Char(' '));
        f.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Example: Rechnung "A" is written as "Rechnung ""A""", which CsvFelder reads back as
        // Rechnung "A".
        f.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        line += kQuote + f + kQuote;
    }
    return line;
}

QStringList CsvFelder(const QString& zeile)
{
    QStringList felder;
    const qsizetype n = zeile.size();
    qsizetype i = 0;
    // Each pass reads one field and leaves i just past its separator. An empty line gives no
    // fields, and ";;" gives two empty fields.
    while (i < n) {
        QString feld;
        if (zeile.at(i) == kQuote) {
            ++i;
            bool closed = false;
            while (i < n && !closed) {
                const QChar c = zeile.at(i);
                if (c != kQuote) {
                    feld += c;
                    ++i;
                    continue;
                }
                // A doubled quote stands for one quote and never closes the field, even when a
                // separator follows it.
                if (i + 1 < n && zeile.at(i + 1) == kQuote) {
                    feld += kQuote;
                    i += 2;
                    continue;
                }
                // A closing quote is followed by the separator or the end.
                qsizetype j = i + 1;
                while (j < n && isBlank(zeile.at(j)))
                    ++j;
                // When the field closes, i jumps over the blanks, so they do not start the next
                // field.
                if (j >= n || zeile.at(j) == kSep) {
                    closed = true;
                    i = j;
                } else {
                    feld += kQuote;   // a stray quote of an old file: kept
                    ++i;
                }
            }
        } else {
            // Only the first character decides whether a field is quoted. Here a quote is an
            // ordinary character and blanks are kept: 12;"a" gives 12 and a.
            const qsizetype end = zeile.indexOf(kSep, i);
            const qsizetype stop = end < 0 ? n : end;
            feld = zeile.mid(i, stop - i);
            i = stop;
        }
        felder << feld;
        // i stands on a separator or at the end.
        if (i < n)
            ++i;   // skip ";"; a line ending in ";" adds no empty field
    }
    return felder;
}

bool CsvDekodieren(const QByteArray& bytes, QString& text)
{
    // The byte-order mark is skipped so it does not reach the first field. The strict decoder
    // reports invalid sequences through hasError.
    auto decode = [&](QStringConverter::Encoding enc, qsizetype skip) {
        QStringDecoder strict(enc);
        text = strict.decode(QByteArrayView(bytes).sliced(skip));
        return !strict.hasError();
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringConverter::Utf8, 3);
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringConverter::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringConverter::Utf16BE, 2);
    // Any other file is read as Windows-1252, and the result is always reported as valid.
    text = DecodeCp1252(bytes);
    return true;
}

QStringList CsvZeilen(const QString& text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // CR LF counts as one line break: "a\r\nb\n" gives a and b. Two breaks in a row give an
        // empty line: "a\n\nb" gives a, an empty line and b.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

bool CsvKodieren(const QStringList& zeilen, QByteArray& bytes, int* badLine)
{
    bytes.clear();
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        QByteArray line;
        if (!EncodeCp1252(zeilen.at(i), line)) {
            if (badLine)
                *badLine = int(i + 1);
            bytes.clear();
            return false;
        }
        bytes += line;
        bytes += "\r\n";
    }
    return true;
}

QString CsvExportDateiname(const QString& chosen)
{
    if (chosen.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".csv");
}

} // namespace zb
