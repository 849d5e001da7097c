// Electronic invoices in the real main window: "E-Rechnung öffnen..." on the
// booking page (the presenter answers the file dialog) shows the invoice,
// "Als Buchung übernehmen" fills the editor (one rate) and attaches the
// copied file when the booking is stored, or stores one booking per rate
// with the copy attached; the view saved as PDF; a file that cannot be read
// gives one message and stores nothing; on the documents page an invoice
// file opens in the dialog, any other file on the desktop.

#include "TestERechnung.h"
#include "RecordingPresenter.h"
#include "TestMain.h"
#include "WhenShown.h"

#include "core/AppState.h"
#include "core/Folders.h"
#include "core/PrinterMessage.h"
#include "core/documents/BuchungDokument.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "gui/Form_Konvix.h"
#include "gui/controls/FileOpener.h"
#include "gui/controls/QVTFilesListViewEx.h"
#include "gui/dialogs/einvoice/DLG_ERechnung.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/pages/bookings/Frame_Buchen.h"
#include "gui/pages/books/Frame_Verwaltung.h"
#include "gui/pages/documents/Frame_Dateien.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace zb;

namespace {

// The notice expected once a single-rate invoice has filled the booking editor; two tests expect
// it, one when the invoice comes through the booking page and one when it comes through the
// documents page.
const QString kVorbereitet = QStringLiteral(
    "Die Buchung wurde aus der E-Rechnung vorbereitet. Bitte ergänzen Sie die Kategorie und speichern Sie die "
    "Buchung; die E-Rechnung wird ihr dabei als Dokument zugewiesen.");

// Sends a press and then a release straight to the widget with sendEvent, so both are handled
// before the call returns, whatever widget has focus; the text is passed through as given.
void sendKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// A file that cannot be opened reads as "<missing>", so comparisons against expected bytes and the
// "%PDF-" prefix check fail instead of passing on empty data.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every text the laid-out pages draw, one string.
QString seitenText(const TReportDocument& doc)
{
    // Only Text operations are kept, page after page in drawing order; joining them lets
    // contains() find a fragment without knowing which page it is on.
    QStringList texte;
    for (const TReportPage& page : doc.pages)
        for (const TReportOp& op : page.ops)
            if (op.kind == TReportOp::Text)
                texte << op.text;
    return texte.join(QLatin1Char('\n'));
}

} // namespace

// Each test builds its own main window; the presenter records every message and file dialog, so
// cleanup can check that all expected ones happened.
class TestEInvoiceDialog : public QObject {
    Q_OBJECT

    RecordingPresenter m_messages;
    // Holds the invoice files and the PDF target; the folder is removed when the test object goes.
    QTemporaryDir m_in;
    // Paths handed to the file opener installed in init, in call order; no desktop program is
    // started.
    QStringList m_opened;

    int bookings() { return CountRows(QStringLiteral("tab_buchungen")); }
    QString bookFolder() const { return BuchOrdner(App().documentsRoot, QStringLiteral("Handel")); }

    // Truncates any earlier file of the same name; if the file cannot be opened, the path is still
    // returned but no file exists.
    QString writeInvoice(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_in.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        return path;
    }

    // Each step that fails returns nullptr, so the caller's QVERIFY(page) stops the test. A fresh
    // database gets the tables and the book "Handel" (start year 2024). It is closed before
    // Startup so the window opens it itself. The first row of the book list is then opened with
    // Ctrl+O, and the function waits until the booking page is the active frame.
    TFrame_Buchen* openBook(TForm_Konvix& w)
    {
        QDir().mkpath(DefaultDataDir());
        Store().Open(DefaultDataDir() + "Konvix.dbs");
        if (!CreateTables())
            return nullptr;
        Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES ('RB00000001', 'Handel', '2024')");
        Store().Close();
        if (!w.Startup())
            return nullptr;
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w))
            return nullptr;
        auto* books = qobject_cast<TFrame_Verwaltung*>(w.ActiveFrame());
        if (!books)
            return nullptr;
        books->ListBox()->setCurrentRow(0);
        books->ListBox()->setFocus();
        QTest::qWait(400);
        sendKey(books->ListBox(), Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
        if (!QTest::qWaitFor([&w] { return qobject_cast<TFrame_Buchen*>(w.ActiveFrame()) != nullptr; }))
            return nullptr;
        return qobject_cast<TFrame_Buchen*>(w.ActiveFrame());
    }

    // Looked up by object name on the booking page.
    static QPushButton* openButton(TFrame_Buchen* page)
    {
        return page->findChild<QPushButton*>(QStringLiteral("Button_ERechnung"));
    }

private slots:
    // Settings and data folders are emptied, so every test starts with no database. The printer
    // and help messages may appear at any time and are allowed without an expectation.
    void init()
    {
        QDir(SettingsFolderPath()).removeRecursively();
        QDir(DefaultDataDir()).removeRecursively();
        App() = AppState{};
        m_messages.ClearRecord();
        m_messages.Allow(NoPrinterMessageText());
        m_messages.Allow(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
        // The password prompt answers with an empty string, and the protection dialog with no
        // value, so neither waits for input.
        TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QString(); };
        TForm_Konvix::ProtectionDialog() = [](QWidget*, const QString&) -> std::optional<QString> {
            return std::nullopt;
        };
        m_opened.clear();
        SetFileOpener([this](const QString& path) {
            m_opened << path;
            return true;
        });
    }

    // Restores the default opener before checking that every expected message was seen.
    void cleanup()
    {
        SetFileOpener({});
        QVERIFY(m_messages.VerifyDone());
    }

    // One rate: the dialog shows seller and totals, the editor is filled,
    // and storing the booking attaches the copied file.
    void oneRate_fillsEditor_attachesOnSave()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        // Kept so the stored copy can be compared with it byte for byte.
        const QByteArray xml = UblRechnung(TTestRechnung());
        const QString path = writeInvoice(QStringLiteral("eingang.xml"), xml);
        m_messages.ExpectFile(path);
        QString gezeigt;
        bool warnungSichtbar = true;
        // Dialog state is captured before BuchungButton is clicked, and checked after the click
        // returns.
        whenShown<TDLG_ERechnung>([&](TDLG_ERechnung* dlg) {
            gezeigt = seitenText(dlg->Seiten());
            warnungSichtbar = dlg->WarnungenLabel()->isVisible();
            dlg->BuchungButton()->click();
        });
        // Registered before the click because the notice appears while the click is still being
        // handled.
        m_messages.Expect(kVorbereitet);
        openButton(page)->click();
        // Confirms that the file dialog and the notice were both used up by the single click.
        QVERIFY(m_messages.VerifyDone());
        // Each fragment is checked on its own; QVERIFY2 reports the one that is missing.
        for (const char* teil : {"Rechnung", "Muster GmbH", "Handel Meier", "USt-IdNr.: DE123456789", "30.11.2026",
                                 "Beratung", "200,00 €", "38,00 €", "238,00 €", "DE02120300000000202051"})
            QVERIFY2(gezeigt.contains(QString::fromUtf8(teil)), teil);
        QVERIFY(!warnungSichtbar);

        // The year comes from the invoice date 30.11.2026, not from the book's start year 2024;
        // the date field shows only day and month.
        QCOMPARE(page->BuchungsJahr(), QStringLiteral("2026"));
        QCOMPARE(page->EditDatum()->text(), QStringLiteral("30.11."));
        QCOMPARE(page->BuchungsartBox()->currentIndex(), 1);
        QCOMPARE(page->BuchungstextBox()->currentText(), QStringLiteral("Muster GmbH, Rechnung RE-2026-17"));
        QCOMPARE(page->EditBeleg()->text(), QStringLiteral("RE-2026-17"));
        // Gross amount with a decimal comma: 200,00 net + 38,00 tax = 238,00. The store later
        // keeps it as "238.00".
        QCOMPARE(page->EditBetrag()->text(), QStringLiteral("238,00"));
        QCOMPARE(page->SteuerBox()->currentText(), QStringLiteral("19,00"));
        // The editor is filled but unsaved; nothing is stored until SaveButton.
        QVERIFY(page->ChangeDaten());
        QCOMPARE(bookings(), 0);

        // The category is the part the notice asks the user to add before saving.
        page->KategorieBox()->setEditText(QStringLiteral("Fremdleistungen"));
        page->SaveButton()->click();
        QCOMPARE(bookings(), 1);
        const QueryResult r = Store().Query(QStringLiteral("SELECT Buchung_ID, Dokument, Betrag FROM tab_buchungen"));
        QCOMPARE(r.Field(0, QStringLiteral("Betrag")), QStringLiteral("238.00"));
        const QString stored = r.Field(0, QStringLiteral("Dokument"));
        // A relative path below the book folder with a backslash separator; the name carries the
        // invoice date 20261130 and the suffix _1.
        QCOMPARE(stored, QStringLiteral("E-Rechnungen\\E-Rechnung_20261130_1.xml"));
        QCOMPARE(readAll(DokumentPfad(bookFolder(), stored)), xml);
        // The list model has the new booking, and the row is marked as having a document.
        const int row = page->Model()->FindRow(r.Field(0, QStringLiteral("Buchung_ID")));
        QVERIFY(row >= 0);
        QVERIFY(page->Model()->Row(row)->DokumentState);

        // The next booking typed is no longer tied to the invoice.
        page->BuchungstextBox()->setEditText(QStringLiteral("Porto"));
        page->EditBetrag()->setText(QStringLiteral("5"));
        page->SaveButton()->click();
        QCOMPARE(bookings(), 2);
        // Only one of the two bookings has a document, so the second save did not reuse the
        // invoice copy.
        QCOMPARE(Store().Query(QStringLiteral("SELECT COUNT(*) N FROM tab_buchungen WHERE Dokument<>''"))
                     .Field(0, QStringLiteral("N")),
                 QStringLiteral("1"));
    }

    // Several rates: after the question one booking per rate is stored,
    // each with the copy attached.
    void twoRates_storesOneBookingPerRate()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        const QString path = writeInvoice(QStringLiteral("zwei.xml"), UblRechnung(ZweiSaetze()));
        m_messages.ExpectFile(path);
        whenShown<TDLG_ERechnung>([](TDLG_ERechnung* dlg) { dlg->BuchungButton()->click(); });
        // The question names both rates, and mrYes lets it go on; a second notice reports the
        // count.
        m_messages.Expect(QStringLiteral("Die E-Rechnung enthält 2 Steuersätze (19 %, 7 %). Es werden 2 Buchungen "
                                         "gespeichert, eine je Steuersatz, und die E-Rechnung wird jeder als Dokument "
                                         "zugewiesen. Fortfahren?"),
                          TModalResult::mrYes);
        m_messages.Expect(
            QStringLiteral("Es wurden 2 Buchungen gespeichert. Bitte ergänzen Sie bei Bedarf die Kategorien."));
        openButton(page)->click();
        QVERIFY(m_messages.VerifyDone());
        // Betrag is ordered numerically: as text "238.00" would sort before "53.50", because "2" <
        // "5".
        const QueryResult r =
            Store().Query(QStringLiteral("SELECT Betrag, Steuer, Buchungsart, Dokument FROM tab_buchungen ORDER BY CAST(Betrag AS REAL)"));
        QCOMPARE(r.RecordCount(), 2);
        QCOMPARE(r.Field(0, QStringLiteral("Betrag")), QStringLiteral("53.50"));
        QCOMPARE(r.Field(1, QStringLiteral("Betrag")), QStringLiteral("238.00"));
        // Both bookings point to the same stored file, and that file exists.
        QCOMPARE(r.Field(0, QStringLiteral("Dokument")), r.Field(1, QStringLiteral("Dokument")));
        QVERIFY(QFileInfo::exists(DokumentPfad(bookFolder(), r.Field(0, QStringLiteral("Dokument")))));
        QCOMPARE(page->BuchungsJahr(), QStringLiteral("2026"));
        QCOMPARE(page->Model()->BookingCount(), 2);
    }

    // "Als PDF speichern..." writes the file with ".pdf" added and asks
    // about that file once it exists.
    void savesViewAsPdf()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        // The stated line total no longer matches the lines, which is what makes the dialog show
        // its amount warning.
        TTestRechnung t;
        t.summePositionen = QStringLiteral("210.00");
        const QString path = writeInvoice(QStringLiteral("falsch.xml"), UblRechnung(t));
        // No extension: the dialog saves to ziel + ".pdf".
        const QString ziel = m_in.filePath(QStringLiteral("ansicht"));
        m_messages.ExpectFile(path);
        // The first PdfButton click takes this path and writes ziel.pdf. The second click gets the
        // same path, finds ziel.pdf existing, asks, and mrNo keeps the first file.
        m_messages.ExpectFile(ziel);
        m_messages.ExpectFile(ziel);
        m_messages.Expect(QStringLiteral("Die Datei \"%1.pdf\" existiert bereits! Überschreiben?").arg(ziel),
                          TModalResult::mrNo);
        bool warnungSichtbar = false;
        QString warnung;
        whenShown<TDLG_ERechnung>([&](TDLG_ERechnung* dlg) {
            warnungSichtbar = dlg->WarnungenLabel()->isVisible();
            warnung = dlg->WarnungenLabel()->text();
            dlg->PdfButton()->click();
            dlg->PdfButton()->click();
            // Rejecting closes the view without taking the invoice over, so no booking is stored.
            dlg->reject();
        });
        openButton(page)->click();
        QVERIFY(m_messages.VerifyDone());
        QVERIFY(warnungSichtbar);
        QVERIFY2(warnung.startsWith(QStringLiteral("Achtung: Die Beträge der Rechnung stimmen nicht überein.")),
                 qPrintable(warnung));
        // A file that is missing reads as "<missing>", which fails this prefix check.
        QVERIFY(readAll(ziel + QStringLiteral(".pdf")).startsWith("%PDF-"));
        QVERIFY(!QFileInfo::exists(ziel));
        QCOMPARE(bookings(), 0);
    }

    void unreadableFile_oneMessage_nothingStored()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        // Cut off after an opening tag, so the XML cannot be parsed.
        const QString path = writeInvoice(QStringLiteral("kaputt.xml"), "<ubl:Invoice xmlns:ubl=\"x\"><cbc:ID>");
        m_messages.ExpectFile(path);
        // The error message must name the file.
        m_messages.ExpectContaining(QStringLiteral("kaputt.xml"));
        openButton(page)->click();
        QVERIFY(m_messages.VerifyDone());
        // Exactly one message, of the error type.
        QCOMPARE(m_messages.Texts().size(), 1);
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtError);
        QCOMPARE(bookings(), 0);
        QVERIFY(!page->ChangeDaten());
        // No invoice folder was created, so a copy is made only for an invoice that was read.
        QVERIFY(!QFileInfo::exists(bookFolder() + QStringLiteral("E-Rechnungen")));
    }

    // On the documents page an invoice file opens in the dialog, and taking
    // it over moves to the booking page; a PDF without invoice still opens
    // on the desktop.
    void documentsPage_opensInvoiceFiles()
    {
        TForm_Konvix w;
        QVERIFY(openBook(w));
        QVERIFY(w.ShowFrame(TPageKind::Dateien));
        auto* dateien = qobject_cast<TFrame_Dateien*>(w.ActiveFrame());
        QVERIFY(dateien);
        // The documents page has its own invoice button.
        QVERIFY(dateien->Button(QStringLiteral("TB_Datei_ERechnung")));
        const QString folder = bookFolder();
        // The book folder may not exist yet on a fresh database.
        QVERIFY(QDir().mkpath(folder));
        {
            QFile f(folder + QStringLiteral("eingang.xml"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(UblRechnung(TTestRechnung()));
        }
        {
            QFile f(folder + QStringLiteral("brief.pdf"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A minimal PDF with no invoice in it, so it must go to the desktop opener.
            f.write("%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");
        }
        TQVTFilesListViewEx* list = dateien->FileList();
        list->SetDirectory(folder);
        // Finds a file's row by its name column, or -1 if it is not listed.
        auto rowOf = [list](const QString& name) {
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->Text(i, TQVTFilesListViewEx::colName) == name)
                    return i;
            return -1;
        };

        list->SelectRow(rowOf(QStringLiteral("brief.pdf")));
        QVERIFY(list->OpenSelected());
        // The recording opener returns true, so OpenSelected reports success without starting
        // anything.
        QCOMPARE(m_opened, QStringList{folder + QStringLiteral("brief.pdf")});

        bool gezeigt = false;
        whenShown<TDLG_ERechnung>([&](TDLG_ERechnung* dlg) {
            gezeigt = seitenText(dlg->Seiten()).contains(QStringLiteral("Muster GmbH"));
            dlg->BuchungButton()->click();
        });
        m_messages.Expect(kVorbereitet);
        list->SelectRow(rowOf(QStringLiteral("eingang.xml")));
        // Emits the double-click signal directly, so the view takes the same path a real double
        // click would.
        emit list->itemDoubleClicked(list->topLevelItem(rowOf(QStringLiteral("eingang.xml"))), 0);
        QVERIFY(gezeigt);
        // The invoice was not handed to the desktop opener; the count stays at the PDF's single
        // entry.
        QCOMPARE(m_opened.size(), 1);
        // The page switch and the notice may happen after the signal returns, so both are polled.
        QVERIFY(QTest::qWaitFor([&w] { return qobject_cast<TFrame_Buchen*>(w.ActiveFrame()) != nullptr; }));
        QVERIFY(QTest::qWaitFor([this] { return m_messages.Texts().contains(kVorbereitet); }));
        auto* page = qobject_cast<TFrame_Buchen*>(w.ActiveFrame());
        QCOMPARE(page->EditBetrag()->text(), QStringLiteral("238,00"));
        QCOMPARE(page->BuchungstextBox()->currentText(), QStringLiteral("Muster GmbH, Rechnung RE-2026-17"));
        // The filled editor is unsaved input: closing the window asks.
        m_messages.Expect(QStringLiteral("Sollen die Änderungen jetzt gespeichert werden?"), TModalResult::mrNo);
    }
};

ZB_GUI_TEST_MAIN(TestEInvoiceDialog)
#include "tst_einvoicedialog.moc"
