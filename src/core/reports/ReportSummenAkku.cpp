#include "core/reports/ReportSummenAkku.h"

#include "core/NumberText.h"

namespace zb {

namespace {

const QString kFilter = QStringLiteral("WHERE (Buch_ID=:Buch_ID) AND (Datum BETWEEN :Von AND :Bis)");

// Unit separator: joins the values of a column into one text.
constexpr QChar kTrenner(0x1F);

SqlParams Params(const QString& buchId, const QDate& von, const QDate& bis)
{
    return {{QStringLiteral("Buch_ID"), buchId},
            {QStringLiteral("Von"), von.toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("Bis"), bis.toString(QStringLiteral("yyyy-MM-dd"))}};
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The kind as the store reads an integer: digits with an optional sign,
// nothing else. 0 for any other text.
int ArtOf(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return 0;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return 0;
        value = value * 10 + (text[i].unicode() - '0');
        if (value > 2)
            value = 3;   // any larger number is no kind either
    }
    return negative || value > 2 ? 0 : int(value);
}

// The parts of a joined column text.
class TTeile {
public:
    explicit TTeile(const QString& text) : FText(text) {}
    QStringView Next()
    {
        qsizetype end = FText.indexOf(kTrenner, FPos);
        if (end < 0)
            end = FText.size();
        const QStringView part = QStringView(FText).mid(FPos, end - FPos);
        FPos = end + 1;
        return part;
    }

private:
    const QString& FText;
    qsizetype FPos = 0;
};

} // namespace

qint64 SummenCents(QStringView betrag)
{
    // "digits.dd" of at most 15 characters: the digits without the point.
    const qsizetype n = betrag.size();
    if (n >= 4 && n <= 15 && betrag[n - 3] == QLatin1Char('.')) {
        qint64 cents = 0;
        bool plain = true;
        for (qsizetype i = 0; i < n && plain; ++i) {
            if (i == n - 3)
                continue;
            plain = IsDigit(betrag[i]);
            cents = cents * 10 + (betrag[i].unicode() - '0');
        }
        if (plain)
            return cents;
    }
    qint64 cents = 0;
    if (!ParseAmount(betrag.toString(), cents))
        return 0;
    return cents;
}

int TSummenAkku::Intern(QStringView text)
{
    const auto found = FTextIds.constFind(text);
    if (found != FTextIds.constEnd())
        return found.value();
    const int id = int(FTexte.size());
    FTexte.push_back(text.toString());
    // The view points at the copy's characters, which stay where they are
    // when the vector moves its strings.
    FTextIds.insert(QStringView(FTexte.back()), id);
    return id;
}

void TSummenAkku::Add(QStringView art, QStringView kategorie, QStringView steuer, QStringView betrag)
{
    const int a = ArtOf(art);
    if (a == 0)
        return;
    const int k = Intern(kategorie);
    const int s = Intern(steuer);
    const quint64 key = (quint64(quint32(k)) << 32) | (quint64(quint32(s)) << 1) | quint64(a - 1);
    auto it = FGruppenIds.find(key);
    if (it == FGruppenIds.end()) {
        it = FGruppenIds.insert(key, int(FGruppen.size()));
        FGruppen.push_back({a, FTexte[size_t(k)], FTexte[size_t(s)], 0});
    }
    FGruppen[size_t(it.value())].cents += SummenCents(betrag);
}

std::vector<TSummenGruppe> TSummenAkku::Gruppen() const
{
    return FGruppen;
}

bool LadeSummenAkku(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis, TSummenAkku& akku)
{
    // One aggregate row, no sorting: each column's values of all rows
    // joined by the separator, in the same row order for every column.
    // Handing over one text per column instead of one value per row and
    // column is what makes this fast.
    const QueryResult r = db.Query(
        SqlLines({QStringLiteral("SELECT count(*) AS Anzahl,"),
                  QStringLiteral("  group_concat(IFNULL(Buchungsart, ''), char(31)) AS Arten,"),
                  QStringLiteral("  group_concat(IFNULL(Kategorie, ''), char(31)) AS Kategorien,"),
                  QStringLiteral("  group_concat(IFNULL(Steuer, ''), char(31)) AS Steuern,"),
                  QStringLiteral("  group_concat(IFNULL(Betrag, ''), char(31)) AS Betraege"),
                  QStringLiteral("FROM tab_buchungen"), kFilter}),
        Params(buchId, von, bis));
    const qint64 anzahl = r.IsEmpty() ? 0 : r.Int64(0, QStringLiteral("Anzahl"));
    if (anzahl == 0)
        return true;
    const QString spalten[4] = {r.Field(0, QStringLiteral("Arten")), r.Field(0, QStringLiteral("Kategorien")),
                                r.Field(0, QStringLiteral("Steuern")), r.Field(0, QStringLiteral("Betraege"))};
    // A value holding the separator would shift the rows: then the caller
    // reads row by row.
    for (const QString& s : spalten)
        if (s.count(kTrenner) != anzahl - 1)
            return false;
    TTeile arten(spalten[0]), kategorien(spalten[1]), steuern(spalten[2]), betraege(spalten[3]);
    for (qint64 i = 0; i < anzahl; ++i) {
        const QStringView art = arten.Next();
        const QStringView kategorie = kategorien.Next();
        const QStringView steuer = steuern.Next();
        akku.Add(art, kategorie, steuer, betraege.Next());
    }
    return true;
}

void LadeSummenAkkuZeilen(SqliteDb& db, const QString& buchId, const QDate& von, const QDate& bis,
                          TSummenAkku& akku)
{
    const QueryResult r = db.Query(SqlLines({QStringLiteral("SELECT Buchungsart, Kategorie, Steuer, Betrag"),
                                             QStringLiteral("FROM tab_buchungen"), kFilter}),
                                   Params(buchId, von, bis));
    for (int i = 0; i < r.RecordCount(); ++i) {
        bool ok = false;
        const qint64 art = r.Int64(i, QStringLiteral("Buchungsart"), &ok);
        if (!ok || (art != 1 && art != 2))
            continue;
        akku.Add(QString::number(art), r.Field(i, QStringLiteral("Kategorie")), r.Field(i, QStringLiteral("Steuer")),
                 r.Field(i, QStringLiteral("Betrag")));
    }
}

} // namespace zb
