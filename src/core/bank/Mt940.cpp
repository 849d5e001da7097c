#include "core/bank/Mt940.h"

#include "core/bank/BankBetrag.h"
#include "core/store/Cp1252.h"
#include "core/store/StoreError.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace zb {

namespace {

constexpr int kHoechstensUmsaetze = 200000;

[[noreturn]] void Fehler(const QString& anzeigeName, int zeile, const QString& grund)
{
    throw EStoreError(TStoreFault::Other, QStringLiteral("Der Kontoauszug \"%1\" kann nicht gelesen werden "
                                                         "(Zeile %2): %3")
                                              .arg(anzeigeName)
                                              .arg(zeile)
                                              .arg(grund));
}

struct TFeld {
    QString tag;     // "61", "86", "60F" …
    QString inhalt;  // continuation lines joined
    int zeile = 0;
};

// Splits the statement into its fields. A line that does not start a new
// field continues the last one: for :86: the line break falls anywhere, even
// inside a subfield, so the lines are joined without a separator; for :61:
// the second line is the supplementary detail and is kept apart by a line
// break.
QList<TFeld> Felder(const QString& text)
{
    static const QRegularExpression feldAnfang(QStringLiteral("^:(\\d\\d[A-Z]?):"));
    QList<TFeld> felder;
    const QStringList zeilen = text.split(QLatin1Char('\n'));
    for (int i = 0; i < zeilen.size(); ++i) {
        QString z = zeilen.at(i);
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
        // Record frames of some banks: "-" ends a statement, "{1:…}{4:" and "-}" wrap it.
        if (z == QLatin1String("-") || z == QLatin1String("-}") || z.startsWith(QLatin1Char('{'))) {
            const int inhalt = int(z.indexOf(QLatin1String("{4:")));
            if (inhalt < 0)
                continue;
            z = z.mid(inhalt + 3);
            if (z.isEmpty())
                continue;
        }
        const auto m = feldAnfang.match(z);
        if (m.hasMatch()) {
            felder.append(TFeld{m.captured(1), z.mid(m.capturedLength()), i + 1});
        } else if (!felder.isEmpty()) {
            TFeld& f = felder.last();
            if (f.tag == QLatin1String("86"))
                f.inhalt += z;
            else
                f.inhalt += QLatin1Char('\n') + z;
        } else if (!z.trimmed().isEmpty()) {
            felder.append(TFeld{QString(), z, i + 1});
        }
    }
    return felder;
}

// :61: value date YYMMDD, optional entry date MMDD, C/D/RC/RD, optional
// funds code letter, amount with decimal comma, N + three characters of
// transaction type, reference, optional "//" bank reference.
void Zeile61(const TFeld& f, const QString& anzeigeName, TKontoumsatz& u)
{
    const QString erste = f.inhalt.section(QLatin1Char('\n'), 0, 0);
    int i = 0;
    auto ziffern = [&](int n) {
        if (i + n > erste.size())
            return false;
        for (int k = 0; k < n; ++k)
            if (!erste.at(i + k).isDigit())
                return false;
        return true;
    };
    if (!ziffern(6))
        Fehler(anzeigeName, f.zeile, QStringLiteral("das Valutadatum fehlt."));
    const QDate valuta = QDate::fromString(QStringLiteral("20") + erste.mid(0, 6), QStringLiteral("yyyyMMdd"));
    if (!valuta.isValid())
        Fehler(anzeigeName, f.zeile, QStringLiteral("das Valutadatum \"%1\" ist ungültig.").arg(erste.mid(0, 6)));
    i = 6;
    QDate buchung = valuta;
    if (ziffern(4)) {
        const int monat = erste.mid(6, 2).toInt();
        const int tag = erste.mid(8, 2).toInt();
        int jahr = valuta.year();
        // An entry booked on 31 December with value date 2 January, or the other way round.
        if (monat == 12 && valuta.month() == 1)
            --jahr;
        else if (monat == 1 && valuta.month() == 12)
            ++jahr;
        buchung = QDate(jahr, monat, tag);
        if (!buchung.isValid())
            Fehler(anzeigeName, f.zeile, QStringLiteral("das Buchungsdatum \"%1\" ist ungültig.").arg(erste.mid(6, 4)));
        i = 10;
    }
    QString kennung;
    if (erste.mid(i, 2) == QLatin1String("RC") || erste.mid(i, 2) == QLatin1String("RD")) {
        kennung = erste.mid(i, 2);
        i += 2;
    } else if (erste.mid(i, 1) == QLatin1String("C") || erste.mid(i, 1) == QLatin1String("D")) {
        kennung = erste.mid(i, 1);
        i += 1;
    } else {
        Fehler(anzeigeName, f.zeile, QStringLiteral("die Angabe Soll oder Haben fehlt."));
    }
    // RC, the reversal of a credit, takes money off the account; RD puts it back.
    u.Gutschrift = kennung == QLatin1String("C") || kennung == QLatin1String("RD");
    if (i < erste.size() && erste.at(i).isLetter())
        ++i;   // third letter of the currency code
    const int betragAnfang = i;
    while (i < erste.size() && (erste.at(i).isDigit() || erste.at(i) == QLatin1Char(',')))
        ++i;
    const QString betrag = erste.mid(betragAnfang, i - betragAnfang);
    // The transaction type follows at once: N, F or S and three characters.
    const bool typFolgt = i < erste.size()
                          && (erste.at(i) == QLatin1Char('N') || erste.at(i) == QLatin1Char('F')
                              || erste.at(i) == QLatin1Char('S'));
    if (!typFolgt || !LeseBankBetrag(betrag, QLatin1Char(','), u.BetragCent))
        Fehler(anzeigeName, f.zeile, QStringLiteral("der Betrag \"%1\" ist keine gültige Zahl.").arg(erste.mid(betragAnfang).section(QLatin1Char('N'), 0, 0)));
    // Transaction type (N + three characters), then the customer's reference
    // and after "//" the bank's own.
    const QString rest = erste.mid(i + 4);
    const int trenner = int(rest.indexOf(QLatin1String("//")));
    u.BankReferenz = trenner >= 0 ? rest.mid(trenner + 2).trimmed() : QString();
    u.Buchungsdatum = buchung;
    u.Valuta = valuta;
}

// :86: with German subfields "?nn"; a field without them is the purpose.
void Zeile86(const QString& inhalt, TKontoumsatz& u)
{
    if (inhalt.size() < 4 || !inhalt.at(0).isDigit() || !inhalt.at(1).isDigit() || !inhalt.at(2).isDigit()
        || inhalt.at(3) != QLatin1Char('?')) {
        u.Verwendungszweck = SepaVerwendungszweck(inhalt.simplified(), &u.EndToEndId);
        return;
    }
    QMap<int, QString> teile;
    int i = 3;
    while (i + 2 < inhalt.size()) {
        // inhalt[i] is '?'
        const int nr = inhalt.mid(i + 1, 2).toInt();
        int ende = int(inhalt.indexOf(QLatin1Char('?'), i + 3));
        if (ende < 0)
            ende = int(inhalt.size());
        teile[nr] += inhalt.mid(i + 3, ende - i - 3);
        i = ende;
    }
    QString zweck;
    for (int nr = 20; nr <= 29; ++nr)
        zweck += teile.value(nr);
    for (int nr = 60; nr <= 63; ++nr)
        zweck += teile.value(nr);
    u.Buchungstext = teile.value(0).trimmed();
    u.Iban = teile.value(31).trimmed();
    u.Name = (teile.value(32) + teile.value(33)).simplified();
    u.Verwendungszweck = SepaVerwendungszweck(zweck.simplified(), &u.EndToEndId);
}

} // namespace

QString SepaVerwendungszweck(const QString& zweck, QString* endToEnd)
{
    static const QRegularExpression schluessel(
        QStringLiteral("(EREF|KREF|MREF|CRED|DEBT|COAM|OAMT|SVWZ|ABWA|ABWE|IBAN|BIC) ?\\+"));
    QMap<QString, QString> werte;
    auto it = schluessel.globalMatch(zweck);
    QString letzter;
    qsizetype letzteStelle = -1;
    QString davor;
    while (it.hasNext()) {
        const auto m = it.next();
        if (letzteStelle < 0)
            davor = zweck.left(m.capturedStart());
        else
            werte[letzter] = zweck.mid(letzteStelle, m.capturedStart() - letzteStelle).trimmed();
        letzter = m.captured(1);
        letzteStelle = m.capturedEnd();
    }
    if (letzteStelle < 0)
        return zweck;
    werte[letzter] = zweck.mid(letzteStelle).trimmed();
    if (endToEnd)
        *endToEnd = werte.value(QStringLiteral("EREF"));
    if (werte.contains(QStringLiteral("SVWZ")))
        return werte.value(QStringLiteral("SVWZ"));
    return davor.trimmed();
}

TKontoauszug LeseMt940(const QByteArray& bytes, const QString& anzeigeName)
{
    TKontoauszug auszug;
    auszug.Format = QStringLiteral("MT940");
    // Banks write MT940 in the Latin character set of their host systems.
    const QString text = DecodeCp1252(bytes);
    const QList<TFeld> felder = Felder(text);
    bool offen = false;   // a :61: whose :86: may still follow
    QString waehrung = QStringLiteral("EUR");
    for (const TFeld& f : felder) {
        if (f.tag.isEmpty())
            Fehler(anzeigeName, f.zeile, QStringLiteral("die Zeile gehört zu keinem Feld eines Kontoauszugs."));
        if (f.tag == QLatin1String("25")) {
            if (auszug.Konto.isEmpty())
                auszug.Konto = f.inhalt.trimmed();
        } else if (f.tag == QLatin1String("61")) {
            TKontoumsatz u;
            Zeile61(f, anzeigeName, u);
            u.Waehrung = waehrung;
            auszug.Umsaetze << u;
            if (auszug.Umsaetze.size() > kHoechstensUmsaetze)
                Fehler(anzeigeName, f.zeile, QStringLiteral("die Datei enthält mehr als %1 Umsätze.")
                                                 .arg(kHoechstensUmsaetze));
            offen = true;
        } else if (f.tag == QLatin1String("86")) {
            if (offen)
                Zeile86(f.inhalt, auszug.Umsaetze.last());
            offen = false;
        } else if (f.tag == QLatin1String("60F") || f.tag == QLatin1String("60M")) {
            // Opening balance "C260331EUR1234,56": its currency is that of the entries.
            const QString w = f.inhalt.mid(7, 3);
            if (w.size() == 3 && w.at(0).isLetter())
                waehrung = w;
            offen = false;
        } else {
            offen = false;
        }
    }
    if (felder.isEmpty() || auszug.Konto.isEmpty())
        Fehler(anzeigeName, 1, QStringLiteral("die Datei ist kein Kontoauszug im Format MT940."));
    KontoauszugReferenzenSetzen(auszug);
    return auszug;
}

} // namespace zb
