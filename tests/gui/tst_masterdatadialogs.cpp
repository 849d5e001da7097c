// The master data dialogs on the offscreen platform: the own company, the
// three outside parties and the book chooser, driven through their windows
// against a real database.

#include "TestMain.h"
#include "RecordingPresenter.h"
#include "Keys.h"

#include "core/Staedte.h"
#include "core/masterdata/Firmen.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "gui/dialogs/masterdata/DLG_Buch_Change.h"
#include "gui/dialogs/masterdata/DLG_Firmen.h"
#include "gui/dialogs/masterdata/DLG_Unternehmen.h"
#include "gui/dialogs/masterdata/Stammdaten.h"
#include "gui/dialogs/DLG_Info.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace zb;

using zb::TFirmaRecord;
using zb::TFirmaTyp;

namespace {
// Two book ids that init inserts before every test; kBuch1 is the book the dialogs mostly edit,
// and kBuch2 is the source for takeovers and the book that must stay untouched.
const QString kBuch1 = QStringLiteral("BU00000001");
const QString kBuch2 = QStringLiteral("BU00000002");

// Writes a minimal book row straight into tab_buecher, with empty company and tax-office links and
// start year 2024, so each test starts with books but no master data; the name is what the chooser
// lists.
void insertBuch(const QString& id, const QString& name)
{
    Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Unternehmen_ID, Finanzamt_ID, Bezeichnung, "
                                "Startjahr, Beschreibung) VALUES (:Id, '', '', :Name, '2024', '')"),
                 {{"Id", id}, {"Name", name}});
}

// Reads the link column that tab_buecher keeps for the given party kind, as chosen by
// FirmaLinkColumn, for one book; an empty string means the book has no record of that kind yet.
// Field(0, ...) reads only the first row.
QString linkOf(const QString& buchId, TFirmaTyp typ)
{
    return Store()
        .Query(QStringLiteral("SELECT ") + zb::FirmaLinkColumn(typ) + QStringLiteral(" L FROM tab_buecher WHERE Buch_ID=:Id"),
               {{"Id", buchId}})
        .Field(0, QStringLiteral("L"));
}

// Counts every row of tab_firmen whatever its kind or book, so tests can tell whether a save
// inserted a row, updated one or wrote nothing.
int firmenCount()
{
    return Store().Query(QStringLiteral("SELECT COUNT(*) N FROM tab_firmen")).Field(0, QStringLiteral("N")).toInt();
}

// Runs once the next modal dialog is up: picks the book with that name in
// the chooser (empty: none) and presses OK, or cancels.
void AnswerChooser(const QString& bookName, bool ok, bool* seen = nullptr)
{
    // The zero-delay timer fires only once control returns to an event loop, which here is the
    // modal loop of the chooser opened by the click that follows this call; queuing it first lets
    // the test answer a dialog that would otherwise block it. The seen pointer stays valid because
    // the caller's click does not return until the chooser closes.
    QTimer::singleShot(0, [=] {
        // If no modal dialog is active, or a different dialog is, the lambda does nothing and seen
        // stays false, which callers check.
        auto* chooser = qobject_cast<TDLG_Buch_Change*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        if (seen)
            *seen = true;
        // Selects the last row whose text matches; an empty or unknown name selects nothing, so
        // the chooser keeps whatever selection it had.
        for (int i = 0; i < chooser->ListBox_Buecher->count(); ++i)
            if (chooser->ListBox_Buecher->item(i)->text() == bookName)
                chooser->ListBox_Buecher->setCurrentRow(i);
        // Pressing OK or Cancel ends the chooser's modal loop, so the click on Button_Uebernahme
        // in the test returns.
        if (ok)
            QTest::mouseClick(chooser->Button_OK, Qt::LeftButton);
        else
            QTest::mouseClick(chooser->Button_Cancel, Qt::LeftButton);
    });
}
} // namespace

// Holds one database per test function inside a temporary directory that lives as long as the test
// object, and records each URL the dialogs hand to the opener instead of starting a program.
class TestMasterDataDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // URLs passed to TFirmaDialog's opener during the current test, in call order; init clears it.
    QList<QUrl> m_opened;

private slots:
    // Runs before each test function: resets program-wide state, creates a fresh database file for
    // the test, builds the schema, inserts the two books and redirects the URL opener into
    // m_opened.
    void init()
    {
        ResetProgramGlobals();
        // Naming the file after the test function and removing any old copy gives each test only
        // its own two books and no leftover master data, e.g. md-companyLayout.dbs; data rows of
        // one function reuse the name but still start from a removed file.
        const QString path = m_dir.filePath(QStringLiteral("md-%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
        insertBuch(kBuch1, QStringLiteral("Erstes Buch"));
        insertBuch(kBuch2, QStringLiteral("Zweites Buch"));
        m_opened.clear();
        // The opener reports success for every URL and stores it, so tests can compare what would
        // have been opened; it captures this, so cleanup must replace it.
        TFirmaDialog::UrlOpener() = [this](const QUrl& url) {
            m_opened << url;
            return true;
        };
    }
    // Closes the database before the next init opens another file, and swaps the opener for one
    // that records nothing and reports failure, so no lambda holding this outlives the test.
    void cleanup()
    {
        Store().Close();
        TFirmaDialog::UrlOpener() = [](const QUrl&) { return false; };
    }

    void companyLayout();
    void kindsLabels_data();
    void kindsLabels();
    void townAndRegionLists();
    void firstSaveCreatesThenUpdates();
    void ctrlSSavesEscapeCancels();
    void threeKindsThroughTheirDialogs();
    void quotesAndUmlautsSurvive();
    void remarkCounter_data();
    void remarkCounter();
    void mailAndWebButtons();
    void webAddressOtherThanHttpIsNotOpened();
    void ibanBicQuestion_data();
    void ibanBicQuestion();
    void takeoverFromBookWithoutData();
    void takeoverThenCancelChangesNothing();
    void takeoverThenSaveCopies();
    void chooserWithOneBook();
    void chooserSelection();
    void aboutBoxNamesTownListSource();
    void menuEntryPoint_data();
    void menuEntryPoint();
    void menuEntryPointWithoutBook();
};

// Checks the company dialog without showing it: caption, field limits, labels, buttons, and that a
// book with no company record gives an empty firm id.
void TestMasterDataDialogs::companyLayout()
{
    TDLG_Unternehmen dlg(nullptr, kBuch1);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Stammdaten"));
    QCOMPARE(dlg.Label_Titel->text(), QStringLiteral("Angaben zum Unternehmen"));
    // kBuch1 has an empty company link after init, so the dialog starts without a record and its
    // id is empty.
    QCOMPARE(dlg.GetFirmaID(), QString());
    // Each pair ties an input to its maxLength; the town and region combo boxes are editable, so
    // their limits sit on their line edits.
    const QList<QPair<QLineEdit*, int>> limits = {
        {dlg.Edit_Name, 50}, {dlg.Edit_Bereich, 50}, {dlg.Edit_Inhaber, 50}, {dlg.Edit_Strasse, 50},
        {dlg.Edit_Plz, 10}, {dlg.ComboBox_Ort->lineEdit(), 50}, {dlg.ComboBox_Region->lineEdit(), 50},
        {dlg.Edit_Telefon, 20}, {dlg.Edit_Fax, 20}, {dlg.Edit_Mail, 50}, {dlg.Edit_Internet, 100},
        {dlg.Edit_UStIdNr, 20}, {dlg.Edit_Steuernummer, 20}, {dlg.Edit_Bank, 50}, {dlg.Edit_Kontoinhaber, 50},
        {dlg.Edit_BLZ, 30}, {dlg.Edit_Konto, 30}, {dlg.Edit_IBAN, 30}, {dlg.Edit_BIC, 30}};
    for (const auto& [edit, limit] : limits)
        QCOMPARE(edit->maxLength(), limit);
    // Labels are collected from every child QLabel, so the check depends only on captions, not on
    // object names.
    QStringList labels;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        labels << l->text();
    for (const char* text : {"Name:", "Bereich:", "Inhaber:", "Straße:", "Plz:", "Ort:", "Bundesland:", "Telefon:",
                             "Fax:", "E-Mail:", "Internet:", "USt-IdNr.:", "Steuernummer:", "Kreditinstitut:",
                             "Kontoinhaber:", "Blz:", "Konto-Nr.:", "IBAN:", "BIC:", "Bemerkung:"})
        QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
    // Only the first 16 characters are compared, so the check holds whatever the counter label
    // adds after the count.
    QCOMPARE(dlg.Label_Bemerkung_Count->text().left(16), QStringLiteral("Noch 255 Zeichen"));
    QCOMPARE(dlg.Button_Save->text(), QStringLiteral("Speichern "));
    QVERIFY(dlg.Button_Save->isDefault());
    QCOMPARE(dlg.Button_Cancel->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(dlg.Button_Help->text(), QStringLiteral("?"));
    QCOMPARE(dlg.Button_Help->toolTip(), QStringLiteral("Hilfe"));
    QCOMPARE(dlg.Button_Uebernahme->text(), QStringLiteral("Übernahme "));
    QCOMPARE(dlg.Button_Uebernahme->toolTip(), QStringLiteral("Daten aus einem anderen Buch übernehmen"));
    QCOMPARE(dlg.Button_Mail->toolTip(), QStringLiteral("Mailprogramm starten"));
    QCOMPARE(dlg.Button_Internet->toolTip(), QStringLiteral("Webseite öffnen"));
    QVERIFY(dlg.Edit_Mail->font().underline());
    // Both link buttons start disabled because the mail and web fields are empty for a new record.
    QVERIFY(!dlg.Button_Mail->isEnabled());
    QVERIFY(!dlg.Button_Internet->isEnabled());
    QCOMPARE(TFirmaDialog::HelpTopic, 1005);
}

// One row per outside party kind, with the heading and the caption that kind gives to the number
// field.
void TestMasterDataDialogs::kindsLabels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("number");
    QTest::newRow("employment office") << int(TFirmaTyp::ftArbeitsamt) << "Angaben zum Arbeitsamt" << "Nummer BG:";
    QTest::newRow("tax office") << int(TFirmaTyp::ftFinanzamt) << "Angaben zum Finanzamt" << "Steuernummer:";
    QTest::newRow("tax adviser") << int(TFirmaTyp::ftSteuerberater) << "Angaben zum Steuerberater" << "Kundennummer:";
}

void TestMasterDataDialogs::kindsLabels()
{
    QFETCH(int, kind);
    QFETCH(QString, heading);
    QFETCH(QString, number);
    // The enum travels through the data table as int and is cast back here.
    TDLG_Firmen dlg(nullptr, TFirmaTyp(kind), kBuch1);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Stammdaten"));
    QCOMPARE(dlg.Label_Titel->text(), heading);
    QCOMPARE(dlg.Label_Steuernummer->text(), number);
    // The outside-party dialog leaves its bank and VAT input members null rather than creating
    // hidden widgets, so code using them must check for null.
    QVERIFY(!dlg.Edit_IBAN && !dlg.Edit_Bank && !dlg.Edit_UStIdNr);
    QStringList labels;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        labels << l->text();
    QVERIFY(labels.contains(QStringLiteral("Institution/Agentur:")));
    QVERIFY(labels.contains(QStringLiteral("Ansprechpartner:")));
    QVERIFY(!labels.contains(QStringLiteral("IBAN:")));
}

void TestMasterDataDialogs::townAndRegionLists()
{
    TDLG_Unternehmen dlg(nullptr, kBuch1);
    // The town list of the program, in its order.
    const QStringList towns = LoadStaedteList();
    // More than 2000 entries guards against an empty or truncated list that loaded without error.
    QVERIFY(towns.size() > 2000);
    // The combo box must hold the whole list in the same order, so its first and last items match
    // the loaded list, whose last entry is Zwönitz.
    QCOMPARE(dlg.ComboBox_Ort->count(), towns.size());
    QCOMPARE(dlg.ComboBox_Ort->itemText(0), towns.first());
    QCOMPARE(dlg.ComboBox_Ort->itemText(towns.size() - 1), QStringLiteral("Zwönitz"));
    QCOMPARE(dlg.ComboBox_Ort->maxVisibleItems(), 12);
    QCOMPARE(dlg.ComboBox_Region->count(), 16);
    QCOMPARE(dlg.ComboBox_Region->itemText(0), QStringLiteral("Baden-Württemberg"));
    QCOMPARE(dlg.ComboBox_Region->itemText(15), QStringLiteral("Thüringen"));
    // Completion offers the towns beginning with what is typed.
    dlg.show();
    // The window is shown and exposed before the completer is used, as in normal use.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCompleter* completer = dlg.ComboBox_Ort->completer();
    QVERIFY(completer);
    // setCompletionPrefix filters the completer's model, and setCurrentRow returns false past the
    // last match, so the loop collects every match; the lowercase prefix "freib" must still find
    // "Freiburg im Breisgau", so matching ignores case.
    completer->setCompletionPrefix(QStringLiteral("freib"));
    QStringList found;
    for (int i = 0; completer->setCurrentRow(i); ++i)
        found << completer->currentCompletion();
    QVERIFY(found.contains(QStringLiteral("Freiburg im Breisgau")));
    // Every match must begin with the prefix, ignoring case, which rules out matches found inside
    // a name.
    for (const QString& town : found)
        QVERIFY2(town.startsWith(QStringLiteral("Freib"), Qt::CaseInsensitive), qPrintable(town));
    // A town that is not in the list may be typed.
    dlg.ComboBox_Ort->setEditText(QStringLiteral("Kleinkleckersdorf"));
    // Free text outside the list stays in the editable town box, so the saved town is not limited
    // to list entries.
    QCOMPARE(dlg.ComboBox_Ort->currentText(), QStringLiteral("Kleinkleckersdorf"));
}

void TestMasterDataDialogs::firstSaveCreatesThenUpdates()
{
    // The recorder captures any message box; none may appear, even though the IBAN is entered with
    // spaces.
    RecordingPresenter presenter;
    QString firmaId;
    {
        TDLG_Unternehmen dlg(nullptr, kBuch1);
        dlg.show();
        dlg.Edit_Name->setText(QStringLiteral("Weiß Gartenbau"));
        dlg.ComboBox_Ort->setEditText(QStringLiteral("Freiburg im Breisgau"));
        dlg.ComboBox_Region->setCurrentIndex(0);
        dlg.Edit_IBAN->setText(QStringLiteral("DE89 3704 0044 0532 0130 00"));
        // Saving for a book without a company record inserts a tab_firmen row, writes its id into
        // the book's company link and accepts the dialog.
        QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        firmaId = dlg.GetFirmaID();
    }
    QVERIFY(presenter.Messages().isEmpty());
    // New ids begin with FA, and the row stores Typ 1 for the own company; the region combo stores
    // its item text, not the index.
    QVERIFY(firmaId.startsWith(QStringLiteral("FA")));
    QCOMPARE(firmenCount(), 1);
    QCOMPARE(linkOf(kBuch1, TFirmaTyp::ftUnternehmen), firmaId);
    QueryResult r = Store().Query(QStringLiteral("SELECT * FROM tab_firmen"));
    QCOMPARE(r.Field(0, QStringLiteral("Typ")), QStringLiteral("1"));
    QCOMPARE(r.Field(0, QStringLiteral("Ort")), QStringLiteral("Freiburg im Breisgau"));
    QCOMPARE(r.Field(0, QStringLiteral("Region")), QStringLiteral("Baden-Württemberg"));

    // Opening again shows the record; saving again updates the same row.
    {
        TDLG_Unternehmen dlg(nullptr, kBuch1);
        // Constructing the dialog alone loads the linked record; show is not needed for the fields
        // to be filled.
        QCOMPARE(dlg.GetFirmaID(), firmaId);
        QCOMPARE(dlg.Edit_Name->text(), QStringLiteral("Weiß Gartenbau"));
        QCOMPARE(dlg.ComboBox_Ort->currentText(), QStringLiteral("Freiburg im Breisgau"));
        QCOMPARE(dlg.Edit_IBAN->text(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
        dlg.show();
        dlg.Edit_Name->setText(QStringLiteral("Weiß & Sohn"));
        QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
        // The id is unchanged after the second save and the row count below stays 1, so an
        // existing link leads to an update of that row rather than an insert.
        QCOMPARE(dlg.GetFirmaID(), firmaId);
    }
    QCOMPARE(firmenCount(), 1);
    r = Store().Query(QStringLiteral("SELECT * FROM tab_firmen"));
    QCOMPARE(r.Field(0, QStringLiteral("Name")), QStringLiteral("Weiß & Sohn"));
    // The other book is untouched.
    QCOMPARE(linkOf(kBuch2, TFirmaTyp::ftUnternehmen), QString());
}

void TestMasterDataDialogs::ctrlSSavesEscapeCancels()
{
    RecordingPresenter presenter;
    {
        TDLG_Firmen dlg(nullptr, TFirmaTyp::ftFinanzamt, kBuch1);
        dlg.show();
        // Key events need an active window, so the test waits for activation before sending keys.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.Edit_Name->setFocus();
        dlg.Edit_Name->setText(QStringLiteral("Abgebrochen"));
        // Escape with focus in an edit rejects and hides the dialog, and nothing is written, as
        // the count of 0 below shows.
        Keys::Send(dlg.Edit_Name, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!dlg.isVisible());
    }
    QCOMPARE(firmenCount(), 0);
    {
        TDLG_Firmen dlg(nullptr, TFirmaTyp::ftFinanzamt, kBuch1);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Focus sits in the multi-line remark memo, so Ctrl+S must save from there too instead of
        // being taken as editor input.
        dlg.Memo_Bemerkung->setFocus();
        dlg.Edit_Name->setText(QStringLiteral("Finanzamt Freiburg-Stadt"));
        Keys::Shortcut(dlg.Memo_Bemerkung, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    QCOMPARE(firmenCount(), 1);
    QCOMPARE(Store().Query(QStringLiteral("SELECT Name FROM tab_firmen")).Field(0, QStringLiteral("Name")),
             QStringLiteral("Finanzamt Freiburg-Stadt"));
    QVERIFY(presenter.Messages().isEmpty());
}

void TestMasterDataDialogs::threeKindsThroughTheirDialogs()
{
    // Each kind is saved through its own dialog on the same book, so the book ends with three
    // links and the table with three rows.
    const TFirmaTyp kinds[] = {TFirmaTyp::ftArbeitsamt, TFirmaTyp::ftFinanzamt, TFirmaTyp::ftSteuerberater};
    for (TFirmaTyp typ : kinds) {
        TDLG_Firmen dlg(nullptr, typ, kBuch1);
        dlg.show();
        // The heading text and the numeric kind value give each kind distinct data, so each stored
        // row can be matched back to its kind.
        dlg.Edit_Name->setText(TDLG_Firmen::HeadingFor(typ));
        dlg.Edit_Steuernummer->setText(QString::number(zb::FirmaTypValue(typ)));
        QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
    }
    QCOMPARE(firmenCount(), 3);
    for (TFirmaTyp typ : kinds) {
        const QString id = linkOf(kBuch1, typ);
        QVERIFY(!id.isEmpty());
        const QueryResult r = Store().Query(QStringLiteral("SELECT * FROM tab_firmen WHERE Firma_ID=:Id"), {{"Id", id}});
        QCOMPARE(r.Field(0, QStringLiteral("Typ")).toInt(), zb::FirmaTypValue(typ));
        QCOMPARE(r.Field(0, QStringLiteral("Steuernummer")), QString::number(zb::FirmaTypValue(typ)));
        // Columns that the outside-party dialog has no inputs for stay empty in the stored row.
        for (const char* column : {"UStIdNr", "Bank", "BLZ", "Konto", "Kontoinhaber", "IBAN", "BIC"})
            QVERIFY2(r.Field(0, QString::fromLatin1(column)).isEmpty(), column);
        // A fresh dialog for the same book and kind finds the record through the book's link for
        // that kind.
        TDLG_Firmen reread(nullptr, typ, kBuch1);
        QCOMPARE(reread.Edit_Name->text(), TDLG_Firmen::HeadingFor(typ));
        QCOMPARE(reread.GetFirmaID(), id);
    }
    // Saving the outside parties never touches the own-company link.
    QCOMPARE(linkOf(kBuch1, TFirmaTyp::ftUnternehmen), QString());
}

void TestMasterDataDialogs::quotesAndUmlautsSurvive()
{
    // Double quotes, ampersand, umlauts, ß, an en dash, a newline and the euro sign must all come
    // back unchanged after a save and reload through the database.
    const QString name = QStringLiteral("\"Müller\" & Söhne – Straßenbau");
    const QString remark = QStringLiteral("Erste Zeile \"zitiert\"\nZweite: äöüÄÖÜß €");
    {
        TDLG_Unternehmen dlg(nullptr, kBuch1);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.Edit_Name->setFocus();
        // The first 20 characters go in as key events, so the edit must accept them from the
        // keyboard; setText then puts in the whole name, which is what is saved.
        Keys::Type(dlg.Edit_Name, name.left(20));
        dlg.Edit_Name->setText(name);
        dlg.Memo_Bemerkung->setPlainText(remark);
        QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
    }
    // The second dialog is never shown; loading on construction is enough to read the values back.
    TDLG_Unternehmen dlg(nullptr, kBuch1);
    QCOMPARE(dlg.Edit_Name->text(), name);
    QCOMPARE(dlg.Memo_Bemerkung->toPlainText(), remark);
}

// Each row gives the final remark length, the expected counter text and whether it is red: 239
// leaves 16 and is grey, 240 leaves 15 and is red, 255 closes input, and 300 is cut to 255.
void TestMasterDataDialogs::remarkCounter_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("red");
    QTest::newRow("239") << 239 << "Noch 16 Zeichen..." << false;
    QTest::newRow("240") << 240 << "Noch 15 Zeichen..." << true;
    QTest::newRow("254") << 254 << "Noch 1 Zeichen..." << true;
    QTest::newRow("255") << 255 << "Keine Eingabe mehr möglich!" << true;
    QTest::newRow("300 cut to 255") << 300 << "Keine Eingabe mehr möglich!" << true;
    QTest::newRow("1") << 1 << "Noch 254 Zeichen..." << false;
}

void TestMasterDataDialogs::remarkCounter()
{
    QFETCH(int, length);
    QFETCH(QString, text);
    QFETCH(bool, red);
    TDLG_Firmen dlg(nullptr, TFirmaTyp::ftSteuerberater, kBuch1);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    dlg.Memo_Bemerkung->setFocus();
    // length-1 characters are set directly and one more is typed, so the counter updates through a
    // real key press; for length 1 the memo starts empty.
    dlg.Memo_Bemerkung->setPlainText(QString(length - 1, QLatin1Char('x')));
    dlg.Memo_Bemerkung->moveCursor(QTextCursor::End);
    Keys::Type(dlg.Memo_Bemerkung, QStringLiteral("y"));
    // qMin caps the expected size at 255; for the 300 row, 299 set characters plus one typed leave
    // exactly 255.
    QCOMPARE(dlg.Memo_Bemerkung->toPlainText().size(), qMin(length, 255));
    QCOMPARE(dlg.Label_Bemerkung_Count->text(), text);
    // The colour is read from the palette's WindowText role: grey above 15 remaining characters,
    // red from 15 down.
    const QColor colour = dlg.Label_Bemerkung_Count->palette().color(QPalette::WindowText);
    QCOMPARE(colour, red ? QColor(Qt::red) : QColor(Qt::gray));
    // At the limit, typing adds nothing.
    if (length >= 255) {
        Keys::Type(dlg.Memo_Bemerkung, QStringLiteral("z"));
        QCOMPARE(dlg.Memo_Bemerkung->toPlainText().size(), 255);
    }
}

void TestMasterDataDialogs::mailAndWebButtons()
{
    // Own company: typing blanks alone leaves the mail button disabled.
    {
        TDLG_Unternehmen dlg(nullptr, kBuch1);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // For the own company, typing only blanks leaves the mail button off; it turns on once the
        // typed text holds something other than spaces.
        dlg.Edit_Mail->setFocus();
        Keys::Type(dlg.Edit_Mail, QStringLiteral("   "));
        QVERIFY(!dlg.Button_Mail->isEnabled());
        Keys::Type(dlg.Edit_Mail, QStringLiteral("info@example.de "));
        QVERIFY(dlg.Button_Mail->isEnabled());
        QTest::mouseClick(dlg.Button_Mail, Qt::LeftButton);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().toString(), QStringLiteral("mailto:info@example.de"));
        dlg.Edit_Internet->setFocus();
        Keys::Type(dlg.Edit_Internet, QStringLiteral(" www.example.de"));
        QVERIFY(dlg.Button_Internet->isEnabled());
        QTest::mouseClick(dlg.Button_Internet, Qt::LeftButton);
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(m_opened.last(), QUrl(QStringLiteral("http://www.example.de")));
        // A query in the address cannot add headers to the message.
        dlg.Edit_Mail->setText(QStringLiteral("a@example.de?attach=/etc/passwd"));
        QTest::mouseClick(dlg.Button_Mail, Qt::LeftButton);
        QVERIFY(m_opened.last().query().isEmpty());
        QCOMPARE(m_opened.last().scheme(), QStringLiteral("mailto"));
        // Only blanks are saved, so the next block can see how a stored value is treated on load.
        dlg.Edit_Mail->setText(QStringLiteral("   "));
        QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
    }
    // A stored address of only blanks enables the button when loaded.
    {
        TDLG_Unternehmen dlg(nullptr, kBuch1);
        // The stored blanks come back unchanged, and on load both buttons are on, so loading
        // applies a different rule from typing; the web field still holds the address typed
        // earlier.
        QCOMPARE(dlg.Edit_Mail->text(), QStringLiteral("   "));
        QVERIFY(dlg.Button_Mail->isEnabled());
        QVERIFY(dlg.Button_Internet->isEnabled());
    }
    // Outside parties: while editing, blanks alone enable it.
    {
        TDLG_Firmen dlg(nullptr, TFirmaTyp::ftArbeitsamt, kBuch1);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.Edit_Mail->setFocus();
        Keys::Type(dlg.Edit_Mail, QStringLiteral(" "));
        QVERIFY(dlg.Button_Mail->isEnabled());
        // Backspace removes the single blank and the button turns off again.
        Keys::Send(dlg.Edit_Mail, Qt::Key_Backspace);
        QVERIFY(!dlg.Button_Mail->isEnabled());
    }
}

void TestMasterDataDialogs::webAddressOtherThanHttpIsNotOpened()
{
    RecordingPresenter presenter;
    TDLG_Unternehmen dlg(nullptr, kBuch1);
    dlg.show();
    // Four addresses with another scheme or none: each must produce the message and never reach
    // the opener.
    for (const QString& address : {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                                   QStringLiteral("/home/user/datei.txt"), QStringLiteral("ftp://example.de")}) {
        // The expectation is renewed before each click because each click shows one message; four
        // are recorded in all.
        presenter.ExpectContaining(QStringLiteral("Die Internetadresse kann nicht geöffnet werden."));
        dlg.Edit_Internet->setText(address);
        // The button is enabled directly, so the click reaches the handler whatever the enabling
        // rule decides for these texts.
        dlg.Button_Internet->setEnabled(true);
        QTest::mouseClick(dlg.Button_Internet, Qt::LeftButton);
    }
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(presenter.Messages().size(), 4);
    QVERIFY(presenter.LastText().startsWith(QStringLiteral("Die Internetadresse kann nicht geöffnet werden.")));
    // An https address is opened exactly as given, with no prefix added, and is the only URL the
    // opener receives in this test.
    dlg.Edit_Internet->setText(QStringLiteral("https://example.de/seite"));
    QTest::mouseClick(dlg.Button_Internet, Qt::LeftButton);
    QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://example.de/seite"))});
}

// Pairs of IBAN and BIC with the confirmation texts expected in order; empty fields raise no
// question, and when both are wrong the IBAN question comes before the BIC one.
void TestMasterDataDialogs::ibanBicQuestion_data()
{
    QTest::addColumn<QString>("iban");
    QTest::addColumn<QString>("bic");
    QTest::addColumn<QStringList>("questions");
    const QString ibanQ = QStringLiteral("Die Angabe im Feld \"IBAN\" ist keine gültige IBAN (die Prüfziffern stimmen nicht)."
                                         "\n\nMöchten Sie trotzdem speichern?");
    const QString bicQ = QStringLiteral("Die Angabe im Feld \"BIC\" ist keine gültige BIC (8 oder 11 Zeichen: "
                                        "Bank, Land, Ort und Filiale).\n\nMöchten Sie trotzdem speichern?");
    // The wrong IBAN differs from the valid one only in its last digit, so only the check digits
    // reject it; COBADEF has 7 characters, outside the 8 or 11 that the message names.
    QTest::newRow("both valid") << "DE89370400440532013000" << "COBADEFFXXX" << QStringList();
    QTest::newRow("both empty") << "" << "" << QStringList();
    QTest::newRow("wrong IBAN") << "DE89370400440532013001" << "COBADEFFXXX" << QStringList{ibanQ};
    QTest::newRow("wrong BIC") << "DE89370400440532013000" << "COBADEF" << QStringList{bicQ};
    QTest::newRow("both wrong") << "DE00370400440532013000" << "12345678" << QStringList{ibanQ, bicQ};
}

void TestMasterDataDialogs::ibanBicQuestion()
{
    QFETCH(QString, iban);
    QFETCH(QString, bic);
    QFETCH(QStringList, questions);

    // Answering "Nein" keeps the dialog open with nothing written.
    if (!questions.isEmpty()) {
        RecordingPresenter presenter;
        presenter.Expect(questions.first(), TModalResult::mrNo);
        TDLG_Unternehmen dlg(nullptr, kBuch1);
        dlg.show();
        dlg.Edit_IBAN->setText(iban);
        dlg.Edit_BIC->setText(bic);
        QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
        QCOMPARE(presenter.Texts(), QStringList{questions.first()});
        // The question comes as a confirmation, not a warning or information box.
        QCOMPARE(presenter.Messages().first().type, TMsgDlgType::mtConfirmation);
        QVERIFY(dlg.isVisible());
        QCOMPARE(firmenCount(), 0);
    }
    // Answering "Ja" to every question saves as entered.
    RecordingPresenter presenter;
    // Yes to each question in order lets the save go through, and the values are stored exactly as
    // entered, invalid or not.
    for (const QString& question : questions)
        presenter.Expect(question, TModalResult::mrYes);
    TDLG_Unternehmen dlg(nullptr, kBuch1);
    dlg.show();
    dlg.Edit_IBAN->setText(iban);
    dlg.Edit_BIC->setText(bic);
    QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
    QCOMPARE(presenter.Texts(), questions);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const QueryResult r = Store().Query(QStringLiteral("SELECT * FROM tab_firmen"));
    QCOMPARE(r.Field(0, QStringLiteral("IBAN")), iban);
    QCOMPARE(r.Field(0, QStringLiteral("BIC")), bic);
}

void TestMasterDataDialogs::takeoverFromBookWithoutData()
{
    RecordingPresenter presenter;
    TDLG_Unternehmen dlg(nullptr, kBuch1);
    dlg.show();
    dlg.Edit_Name->setText(QStringLiteral("Bleibt"));
    bool seen = false;
    // The chooser answer is queued before the click; picking the second book, which has no company
    // record, gives an information message and leaves the typed name in place.
    AnswerChooser(QStringLiteral("Zweites Buch"), true, &seen);
    presenter.Expect(QStringLiteral("Im gewählten Zahlbord sind keine Daten für die Übernahme vorhanden."));
    QTest::mouseClick(dlg.Button_Uebernahme, Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(presenter.VerifyDone());
    QCOMPARE(presenter.Texts(), QStringList{QStringLiteral("Im gewählten Zahlbord sind keine Daten für die Übernahme vorhanden.")});
    QCOMPARE(presenter.Messages().first().type, TMsgDlgType::mtInformation);
    QCOMPARE(dlg.Edit_Name->text(), QStringLiteral("Bleibt"));

    // Tax office from a book that has only an employment office.
    {
        // The second book gets only an employment office, written by SaveClicked without showing
        // the dialog, so the tax office dialog on book 1 finds no tax office there: takeover looks
        // only at the same kind.
        TDLG_Firmen other(nullptr, TFirmaTyp::ftArbeitsamt, kBuch2);
        other.Edit_Name->setText(QStringLiteral("Agentur für Arbeit"));
        other.SaveClicked();
    }
    // ClearRecord drops the messages so far, so Texts below holds only the second message.
    presenter.ClearRecord();
    TDLG_Firmen fa(nullptr, TFirmaTyp::ftFinanzamt, kBuch1);
    fa.show();
    AnswerChooser(QStringLiteral("Zweites Buch"), true);
    presenter.Expect(QStringLiteral("Im gewählten Zahlbord sind keine Daten für die Übernahme vorhanden."));
    QTest::mouseClick(fa.Button_Uebernahme, Qt::LeftButton);
    QCOMPARE(presenter.Texts(), QStringList{QStringLiteral("Im gewählten Zahlbord sind keine Daten für die Übernahme vorhanden.")});
    // Nothing was taken over, so the new tax office form stays empty.
    QCOMPARE(fa.Edit_Name->text(), QString());
}

void TestMasterDataDialogs::takeoverThenCancelChangesNothing()
{
    RecordingPresenter presenter;
    {
        // Both books get a company; SaveClicked on a dialog that was never shown is enough to
        // write the record.
        TDLG_Unternehmen own(nullptr, kBuch1);
        own.Edit_Name->setText(QStringLiteral("Eigene Firma"));
        own.SaveClicked();
        TDLG_Unternehmen other(nullptr, kBuch2);
        other.Edit_Name->setText(QStringLiteral("Fremde Firma"));
        other.Edit_IBAN->setText(QStringLiteral("DE89370400440532013000"));
        other.SaveClicked();
    }
    {
        TDLG_Unternehmen dlg(nullptr, kBuch1);
        dlg.show();
        AnswerChooser(QStringLiteral("Zweites Buch"), true);
        // After the chooser picks the second book, the form shows that book's values, but so far
        // only in the widgets.
        QTest::mouseClick(dlg.Button_Uebernahme, Qt::LeftButton);
        QCOMPARE(dlg.Edit_Name->text(), QStringLiteral("Fremde Firma"));
        QCOMPARE(dlg.Edit_IBAN->text(), QStringLiteral("DE89370400440532013000"));
        // Cancel discards the copied values, so the first book's record still holds its own name
        // and an empty IBAN.
        QTest::mouseClick(dlg.Button_Cancel, Qt::LeftButton);
    }
    QVERIFY(presenter.Messages().isEmpty());
    TDLG_Unternehmen reread(nullptr, kBuch1);
    QCOMPARE(reread.Edit_Name->text(), QStringLiteral("Eigene Firma"));
    QCOMPARE(reread.Edit_IBAN->text(), QString());

    // Cancelling the chooser leaves the form as it was.
    reread.show();
    reread.Edit_Name->setText(QStringLiteral("Getippt"));
    bool seen = false;
    AnswerChooser(QStringLiteral("Zweites Buch"), false, &seen);
    QTest::mouseClick(reread.Button_Uebernahme, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(reread.Edit_Name->text(), QStringLiteral("Getippt"));
    QVERIFY(presenter.Messages().isEmpty());
}

void TestMasterDataDialogs::takeoverThenSaveCopies()
{
    {
        TDLG_Firmen other(nullptr, TFirmaTyp::ftSteuerberater, kBuch2);
        other.Edit_Name->setText(QStringLiteral("Kanzlei Sommer"));
        other.Edit_Steuernummer->setText(QStringLiteral("K-4711"));
        other.SaveClicked();
    }
    // Kept to prove later that saving in book 1 made a new row rather than linking the row of book
    // 2.
    const QString otherId = linkOf(kBuch2, TFirmaTyp::ftSteuerberater);
    QString ownId;
    {
        TDLG_Firmen dlg(nullptr, TFirmaTyp::ftSteuerberater, kBuch1);
        dlg.show();
        AnswerChooser(QStringLiteral("Zweites Buch"), true);
        QTest::mouseClick(dlg.Button_Uebernahme, Qt::LeftButton);
        QCOMPARE(dlg.Edit_Steuernummer->text(), QStringLiteral("K-4711"));
        QCOMPARE(dlg.GetFirmaID(), QString());   // still this book's own (none yet)
        dlg.Edit_Name->setText(QStringLiteral("Kanzlei Sommer, Zweigstelle"));
        // Saving inserts a new row for book 1 with the copied number and the edited name; book 2
        // keeps its id and its original name.
        QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
        ownId = dlg.GetFirmaID();
    }
    QVERIFY(!ownId.isEmpty());
    QVERIFY(ownId != otherId);
    QCOMPARE(linkOf(kBuch1, TFirmaTyp::ftSteuerberater), ownId);
    QCOMPARE(linkOf(kBuch2, TFirmaTyp::ftSteuerberater), otherId);
    TDLG_Firmen other(nullptr, TFirmaTyp::ftSteuerberater, kBuch2);
    QCOMPARE(other.Edit_Name->text(), QStringLiteral("Kanzlei Sommer"));
}

// With the second book deleted, the chooser opened from the first lists nothing, because it leaves
// out the book it was opened from; OK stays off and the chosen id is empty.
void TestMasterDataDialogs::chooserWithOneBook()
{
    Store().Exec(QStringLiteral("DELETE FROM tab_buecher WHERE Buch_ID=:Id"), {{"Id", kBuch2}});
    TDLG_Buch_Change chooser(nullptr, kBuch1);
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Zahlborde"));
    QCOMPARE(chooser.Label_Hinweis->text(), QStringLiteral("Bitte wählen Sie ein Zahlbord:"));
    QCOMPARE(chooser.ListBox_Buecher->count(), 0);
    QVERIFY(!chooser.Button_OK->isEnabled());
    QCOMPARE(chooser.GetBuchID(), QString());
}

void TestMasterDataDialogs::chooserSelection()
{
    // A third book makes two candidates when the chooser is opened from the second book; they are
    // listed as Erstes, then Drittes.
    insertBuch(QStringLiteral("BU00000003"), QStringLiteral("Drittes Buch"));
    TDLG_Buch_Change chooser(nullptr, kBuch2);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowActive(&chooser));
    QCOMPARE(chooser.ListBox_Buecher->count(), 2);
    QCOMPARE(chooser.ListBox_Buecher->item(0)->text(), QStringLiteral("Erstes Buch"));
    QCOMPARE(chooser.ListBox_Buecher->item(1)->text(), QStringLiteral("Drittes Buch"));
    QVERIFY(chooser.Button_OK->isDefault());
    // Nothing selected: OK is off at once, Enter does nothing.
    QVERIFY(!chooser.Button_OK->isEnabled());
    // Return would trigger the default button, but OK is disabled with nothing selected, so the
    // dialog stays open.
    Keys::Send(chooser.ListBox_Buecher, Qt::Key_Return);
    QVERIFY(chooser.isVisible());
    // Selecting row 1 enables OK, and GetBuchID returns that book's id before the dialog closes.
    chooser.ListBox_Buecher->setCurrentRow(1);
    QVERIFY(chooser.Button_OK->isEnabled());
    QCOMPARE(chooser.GetBuchID(), QStringLiteral("BU00000003"));
    Keys::Send(chooser.ListBox_Buecher, Qt::Key_Return);
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
}

// The source of the town list must be one whole line of the Label_Info text, found by splitting on
// newlines.
void TestMasterDataDialogs::aboutBoxNamesTownListSource()
{
    TDLG_Info info;
    auto* label = info.findChild<QLabel*>(QStringLiteral("Label_Info"));
    QVERIFY(label);
    QVERIFY(label->text().split(QLatin1Char('\n')).contains(
        QStringLiteral("Quelle: Statistisches Bundesamt (Destatis), Gemeindeverzeichnis, Gebietsstand 30.11.2025")));
}

// One row per kind, each with the heading that the dialog opened by ShowStammdaten must show.
void TestMasterDataDialogs::menuEntryPoint_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("heading");
    QTest::newRow("F5") << int(TFirmaTyp::ftUnternehmen) << "Angaben zum Unternehmen";
    QTest::newRow("F6") << int(TFirmaTyp::ftArbeitsamt) << "Angaben zum Arbeitsamt";
    QTest::newRow("F7") << int(TFirmaTyp::ftFinanzamt) << "Angaben zum Finanzamt";
    QTest::newRow("F8") << int(TFirmaTyp::ftSteuerberater) << "Angaben zum Steuerberater";
}

void TestMasterDataDialogs::menuEntryPoint()
{
    QFETCH(int, kind);
    QFETCH(QString, heading);
    RecordingPresenter presenter;
    QString shown;
    // ShowStammdaten runs the dialog modally, so the timer queued before it fills the name and
    // saves from inside that modal loop; capturing by reference holds because ShowStammdaten
    // returns only after the save.
    QTimer::singleShot(0, [&] {
        // The cast must succeed for all four kinds, so the dialog for each kind is a TFirmaDialog
        // with a heading, a name field and a save button.
        auto* dlg = qobject_cast<TFirmaDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        shown = dlg->Label_Titel->text();
        dlg->Edit_Name->setText(QStringLiteral("Über den Menüeintrag"));
        QTest::mouseClick(dlg->Button_Save, Qt::LeftButton);
    });
    // ShowStammdaten returns the dialog's result, Accepted after the save.
    QCOMPARE(ShowStammdaten(nullptr, TFirmaTyp(kind), kBuch1), int(QDialog::Accepted));
    QCOMPARE(shown, heading);
    QVERIFY(presenter.Messages().isEmpty());
    TFirmaRecord record;
    QString id;
    // LoadFirma reads the record through the book's link for that kind, so the save reached the
    // database.
    QVERIFY(zb::LoadFirma(kBuch1, TFirmaTyp(kind), record, id));
    QCOMPARE(record.Name, QStringLiteral("Über den Menüeintrag"));
}

// Without a book id no dialog opens: an information message asks for a book first, the result is
// Rejected and nothing is written.
void TestMasterDataDialogs::menuEntryPointWithoutBook()
{
    RecordingPresenter presenter;
    presenter.Expect(QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!"));
    QCOMPARE(ShowStammdaten(nullptr, TFirmaTyp::ftFinanzamt, QString()), int(QDialog::Rejected));
    QCOMPARE(presenter.Texts(), QStringList{QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!")});
    QCOMPARE(presenter.Messages().first().type, TMsgDlgType::mtInformation);
    QCOMPARE(firmenCount(), 0);
}

ZB_GUI_TEST_MAIN(TestMasterDataDialogs)
#include "tst_masterdatadialogs.moc"
