/*
 * Shows the statement preview as a table in which the user picks the lines to book and edits their
 * text, category and rate, then books the checked lines; KontoauszugImportieren drives the run
 * from choosing the file to the final message. FZeilen holds the lines as last filled, the table
 * widgets hold the edits, and Zeilen() merges both. FBearbeitet marks edited lines, so
 * NeuVorschlagen, which runs after a rule change, replaces only the other proposals. FLaedt is
 * raised while cells are filled, so their change signals neither recount nor mark lines edited.
 */
#include "gui/pages/bookings/DLG_Kontoauszug.h"

#include "core/AppState.h"
#include "core/Folders.h"
#include "core/NumberText.h"
#include "core/bank/ImportRegeln.h"
#include "core/bank/Kontoauszug.h"
#include "core/bookings/BookingStore.h"
#include "core/lists/Listen.h"
#include "core/store/StoreError.h"
#include "gui/Messages.h"
#include "gui/pages/bookings/DLG_ImportRegel.h"
#include "gui/pages/bookings/DLG_ImportRegeln.h"
#include "gui/pages/bookings/Frame_Buchen.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zb {

namespace {

// The suggested rates of every rate box; other text can be typed and is checked before booking.
const QStringList kSaetze = {QStringLiteral("0,00"), QStringLiteral("7,00"), QStringLiteral("19,00")};

// The hourglass for the life of the object.
struct WaitCursor {
    // Each object sets one override cursor and its destructor restores it, so the hourglass also
    // goes away when the guarded call throws; copying is deleted so one override is never restored
    // twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QTableWidgetItem* festesFeld(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    // Without Qt::ItemIsEditable the cell cannot be changed but can still be selected.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(align);
    return item;
}

// The year the page shows after the import: the one most bookings went
// into, the later one of two equal.
int anzeigeJahr(const QMap<int, int>& proJahr)
{
    int jahr = 0;
    // meiste starts at -1 so even a year with 0 bookings can be taken, and >= lets the later key
    // in QMap's ascending order win a tie: {2023: 4, 2024: 4} gives 2024. An empty map gives 0.
    int meiste = -1;
    for (auto it = proJahr.cbegin(); it != proJahr.cend(); ++it)
        if (it.value() >= meiste) {
            meiste = it.value();
            jahr = it.key();
        }
    return jahr;
}

} // namespace

QString KontoauszugDateiFilter()
{
    // Description and pattern pairs separated by "|", the first pair covering every supported
    // extension.
    return QStringLiteral("Kontoauszug (*.xml;*.zip;*.sta;*.txt;*.mt940)|*.xml;*.zip;*.sta;*.txt;*.mt940|"
                          "camt.053 (*.xml)|*.xml|ZIP-Archiv (*.zip)|*.zip|MT940 (*.sta;*.txt;*.mt940)|"
                          "*.sta;*.txt;*.mt940|Alle Dateien|*.*");
}

QString TDLG_Kontoauszug::HinweisText(const TImportZeile& z)
{
    // Joins the notes with "; ": a line that is a duplicate and also matches a booking gives
    // "Duplikat: bereits importiert; bereits gebucht?". A line with no notes gives an empty text.
    QStringList teile;
    if (z.duplikat)
        teile << QStringLiteral("Duplikat: bereits importiert");
    if (!z.bereitsGebucht.isEmpty())
        teile << QStringLiteral("bereits gebucht?");
    if (!z.hinweis.isEmpty())
        teile << z.hinweis;
    return teile.join(QStringLiteral("; "));
}

TDLG_Kontoauszug::TDLG_Kontoauszug(QWidget* parent, const QString& buchId, const QList<TKontoauszug>& auszuege,
                                   const QList<TImportZeile>& zeilen)
    : QDialog(parent)
    , FBuchID(buchId)
    , FAuszuege(auszuege)
    , FZeilen(zeilen)
    , FBearbeitet(zeilen.size(), false)
{
    setObjectName(QStringLiteral("DLG_Kontoauszug"));
    setWindowTitle(QStringLiteral("Kontoauszug importieren"));
    // Index 0 holds the income categories and index 1 the expense ones; a line with buchungsart 1
    // uses 0, any other value uses 1.
    FKategorien[0] = ListeLaden(buchId, laKategorienEinnahmen);
    FKategorien[1] = ListeLaden(buchId, laKategorienAusgaben);

    FTabelle = new QTableWidget(int(FZeilen.size()), kSpalten, this);
    FTabelle->setObjectName(QStringLiteral("Tabelle_Umsaetze"));
    FTabelle->setHorizontalHeaderLabels({QStringLiteral("Buchen"), QStringLiteral("Datum"), QStringLiteral("Art"),
                                         QStringLiteral("Buchungstext"), QStringLiteral("Betrag"),
                                         QStringLiteral("Kategorie"), QStringLiteral("MwSt %"),
                                         QStringLiteral("Hinweis")});
    FTabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    FTabelle->verticalHeader()->hide();
    FTabelle->verticalHeader()->setDefaultSectionSize(24);
    // Widths follow the order of TSpalte.
    const int breiten[kSpalten] = {55, 80, 70, 260, 90, 170, 70, 220};
    for (int c = 0; c < kSpalten; ++c)
        FTabelle->setColumnWidth(c, breiten[c]);
    FTabelle->horizontalHeader()->setStretchLastSection(true);

    // FLaedt is raised around the first fill and the itemChanged handler is connected only
    // afterwards, so filling neither recounts nor marks lines.
    FLaedt = true;
    for (int row = 0; row < FZeilen.size(); ++row)
        FuelleZeile(row);
    FLaedt = false;
    connect(FTabelle, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Only the check box column changes the count shown in the label.
        if (!FLaedt && item->column() == kAuswahl)
            ZeigeAnzahl();
    });

    Label_Anzahl = new QLabel(this);
    Button_Regel = new QPushButton(QStringLiteral("Regel aus Zeile..."), this);
    Button_Regel->setToolTip(QStringLiteral("Aus der gewählten Zeile eine Regel für künftige Vorschläge machen"));
    // No button is auto-default, so Enter in a cell editor does not trigger "Buchen" or another
    // button.
    Button_Regel->setAutoDefault(false);
    Button_Regeln = new QPushButton(QStringLiteral("Regeln..."), this);
    Button_Regeln->setToolTip(QStringLiteral("Die Regeln des Buchs ansehen und löschen"));
    Button_Regeln->setAutoDefault(false);
    Button_Buchen = new QPushButton(QStringLiteral("Buchen"), this);
    Button_Buchen->setAutoDefault(false);
    Button_Abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Abbrechen->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Regel);
    buttons->addWidget(Button_Regeln);
    buttons->addWidget(Label_Anzahl, 1);
    buttons->addWidget(Button_Buchen);
    buttons->addWidget(Button_Abbrechen);
    auto* root = new QVBoxLayout(this);
    root->addWidget(FTabelle, 1);
    root->addLayout(buttons);
    resize(1100, 520);
    ZeigeAnzahl();

    connect(Button_Regel, &QPushButton::clicked, this, &TDLG_Kontoauszug::ButtonRegelClick);
    connect(Button_Regeln, &QPushButton::clicked, this, &TDLG_Kontoauszug::ButtonRegelnClick);
    connect(Button_Buchen, &QPushButton::clicked, this, &TDLG_Kontoauszug::ButtonBuchenClick);
    connect(Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // A selected first row gives "Regel aus Zeile..." a line to start from.
    if (FTabelle->rowCount() > 0)
        FTabelle->selectRow(0);
}

// Runs on the first fill and after new proposals. The items are replaced each time, but the
// editors are created once per row and afterwards only get new text, so their connections are
// never doubled.
void TDLG_Kontoauszug::FuelleZeile(int row)
{
    const TImportZeile& z = FZeilen.at(row);
    // The caller's FLaedt is restored at the end instead of being cleared, because NeuVorschlagen
    // holds it raised across its whole loop.
    const bool laedt = FLaedt;
    FLaedt = true;

    auto* auswahl = festesFeld(QString());
    auswahl->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    auswahl->setCheckState(z.ausgewaehlt ? Qt::Checked : Qt::Unchecked);
    FTabelle->setItem(row, kAuswahl, auswahl);
    FTabelle->setItem(row, kDatum, festesFeld(z.datum.toString(QStringLiteral("dd.MM.yyyy"))));
    FTabelle->setItem(row, kArt, festesFeld(z.buchungsart == 1 ? QStringLiteral("Einnahme") : QStringLiteral("Ausgabe")));
    FTabelle->setItem(row, kBetrag, festesFeld(FormatCents(z.betrag), Qt::AlignRight | Qt::AlignVCenter));
    auto* hinweis = festesFeld(HinweisText(z));
    hinweis->setToolTip(hinweis->text());
    FTabelle->setItem(row, kHinweis, hinweis);

    auto* text = qobject_cast<QLineEdit*>(FTabelle->cellWidget(row, kText));
    if (!text) {
        text = new QLineEdit(FTabelle);
        text->setFrame(false);
        // textEdited fires only on typing, not on setText, so no FLaedt check is needed. The row
        // is found by searching for the widget, since only the widget is captured.
        connect(text, &QLineEdit::textEdited, this, [this, text] {
            for (int r = 0; r < FTabelle->rowCount(); ++r)
                if (FTabelle->cellWidget(r, kText) == text)
                    FBearbeitet[r] = true;
        });
        FTabelle->setCellWidget(row, kText, text);
    }
    // A text longer than the field takes stays whole (it came from a rule or
    // an older program); typing is held to the limit.
    text->setMaxLength(qMax(kMaxBuchungstext, int(z.text.size())));
    text->setText(z.text);

    auto* kategorie = qobject_cast<QComboBox*>(FTabelle->cellWidget(row, kKategorie));
    if (!kategorie) {
        kategorie = new QComboBox(FTabelle);
        kategorie->setEditable(true);
        kategorie->setInsertPolicy(QComboBox::NoInsert);
        // The category list is chosen by the line's kind when the box is created; later fills
        // reuse the box.
        kategorie->addItems(FKategorien[z.buchungsart == 1 ? 0 : 1]);
        kategorie->lineEdit()->setMaxLength(kMaxBuchungstext);
        // editTextChanged also fires on setEditText, hence the FLaedt check.
        connect(kategorie, &QComboBox::editTextChanged, this, [this, kategorie] {
            if (FLaedt)
                return;
            for (int r = 0; r < FTabelle->rowCount(); ++r)
                if (FTabelle->cellWidget(r, kKategorie) == kategorie)
                    FBearbeitet[r] = true;
        });
        FTabelle->setCellWidget(row, kKategorie, kategorie);
    }
    kategorie->setEditText(z.kategorie);
    kategorie->setToolTip(z.regel.isEmpty() ? QString() : QStringLiteral("Vorschlag aus einer Regel"));

    auto* steuer = qobject_cast<QComboBox*>(FTabelle->cellWidget(row, kSteuer));
    if (!steuer) {
        steuer = new QComboBox(FTabelle);
        steuer->setEditable(true);
        steuer->setInsertPolicy(QComboBox::NoInsert);
        steuer->addItems(kSaetze);
        steuer->lineEdit()->setMaxLength(5);
        connect(steuer, &QComboBox::editTextChanged, this, [this, steuer] {
            if (FLaedt)
                return;
            for (int r = 0; r < FTabelle->rowCount(); ++r)
                if (FTabelle->cellWidget(r, kSteuer) == steuer)
                    FBearbeitet[r] = true;
        });
        FTabelle->setCellWidget(row, kSteuer, steuer);
    }
    steuer->setEditText(FormatCents(z.steuer));
    FLaedt = laedt;
}

QList<TImportZeile> TDLG_Kontoauszug::Zeilen() const
{
    QList<TImportZeile> out = FZeilen;
    for (int row = 0; row < out.size(); ++row) {
        TImportZeile& z = out[row];
        // The constructor fills every row, so each row has a check item and all three editors, and
        // the casts here, in ZeigeAnzahl and in ButtonBuchenClick find them.
        z.ausgewaehlt = FTabelle->item(row, kAuswahl)->checkState() == Qt::Checked;
        z.text = qobject_cast<QLineEdit*>(FTabelle->cellWidget(row, kText))->text();
        z.kategorie = qobject_cast<QComboBox*>(FTabelle->cellWidget(row, kKategorie))->currentText();
        if (!LeseEingabeBetrag(qobject_cast<QComboBox*>(FTabelle->cellWidget(row, kSteuer))->currentText(), z.steuer))
            z.steuer = 0;
    }
    return out;
}

void TDLG_Kontoauszug::ZeigeAnzahl()
{
    int gewaehlt = 0;
    for (int row = 0; row < FTabelle->rowCount(); ++row)
        gewaehlt += FTabelle->item(row, kAuswahl)->checkState() == Qt::Checked ? 1 : 0;
    // With 10 lines and 3 checked the label reads "10 Umsätze, davon 3 zum Buchen ausgewählt.".
    Label_Anzahl->setText(QStringLiteral("%1 Umsätze, davon %2 zum Buchen ausgewählt.").arg(FTabelle->rowCount()).arg(gewaehlt));
}

void TDLG_Kontoauszug::ButtonRegelClick()
{
    const int row = FTabelle->currentRow();
    // currentRow() is -1 when no row is current.
    if (row < 0 || row >= FZeilen.size()) {
        ShowInfoBox(QStringLiteral("Bitte wählen Sie die Zeile, aus der die Regel gemacht werden soll."));
        return;
    }
    // Zeilen() is used so the rule starts from the line as edited, not as first proposed.
    const TImportZeile z = Zeilen().at(row);
    TDLG_ImportRegel dlg(this, FBuchID, ImportRegelAusZeile(z), FKategorien[z.buchungsart == 1 ? 0 : 1]);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The proposals are made again only after the rule was stored; the source row takes its new
    // proposal even if it was edited.
    NeuVorschlagen(row);
}

void TDLG_Kontoauszug::ButtonRegelnClick()
{
    bool geaendert = false;
    // The try covers both the rules dialog's constructor, which reads the rules and may throw, and
    // exec. Only a deletion makes new proposals, and -1 forces no row.
    try {
        TDLG_ImportRegeln dlg(this, FBuchID);
        dlg.exec();
        geaendert = dlg.Geaendert();
    } catch (const EStoreError& e) {
        ShowStoreError(e);
        return;
    }
    if (geaendert)
        NeuVorschlagen(-1);
}

void TDLG_Kontoauszug::NeuVorschlagen(int regelZeile)
{
    QList<TImportZeile> neu;
    try {
        WaitCursor wait;
        // The preview is made again from the statements kept since the dialog opened.
        neu = ErstelleImportVorschau(FBuchID, FAuszuege);
    } catch (const EStoreError& e) {
        // The rule is stored; the table keeps its proposals until the next preview.
        ShowStoreError(e);
        return;
    }
    // With a different number of lines the rows cannot be matched by index, so the table is left
    // as it is.
    if (neu.size() != FZeilen.size())
        return;
    // The edits are read before any row is refilled, since FuelleZeile overwrites the editors.
    const QList<TImportZeile> jetzt = Zeilen();
    FLaedt = true;
    for (int row = 0; row < FZeilen.size(); ++row) {
        TImportZeile z = jetzt.at(row);
        // An edited row keeps its text, category and rate unless it is regelZeile; the check box
        // always stays as the user set it, because z comes from jetzt. A replaced row counts as
        // unedited again.
        if (!FBearbeitet.at(row) || row == regelZeile) {
            z.text = neu.at(row).text;
            z.kategorie = neu.at(row).kategorie;
            z.steuer = neu.at(row).steuer;
            z.regel = neu.at(row).regel;
            FBearbeitet[row] = false;
        }
        FZeilen[row] = z;
        FuelleZeile(row);
    }
    FLaedt = false;
    ZeigeAnzahl();
}

void TDLG_Kontoauszug::ButtonBuchenClick()
{
    QStringList probleme;
    int gewaehlt = 0;
    for (int row = 0; row < FTabelle->rowCount(); ++row) {
        // Only checked rows are validated; an unreadable rate in the third row gives "Zeile 3:
        // Bitte korrigieren Sie die Angabe der MwSt!".
        if (FTabelle->item(row, kAuswahl)->checkState() != Qt::Checked)
            continue;
        ++gewaehlt;
        qint64 satz = 0;
        if (!LeseEingabeBetrag(qobject_cast<QComboBox*>(FTabelle->cellWidget(row, kSteuer))->currentText(), satz))
            probleme << QStringLiteral("Zeile %1: Bitte korrigieren Sie die Angabe der MwSt!").arg(row + 1);
    }
    // Rate problems are reported before the message that no line is checked.
    if (!probleme.isEmpty()) {
        ShowIncompleteInput(probleme);
        return;
    }
    if (gewaehlt == 0) {
        ShowInfoBox(QStringLiteral("Es ist keine Zeile zum Buchen ausgewählt."));
        return;
    }
    try {
        WaitCursor wait;
        // All lines go to BucheImport, each with its ausgewaehlt flag; FProJahr is set only when
        // the call returns.
        FProJahr = BucheImport(FBuchID, Zeilen());
    } catch (const EStoreError& e) {
        // Nothing is stored; the table keeps the user's choices for another try.
        if (e.Text().contains(QStringLiteral("Es wurde nichts gebucht")))
            ShowStoreError(e);
        else
            ShowStoreFailure(QStringLiteral("Die Umsätze wurden nicht gebucht; es wurde nichts gebucht."), e);
        return;
    }
    accept();
}

bool KontoauszugImportieren(TFrame_Buchen* page)
{
    // A null page ends the run without a message.
    if (!page)
        return false;
    // Unsaved input of the editor is settled first; a refusal keeps it.
    if (!page->DatenChangeCheck())
        return false;
    // The book id is read once and passed on, so the preview, the dialog and the booking all use
    // the same book.
    const QString buchId = App().CurrentBuchID;
    const QString datei = ChooseOpenFile(QStringLiteral("Kontoauszug importieren"), PersonalDocumentsFolder(),
                                         KontoauszugDateiFilter());
    if (datei.isEmpty())
        return false;
    QList<TKontoauszug> auszuege;
    QList<TImportZeile> zeilen;
    try {
        // Reading and preview share one cursor, and an error from either ends the run.
        WaitCursor wait;
        auszuege = LeseKontoauszugDatei(datei);
        zeilen = ErstelleImportVorschau(buchId, auszuege);
    } catch (const EStoreError& e) {
        ShowStoreError(e);
        return false;
    }
    // An empty preview ends the run before the dialog opens.
    if (zeilen.isEmpty()) {
        ShowInfoBox(QStringLiteral("Der Kontoauszug enthält keine gebuchten Umsätze; es wurde nichts importiert."));
        return false;
    }
    QMap<int, int> proJahr;
    try {
        // The dialog constructor reads the category lists and may throw, hence this try.
        TDLG_Kontoauszug dlg(page, buchId, auszuege, zeilen);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        proJahr = dlg.ProJahr();
    } catch (const EStoreError& e) {
        ShowStoreError(e);
        return false;
    }
    int summe = 0;
    QStringList jahre;
    // {2023: 2, 2024: 5} gives summe 7 and the text "2023: 2, 2024: 5", and anzeigeJahr picks
    // 2024.
    for (auto it = proJahr.cbegin(); it != proJahr.cend(); ++it) {
        summe += it.value();
        jahre << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    }
    // The page moves to a year only when something was stored.
    if (summe > 0)
        page->ZeigeImport(anzeigeJahr(proJahr));
    if (summe == 0)
        ShowInfoBox(QStringLiteral("Es wurden keine Buchungen importiert; die gewählten Umsätze waren bereits "
                                   "importiert."));
    else
        ShowInfoBox(summe == 1 ? QStringLiteral("Es wurde 1 Buchung aus dem Kontoauszug importiert (%1).")
                                     .arg(jahre.join(QStringLiteral(", ")))
                               : QStringLiteral("Es wurden %1 Buchungen aus dem Kontoauszug importiert (%2).")
                                     .arg(summe)
                                     .arg(jahre.join(QStringLiteral(", "))));
    // False also when "Buchen" succeeded but stored nothing because all chosen lines had been
    // imported already.
    return summe > 0;
}

} // namespace zb
