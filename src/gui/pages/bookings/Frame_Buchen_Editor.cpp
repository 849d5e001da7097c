// The booking editor of TFrame_Buchen: fields, key filters, net amount,
// checks, save, save as new, delete, copy and paste, and the change check.

#include "core/Clock.h"
#include "gui/pages/bookings/Frame_Buchen.h"

#include "core/AppState.h"
#include "gui/Messages.h"
#include "core/NumberText.h"
#include "core/money/Money.h"
#include "core/lists/Listen.h"
#include "core/store/StoreOps.h"
#include "gui/pages/bookings/BuchungDokumentUi.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/pages/bookings/DLG_Kontoauszug.h"
#include "gui/pages/bookings/DLG_Liste.h"
#include "gui/pages/bookings/ERechnungBuchen.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace zb {

namespace {
QLineEdit* readOnlyField(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, QColor(230, 230, 230));
    e->setPalette(pal);
    return e;
}

QComboBox* editableCombo(QWidget* parent, int maxLength)
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(maxLength);
    return c;
}

QString fieldMoney(qint64 cents) { return FormatCents(cents); }

// Shows text whole: the field takes at least the limit for typing, and
// more when the text (stored or taken over) is longer already.
void setWhole(QLineEdit* edit, const QString& text, int limit)
{
    // The limit is set before the text because a QLineEdit cuts any text down to its maximum
    // length. For example, with a limit of 40 and a stored text of 55 characters, the field allows
    // 55 and shows the text whole. Empty text puts the limit back to 40, which undoes an earlier
    // widening.
    edit->setMaxLength(qMax(limit, int(text.size())));
    edit->setText(text);
}
} // namespace

// Lays the fields out in a seven-column grid: number, date and kind; then text; then category;
// then receipt, gross amount and rate; then net amount and the document image; then a row of
// buttons. Afterwards it wires key filters, change signals and button clicks. The panel is owned
// by Panel_Buchen_Daten.
QWidget* TFrame_Buchen::BuildEditor()
{
    auto* panel = new QWidget(Panel_Buchen_Daten);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 8, 10, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    Edit_Buchungsnummer = readOnlyField(panel);
    Edit_Buchungsnummer->setObjectName(QStringLiteral("Edit_Buchungsnummer"));
    Edit_Datum = new QLineEdit(panel);
    Edit_Datum->setObjectName(QStringLiteral("Edit_Datum"));
    // Only day and month are typed, two digits each, with _ marking positions not yet filled.
    Edit_Datum->setInputMask(QStringLiteral("99.99.;_"));
    ComboBox_Buchungsart = new QComboBox(panel);
    // Index 0 is income and index 1 is expense. Eingabe() sends index + 1, and ZeigeBuchung maps a
    // stored kind of 2 back to index 1, so the order of these items must stay as it is.
    ComboBox_Buchungsart->addItems({QStringLiteral("Einnahme"), QStringLiteral("Ausgabe")});
    ComboBox_Buchungstext = editableCombo(panel, kMaxBuchungstext);
    ComboBox_Buchungstext->setObjectName(QStringLiteral("ComboBox_Buchungstext"));
    ComboBox_Kategorie = editableCombo(panel, kMaxBuchungstext);
    ComboBox_Kategorie->setObjectName(QStringLiteral("ComboBox_Kategorie"));
    Button_Buchungstext_Liste = new QToolButton(panel);
    Button_Buchungstext_Liste->setText(QStringLiteral("..."));
    Button_Buchungstext_Liste->setToolTip(QStringLiteral("Liste bearbeiten"));
    Button_Kategorie_Liste = new QToolButton(panel);
    Button_Kategorie_Liste->setText(QStringLiteral("..."));
    Button_Kategorie_Liste->setToolTip(QStringLiteral("Liste bearbeiten"));
    Edit_Beleg = new QLineEdit(panel);
    Edit_Beleg->setObjectName(QStringLiteral("Edit_Beleg"));
    Edit_Beleg->setMaxLength(kMaxBeleg);
    Edit_Betrag = new QLineEdit(panel);
    Edit_Betrag->setMaxLength(10);
    Edit_Betrag->setAlignment(Qt::AlignRight);
    // Five characters are enough for the preset rates such as "19,00"; the comma is the decimal
    // sign, as in the amount filter.
    ComboBox_Steuer = editableCombo(panel, 5);
    ComboBox_Steuer->addItems({QStringLiteral("0,00"), QStringLiteral("7,00"), QStringLiteral("16,00"),
                               QStringLiteral("19,00")});
    Edit_Netto = readOnlyField(panel);
    Edit_Netto->setAlignment(Qt::AlignRight);
    Label_Waehrung_Brutto = new QLabel(App().waehrung, panel);
    Label_Waehrung_Netto = new QLabel(App().waehrung, panel);

    int r = 0;
    grid->addWidget(new QLabel(QStringLiteral("Buchungs-Nr.:"), panel), r, 0);
    grid->addWidget(Edit_Buchungsnummer, r, 1);
    grid->addWidget(new QLabel(QStringLiteral("Datum:"), panel), r, 2);
    grid->addWidget(Edit_Datum, r, 3);
    grid->addWidget(new QLabel(QStringLiteral("Buchungsart:"), panel), r, 4);
    grid->addWidget(ComboBox_Buchungsart, r, 5, 1, 2);
    ++r;
    grid->addWidget(new QLabel(QStringLiteral("Buchungstext (Bemerkung):"), panel), r, 0);
    grid->addWidget(ComboBox_Buchungstext, r, 1, 1, 5);
    grid->addWidget(Button_Buchungstext_Liste, r, 6);
    ++r;
    grid->addWidget(new QLabel(QStringLiteral("Kategorie:"), panel), r, 0);
    grid->addWidget(ComboBox_Kategorie, r, 1, 1, 5);
    grid->addWidget(Button_Kategorie_Liste, r, 6);
    ++r;
    grid->addWidget(new QLabel(QStringLiteral("Rechnungsbeleg:"), panel), r, 0);
    grid->addWidget(Edit_Beleg, r, 1);
    grid->addWidget(new QLabel(QStringLiteral("Bruttobetrag:"), panel), r, 2);
    auto* brutto = new QHBoxLayout;
    brutto->addWidget(Edit_Betrag);
    brutto->addWidget(Label_Waehrung_Brutto);
    grid->addLayout(brutto, r, 3);
    grid->addWidget(new QLabel(QStringLiteral("Steuer:"), panel), r, 4);
    auto* steuer = new QHBoxLayout;
    steuer->addWidget(ComboBox_Steuer);
    steuer->addWidget(new QLabel(QStringLiteral("%"), panel));
    grid->addLayout(steuer, r, 5);
    ++r;
    grid->addWidget(new QLabel(QStringLiteral("Nettobetrag:"), panel), r, 2);
    auto* netto = new QHBoxLayout;
    netto->addWidget(Edit_Netto);
    netto->addWidget(Label_Waehrung_Netto);
    grid->addLayout(netto, r, 3);
    // The document widget gets three callbacks: one for the current booking ID, one that refreshes
    // the buttons and returns FDokumentStateEnable, and one that writes a new document state into
    // the model row FCurrentRow.
    FDokument = new TBuchungDokumentUi(panel, {[this] { return GetBuchungID(); },
                                               [this] { UpdateButtons(); return FDokumentStateEnable; },
                                               [this](bool state) { FModel->SetDokumentState(FCurrentRow, state); }});
    grid->addWidget(FDokument->Image(), r, 4);
    ++r;

    auto* buttons = new QHBoxLayout;
    Button_Buchung_Save = new QPushButton(QStringLiteral("Speichern "), panel);
    Button_Buchung_Save->setToolTip(QStringLiteral("Buchungsdaten speichern (Strg+S)"));
    Button_Buchung_SaveAsNew = new QPushButton(QStringLiteral("Als neue Buchung "), panel);
    Button_Buchung_SaveAsNew->setToolTip(QStringLiteral("Daten als neue Buchung speichern"));
    Button_Buchung_Delete = new QPushButton(QStringLiteral("Löschen "), panel);
    Button_Buchung_Delete->setToolTip(QStringLiteral("Gewählte Buchung löschen (Entf)"));
    Button_Buchung_Copy = new QToolButton(panel);
    Button_Buchung_Copy->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Button_Buchung_Copy->setToolTip(QStringLiteral("Buchungsdaten kopieren"));
    Button_Buchung_Paste = new QToolButton(panel);
    Button_Buchung_Paste->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    Button_Buchung_Paste->setToolTip(QStringLiteral("Buchungsdaten einfügen"));
    Button_Buchungsablage = new QPushButton(QStringLiteral("Buchungsablage "), panel);
    Button_Buchungsablage->setToolTip(QStringLiteral("Zwischenablage für Buchungen (Strg+B)"));
    for (QWidget* b : {static_cast<QWidget*>(Button_Buchung_Save), static_cast<QWidget*>(Button_Buchung_SaveAsNew),
                       static_cast<QWidget*>(Button_Buchung_Delete), static_cast<QWidget*>(Button_Buchung_Copy),
                       static_cast<QWidget*>(Button_Buchung_Paste), static_cast<QWidget*>(Button_Buchungsablage)})
        buttons->addWidget(b);
    buttons->addStretch(1);
    // What comes in from outside: an e-invoice, a bank statement.
    buttons->addWidget(ERechnungButton(this, panel));
    Button_Kontoauszug = new QPushButton(QStringLiteral("Kontoauszug importieren..."), panel);
    Button_Kontoauszug->setObjectName(QStringLiteral("Button_Kontoauszug"));
    Button_Kontoauszug->setToolTip(QStringLiteral("Umsätze aus einem Kontoauszug (camt.053, MT940, ZIP) buchen"));
    connect(Button_Kontoauszug, &QPushButton::clicked, this, [this] { KontoauszugImportieren(this); });
    buttons->addWidget(Button_Kontoauszug);
    // The button row spans all seven columns. Columns 1 and 5 take the spare width, and the empty
    // row below takes the spare height, so the fields stay at the top.
    grid->addLayout(buttons, r, 0, 1, 7);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(r + 1, 1);

    // Tab order follows the way a booking is typed.
    QWidget::setTabOrder(Edit_Datum, ComboBox_Buchungsart);
    QWidget::setTabOrder(ComboBox_Buchungsart, ComboBox_Buchungstext);
    QWidget::setTabOrder(ComboBox_Buchungstext, ComboBox_Kategorie);
    QWidget::setTabOrder(ComboBox_Kategorie, Edit_Beleg);
    QWidget::setTabOrder(Edit_Beleg, Edit_Betrag);
    QWidget::setTabOrder(Edit_Betrag, ComboBox_Steuer);

    // Keys reach an editable drop-down first and then its line edit.
    for (QObject* o : {static_cast<QObject*>(Edit_Betrag), static_cast<QObject*>(ComboBox_Steuer),
                       static_cast<QObject*>(ComboBox_Steuer->lineEdit()), static_cast<QObject*>(ComboBox_Buchungstext),
                       static_cast<QObject*>(ComboBox_Buchungstext->lineEdit()), static_cast<QObject*>(ComboBox_Kategorie),
                       static_cast<QObject*>(ComboBox_Kategorie->lineEdit())})
        o->installEventFilter(this);

    // Every editable field marks the booking as changed. The amount and the rate also recompute
    // the net figure on each change.
    connect(Edit_Datum, &QLineEdit::textChanged, this, [this] { SetChanged(); });
    connect(ComboBox_Buchungstext, &QComboBox::editTextChanged, this, [this] { SetChanged(); });
    connect(ComboBox_Kategorie, &QComboBox::editTextChanged, this, [this] { SetChanged(); });
    connect(Edit_Beleg, &QLineEdit::textChanged, this, [this] { SetChanged(); });
    connect(Edit_Betrag, &QLineEdit::textChanged, this, [this] { UpdateNetto(); SetChanged(); });
    connect(ComboBox_Steuer, &QComboBox::editTextChanged, this, [this] { UpdateNetto(); SetChanged(); });
    // While the editor is being filled by code, a change of kind is neither an edit nor a cause
    // for reloading lists here; ZeigeBuchung and UebernehmeDaten call LadeListen themselves. A
    // change made by the user loads the text and category lists for the new kind.
    connect(ComboBox_Buchungsart, &QComboBox::currentIndexChanged, this, [this] {
        if (FLoadingEditor)
            return;
        LadeListen();
        SetChanged();
    });

    connect(Button_Buchung_Save, &QPushButton::clicked, this, &TFrame_Buchen::ButtonSaveClick);
    connect(Button_Buchung_SaveAsNew, &QPushButton::clicked, this, &TFrame_Buchen::ButtonSaveAsNewClick);
    connect(Button_Buchung_Delete, &QPushButton::clicked, this, &TFrame_Buchen::ButtonDeleteClick);
    connect(Button_Buchung_Copy, &QToolButton::clicked, this, &TFrame_Buchen::ButtonCopyClick);
    connect(Button_Buchung_Paste, &QToolButton::clicked, this, &TFrame_Buchen::ButtonPasteClick);
    connect(Button_Buchungsablage, &QPushButton::clicked, this, &TFrame_Buchen::ButtonAblageClick);
    connect(Button_Buchungstext_Liste, &QToolButton::clicked, this, [this] { ListeButtonClick(false); });
    connect(Button_Kategorie_Liste, &QToolButton::clicked, this, [this] { ListeButtonClick(true); });
    return panel;
}

// Handles key presses only. In the text and category fields, Ctrl shortcuts go to ClipboardKey. In
// the amount and rate fields, only digits 0 to 9 and the comma are let through, and a point is
// turned into a comma, so typing "12.5" gives "12,5". Keys that are not printable, and Backspace,
// reach the field unchanged. Any other event goes to TFrame.
bool TFrame_Buchen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return TFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    // A drop-down is mapped to its line edit, so a key caught at either level is checked against
    // the same fields.
    if (watched == ComboBox_Buchungstext || watched == ComboBox_Kategorie || watched == ComboBox_Steuer)
        watched = static_cast<QComboBox*>(watched)->lineEdit();
    const bool textField = watched == ComboBox_Buchungstext->lineEdit() || watched == ComboBox_Kategorie->lineEdit();
    if (textField && ctrl)
        return ClipboardKey(watched, key->key());
    const bool amountField = watched == Edit_Betrag || watched == ComboBox_Steuer->lineEdit();
    if (!amountField || ctrl)
        return TFrame::eventFilter(watched, event);
    const QString text = key->text();
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || !text.at(0).isPrint())
        return false;   // navigation, Backspace, Tab, Enter pass
    if (text == QStringLiteral(".")) {
        // The comma is inserted at the cursor, replacing any selection. Returning true drops the
        // original point.
        static_cast<QLineEdit*>(watched)->insert(QStringLiteral(","));
        return true;
    }
    // The check covers only the ASCII digits, so digits from other scripts are discarded as well.
    if (text == QStringLiteral(",") || (text.size() == 1 && text.at(0) >= QLatin1Char('0')
                                        && text.at(0) <= QLatin1Char('9')))
        return false;
    return true;        // any other character is discarded
}

// Takes the place of the line edit's own Ctrl shortcuts. Ctrl+C and Ctrl+X act on the whole text,
// not on the selection. Ctrl+V replaces the whole text with the clipboard text cut to the field's
// current maximum length: a 60-character clipboard pasted into a 40-character field keeps its
// first 40 characters. An empty clipboard leaves the field as it is. Ctrl+Z is swallowed, and
// other keys return false so they pass on.
bool TFrame_Buchen::ClipboardKey(QObject* watched, int key)
{
    auto* edit = static_cast<QLineEdit*>(watched);
    QClipboard* clip = QApplication::clipboard();
    switch (key) {
    case Qt::Key_A:
        edit->selectAll();
        return true;
    case Qt::Key_C:
        clip->setText(edit->text());
        return true;
    case Qt::Key_V:
        if (!clip->text().isEmpty()) {
            edit->setText(clip->text().left(edit->maxLength()));
            SetChanged();
        }
        return true;
    case Qt::Key_X:
        clip->setText(edit->text());
        edit->clear();
        SetChanged();
        return true;
    case Qt::Key_Z:
        return true;
    default:
        return false;
    }
}

void TFrame_Buchen::UpdateNetto()
{
    // The net figure only for input the save takes: an amount or rate that
    // cannot be read (an empty rate too) shows none rather than a wrong 0,00.
    qint64 netto = 0;
    // The figure comes from Eingabe(), the same field reading that a save uses.
    if (NettoDerEingabe(Eingabe(), netto))
        Edit_Netto->setText(FormatCents(netto, 8));
    else
        Edit_Netto->clear();
}

namespace {
// Index 1 picks the expense lists. Any other index, including -1 when nothing is selected, picks
// the income lists.
int textListe(int kindIndex) { return kindIndex == 1 ? laTexteAusgaben : laTexteEinnahmen; }
int kategorieListe(int kindIndex) { return kindIndex == 1 ? laKategorienAusgaben : laKategorienEinnahmen; }
} // namespace

// Reloads only when the kind differs from FBuchungsartIndex, the kind whose lists were loaded
// last. On a database error FBuchungsartIndex is left unchanged, so the next call tries both lists
// again. The earlier FLoadingEditor value is restored on both paths, so a call made from
// ZeigeBuchung keeps the loading state on.
void TFrame_Buchen::LadeListen()
{
    const int kind = ComboBox_Buchungsart->currentIndex();
    if (kind == FBuchungsartIndex)
        return;
    // Refilling the drop-downs keeps the typed texts and is no edit.
    const bool loading = FLoadingEditor;
    FLoadingEditor = true;
    try {
        LadeListeInComboBox(FBuchID(), textListe(kind), ComboBox_Buchungstext);
        LadeListeInComboBox(FBuchID(), kategorieListe(kind), ComboBox_Kategorie);
        FBuchungsartIndex = kind;
    } catch (const EDatabaseError& e) {
        FLoadingEditor = loading;
        ShowErrorBox(e.message());
        return;
    }
    FLoadingEditor = loading;
}

// Opens the list editor for the text or category list of the current kind. The loading flag is
// held while it runs, so a refill of the drop-down does not count as an edit. The flag is restored
// even after a database error, and focus then returns to the drop-down.
void TFrame_Buchen::ListeButtonClick(bool kategorie)
{
    const int kind = ComboBox_Buchungsart->currentIndex();
    QComboBox* box = kategorie ? ComboBox_Kategorie : ComboBox_Buchungstext;
    const bool loading = FLoadingEditor;
    FLoadingEditor = true;
    try {
        ListeBearbeiten(this, FBuchID(), kategorie ? kategorieListe(kind) : textListe(kind), box);
    } catch (const EDatabaseError& e) {
        ShowErrorBox(e.message());
    }
    FLoadingEditor = loading;
    box->setFocus();
}

// Fills a blank form with today's day and month, kind income and rate "0,00". Calling setWhole
// with empty text also resets field limits that a long stored text had widened. The number is
// cleared here; ZeigeBuchung sets it afterwards.
void TFrame_Buchen::NeueBuchung()
{
    Edit_Buchungsnummer->clear();
    Edit_Datum->setText(zb::Clock::Today().toString(QStringLiteral("dd.MM.")));
    ComboBox_Buchungsart->setCurrentIndex(0);
    setWhole(ComboBox_Buchungstext->lineEdit(), QString(), kMaxBuchungstext);
    setWhole(ComboBox_Kategorie->lineEdit(), QString(), kMaxBuchungstext);
    setWhole(Edit_Beleg, QString(), kMaxBeleg);
    Edit_Betrag->clear();
    ComboBox_Steuer->setEditText(QStringLiteral("0,00"));
}

// Shows the model row `row`, or a blank new booking when the model has no booking there. All
// fields are set under FLoadingEditor, so these changes do not mark the booking as changed. Only
// after the flag is cleared is the editor marked as unchanged and the buttons refreshed.
void TFrame_Buchen::ZeigeBuchung(int row)
{
    emit EditorNeuGeladen();
    FLoadingEditor = true;
    FCurrentRow = row;
    const TBuchungRow* r = FModel->Row(row);
    FEditor.Zeige(FBuchID(), FBuchungsJahr.toInt(), r);
    if (!r) {
        NeueBuchung();
        // The next number changes only when this page stores or deletes, so
        // it is not asked again on every keystroke of the search.
        if (FNeueNummerJahr != FBuchungsJahr) {
            // After a database error, FNeueNummerJahr stays as it was, so the next call asks
            // again. Until then the number field shows NummerAnzeige of an empty number.
            try {
                FNeueNummer = GetNewBuchungsNummer(FBuchID(), FBuchungsJahr);
                FNeueNummerJahr = FBuchungsJahr;
            } catch (const EDatabaseError&) {
                FNeueNummer.clear();
            }
        }
        Edit_Buchungsnummer->setText(NummerAnzeige(FNeueNummer));
    } else {
        Edit_Buchungsnummer->setText(NummerAnzeige(r->Nummer));
        // A stored date that is not valid is shown as today.
        Edit_Datum->setText(r->Datum.isValid() ? r->Datum.toString(QStringLiteral("dd.MM."))
                                               : zb::Clock::Today().toString(QStringLiteral("dd.MM.")));
        // A stored kind of 2 becomes expense; any other value becomes income.
        ComboBox_Buchungsart->setCurrentIndex(r->Buchungsart == 2 ? 1 : 0);
        // Stored texts are shown whole, also beyond the field limits.
        setWhole(ComboBox_Buchungstext->lineEdit(), r->Buchungstext, kMaxBuchungstext);
        setWhole(ComboBox_Kategorie->lineEdit(), r->Kategorie, kMaxBuchungstext);
        setWhole(Edit_Beleg, r->Beleg, kMaxBeleg);
        Edit_Betrag->setText(fieldMoney(r->Betrag));
        ComboBox_Steuer->setEditText(fieldMoney(r->Steuer));
    }
    FDokument->ZeigeDokumentStatus(r && r->DokumentState);
    UpdateNetto();
    // Called after the kind is set and while loading is still on, so it can refill the lists for
    // that kind without marking a change.
    LadeListen();
    FLoadingEditor = false;
    FEditor.SetGeaendert(false);
    UpdateButtons();
}

// Collects the raw field texts with no parsing. Kind is sent as index + 1, giving 1 for income and
// 2 for expense. currentText() of an editable drop-down is its typed text.
TBuchungEingabe TFrame_Buchen::Eingabe() const
{
    TBuchungEingabe in;
    in.datum = Edit_Datum->text();
    in.buchungstext = ComboBox_Buchungstext->currentText();
    in.kategorie = ComboBox_Kategorie->currentText();
    in.beleg = Edit_Beleg->text();
    in.betrag = Edit_Betrag->text();
    in.steuer = ComboBox_Steuer->currentText();
    in.buchungsart = ComboBox_Buchungsart->currentIndex() + 1;
    return in;
}

void TFrame_Buchen::ZeigeFehler(const EStoreError& e)
{
    // Invalid faults concern the input and are shown as information. Any other store fault is
    // shown as a store error.
    if (e.Fault() == TStoreFault::Invalid)
        ShowInfoBox(e.Text());
    else
        ShowStoreError(e);
}

// Clears the cached next number so that it is asked for again. A new booking is appended to the
// model and announced; for "save as new" the number field shows the number just stored. Otherwise
// the row FCurrentRow is updated. Either way LadeGewinnermittlung runs afterwards.
void TFrame_Buchen::UebernimmGespeichert(const TBuchungErgebnis& res, bool asNew)
{
    FNeueNummerJahr.clear();
    if (res.neu) {
        FModel->AppendRow(res.zeile);
        emit NeueBuchungGespeichert(res.zeile.Buchung_ID);
        if (asNew)
            Edit_Buchungsnummer->setText(NummerAnzeige(res.zeile.Nummer));
    } else {
        FModel->UpdateRow(FCurrentRow, res.zeile);
    }
    LadeGewinnermittlung();
}

// Returns false on any store error, and the model is updated only when the save succeeds.
bool TFrame_Buchen::SpeichereBuchung(bool asNew)
{
    TBuchungErgebnis res;
    try {
        res = FEditor.Speichern(Eingabe(), asNew);
    } catch (const EStoreError& e) {
        // The save button meets a full year: these changes are not asked about again.
        if (e.Fault() == TStoreFault::LimitReached && !asNew)
            FEditor.SetGeaendert(false);
        ZeigeFehler(e);
        return false;
    }
    UebernimmGespeichert(res, asNew);
    return true;
}

bool TFrame_Buchen::DatenChangeCheck()
{
    if (!FEditor.Geaendert())
        return true;
    const TModalResult answer =
        ShowMessageDlg(QStringLiteral("Sollen die Änderungen jetzt gespeichert werden?"), TMsgDlgType::mtInformation,
                       TMsgSound::msQuestion, mbYes | mbNo | mbCancel);
    // Any answer other than Yes or No, including closing the dialog, counts as cancel.
    const TAenderungsAntwort antwort = answer == TModalResult::mrYes  ? TAenderungsAntwort::Ja
                                       : answer == TModalResult::mrNo ? TAenderungsAntwort::Nein
                                                                      : TAenderungsAntwort::Abbrechen;
    // Whatever keeps the input from being stored keeps it in the editor,
    // still marked as changed, and the booking is not left.
    TBuchungEditor::TAenderung a;
    try {
        a = FEditor.AenderungsAntwort(antwort, Eingabe());
    } catch (const EStoreError& e) {
        ZeigeFehler(e);
        UpdateButtons();
        return false;
    }
    if (a.ergebnis)
        UebernimmGespeichert(*a.ergebnis, false);
    UpdateButtons();
    return a.mayLeave;
}

void TFrame_Buchen::ButtonSaveClick()
{
    // The ID is read before saving, because only a booking that had no ID moves the selection to
    // FModel->NewRow() after its first save.
    const bool wasNew = GetBuchungID().isEmpty();
    if (SpeichereBuchung(false) && wasNew)
        SelectRow(FModel->NewRow());
    UpdateButtons();
}

void TFrame_Buchen::ButtonSaveAsNewClick()
{
    // The shown booking keeps its stored data; the edit becomes a new booking.
    if (SpeichereBuchung(true))
        SelectRow(FModel->NewRow());
    UpdateButtons();
}

void TFrame_Buchen::ButtonDeleteClick()
{
    // Without a booking ID there is nothing to delete. The row is looked up by this key after the
    // delete in the store and before the removal from the model.
    const QString key = GetBuchungID().trimmed();
    if (key.isEmpty())
        return;
    if (!ShowDeleteQuestion(QStringLiteral("Sind Sie sicher, dass die gewählte Buchung gelöscht werden soll?")))
        return;
    try {
        FEditor.Loeschen();
    } catch (const EStoreError& e) {
        ShowStoreError(e);
        return;
    }
    const int row = FModel->FindRow(key);
    FNeueNummerJahr.clear();
    FSelecting = true;
    FModel->RemoveBooking(row);
    FSelecting = false;
    // The selection stays at the same index, which now holds the next booking, but never goes past
    // FModel->NewRow(). For example, deleting row 3 selects the new row 3.
    SelectRow(qMin(row, FModel->NewRow()));
    LadeGewinnermittlung();
    UpdateButtons();
}

// A snapshot of the fields without date and number, used both for copy and paste and for the
// change comparison in UebernehmeDaten. Kind is kept as the drop-down index, 0 or 1, not as the
// stored value.
TBuchungClipData TFrame_Buchen::EditorDaten() const
{
    TBuchungClipData d;
    d.Buchungsart = ComboBox_Buchungsart->currentIndex();
    d.Buchungstext = ComboBox_Buchungstext->currentText();
    d.Kategorie = ComboBox_Kategorie->currentText();
    d.Beleg = Edit_Beleg->text();
    d.Betrag = Edit_Betrag->text();
    d.Steuer = ComboBox_Steuer->currentText();
    return d;
}

void TFrame_Buchen::ButtonCopyClick()
{
    // The data is held in FBuchungClipData inside the frame, not on the system clipboard; copying
    // also enables Paste.
    FBuchungClipData = EditorDaten();
    FPasteEnabled = true;
    UpdateButtons();
}

// Fills every field except date and number from `clip` while loading is on. The lists for the new
// kind are loaded before the texts are set. The kind is clamped to 0 or 1. The booking is marked
// as changed only if a compared field really differs, so pasting the same data leaves an unchanged
// booking unchanged.
void TFrame_Buchen::UebernehmeDaten(const TBuchungClipData& clip)
{
    const TBuchungClipData before = EditorDaten();
    FLoadingEditor = true;
    ComboBox_Buchungsart->setCurrentIndex(qBound(0, clip.Buchungsart, 1));
    LadeListen();
    setWhole(ComboBox_Buchungstext->lineEdit(), clip.Buchungstext, kMaxBuchungstext);
    setWhole(ComboBox_Kategorie->lineEdit(), clip.Kategorie, kMaxBuchungstext);
    setWhole(Edit_Beleg, clip.Beleg, kMaxBeleg);
    Edit_Betrag->setText(clip.Betrag.trimmed());
    ComboBox_Steuer->setEditText(clip.Steuer.trimmed());
    FLoadingEditor = false;
    UpdateNetto();
    const TBuchungClipData after = EditorDaten();
    if (after.Buchungsart != before.Buchungsart || after.Buchungstext != before.Buchungstext
        || after.Kategorie != before.Kategorie || after.Beleg != before.Beleg || after.Betrag != before.Betrag
        || after.Steuer != before.Steuer)
        FEditor.SetGeaendert(true);
    UpdateButtons();
}

void TFrame_Buchen::ButtonPasteClick()
{
    UebernehmeDaten(FBuchungClipData);
}

void TFrame_Buchen::ButtonAblageClick()
{
    ShowAblage();
}

} // namespace zb
