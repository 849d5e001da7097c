/*
 * Shared base of the master data dialogs for one company record of a book. It creates all common
 * widgets; loads, shows, checks and saves the record; and opens mail and web links. A subclass
 * calls the constructor, which runs BuildCommon, then creates any extra edits, places everything
 * using MakeLinkRow and MakeButtonRow, and calls LoadRecord last. LoadRecord and the takeover path
 * fill the widgets through ShowRecord, while SaveClicked gathers them through FormRecord and keeps
 * the id from SaveFirma in FFirmaID. The bank and VAT edits stay null unless a subclass creates
 * them, and each method that uses them tests the pointer first.
 */
#include "gui/dialogs/masterdata/FirmaDialog.h"

#include "gui/Messages.h"
#include "core/masterdata/BankCheck.h"
#include "core/store/Cp1252.h"
#include "core/store/StoreError.h"
#include "gui/HelpViewer.h"
#include "gui/Staedte.h"
#include "gui/dialogs/masterdata/DLG_Buch_Change.h"

#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolButton>

namespace zb {

namespace {

const QStringList kRegions = {
    QStringLiteral("Baden-Württemberg"),
    QStringLiteral("Bayern"),
    QStringLiteral("Berlin"),
    QStringLiteral("Brandenburg"),
    QStringLiteral("Bremen"),
    QStringLiteral("Hamburg"),
    QStringLiteral("Hessen"),
    QStringLiteral("Mecklenburg-Vorpommern"),
    QStringLiteral("Niedersachsen"),
    QStringLiteral("Nordrhein-Westfalen"),
    QStringLiteral("Rheinland-Pfalz"),
    QStringLiteral("Saarland"),
    QStringLiteral("Sachsen"),
    QStringLiteral("Sachsen-Anhalt"),
    QStringLiteral("Schleswig-Holstein"),
    QStringLiteral("Thüringen"),
};

// Makes an editable combo box for a place or a region, so the user may type a value that is not in
// the list; NoInsert keeps typed values out of the item list.
QComboBox* MakeCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(12);
    combo->lineEdit()->setMaxLength(50);
    // Completion while typing, from anywhere in the list's order.
    combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
    combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    return combo;
}

void SetComboText(QComboBox* combo, const QString& text)
{
    // findText gives -1 for text that is not in the list, which clears the selection. setEditText
    // comes after it because changing the index can replace the edit text, so the other order
    // could lose a value such as a place missing from the list.
    const int index = combo->findText(text, Qt::MatchExactly);
    combo->setCurrentIndex(index);
    combo->setEditText(text);
}

} // namespace

// One opener is shared by all instances and returned by reference, so it can be swapped for
// another function. By default it hands the URL to QDesktopServices::openUrl and returns that
// call's result.
std::function<bool(const QUrl&)>& TFirmaDialog::UrlOpener()
{
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

TFirmaDialog::TFirmaDialog(QWidget* parent, zb::TFirmaTyp typ, const QString& buchId, bool trimForButtons)
    : QDialog(parent)
    , FFirmaTyp(typ)
    , FBuchID(buchId)
    , FTrimForButtons(trimForButtons)
{
    setWindowTitle(QStringLiteral("Stammdaten"));
    // BuildCommon runs here, before any subclass code, so the common widgets already exist when
    // the subclass constructor lays them out.
    BuildCommon();
}

QLineEdit* TFirmaDialog::MakeEdit(const char* name, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

void TFirmaDialog::BuildCommon()
{
    Label_Titel = new QLabel(this);
    Label_Titel->setObjectName(QStringLiteral("Label_Titel"));
    // autoFillBackground is needed for the label to paint the Window colour of its palette as a
    // band.
    Label_Titel->setAutoFillBackground(true);
    QPalette band = Label_Titel->palette();
    band.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x79));
    band.setColor(QPalette::WindowText, Qt::white);
    Label_Titel->setPalette(band);
    QFont headingFont = Label_Titel->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    Label_Titel->setFont(headingFont);
    Label_Titel->setContentsMargins(12, 10, 12, 10);

    Edit_Name = MakeEdit("Edit_Name", 50);
    Edit_Bereich = MakeEdit("Edit_Bereich", 50);
    Edit_Inhaber = MakeEdit("Edit_Inhaber", 50);
    Edit_Strasse = MakeEdit("Edit_Strasse", 50);
    Edit_Plz = MakeEdit("Edit_Plz", 10);
    ComboBox_Ort = MakeCombo(this, "ComboBox_Ort");
    LoadStaedte(ComboBox_Ort);
    ComboBox_Region = MakeCombo(this, "ComboBox_Region");
    ComboBox_Region->addItems(kRegions);
    Edit_Telefon = MakeEdit("Edit_Telefon", 20);
    Edit_Fax = MakeEdit("Edit_Fax", 20);

    QPalette link = palette();
    link.setColor(QPalette::Text, Qt::blue);
    Edit_Mail = MakeEdit("Edit_Mail", 50);
    Edit_Internet = MakeEdit("Edit_Internet", 100);
    // The mail and web edits look like links: underlined, with blue text.
    for (QLineEdit* edit : {Edit_Mail, Edit_Internet}) {
        QFont f = edit->font();
        f.setUnderline(true);
        edit->setFont(f);
        edit->setPalette(link);
    }
    Button_Mail = new QToolButton(this);
    Button_Mail->setObjectName(QStringLiteral("Button_Mail"));
    Button_Mail->setText(QStringLiteral("@"));
    Button_Mail->setToolTip(QStringLiteral("Mailprogramm starten"));
    Button_Internet = new QToolButton(this);
    Button_Internet->setObjectName(QStringLiteral("Button_Internet"));
    Button_Internet->setText(QStringLiteral("www"));
    Button_Internet->setToolTip(QStringLiteral("Webseite öffnen"));

    Label_Steuernummer = new QLabel(QStringLiteral("Steuernummer:"), this);
    Edit_Steuernummer = MakeEdit("Edit_Steuernummer", 20);
    Label_Steuernummer->setBuddy(Edit_Steuernummer);

    Label_Bemerkung_Count = new QLabel(QStringLiteral("Noch 255 Zeichen"), this);
    Label_Bemerkung_Count->setObjectName(QStringLiteral("Label_Bemerkung_Count"));
    Label_Bemerkung_Count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Memo_Bemerkung = new QPlainTextEdit(this);
    Memo_Bemerkung->setObjectName(QStringLiteral("Memo_Bemerkung"));
    Memo_Bemerkung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus instead of inserting a tab character, so the memo takes part in the
    // subclasses' tab order.
    Memo_Bemerkung->setTabChangesFocus(true);

    Button_Save = new QPushButton(QStringLiteral("Speichern "), this);
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    // Save is the default button, so Return in a line edit saves. The other buttons have
    // autoDefault off, so focusing them does not take over that role.
    Button_Save->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Help = new QPushButton(QStringLiteral("?"), this);
    Button_Help->setObjectName(QStringLiteral("Button_Help"));
    Button_Help->setToolTip(QStringLiteral("Hilfe"));
    Button_Uebernahme = new QPushButton(QStringLiteral("Übernahme "), this);
    Button_Uebernahme->setObjectName(QStringLiteral("Button_Uebernahme"));
    Button_Uebernahme->setToolTip(QStringLiteral("Daten aus einem anderen Buch übernehmen"));
    for (QPushButton* b : {Button_Cancel, Button_Help, Button_Uebernahme})
        b->setAutoDefault(false);

    connect(Button_Save, &QPushButton::clicked, this, &TFirmaDialog::SaveClicked);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpTopic); });
    connect(Button_Uebernahme, &QPushButton::clicked, this, &TFirmaDialog::TakeoverClicked);
    connect(Button_Mail, &QToolButton::clicked, this, &TFirmaDialog::OpenMail);
    connect(Button_Internet, &QToolButton::clicked, this, &TFirmaDialog::OpenInternet);
    connect(Edit_Mail, &QLineEdit::textEdited, this, &TFirmaDialog::UpdateLinkButtons);
    connect(Edit_Internet, &QLineEdit::textEdited, this, &TFirmaDialog::UpdateLinkButtons);
    connect(Memo_Bemerkung, &QPlainTextEdit::textChanged, this, &TFirmaDialog::UpdateCounter);
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // With WindowShortcut, Ctrl+S saves from any widget of the dialog.
    save->setContext(Qt::WindowShortcut);
    connect(save, &QShortcut::activated, this, &TFirmaDialog::SaveClicked);

    // Both link buttons start disabled; LoadRecord enables them from the loaded record.
    Button_Mail->setEnabled(false);
    Button_Internet->setEnabled(false);
}

// Puts an edit and its button into one row widget without margins, so the row lines up with the
// plain edits of the form; the layout reparents both widgets to the row.
QWidget* TFirmaDialog::MakeLinkRow(QLineEdit* edit, QToolButton* button)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return row;
}

// Help and takeover sit on the left; the stretch pushes Save and Cancel to the right.
QWidget* TFirmaDialog::MakeButtonRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Button_Help);
    layout->addWidget(Button_Uebernahme);
    layout->addStretch(1);
    layout->addWidget(Button_Save);
    layout->addWidget(Button_Cancel);
    return row;
}

void TFirmaDialog::SetHeading(const QString& heading) { Label_Titel->setText(heading); }

void TFirmaDialog::LoadRecord()
{
    zb::TFirmaRecord record;
    zb::LoadFirma(FBuchID, FFirmaTyp, record, FFirmaID);
    ShowRecord(record);
    // On loading, any text (blanks too) enables its button.
    Button_Mail->setEnabled(!record.Mail.isEmpty());
    Button_Internet->setEnabled(!record.Internet.isEmpty());
}

void TFirmaDialog::ShowRecord(const zb::TFirmaRecord& r)
{
    Edit_Name->setText(r.Name);
    Edit_Bereich->setText(r.Bereich);
    Edit_Inhaber->setText(r.Inhaber);
    Edit_Strasse->setText(r.Strasse);
    Edit_Plz->setText(r.Plz);
    // Place and region go through SetComboText, so a value missing from the item list is still
    // shown.
    SetComboText(ComboBox_Ort, r.Ort);
    SetComboText(ComboBox_Region, r.Region);
    Edit_Telefon->setText(r.Telefon);
    Edit_Fax->setText(r.Fax);
    Edit_Mail->setText(r.Mail);
    Edit_Internet->setText(r.Internet);
    Edit_Steuernummer->setText(r.Steuernummer);
    // TDLG_Unternehmen creates the seven bank and VAT edits together, so testing Edit_UStIdNr
    // stands for all of them.
    if (Edit_UStIdNr) {
        Edit_UStIdNr->setText(r.UStIdNr);
        Edit_Bank->setText(r.Bank);
        Edit_Kontoinhaber->setText(r.Kontoinhaber);
        Edit_BLZ->setText(r.BLZ);
        Edit_Konto->setText(r.Konto);
        Edit_IBAN->setText(r.IBAN);
        Edit_BIC->setText(r.BIC);
    }
    // The memo never takes more than MaxBemerkungLength characters from a record. A longer stored
    // remark is cut on display, and the cut text is what a later save writes.
    Memo_Bemerkung->setPlainText(r.Bemerkung.left(MaxBemerkungLength));
}

zb::TFirmaRecord TFirmaDialog::FormRecord() const
{
    zb::TFirmaRecord r;
    r.Name = Edit_Name->text();
    r.Bereich = Edit_Bereich->text();
    r.Inhaber = Edit_Inhaber->text();
    r.Strasse = Edit_Strasse->text();
    r.Plz = Edit_Plz->text();
    r.Ort = ComboBox_Ort->currentText();
    r.Region = ComboBox_Region->currentText();
    r.Telefon = Edit_Telefon->text();
    r.Fax = Edit_Fax->text();
    r.Mail = Edit_Mail->text();
    r.Internet = Edit_Internet->text();
    r.Steuernummer = Edit_Steuernummer->text();
    // This is the same test as in ShowRecord; without the edits, these fields keep the values a
    // default TFirmaRecord has.
    if (Edit_UStIdNr) {
        r.UStIdNr = Edit_UStIdNr->text();
        r.Bank = Edit_Bank->text();
        r.Kontoinhaber = Edit_Kontoinhaber->text();
        r.BLZ = Edit_BLZ->text();
        r.Konto = Edit_Konto->text();
        r.IBAN = Edit_IBAN->text();
        r.BIC = Edit_BIC->text();
    }
    r.Bemerkung = Memo_Bemerkung->toPlainText();
    return r;
}

void TFirmaDialog::UpdateCounter()
{
    QString text = Memo_Bemerkung->toPlainText();
    if (text.size() > MaxBemerkungLength) {
        // The memo takes no more than the column holds; what was typed or
        // pasted beyond that is dropped.
        QTextCursor cursor = Memo_Bemerkung->textCursor();
        // The cursor is clamped to the new end. Example: a paste that leaves the cursor 10
        // characters past the limit puts it at position MaxBemerkungLength after the cut.
        const int position = qMin(cursor.position(), MaxBemerkungLength);
        // Blocking signals stops setPlainText from emitting textChanged, which would call
        // UpdateCounter again from inside itself; the counter is updated further down in this same
        // call.
        const QSignalBlocker block(Memo_Bemerkung);
        Memo_Bemerkung->setPlainText(text.left(MaxBemerkungLength));
        cursor = Memo_Bemerkung->textCursor();
        cursor.setPosition(position);
        Memo_Bemerkung->setTextCursor(cursor);
        text = Memo_Bemerkung->toPlainText();
    }
    // rest is never negative after the cut above. Example: with 16 characters left the label is
    // gray, with 15 or fewer it turns red, and at 0 it says that no more input is possible.
    const int rest = MaxBemerkungLength - int(text.size());
    Label_Bemerkung_Count->setText(rest == 0 ? QStringLiteral("Keine Eingabe mehr möglich!")
                                             : QStringLiteral("Noch %1 Zeichen...").arg(rest));
    QPalette p = Label_Bemerkung_Count->palette();
    p.setColor(QPalette::WindowText, rest > 15 ? QColor(Qt::gray) : QColor(Qt::red));
    Label_Bemerkung_Count->setPalette(p);
}

void TFirmaDialog::UpdateLinkButtons()
{
    // With FTrimForButtons set, blanks alone do not count as text; without it, any character does.
    // This runs on textEdited, so only user edits reach it, not the setText calls in ShowRecord.
    auto filled = [this](const QString& text) { return FTrimForButtons ? !text.trimmed().isEmpty() : !text.isEmpty(); };
    Button_Mail->setEnabled(filled(Edit_Mail->text()));
    Button_Internet->setEnabled(filled(Edit_Internet->text()));
}

void TFirmaDialog::OpenMail()
{
    // Blanks around the address are dropped, and an address made only of blanks opens nothing.
    const QString address = Edit_Mail->text().trimmed();
    if (address.isEmpty())
        return;
    // The address becomes the path of the mailto: link; "?" or "&" in it
    // cannot add headers or attachments.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    // If the opener fails, an error box appears and the dialog stays as it was.
    if (!UrlOpener()(url))
        ShowErrorBox(QStringLiteral("Das E-Mail-Programm konnte nicht gestartet werden.\r\n\r\n"
                                    "Bitte richten Sie in den Systemeinstellungen ein Programm für E-Mails ein."));
}

void TFirmaDialog::OpenInternet()
{
    const QString text = Edit_Internet->text().trimmed();
    if (text.isEmpty())
        return;
    // "www.example.de" means http://www.example.de; other schemes (files,
    // scripts) are not handed to the desktop.
    const QUrl url = QUrl::fromUserInput(text);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        ShowInfoBox(QStringLiteral("Die Internetadresse kann nicht geöffnet werden.\n"
                                   "Es werden nur Adressen geöffnet, die mit http:// oder https:// beginnen."));
        return;
    }
    if (!UrlOpener()(url))
        ShowErrorBox(QStringLiteral("Die Internetadresse \"") + url.toDisplayString()
                     + QStringLiteral("\" konnte nicht geöffnet werden.\r\n\r\n"
                                      "Bitte richten Sie in den Systemeinstellungen einen Webbrowser ein."));
}

bool TFirmaDialog::ConfirmBankCodes()
{
    // Without an IBAN edit there is nothing to check, and saving goes ahead.
    if (!Edit_IBAN)
        return true;
    struct Check {
        QLineEdit* edit;
        bool (*valid)(const QString&);
        QString text;
    };
    // Each entry pairs an edit with its validity test and with the warning shown when that test
    // fails; the IBAN is checked first.
    const Check checks[] = {
        {Edit_IBAN, &zb::IsValidIban,
         QStringLiteral("Die Angabe im Feld \"IBAN\" ist keine gültige IBAN (die Prüfziffern stimmen nicht).")},
        {Edit_BIC, &zb::IsValidBic,
         QStringLiteral("Die Angabe im Feld \"BIC\" ist keine gültige BIC (8 oder 11 Zeichen: "
                        "Bank, Land, Ort und Filiale).")},
    };
    for (const Check& c : checks) {
        // An empty or blank field is not checked. The blank test trims the text, while the
        // validity test gets the text as typed.
        if (c.edit->text().trimmed().isEmpty() || c.valid(c.edit->text()))
            continue;
        // Each failing field is asked about on its own. Example: an invalid IBAN that is confirmed
        // and an invalid BIC that is declined give false, with focus and selection on the BIC
        // edit, so nothing is saved.
        if (!ShowQuestionBox(c.text + QStringLiteral("\n\nMöchten Sie trotzdem speichern?"))) {
            c.edit->setFocus();
            c.edit->selectAll();
            return false;
        }
    }
    return true;
}

void TFirmaDialog::SaveClicked()
{
    // A declined warning stops the save before anything is written, and the dialog stays open.
    if (!ConfirmBankCodes())
        return;
    // A failed save keeps the dialog open with everything typed, so the
    // user can correct the input (a character the file cannot keep) or try
    // again later.
    try {
        // SaveFirma gets the current FFirmaID and returns the id under which the record is stored;
        // that id is kept.
        FFirmaID = zb::SaveFirma(FBuchID, FFirmaTyp, FFirmaID, FormRecord());
    } catch (const zb::EStoreError& e) {
        // The sentence about a character names the field and the character.
        ShowStoreFailure(NotSavedText(), e);
        // Only an Unencodable fault moves focus to a field; other store faults just show the
        // message.
        if (e.Fault() == zb::TStoreFault::Unencodable)
            FocusUnencodableField();
        return;
    }
    // Reached only when SaveFirma threw nothing.
    accept();
}

QString TFirmaDialog::NotSavedText()
{
    return QStringLiteral("Die Angaben konnten nicht gespeichert werden.");
}

void TFirmaDialog::FocusUnencodableField()
{
    // EncodeCp1252 reports whether the text converts; the bytes are discarded.
    const auto storable = [](const QString& text) {
        QByteArray bytes;
        return zb::EncodeCp1252(text, bytes);
    };
    // findChildren searches recursively, so the line edits inside the place and region combo boxes
    // are checked too. The first failing edit found gets focus and selection.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (storable(edit->text()))
            continue;
        edit->setFocus();
        edit->selectAll();
        return;
    }
    // The memo is checked only when no line edit failed.
    if (!storable(Memo_Bemerkung->toPlainText()))
        Memo_Bemerkung->setFocus();
}

void TFirmaDialog::TakeoverClicked()
{
    // The chooser lists every book but this one, so data cannot be taken over from the book
    // itself.
    TDLG_Buch_Change chooser(this, FBuchID);
    if (chooser.exec() != QDialog::Accepted)
        return;
    zb::TFirmaRecord record;
    bool found = false;
    try {
        // LoadFirmaForTakeover returns false when there is nothing to take over and throws
        // EStoreError when reading fails. Each of these cases ends with a message and leaves the
        // fields unchanged.
        found = zb::LoadFirmaForTakeover(chooser.GetBuchID(), FBuchID, FFirmaTyp, record);
    } catch (const zb::EStoreError& e) {
        ShowStoreFailure(QStringLiteral("Die Daten des gewählten Zahlbords konnten nicht gelesen werden."), e);
        return;
    }
    if (!found) {
        ShowInfoBox(QStringLiteral("Im gewählten Zahlbord sind keine Daten für die Übernahme vorhanden."));
        return;
    }
    // The own Firma_ID stays: saving writes the copy into this book's record.
    ShowRecord(record);
    // As after loading, any text enables a link button here, whatever FTrimForButtons says.
    Button_Mail->setEnabled(!record.Mail.isEmpty());
    Button_Internet->setEnabled(!record.Internet.isEmpty());
}

} // namespace zb
