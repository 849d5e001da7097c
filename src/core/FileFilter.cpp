/*
 * Converts the program's pipe-separated pairs of description and pattern into Qt's file-dialog
 * filter form, one entry per pair; "CSV-Datei (*.csv)|*.csv|Alle Dateien (*.*)|*.*" becomes
 * "CSV-Datei (*.csv);;Alle Dateien (*)".
 */
#include "core/FileFilter.h"

#include <QStringList>

namespace zb {

namespace {

// Trims each ;-separated pattern, drops empty and repeated ones and joins the rest with blanks:
// "*.csv; *.*;*.csv" gives "*.csv *".
QString qtPatterns(const QString& patternField)
{
    QStringList out;
    const QStringList parts = patternField.split(QLatin1Char(';'));
    for (QString p : parts) {
        p = p.trimmed();
        if (p.isEmpty())
            continue;
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*");
        if (!out.contains(p))
            out << p;
    }
    return out.join(QLatin1Char(' '));
}

// The description without a parenthesised pattern list at its end.
QString bareDescription(const QString& description)
{
    QString d = description.trimmed();
    if (d.endsWith(QLatin1Char(')'))) {
        const qsizetype open = d.lastIndexOf(QLatin1Char('('));
        if (open >= 0)
            d = d.left(open).trimmed();
    }
    return d;
}

} // namespace

QString ToQtFileFilter(const QString& filter)
{
    const QStringList fields = filter.split(QLatin1Char('|'));
    QStringList entries;
    // The condition i + 1 < size stops before a last description that has no pattern field.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QString patterns = qtPatterns(fields.at(i + 1));
        if (patterns.isEmpty())
            continue;
        const QString description = bareDescription(fields.at(i));
        if (description.isEmpty())
            entries << patterns;
        else
            entries << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace zb
