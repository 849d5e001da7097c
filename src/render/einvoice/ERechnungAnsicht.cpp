/*
 * Lays an electronic invoice out on report pages. TAnsicht wraps a TReportCanvas and keeps the
 * vertical write position FY. Before each block it checks that the block fits and otherwise opens
 * a new page, redrawing the table heading registered with SetKopf. ERechnungSeiten calls the
 * section writers in a fixed order: title, warnings, parties, invoice data, items, charges, tax,
 * totals, payment, notes. Each writer continues at the cursor the previous one left, and the
 * warnings, charges, payment and notes sections return without output when they have nothing to
 * show. The font is shared state on the canvas, so sections set it before measuring, because line
 * height and wrapping depend on it.
 */
#include "render/einvoice/ERechnungAnsicht.h"

#include "core/FileErrors.h"
#include "core/einvoice/ERechnungAnzeige.h"
#include "render/reports/ReportCanvas.h"

#include <QFileInfo>
#include <functional>

namespace zb {

namespace {

const QColor kGrau(0x4A, 0x4B, 0x4D);
const QColor kHell(0xEE, 0xEE, 0xEE);
const QColor kRot(0xB0, 0x10, 0x10);
const QColor kRotHell(0xFD, 0xE8, 0xE8);

// Writes the view from top to bottom and begins a new page when the next
// block does not fit; a table repeats its heading on the new page.
class TAnsicht {
public:
    // The first page is opened at once and FY starts at its T(); every later page is opened by
    // Platz.
    TAnsicht(TReportDocument& doc, const QSize& papier)
        : FC(doc, papier, false, true)
    {
        FC.NewPage();
        FY = FC.T();
    }

    TReportCanvas& C() { return FC; }
    int Y() const { return FY; }
    void Weiter(int dy) { FY += dy; }

    // Line height of the current font.
    int Zeile() const { return FC.TH(FC.Font().pointSize) * 115 / 100; }

    // Makes room for h; on a new page the heading (if any) is drawn again.
    void Platz(int h)
    {
        // A block fits when its bottom FY + h does not pass B(). Nothing splits a block, so a
        // block taller than a page still overruns the new page.
        if (FY + h <= FC.B())
            return;
        // The font is saved because the heading callback sets its own font. Restoring it keeps the
        // caller's already measured lines and line height valid after the break.
        const TReportFont font = FC.Font();
        FC.NewPage();
        FY = FC.T();
        if (FKopf)
            FKopf();
        FC.SetFont(font.pointSize, font.bold);
    }
    // The heading stays active until it is replaced or set to nullptr, and each Platz that breaks
    // the page calls it.
    void SetKopf(std::function<void()> kopf) { FKopf = std::move(kopf); }

    // The text broken into lines of at most breite in the current font.
    QStringList Umbruch(const QString& text, int breite) const
    {
        // Each '\n' paragraph is filled greedily word by word after its whitespace is collapsed.
        // For example, "a\n\nb" yields "a" and "b": an empty paragraph adds a line only when no
        // line exists yet, so an empty text gives one empty line.
        QStringList zeilen;
        for (const QString& absatz : text.split(QLatin1Char('\n'))) {
            QString zeile;
            for (const QString& wort : absatz.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString versuch = zeile.isEmpty() ? wort : zeile + QLatin1Char(' ') + wort;
                if (FC.TextWidth(versuch) <= breite) {
                    zeile = versuch;
                    continue;
                }
                if (!zeile.isEmpty())
                    zeilen << zeile;
                // A word wider than the column is broken where it must.
                zeile = wort;
                // n starts one below the length and stops at 1, so each cut piece has at least one
                // character and the loop always advances. The rest stays the current line and may
                // take further words. A single character wider than the column is kept as it is.
                while (FC.TextWidth(zeile) > breite && zeile.size() > 1) {
                    qsizetype n = zeile.size() - 1;
                    while (n > 1 && FC.TextWidth(zeile.left(n)) > breite)
                        --n;
                    zeilen << zeile.left(n);
                    zeile = zeile.mid(n);
                }
            }
            if (!zeile.isEmpty() || zeilen.isEmpty())
                zeilen << zeile;
        }
        return zeilen;
    }

    // A heading of a block with a rule below it.
    void Ueberschrift(const QString& text)
    {
        // The heading font is set before Platz so that Zeile measures heading lines. Three of them
        // are reserved although heading and rule take about 1¾, which leaves room for the start of
        // what follows.
        FC.SetFont(11, true);
        Platz(Zeile() * 3);
        FY += Zeile() / 2;
        FC.Text(FC.L(), FY, text);
        FY += Zeile();
        FC.SetPen(kGrau, 1);
        FC.Line(FC.L(), FY, FC.R(), FY);
        FY += Zeile() / 4;
        // The body font is restored so later measurements use it.
        FC.SetFont(9, false);
    }

    // "Bezeichnung:  Wert" rows; empty values are left out.
    void Felder(const QList<QPair<QString, QString>>& felder, int x, int breite)
    {
        // The value column starts 4200 units right of x and wraps within the remaining breite -
        // tab.
        const int tab = 4200;
        for (const auto& [name, wert] : felder) {
            if (wert.isEmpty())
                continue;
            // Regular 9pt is set before wrapping because Umbruch measures with the current font.
            // The name is then drawn bold and the font switched back for the value lines.
            FC.SetFont(9, false);
            const QStringList zeilen = Umbruch(wert, breite - tab);
            // The whole field is reserved at once, so a wrapped value is never split across pages.
            Platz(Zeile() * int(zeilen.size()));
            FC.SetFont(9, true);
            FC.Text(x, FY, name);
            FC.SetFont(9, false);
            for (const QString& z : zeilen) {
                FC.Text(x + tab, FY, z);
                FY += Zeile();
            }
        }
    }

private:
    TReportCanvas FC;
    int FY = 0;
    std::function<void()> FKopf;
};

// Address lines come first, then VAT id, tax number and contact, each only when it is not empty.
QStringList ParteiZeilen(const TERechnungPartei& p)
{
    QStringList z = AnschriftZeilen(p.Anschrift);
    if (!p.UStId.isEmpty())
        z << QStringLiteral("USt-IdNr.: ") + p.UStId;
    if (!p.Steuernummer.isEmpty())
        z << QStringLiteral("Steuernummer: ") + p.Steuernummer;
    if (!p.Kontakt.isEmpty())
        z << p.Kontakt;
    return z;
}

// The number is drawn right-aligned 200 units below the top of the title. The cursor then moves
// 1.3 × TH(18); if TH(18) were 700, that is 910.
void Kopf(TAnsicht& a, const TERechnung& r)
{
    TReportCanvas& c = a.C();
    c.SetFont(18, true);
    c.Text(c.L(), a.Y(), ERechnungTitel(r));
    c.SetFont(10, false);
    if (!r.Nummer.isEmpty())
        c.TextRight(c.R(), a.Y() + 200, QStringLiteral("Nr. ") + r.Nummer);
    a.Weiter(c.TH(18) * 13 / 10);
}

void Warnungen(TAnsicht& a, const QList<TERechnungWarnung>& warnungen)
{
    if (warnungen.isEmpty())
        return;
    TReportCanvas& c = a.C();
    c.SetFont(9, false);
    // The text starts 300 units inside the box, and continuation lines are indented another 400.
    // This is why the wrap width is 400 less than the box interior.
    const int breite = c.R() - c.L() - 600;
    QList<QStringList> texte;
    // The count starts at 1 for the caption line.
    int zeilen = 1;
    for (const TERechnungWarnung& w : warnungen) {
        texte << a.Umbruch(w.Text, breite - 400);
        zeilen += int(texte.last().size());
    }
    // There are 200 units of padding above and 200 below the lines. Two warnings of one and two
    // lines with Zeile 300 give (1+1+2)·300+400 = 1600.
    const int h = a.Zeile() * zeilen + 400;
    // Clamping to the page height means a box taller than a page starts on the current page when
    // nothing has been written there yet, instead of leaving that page blank.
    a.Platz(qMin(h, c.B() - c.T()));
    const int top = a.Y();
    c.SetPen(kRot, 20);
    // The filled box is drawn before its text so the text lies on top.
    c.FillRect(c.L(), top, c.R(), top + h, kRotHell);
    a.Weiter(200);
    c.SetFont(10, true);
    c.Text(c.L() + 300, a.Y(), QStringLiteral("Achtung: Die Beträge der Rechnung stimmen nicht überein"));
    a.Weiter(a.Zeile());
    c.SetFont(9, false);
    for (const QStringList& t : texte) {
        for (int i = 0; i < t.size(); ++i) {
            c.Text(c.L() + 300 + (i == 0 ? 0 : 400), a.Y(), (i == 0 ? QStringLiteral("• ") : QString()) + t.at(i));
            a.Weiter(a.Zeile());
        }
    }
    // This covers the 200 bottom padding inside the box and leaves 200 below it.
    a.Weiter(400);
}

void Parteien(TAnsicht& a, const TERechnung& r)
{
    TReportCanvas& c = a.C();
    // Each party gets half of the width between L() and R(), and its text stays 500 units short of
    // the next column.
    const int mitte = (c.L() + c.R()) / 2;
    const int breite = mitte - c.L() - 500;
    // Long address or contact lines wrap within their half of the page.
    auto umbrochen = [&](const TERechnungPartei& p) {
        c.SetFont(9, false);
        QStringList out;
        for (const QString& z : ParteiZeilen(p))
            out << a.Umbruch(z, breite);
        return out;
    };
    const QStringList links = umbrochen(r.Verkaeufer);
    const QStringList rechts = umbrochen(r.Kaeufer);
    c.SetFont(10, true);
    const QStringList nameL = a.Umbruch(r.Verkaeufer.Name, breite);
    const QStringList nameR = a.Umbruch(r.Kaeufer.Name, breite);
    c.SetFont(9, false);
    // This is the line count of the taller column plus one for the "Verkäufer"/"Käufer" caption.
    // Platz reserves one more, so both columns stay together on one page.
    const int n = int(qMax(links.size() + nameL.size(), rechts.size() + nameR.size())) + 1;
    a.Platz(a.Zeile() * (n + 1));
    // The block draws from the cursor without moving it and returns the y below its last line, so
    // the two columns start at the same height.
    auto block = [&](int x, const QString& titel, const QStringList& name, const QStringList& zeilen) {
        int y = a.Y();
        c.SetFont(8, true);
        c.Text(x, y, titel);
        y += a.Zeile();
        c.SetFont(10, true);
        for (const QString& z : name) {
            c.Text(x, y, z);
            y += a.Zeile();
        }
        c.SetFont(9, false);
        for (const QString& z : zeilen) {
            c.Text(x, y, z);
            y += a.Zeile();
        }
        return y;
    };
    const int y1 = block(c.L(), QStringLiteral("Verkäufer"), nameL, links);
    const int y2 = block(mitte, QStringLiteral("Käufer"), nameR, rechts);
    // The cursor goes below the taller column plus half a line.
    a.Weiter(qMax(y1, y2) - a.Y() + a.Zeile() / 2);
}

void Angaben(TAnsicht& a, const TERechnung& r)
{
    TReportCanvas& c = a.C();
    a.Ueberschrift(QStringLiteral("Angaben zur Rechnung"));
    // Felder skips any entry whose text is empty.
    a.Felder({{QStringLiteral("Rechnungsnummer:"), r.Nummer},
              {QStringLiteral("Rechnungsdatum:"), DatumAnzeige(r.Rechnungsdatum)},
              {QStringLiteral("Fälligkeitsdatum:"), DatumAnzeige(r.Faelligkeitsdatum)},
              {QStringLiteral("Leistungszeitraum:"), LeistungszeitraumAnzeige(r)},
              {QStringLiteral("Käuferreferenz:"), r.Kaeuferreferenz},
              {QStringLiteral("Währung:"), r.Waehrung}},
             c.L(), c.R() - c.L());
}

void Positionen(TAnsicht& a, const TERechnung& r)
{
    TReportCanvas& c = a.C();
    const QString wz = WaehrungsZeichen(r);
    a.Ueberschrift(QStringLiteral("Positionen"));
    const int xNr = c.L() + 100;
    const int xText = c.L() + 1100;
    // Descriptions end at L()+9100, left of the right-aligned quantity column at L()+10900.
    const int textBreite = 8000;
    const int xMenge = c.L() + 10900;
    const int xEinheit = c.L() + 11100;
    const int xPreis = c.L() + 14300;
    const int xNetto = c.R() - 100;
    // The column positions are copied, while canvas and cursor are referenced. The lambda is
    // registered with SetKopf and runs again from Platz on every new page, which is why it is
    // cleared before this function returns.
    auto tabellenKopf = [&, xNr, xText, xMenge, xEinheit, xPreis, xNetto] {
        c.SetFont(8, true);
        const int h = a.Zeile();
        c.SetPen(kHell, 1);
        // The grey band is a line plus 60 high with the text set 30 down. The cursor moves a line
        // plus 120, leaving 60 below the band.
        c.FillRect(c.L(), a.Y(), c.R(), a.Y() + h + 60, kHell);
        c.Text(xNr, a.Y() + 30, QStringLiteral("Pos."));
        c.Text(xText, a.Y() + 30, QStringLiteral("Bezeichnung"));
        c.TextRight(xMenge, a.Y() + 30, QStringLiteral("Menge"));
        c.Text(xEinheit, a.Y() + 30, QStringLiteral("Einheit"));
        c.TextRight(xPreis, a.Y() + 30, QStringLiteral("Einzelpreis"));
        c.TextRight(xNetto, a.Y() + 30, QStringLiteral("Netto"));
        a.Weiter(h + 120);
    };
    // The heading font is set so that the three-line reservation measures heading lines, which
    // keeps the heading from standing alone at a page foot.
    c.SetFont(8, true);
    a.Platz(a.Zeile() * 3);
    tabellenKopf();
    a.SetKopf(tabellenKopf);
    for (const TERechnungPosition& p : r.Positionen) {
        c.SetFont(9, false);
        const QStringList zeilen = a.Umbruch(p.Bezeichnung, textBreite);
        // The row is as tall as the wrapped description. All other columns sit on its first line.
        const int h = a.Zeile() * int(zeilen.size());
        a.Platz(h);
        const int y = a.Y();
        // Item numbers are cut to 12 characters and units to 10 so they stay within their columns.
        c.Text(xNr, y, p.Nummer.left(12));
        for (int i = 0; i < zeilen.size(); ++i)
            c.Text(xText, y + i * a.Zeile(), zeilen.at(i));
        c.TextRight(xMenge, y, DezimalAnzeige(p.Menge));
        c.Text(xEinheit, y, EinheitAnzeige(p.Einheit).left(10));
        QString preis = DezimalAnzeige(p.Einzelpreis, 2) + QLatin1Char(' ') + wz;
        // A base quantity is appended to the price only when it is neither TDezimal{1, 0} nor has
        // Wert 0.
        if (!(p.Basismenge == TDezimal{1, 0}) && p.Basismenge.Wert != 0)
            preis += QStringLiteral(" / ") + DezimalAnzeige(p.Basismenge);
        c.TextRight(xPreis, y, preis);
        c.TextRight(xNetto, y, BetragMitWaehrung(p.NettoCents, wz));
        a.Weiter(h);
        c.SetPen(kHell, 1);
        // A light rule is drawn 20 below each row, and the next row starts 60 down.
        c.Line(c.L(), a.Y() + 20, c.R(), a.Y() + 20);
        a.Weiter(60);
    }
    a.SetKopf(nullptr);
}

void ZuAbschlaege(TAnsicht& a, const TERechnung& r)
{
    if (r.ZuAbschlaege.isEmpty())
        return;
    TReportCanvas& c = a.C();
    const QString wz = WaehrungsZeichen(r);
    a.Ueberschrift(QStringLiteral("Zu- und Abschläge"));
    for (const TERechnungZuAbschlag& z : r.ZuAbschlaege) {
        c.SetFont(9, false);
        const QString art = z.Zuschlag ? QStringLiteral("Zuschlag") : QStringLiteral("Abschlag");
        // Without a reason only the kind is printed.
        const QStringList zeilen = a.Umbruch(z.Grund.isEmpty() ? art : art + QStringLiteral(": ") + z.Grund, 10000);
        a.Platz(a.Zeile() * int(zeilen.size()));
        const int y = a.Y();
        for (int i = 0; i < zeilen.size(); ++i)
            c.Text(c.L() + 100, y + i * a.Zeile(), zeilen.at(i));
        c.TextRight(c.L() + 13500, y, SatzAnzeige(z.Satz));
        // The sign of BetragCents is flipped for an Abschlag.
        c.TextRight(c.R() - 100, y, BetragMitWaehrung(z.Zuschlag ? z.BetragCents : -z.BetragCents, wz));
        a.Weiter(a.Zeile() * int(zeilen.size()));
    }
}

void Steuern(TAnsicht& a, const TERechnung& r)
{
    TReportCanvas& c = a.C();
    const QString wz = WaehrungsZeichen(r);
    a.Ueberschrift(QStringLiteral("Umsatzsteuer"));
    const int xKat = c.L() + 100;
    const int xSatz = c.L() + 3200;
    const int xBasis = c.L() + 6800;
    const int xSteuer = c.L() + 10000;
    const int xGrund = c.L() + 10400;
    // This registers the same pattern as the item table: the column headings are drawn now and
    // again after each page break until SetKopf(nullptr).
    auto kopf = [&, xKat, xSatz, xBasis, xSteuer, xGrund] {
        c.SetFont(8, true);
        c.Text(xKat, a.Y(), QStringLiteral("Kategorie"));
        c.TextRight(xSatz, a.Y(), QStringLiteral("Satz"));
        c.TextRight(xBasis, a.Y(), QStringLiteral("Basis"));
        c.TextRight(xSteuer, a.Y(), QStringLiteral("Steuer"));
        c.Text(xGrund, a.Y(), QStringLiteral("Befreiungsgrund"));
        a.Weiter(a.Zeile());
    };
    c.SetFont(8, true);
    a.Platz(a.Zeile() * 2);
    kopf();
    a.SetKopf(kopf);
    for (const TERechnungSteuer& s : r.Steuern) {
        c.SetFont(9, false);
        // An empty reason still wraps to one empty line, so every tax row advances at least one
        // line.
        const QStringList grund = a.Umbruch(s.Befreiungsgrund, c.R() - xGrund);
        a.Platz(a.Zeile() * int(grund.size()));
        const int y = a.Y();
        // The category is cut to 10 characters so it ends before the rate column.
        c.Text(xKat, y, s.Kategorie.left(10));
        c.TextRight(xSatz, y, SatzAnzeige(s.Satz));
        c.TextRight(xBasis, y, BetragMitWaehrung(s.BasisCents, wz));
        c.TextRight(xSteuer, y, BetragMitWaehrung(s.SteuerCents, wz));
        for (int i = 0; i < grund.size(); ++i)
            c.Text(xGrund, y + i * a.Zeile(), grund.at(i));
        a.Weiter(a.Zeile() * int(grund.size()));
    }
    a.SetKopf(nullptr);
}

void Summen(TAnsicht& a, const TERechnung& r)
{
    TReportCanvas& c = a.C();
    const QString wz = WaehrungsZeichen(r);
    struct TZeile {
        QString name;
        qint64 cents;
        bool immer;
        bool fett;
    };
    // Rows with immer are always printed, and the others only when not zero. Allowances and
    // prepaid amounts are negated so they read as deductions.
    const QList<TZeile> zeilen = {
        {QStringLiteral("Summe der Positionen"), r.SummePositionenCents, true, false},
        {QStringLiteral("Zuschläge"), r.SummeZuschlaegeCents, false, false},
        {QStringLiteral("Abschläge"), -r.SummeAbschlaegeCents, false, false},
        {QStringLiteral("Nettobetrag"), r.NettoCents, true, false},
        {QStringLiteral("Umsatzsteuer"), r.SteuerCents, true, false},
        {QStringLiteral("Bruttobetrag"), r.BruttoCents, true, true},
        {QStringLiteral("Bereits bezahlt"), -r.VorausbezahltCents, false, false},
        {QStringLiteral("Rundung"), r.RundungCents, false, false},
        {QStringLiteral("Zahlbetrag"), r.ZahlbetragCents, true, true},
    };
    a.Ueberschrift(QStringLiteral("Summen"));
    c.SetFont(10, false);
    // Room for all nine rows is reserved at the 10pt line height, even for rows that are skipped,
    // so the totals are never split.
    a.Platz(a.Zeile() * int(zeilen.size()));
    const int xName = c.R() - 8000;
    for (const TZeile& z : zeilen) {
        if (!z.immer && z.cents == 0)
            continue;
        c.SetFont(10, z.fett);
        // The rule above the payable amount is chosen by its name, and its 60 units are not part
        // of the reservation.
        if (z.name == QLatin1String("Zahlbetrag")) {
            c.SetPen(kGrau, 1);
            c.Line(xName, a.Y(), c.R(), a.Y());
            a.Weiter(60);
        }
        c.Text(xName, a.Y(), z.name);
        c.TextRight(c.R() - 100, a.Y(), BetragMitWaehrung(z.cents, wz));
        a.Weiter(a.Zeile());
    }
}

void Zahlung(TAnsicht& a, const TERechnung& r)
{
    // The section is left out only when all five payment fields are empty. Otherwise Felder drops
    // the empty ones.
    if (r.Zahlungsbedingungen.isEmpty() && r.ZahlungsempfaengerIban.isEmpty() && r.ZahlungsempfaengerBic.isEmpty()
        && r.Kontoinhaber.isEmpty() && r.Verwendungszweck.isEmpty())
        return;
    TReportCanvas& c = a.C();
    a.Ueberschrift(QStringLiteral("Zahlung"));
    a.Felder({{QStringLiteral("Zahlungsbedingungen:"), r.Zahlungsbedingungen},
              {QStringLiteral("IBAN:"), r.ZahlungsempfaengerIban},
              {QStringLiteral("BIC:"), r.ZahlungsempfaengerBic},
              {QStringLiteral("Kontoinhaber:"), r.Kontoinhaber},
              {QStringLiteral("Verwendungszweck:"), r.Verwendungszweck}},
             c.L(), c.R() - c.L());
}

void Hinweise(TAnsicht& a, const TERechnung& r)
{
    if (r.Hinweise.isEmpty())
        return;
    TReportCanvas& c = a.C();
    a.Ueberschrift(QStringLiteral("Hinweise"));
    c.SetFont(9, false);
    // Each note line reserves its own space, so a long note may continue on the next page. A third
    // of a line separates notes.
    for (const QString& h : r.Hinweise) {
        for (const QString& z : a.Umbruch(h, c.R() - c.L())) {
            a.Platz(a.Zeile());
            c.Text(c.L(), a.Y(), z);
            a.Weiter(a.Zeile());
        }
        a.Weiter(a.Zeile() / 3);
    }
}

} // namespace

TReportDocument ERechnungSeiten(const TERechnung& r, const QList<TERechnungWarnung>& warnungen, const QSize& papier)
{
    TReportDocument doc;
    // The caption is the title, followed by the number when one exists. It also becomes the PDF
    // title.
    doc.caption = ERechnungTitel(r) + (r.Nummer.isEmpty() ? QString() : QLatin1Char(' ') + r.Nummer);
    // The TAnsicht opens the first page in doc, and every section below continues where the
    // previous one stopped.
    TAnsicht a(doc, papier);
    Kopf(a, r);
    Warnungen(a, warnungen);
    Parteien(a, r);
    Angaben(a, r);
    Positionen(a, r);
    ZuAbschlaege(a, r);
    Steuern(a, r);
    Summen(a, r);
    Zahlung(a, r);
    Hinweise(a, r);
    return doc;
}

void ERechnungPdfSchreiben(const TERechnung& r, const QList<TERechnungWarnung>& warnungen, const QString& dateiName)
{
    // The view uses the default portrait paper of ERechnungSeiten.
    const TReportDocument doc = ERechnungSeiten(r, warnungen);
    WriteReportPdf(doc, dateiName, doc.caption);
}

} // namespace zb
