/*
 * Builds the rule form from a template rule, reads the fields back into a TImportRegel and stores
 * that rule on "OK". The constructor fills every field from vorlage. Regel() is the one place that
 * turns the fields into a rule, and ButtonOkClick checks the rate text before it stores what
 * Regel() returns. FRegelId is set, and the dialog accepted, only when ImportRegelHinzufuegen
 * returns without throwing.
 */
#include "gui/pages/bookings/DLG_ImportRegel.h"

#include "core/NumberText.h"
#include "core/bookings/BookingStore.h"
#include "core/store/StoreError.h"
#include "gui/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zb {

namespace {
QString satzText(qint64 hundredths)
{
    // The rule's rate goes into the editable rate box through FormatCents, and LeseEingabeBetrag
    // reads it back in Regel() and ButtonOkClick.
    return FormatCents(hundredths);
}
} // namespace

TDLG_ImportRegel::TDLG_ImportRegel(QWidget* parent, const QString& buchId, const TImportRegel& vorlage,
                                   const QStringList& kategorien)
    : QDialog(parent)
    , FBuchID(buchId)
{
    setObjectName(QStringLiteral("DLG_ImportRegel"));
    setWindowTitle(QStringLiteral("Regel für den Kontoauszug-Import"));

    ComboBox_Feld = new QComboBox(this);
    // Each field's enum value is kept as item data, so Regel() gets the field from currentData()
    // and does not depend on the order or display text.
    for (TRegelFeld f : {TRegelFeld::Name, TRegelFeld::Iban, TRegelFeld::Verwendungszweck})
        ComboBox_Feld->addItem(RegelFeldName(f), int(f));
    // findData gives -1 when vorlage.feld is none of the three listed fields; qMax turns that into
    // 0, so the box starts on the first entry instead of on no selection.
    ComboBox_Feld->setCurrentIndex(qMax(0, ComboBox_Feld->findData(int(vorlage.feld))));
    Edit_Enthaelt = new QLineEdit(vorlage.enthaelt, this);
    Edit_Enthaelt->setMaxLength(kMaxBuchungstext);
    ComboBox_Kategorie = new QComboBox(this);
    // Editable with NoInsert: a category missing from the list can be typed and is taken from
    // currentText(), but Enter does not add it to the drop-down.
    ComboBox_Kategorie->setEditable(true);
    ComboBox_Kategorie->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Kategorie->addItems(kategorien);
    ComboBox_Kategorie->lineEdit()->setMaxLength(kMaxBuchungstext);
    ComboBox_Kategorie->setEditText(vorlage.kategorie);
    ComboBox_Steuer = new QComboBox(this);
    ComboBox_Steuer->setEditable(true);
    ComboBox_Steuer->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Steuer->addItems({QStringLiteral("0,00"), QStringLiteral("7,00"), QStringLiteral("19,00")});
    // The three items are only suggestions; any typed rate is checked when "OK" is pressed.
    ComboBox_Steuer->lineEdit()->setMaxLength(5);
    ComboBox_Steuer->setEditText(satzText(vorlage.steuer));
    Edit_Buchungstext = new QLineEdit(vorlage.buchungstext, this);
    Edit_Buchungstext->setMaxLength(kMaxBuchungstext);
    Edit_Buchungstext->setPlaceholderText(QStringLiteral("leer: Text aus dem Kontoauszug"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Wenn das Feld:"), ComboBox_Feld);
    form->addRow(QStringLiteral("den Text enthält:"), Edit_Enthaelt);
    form->addRow(QStringLiteral("dann Kategorie:"), ComboBox_Kategorie);
    form->addRow(QStringLiteral("MwSt (%):"), ComboBox_Steuer);
    form->addRow(QStringLiteral("Buchungstext:"), Edit_Buchungstext);

    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    // As the default button, "OK" is pressed by Enter in any of the line edits.
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(buttons);
    setMinimumWidth(460);

    // "OK" runs ButtonOkClick rather than accept, so the dialog closes only after the rule is
    // stored.
    connect(Button_OK, &QPushButton::clicked, this, &TDLG_ImportRegel::ButtonOkClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TImportRegel TDLG_ImportRegel::Regel() const
{
    TImportRegel r;
    r.feld = TRegelFeld(ComboBox_Feld->currentData().toInt());
    r.enthaelt = Edit_Enthaelt->text();
    r.kategorie = ComboBox_Kategorie->currentText();
    // ButtonOkClick refuses unreadable rate text before it calls Regel(), so this 0 only reaches
    // direct callers of Regel().
    if (!LeseEingabeBetrag(ComboBox_Steuer->currentText(), r.steuer))
        r.steuer = 0;
    r.buchungstext = Edit_Buchungstext->text();
    return r;
}

void TDLG_ImportRegel::ButtonOkClick()
{
    qint64 satz = 0;
    // satz only serves the check; the value that is stored is read again inside Regel(). On
    // failure the dialog stays open with focus on the rate box.
    if (!LeseEingabeBetrag(ComboBox_Steuer->currentText(), satz)) {
        ShowIncompleteInput({QStringLiteral("Bitte korrigieren Sie die Angabe der MwSt!")});
        ComboBox_Steuer->setFocus();
        return;
    }
    try {
        // FRegelId is assigned only when the call returns; on an exception it keeps its previous
        // value and the dialog stays open.
        FRegelId = ImportRegelHinzufuegen(FBuchID, Regel());
    } catch (const EStoreError& e) {
        // The input stays for a correction.
        ShowStoreError(e);
        return;
    }
    accept();
}

} // namespace zb
