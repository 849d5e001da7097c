/*
 * Checks the command arguments. OptionenLesen walks them once: it splits "--name=value", refuses
 * repeats, unknown names and values in the wrong place, and hands each accepted option to the
 * caller's callback, which can stop the reading with its own reason. The other helpers turn a
 * single value into a German reason. BuchSuchen queries the store, so the database must already be
 * open.
 */
#include "cli/CliOptionen.h"

#include "core/store/SqliteDb.h"

#include <QRegularExpression>

using namespace zb;

namespace zbcli {

QString OptionenLesen(const QStringList& args, qsizetype from, const TOptionsArten& arten, const TOptionsZiel& ziel)
{
    QStringList seen;
    for (qsizetype i = from; i < args.size(); ++i) {
        QString name = args.at(i);
        QString value;
        bool hasValue = false;
        // Only an argument starting with "--" and holding '=' after its first character is split,
        // at the first '='; "--buch=A=B" gives name "--buch" and value "A=B".
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        if (name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        // A repeat is caught before the option's kind is looked at.
        if (!arten.mehrfach.contains(name) && seen.contains(name))
            return QStringLiteral("Die Option %1 wurde mehrfach angegeben.").arg(name);
        seen << name;
        if (arten.schalter.contains(name)) {
            if (hasValue)
                return QStringLiteral("Die Option %1 hat keinen Wert.").arg(name);
        } else if (arten.mitWert.contains(name)) {
            // Without "=" a value option takes the next argument whatever it is, so "--buch
            // --jahr" reads "--jahr" as the book name.
            if (!hasValue) {
                if (i + 1 >= args.size())
                    return QStringLiteral("Zur Option %1 fehlt der Wert.").arg(name);
                value = args.at(++i);
            }
        } else if (arten.passwortAbweisen && name == QLatin1String("--passwort")) {
            return QStringLiteral("Das Passwort wird nie auf der Befehlszeile angegeben (andere Programme könnten es "
                                  "lesen). Bitte verwenden Sie die Abfrage am Terminal oder --passwort-fd.");
        } else {
            return QStringLiteral("Unbekannte Option \"%1\".").arg(name);
        }
        // The callback sees only accepted options, in command-line order; a switch arrives with an
        // empty value.
        const QString problem = ziel(name, value);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString PasswortFdLesen(const QString& text, int& fd)
{
    bool ok = false;
    // toInt fails on empty or non-numeric text, and negative numbers are refused; fd is
    // overwritten even when the text is refused.
    fd = text.toInt(&ok);
    if (!ok || fd < 0)
        return QStringLiteral("Die Option --passwort-fd erwartet eine Nummer.");
    return QString();
}

QString OptionFehlt(const QString& value, const char* option)
{
    // Whitespace alone counts as missing.
    return value.trimmed().isEmpty() ? QStringLiteral("Die Option %1 fehlt.").arg(QLatin1String(option)) : QString();
}

QString JahrPruefen(const QString& jahr)
{
    // Anchored at both ends, so only exactly four ASCII digits pass; "0000" passes too.
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    return year.match(jahr).hasMatch() ? QString()
                                       : QStringLiteral("Das Jahr \"%1\" ist keine vierstellige Jahreszahl.").arg(jahr);
}

QString BuchSuchen(const QString& name, QString& fehler)
{
    const QueryResult r = Store().Query(QStringLiteral("SELECT Buch_ID FROM tab_buecher WHERE Bezeichnung=:Name"),
                                        {{QStringLiteral("Name"), name}});
    // Exactly one row gives the key; zero rows mean not found, and two or more mean the name is
    // shared by several books.
    if (r.RecordCount() == 1)
        return r.Field(0, QStringLiteral("Buch_ID"));
    fehler = r.IsEmpty() ? QStringLiteral("Das Zahlbord \"%1\" wurde nicht gefunden.").arg(name)
                         : QStringLiteral("Es gibt mehrere Zahlborde mit dem Namen \"%1\".").arg(name);
    return QString();
}

} // namespace zbcli
