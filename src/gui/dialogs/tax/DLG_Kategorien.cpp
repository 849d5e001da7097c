/*
 * Loads one book's category assignments and tax settings from the store into a two-tab dialog and
 * writes back only what the user changed. FGeladen keeps each row's assignment as loaded, in row
 * order. ZeilenWert rebuilds a row from its cell widgets, GeaenderteZeilen compares it with
 * FGeladen, and Zeile finds a row by art and word. A change of a row's VAT combo runs MarkRow and
 * UpdateOffen, which colour unassigned rows and count them under the table. Button_SaveClick
 * passes the changed rows to SpeichereSteuerDaten, and the settings only when they differ from
 * FEinstellungen; a store error keeps the dialog open.
 */
#include "gui/dialogs/tax/DLG_Kategorien.h"

#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "core/tax/AnlageEuer.h"
#include "gui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zb {

namespace {

// Light red background for the art and word cells of a row without an assignment.
const QColor kOffenFarbe(0xFF, 0xDD, 0xDD);

// Any art other than 2 is shown as income, including unexpected values.
QString artText(int art)
{
    return art == 2 ? QStringLiteral("Ausgaben") : QStringLiteral("Einnahmen");
}

} // namespace

TDLG_Kategorien::TDLG_Kategorien(QWidget* parent, const QString& buchId, int formjahr)
    : QDialog(parent)
    , FBuchID(buchId)
{
    setObjectName(QStringLiteral("DLG_Kategorien"));
    setWindowTitle(QStringLiteral("Kategorien zuordnen"));
    // The controls must exist before FillRows and FillSettings write into them.
    BuildControls();
    // The lines the form of the year offers; without a form for the year
    // only the lines already stored can be shown.
    QStringList euerZeilen;
    try {
        // Each offered line is kept as "kz<TAB>text", which FillRows splits at the first tab.
        // Lines with the roles SUMBE, SUMBA or GEWINN are never offered in the line column.
        const TEuerFormular formular = LadeEuerFormular(formjahr);
        for (const TEuerZeile& z : formular.zeilen)
            if (z.rolle != QLatin1String("SUMBE") && z.rolle != QLatin1String("SUMBA")
                && z.rolle != QLatin1String("GEWINN"))
                euerZeilen << z.kz + QLatin1Char('\t') + z.text;
    } catch (const EStoreError&) {
        // A failed form load is swallowed and offers no lines, even ones read before the throw.
        // Errors from KategorienDesBuchs and LadeSteuerEinstellungen below are not caught and
        // leave the constructor.
        euerZeilen.clear();
    }
    FillRows(KategorienDesBuchs(Store(), FBuchID), euerZeilen);
    FEinstellungen = LadeSteuerEinstellungen(Store(), FBuchID);
    FillSettings(FEinstellungen);
}

// 0 gives the "all assigned" text, 1 the singular, and for example 3 gives "3 Kategorien sind
// nicht zugeordnet ...".
QString TDLG_Kategorien::OffenText(int anzahl)
{
    if (anzahl == 0)
        return QStringLiteral("Alle Kategorien sind zugeordnet.");
    if (anzahl == 1)
        return QStringLiteral("1 Kategorie ist nicht zugeordnet (rot markiert); ihre Buchungen fehlen in den "
                              "Steuerauswertungen.");
    return QStringLiteral("%1 Kategorien sind nicht zugeordnet (rot markiert); ihre Buchungen fehlen in den "
                          "Steuerauswertungen.")
        .arg(anzahl);
}

void TDLG_Kategorien::BuildControls()
{
    resize(1000, 600);
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("Tabs"));
    layout->addWidget(Tabs, 1);

    // The categories.
    auto* seite1 = new QWidget(Tabs);
    auto* l1 = new QVBoxLayout(seite1);
    auto* hinweis = new QLabel(QStringLiteral("Ordnen Sie jeder Kategorie ihre Behandlung in der "
                                              "Umsatzsteuer-Voranmeldung, ihre Zeile der Anlage EÜR und ihre "
                                              "DATEV-Konten zu."),
                               seite1);
    hinweis->setWordWrap(true);
    l1->addWidget(hinweis);
    // The column count and the column indices come from TSpalte, so the header labels must stay in
    // enum order.
    Grid_Kategorien = new QTableWidget(0, spAnzahl, seite1);
    Grid_Kategorien->setObjectName(QStringLiteral("Grid_Kategorien"));
    Grid_Kategorien->setHorizontalHeaderLabels({QStringLiteral("Art"), QStringLiteral("Kategorie"),
                                                QStringLiteral("Umsatzsteuer"), QStringLiteral("Anlage EÜR"),
                                                QStringLiteral("SKR03"), QStringLiteral("SKR04")});
    Grid_Kategorien->verticalHeader()->hide();
    // The cells hold editors, so rows are never selected.
    Grid_Kategorien->setSelectionMode(QAbstractItemView::NoSelection);
    Grid_Kategorien->horizontalHeader()->setSectionResizeMode(spKategorie, QHeaderView::Stretch);
    Grid_Kategorien->setColumnWidth(spArt, 80);
    Grid_Kategorien->setColumnWidth(spBehandlung, 260);
    Grid_Kategorien->setColumnWidth(spEuer, 220);
    Grid_Kategorien->setColumnWidth(spSKR03, 80);
    Grid_Kategorien->setColumnWidth(spSKR04, 80);
    l1->addWidget(Grid_Kategorien, 1);
    Label_Offen = new QLabel(seite1);
    Label_Offen->setObjectName(QStringLiteral("Label_Offen"));
    l1->addWidget(Label_Offen);
    Tabs->addTab(seite1, QStringLiteral("Kategorien"));

    // The settings.
    auto* seite2 = new QWidget(Tabs);
    auto* form = new QFormLayout(seite2);
    CheckBox_Kleinunternehmer = new QCheckBox(QStringLiteral("Kleinunternehmer (§ 19 UStG)"), seite2);
    CheckBox_Kleinunternehmer->setObjectName(QStringLiteral("CheckBox_Kleinunternehmer"));
    form->addRow(QString(), CheckBox_Kleinunternehmer);
    ComboBox_Zeitraum = new QComboBox(seite2);
    ComboBox_Zeitraum->setObjectName(QStringLiteral("ComboBox_Zeitraum"));
    ComboBox_Zeitraum->addItem(QStringLiteral("monatlich"), int(TUStZeitraumArt::Monat));
    ComboBox_Zeitraum->addItem(QStringLiteral("vierteljährlich"), int(TUStZeitraumArt::Quartal));
    ComboBox_Zeitraum->addItem(QStringLiteral("keine Voranmeldung"), int(TUStZeitraumArt::Keiner));
    form->addRow(QStringLiteral("Voranmeldungszeitraum:"), ComboBox_Zeitraum);
    CheckBox_Dauerfrist = new QCheckBox(QStringLiteral("Dauerfristverlängerung (Abgabe einen Monat später)"), seite2);
    CheckBox_Dauerfrist->setObjectName(QStringLiteral("CheckBox_Dauerfrist"));
    form->addRow(QString(), CheckBox_Dauerfrist);
    auto* rahmen = new QHBoxLayout;
    Radio_SKR03 = new QRadioButton(QStringLiteral("SKR03"), seite2);
    Radio_SKR03->setObjectName(QStringLiteral("Radio_SKR03"));
    Radio_SKR04 = new QRadioButton(QStringLiteral("SKR04"), seite2);
    Radio_SKR04->setObjectName(QStringLiteral("Radio_SKR04"));
    rahmen->addWidget(Radio_SKR03);
    rahmen->addWidget(Radio_SKR04);
    rahmen->addStretch(1);
    form->addRow(QStringLiteral("Kontenrahmen:"), rahmen);
    Edit_Geldkonto = new QLineEdit(seite2);
    Edit_Geldkonto->setObjectName(QStringLiteral("Edit_Geldkonto"));
    Edit_Geldkonto->setPlaceholderText(QStringLiteral("leer: Bank 1200 (SKR03) bzw. 1800 (SKR04)"));
    form->addRow(QStringLiteral("Bank- oder Kassenkonto:"), Edit_Geldkonto);
    Edit_Berater = new QLineEdit(seite2);
    Edit_Berater->setObjectName(QStringLiteral("Edit_Berater"));
    form->addRow(QStringLiteral("DATEV-Beraternummer:"), Edit_Berater);
    Edit_Mandant = new QLineEdit(seite2);
    Edit_Mandant->setObjectName(QStringLiteral("Edit_Mandant"));
    form->addRow(QStringLiteral("DATEV-Mandantennummer:"), Edit_Mandant);
    Tabs->addTab(seite2, QStringLiteral("Steuereinstellungen"));
    // A small business files no VAT return: period and extension do not apply.
    connect(CheckBox_Kleinunternehmer, &QCheckBox::toggled, this, [this](bool ku) {
        ComboBox_Zeitraum->setEnabled(!ku);
        CheckBox_Dauerfrist->setEnabled(!ku);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button_Save = new QPushButton(QStringLiteral("Speichern"), this);
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    Button_Save->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    buttons->addWidget(Button_Save);
    buttons->addWidget(Button_Cancel);
    layout->addLayout(buttons);
    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Kategorien::Button_SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDLG_Kategorien::FillRows(const QList<TKategorieStand>& woerter, const QStringList& euerZeilen)
{
    // FGeladen and FZugeordnet are appended to, so row index equals list index only if this runs
    // once on an empty dialog.
    Grid_Kategorien->setRowCount(int(woerter.size()));
    for (int row = 0; row < woerter.size(); ++row) {
        const TKategorieStand& s = woerter[row];
        const TKategorieZuordnung& z = s.zuordnung;
        FGeladen << z;
        FZugeordnet << s.zugeordnet;

        auto* art = new QTableWidgetItem(artText(z.art));
        art->setFlags(Qt::ItemIsEnabled);
        Grid_Kategorien->setItem(row, spArt, art);
        // Only the shown text uses the placeholder. FGeladen keeps the empty word, so Zeile(art,
        // "") still finds the row.
        auto* wort = new QTableWidgetItem(z.kategorie.isEmpty() ? QStringLiteral("(ohne Kategorie)") : z.kategorie);
        wort->setFlags(Qt::ItemIsEnabled);
        QStringList wo;
        if (s.inListe)
            wo << QStringLiteral("in der Kategorienliste");
        if (s.inBuchungen)
            wo << QStringLiteral("in Buchungen verwendet");
        wort->setToolTip(wo.join(QStringLiteral(", ")));
        Grid_Kategorien->setItem(row, spKategorie, wort);

        auto* behandlung = new QComboBox(Grid_Kategorien);
        // Every treatment from 0 to kUStBehandlungMax is offered, with the enum's int as item
        // data, so findData can select the stored value.
        for (int b = 0; b <= kUStBehandlungMax; ++b)
            behandlung->addItem(UStBehandlungName(TUStBehandlung(b)), b);
        behandlung->setCurrentIndex(behandlung->findData(int(z.behandlung)));
        Grid_Kategorien->setCellWidget(row, spBehandlung, behandlung);

        auto* euer = new QComboBox(Grid_Kategorien);
        // Item 0 with empty data stands for "no line" and maps back to an empty euerKz.
        euer->addItem(QStringLiteral("(keine Zeile)"), QString());
        for (const QString& zeile : euerZeilen) {
            const QString kz = zeile.section(QLatin1Char('\t'), 0, 0);
            const QString text = zeile.section(QLatin1Char('\t'), 1);
            euer->addItem(kz + QStringLiteral(" ") + text, kz);
            euer->setItemData(euer->count() - 1, text, Qt::ToolTipRole);
        }
        // A stored line the form does not offer is appended, so the row reads back the same kz and
        // does not count as changed. For example, a stored "183" not in the form appears as "183
        // (nicht im Formular)".
        if (!z.euerKz.isEmpty() && euer->findData(z.euerKz) < 0)
            euer->addItem(z.euerKz + QStringLiteral(" (nicht im Formular)"), z.euerKz);
        // findData returns -1 only for an empty euerKz, since missing non-empty lines were just
        // appended; qMax then selects item 0.
        euer->setCurrentIndex(qMax(0, euer->findData(z.euerKz)));
        Grid_Kategorien->setCellWidget(row, spEuer, euer);

        auto* skr03 = new QLineEdit(z.skr03, Grid_Kategorien);
        auto* skr04 = new QLineEdit(z.skr04, Grid_Kategorien);
        Grid_Kategorien->setCellWidget(row, spSKR03, skr03);
        Grid_Kategorien->setCellWidget(row, spSKR04, skr04);

        // The row is found by searching for this combo rather than captured by value. Only
        // treatment changes are connected, so edits in the line or account cells do not re-mark a
        // row by themselves.
        connect(behandlung, &QComboBox::currentIndexChanged, this, [this, behandlung] {
            for (int r = 0; r < Grid_Kategorien->rowCount(); ++r)
                if (Grid_Kategorien->cellWidget(r, spBehandlung) == behandlung)
                    MarkRow(r);
            UpdateOffen();
        });
        MarkRow(row);
    }
    // The count under the table is computed once, after all rows are marked.
    UpdateOffen();
}

void TDLG_Kategorien::FillSettings(const TSteuerEinstellungen& e)
{
    CheckBox_Kleinunternehmer->setChecked(e.kleinunternehmer);
    ComboBox_Zeitraum->setCurrentIndex(ComboBox_Zeitraum->findData(int(e.zeitraum)));
    ComboBox_Zeitraum->setEnabled(!e.kleinunternehmer);
    CheckBox_Dauerfrist->setChecked(e.dauerfrist);
    CheckBox_Dauerfrist->setEnabled(!e.kleinunternehmer);
    Radio_SKR03->setChecked(e.kontenrahmen == TKontenrahmen::SKR03);
    Radio_SKR04->setChecked(e.kontenrahmen == TKontenrahmen::SKR04);
    Edit_Geldkonto->setText(e.geldkonto);
    Edit_Berater->setText(e.berater);
    Edit_Mandant->setText(e.mandant);
}

// Linear search over FGeladen; the first row with the same art and word wins.
int TDLG_Kategorien::Zeile(int art, const QString& kategorie) const
{
    for (int row = 0; row < FGeladen.size(); ++row)
        if (FGeladen[row].art == art && FGeladen[row].kategorie == kategorie)
            return row;
    return -1;
}

TKategorieZuordnung TDLG_Kategorien::ZeilenWert(int row) const
{
    // Art and word come from FGeladen, where value() gives a default for an out-of-range row. If
    // any cell widget is missing, the other fields keep their defaults.
    TKategorieZuordnung z;
    z.art = FGeladen.value(row).art;
    z.kategorie = FGeladen.value(row).kategorie;
    auto* behandlung = qobject_cast<QComboBox*>(Grid_Kategorien->cellWidget(row, spBehandlung));
    auto* euer = qobject_cast<QComboBox*>(Grid_Kategorien->cellWidget(row, spEuer));
    auto* skr03 = qobject_cast<QLineEdit*>(Grid_Kategorien->cellWidget(row, spSKR03));
    auto* skr04 = qobject_cast<QLineEdit*>(Grid_Kategorien->cellWidget(row, spSKR04));
    if (!behandlung || !euer || !skr03 || !skr04)
        return z;
    z.behandlung = TUStBehandlung(behandlung->currentData().toInt());
    z.euerKz = euer->currentData().toString();
    // The account numbers are trimmed, so " 4400 " compares equal to a loaded "4400" and is not
    // reported as changed.
    z.skr03 = skr03->text().trimmed();
    z.skr04 = skr04->text().trimmed();
    return z;
}

bool TDLG_Kategorien::Offen(int row) const
{
    // Judged by TKategorieZuordnung::Zugeordnet on the current widget values, not by FZugeordnet
    // from loading.
    return !ZeilenWert(row).Zugeordnet();
}

void TDLG_Kategorien::MarkRow(int row)
{
    const bool offen = Offen(row);
    // Only the two item columns are coloured; the widget columns have no items.
    for (int col : {int(spArt), int(spKategorie)})
        if (QTableWidgetItem* item = Grid_Kategorien->item(row, col))
            item->setBackground(offen ? QBrush(kOffenFarbe) : QBrush());
}

void TDLG_Kategorien::UpdateOffen()
{
    int offen = 0;
    for (int row = 0; row < Grid_Kategorien->rowCount(); ++row)
        if (Offen(row))
            ++offen;
    Label_Offen->setText(OffenText(offen));
}

TSteuerEinstellungen TDLG_Kategorien::Einstellungen() const
{
    TSteuerEinstellungen e;
    e.kleinunternehmer = CheckBox_Kleinunternehmer->isChecked();
    e.zeitraum = TUStZeitraumArt(ComboBox_Zeitraum->currentData().toInt());
    e.dauerfrist = CheckBox_Dauerfrist->isChecked();
    // When neither radio button is checked, SKR03 is used.
    e.kontenrahmen = Radio_SKR04->isChecked() ? TKontenrahmen::SKR04 : TKontenrahmen::SKR03;
    e.geldkonto = Edit_Geldkonto->text().trimmed();
    e.berater = Edit_Berater->text().trimmed();
    e.mandant = Edit_Mandant->text().trimmed();
    return e;
}

QList<TKategorieZuordnung> TDLG_Kategorien::GeaenderteZeilen() const
{
    QList<TKategorieZuordnung> out;
    for (int row = 0; row < FGeladen.size(); ++row)
        if (const TKategorieZuordnung z = ZeilenWert(row); !(z == FGeladen[row]))
            out << z;
    return out;
}

void TDLG_Kategorien::Button_SaveClick()
{
    const QList<TKategorieZuordnung> rows = GeaenderteZeilen();
    const TSteuerEinstellungen e = Einstellungen();
    try {
        // A null settings pointer means "unchanged"; the settings are stored only when the user
        // edited them.
        SpeichereSteuerDaten(Store(), FBuchID, rows, e == FEinstellungen ? nullptr : &e);
    } catch (const EStoreError& err) {
        ShowStoreError(err);
        // Returning without accept keeps the dialog and its input open after the error is shown.
        return;
    }
    accept();
}

} // namespace zb
