// The statement import of the booking page inside the real main window:
// the file is chosen through the presenter, read, and the preview shows
// one line per entry with its proposal, duplicates unchecked with their
// reason and "bereits gebucht?" marks; "Buchen" stores exactly the checked
// lines and the list shows them in their year; a rule made from a line
// changes the proposals, and so does one deleted from the list of rules;
// a store fault while booking shows one message and
// stores nothing, and the choices stay for another try. The statements are
// written by the test itself.

#include "RecordingPresenter.h"
#include "TestMain.h"
#include "WhenShown.h"

#include "core/AppState.h"
#include "core/Folders.h"
#include "core/NumberText.h"
#include "core/PrinterMessage.h"
#include "core/bank/ImportRegeln.h"
#include "core/lists/Listen.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "gui/Form_Konvix.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/pages/bookings/DLG_ImportRegel.h"
#include "gui/pages/bookings/DLG_ImportRegeln.h"
#include "gui/pages/bookings/DLG_Kontoauszug.h"
#include "gui/pages/bookings/Frame_Buchen.h"
#include "gui/pages/books/Frame_Verwaltung.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace zb;

namespace {

const QString kBuch = QStringLiteral("RB00000001");

struct TEintrag {
    const char* betrag;   // "119.00"
    const char* richtung; // CRDT / DBIT
    const char* datum;    // 2025-03-02
    QString name;
    const char* zweck;
    const char* referenz;
};

// A small camt.053.001.08 statement with booked entries.
QByteArray camt(const QList<TEintrag>& eintraege)
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">"
                               "<BkToCstmrStmt><GrpHdr><MsgId>M1</MsgId></GrpHdr><Stmt><Id>S1</Id>"
                               "<Acct><Id><IBAN>DE02120300000000202051</IBAN></Id></Acct>");
    for (const TEintrag& e : eintraege) {
        const QString partei = QLatin1String(e.richtung) == QLatin1String("CRDT") ? QStringLiteral("Dbtr")
                                                                                  : QStringLiteral("Cdtr");
        x += QStringLiteral("<Ntry><Amt Ccy=\"EUR\">%1</Amt><CdtDbtInd>%2</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>"
                            "<BookgDt><Dt>%3</Dt></BookgDt><ValDt><Dt>%3</Dt></ValDt>"
                            "<AcctSvcrRef>%4</AcctSvcrRef><NtryDtls><TxDtls>"
                            "<RltdPties><%5><Pty><Nm>%6</Nm></Pty></%5></RltdPties>"
                            "<RmtInf><Ustrd>%7</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>")
                 .arg(QLatin1String(e.betrag), QLatin1String(e.richtung), QLatin1String(e.datum),
                      QLatin1String(e.referenz), partei, e.name.toHtmlEscaped(),
                      QString::fromUtf8(e.zweck).toHtmlEscaped());
    }
    x += QStringLiteral("</Stmt></BkToCstmrStmt></Document>\n");
    return x.toUtf8();
}

// A small MT940 statement: two payments of the copy shop and the utility.
QByteArray mt940()
{
    const QString text = QStringLiteral(
        ":20:STARTUMSE\r\n"
        ":25:12030000/202051\r\n"
        ":28C:00001/001\r\n"
        ":60F:C250401EUR1000,00\r\n"
        ":61:2504020402DR25,00NDDTNONREF\r\n"
        ":86:105?00LASTSCHRIFT?20Toner?32Copy Shop\r\n"
        ":61:2504070407DR9,90NDDTNONREF\r\n"
        ":86:105?00LASTSCHRIFT?20Papier?32COPY SHOP Nord\r\n"
        ":61:2504080408DR35,70NDDTNONREF\r\n"
        ":86:105?00LASTSCHRIFT?20Abschlag Strom?32Stadtwerke\r\n"
        ":62F:C250408EUR929,40\r\n"
        "-\r\n");
    return text.toLatin1();
}

QString schreibe(const QString& name, const QByteArray& daten)
{
    const QString pfad = QDir(DefaultDataDir()).filePath(name);
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(daten) != daten.size())
        return QString();
    return pfad;
}

int zaehle(const QString& sql)
{
    return Store().Query(sql).Field(0, QStringLiteral("N")).toInt();
}

QLineEdit* textFeld(TDLG_Kontoauszug* d, int row)
{
    return qobject_cast<QLineEdit*>(d->Tabelle()->cellWidget(row, TDLG_Kontoauszug::kText));
}

QComboBox* kategorieFeld(TDLG_Kontoauszug* d, int row)
{
    return qobject_cast<QComboBox*>(d->Tabelle()->cellWidget(row, TDLG_Kontoauszug::kKategorie));
}

QComboBox* steuerFeld(TDLG_Kontoauszug* d, int row)
{
    return qobject_cast<QComboBox*>(d->Tabelle()->cellWidget(row, TDLG_Kontoauszug::kSteuer));
}

QString zelle(TDLG_Kontoauszug* d, int row, int col)
{
    return d->Tabelle()->item(row, col)->text();
}

bool gewaehlt(TDLG_Kontoauszug* d, int row)
{
    return d->Tabelle()->item(row, TDLG_Kontoauszug::kAuswahl)->checkState() == Qt::Checked;
}

void setzeAuswahl(TDLG_Kontoauszug* d, int row, bool an)
{
    d->Tabelle()->item(row, TDLG_Kontoauszug::kAuswahl)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
}

QStringList listenTexte(TFrame_Buchen* page)
{
    QStringList out;
    for (int i = 0; i < page->Model()->BookingCount(); ++i)
        out << page->Model()->Row(i)->Buchungstext;
    return out;
}

} // namespace

class TestBankImportDialog : public QObject {
    Q_OBJECT

    RecordingPresenter m_messages;

    // Starts the window on a database with one book (categories of both
    // kinds, a typed booking of the utility) and opens that book.
    TFrame_Buchen* openBook(TForm_Konvix& w)
    {
        QDir().mkpath(DefaultDataDir());
        Store().Open(DefaultDataDir() + "Konvix.dbs");
        if (!CreateTables())
            return nullptr;
        UpgradeColumns();
        Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES ('RB00000001', 'Handel', '2024')");
        ListeSpeichern(kBuch, laKategorienEinnahmen, {QStringLiteral("Erlöse")});
        ListeSpeichern(kBuch, laKategorienAusgaben, {QStringLiteral("Energie"), QStringLiteral("Bürobedarf")});
        Store().Exec("INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Kategorie,Beleg,Betrag,"
                     "Steuer,Buchungsart,Storno,Dokument) VALUES ('BU00000001','RB00000001','20250001','2025-03-04',"
                     "'Stadtwerke Abschlag','Energie','','35.70','19.00',2,0,'')");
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
        QTest::qWait(400); // the book page enables "Öffnen" on its timer
        QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
        QApplication::sendEvent(books->ListBox(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
        QApplication::sendEvent(books->ListBox(), &release);
        if (!QTest::qWaitFor([&w] { return qobject_cast<TFrame_Buchen*>(w.ActiveFrame()) != nullptr; }))
            return nullptr;
        return qobject_cast<TFrame_Buchen*>(w.ActiveFrame());
    }

    // Clicks the page's button with the file answered, and runs act on the
    // preview once it is shown.
    void importiere(TFrame_Buchen* page, const QString& datei, std::function<void(TDLG_Kontoauszug*)> act)
    {
        m_messages.ExpectFile(datei);
        bool gezeigt = false;
        whenShown<TDLG_Kontoauszug>([&gezeigt, act](TDLG_Kontoauszug* d) {
            gezeigt = true;
            act(d);
            // A failed check inside act leaves the dialog open.
            if (d->isVisible())
                d->reject();
        });
        QVERIFY(page->KontoauszugButton()->isEnabled());
        page->KontoauszugButton()->click();
        QVERIFY(gezeigt);
    }

private slots:
    void init()
    {
        QDir(SettingsFolderPath()).removeRecursively();
        QDir(DefaultDataDir()).removeRecursively();
        App() = AppState{};
        m_messages.ClearRecord();
        m_messages.Allow(NoPrinterMessageText());
        m_messages.Allow(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
        TForm_Konvix::PasswordPrompt() = [](QWidget*) { return QString(); };
        TForm_Konvix::ProtectionDialog() = [](QWidget*, const QString&) -> std::optional<QString> {
            return std::nullopt;
        };
    }

    void cleanup()
    {
        Store().FailStatementsContaining(QString());
        QVERIFY(m_messages.VerifyDone());
    }

    // The preview of a camt.053 file, the booking of the checked lines with
    // an edited text, the list in the year of the bookings, and the same
    // file again: the booked lines are duplicates and unchecked.
    void vorschauBuchenUndDuplikate()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        QCOMPARE(page->BuchungsJahr(), QString::number(Clock::Today().year()));
        const QString datei =
            schreibe("auszug.xml", camt({{"1190.50", "CRDT", "2025-03-02", QStringLiteral("Müller & Söhne"),
                                          "Rechnung 2025-017", "R-1"},
                                         {"35.70", "DBIT", "2025-03-03", QStringLiteral("Stadtwerke"), "Abschlag März",
                                          "R-2"},
                                         {"12.00", "DBIT", "2025-03-05", QStringLiteral("Copy Shop"), "Toner", "R-3"}}));
        QVERIFY(!datei.isEmpty());

        m_messages.Expect(QStringLiteral("Es wurden 2 Buchungen aus dem Kontoauszug importiert (2025: 2)."));
        importiere(page, datei, [](TDLG_Kontoauszug* d) {
            QCOMPARE(d->Tabelle()->rowCount(), 3);
            QCOMPARE(zelle(d, 0, TDLG_Kontoauszug::kDatum), QStringLiteral("02.03.2025"));
            QCOMPARE(zelle(d, 0, TDLG_Kontoauszug::kArt), QStringLiteral("Einnahme"));
            QCOMPARE(zelle(d, 0, TDLG_Kontoauszug::kBetrag), FormatCents(119050));
            QCOMPARE(textFeld(d, 0)->text(), QStringLiteral("Müller & Söhne Rechnung 2025-017"));
            QCOMPARE(textFeld(d, 0)->maxLength(), 100);
            QCOMPARE(zelle(d, 1, TDLG_Kontoauszug::kArt), QStringLiteral("Ausgabe"));
            // The utility's typed booking a day later: proposal and mark.
            QCOMPARE(kategorieFeld(d, 1)->currentText(), QStringLiteral("Energie"));
            QCOMPARE(steuerFeld(d, 1)->currentText(), QStringLiteral("19,00"));
            QCOMPARE(zelle(d, 1, TDLG_Kontoauszug::kHinweis), QStringLiteral("bereits gebucht?"));
            // The category list is the book's list of the line's kind.
            QCOMPARE(kategorieFeld(d, 0)->findText(QStringLiteral("Bürobedarf")), -1);
            QVERIFY(kategorieFeld(d, 0)->findText(QStringLiteral("Erlöse")) >= 0);
            QVERIFY(kategorieFeld(d, 2)->findText(QStringLiteral("Bürobedarf")) >= 0);
            for (int row = 0; row < 3; ++row)
                QVERIFY(gewaehlt(d, row));

            // The user takes the customer's payment with a shorter text and
            // a category, leaves out the utility (typed already) and books.
            QLineEdit* text = textFeld(d, 0);
            text->selectAll();
            QTest::keyClicks(text, QStringLiteral("Zahlung RE 2025-017"));
            // Enter in a field books nothing: only the button does.
            QTest::keyClick(text, Qt::Key_Return);
            QVERIFY(d->isVisible());
            kategorieFeld(d, 0)->setEditText(QStringLiteral("Erlöse"));
            setzeAuswahl(d, 1, false);
            d->BuchenButton()->click();
            QVERIFY(!d->isVisible());
        });
        QVERIFY(m_messages.VerifyDone());

        // Exactly the checked lines are stored, with the edited values.
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen"), 3);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_kontoimport"), 2);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen WHERE Buchungstext='Zahlung RE 2025-017' AND "
                        "Kategorie='Erlöse' AND Betrag='1190.50' AND Buchungsart=1"),
                 1);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen WHERE Buchungstext LIKE 'Stadtwerke Abschlag M%'"), 0);
        // The list shows the year of the import, with the new bookings.
        QCOMPARE(page->BuchungsJahr(), QStringLiteral("2025"));
        const QStringList liste = listenTexte(page);
        QVERIFY2(liste.contains(QStringLiteral("Zahlung RE 2025-017")), qPrintable(liste.join('|')));
        QVERIFY2(liste.contains(QStringLiteral("Copy Shop Toner")), qPrintable(liste.join('|')));
        QCOMPARE(liste.size(), 3);

        // The same file again: the booked lines are unchecked duplicates,
        // the line left out is offered again. Cancelled: nothing changes.
        importiere(page, datei, [](TDLG_Kontoauszug* d) {
            QCOMPARE(d->Tabelle()->rowCount(), 3);
            QVERIFY(!gewaehlt(d, 0));
            QVERIFY(!gewaehlt(d, 2));
            QCOMPARE(zelle(d, 0, TDLG_Kontoauszug::kHinweis), QStringLiteral("Duplikat: bereits importiert"));
            QCOMPARE(zelle(d, 2, TDLG_Kontoauszug::kHinweis), QStringLiteral("Duplikat: bereits importiert"));
            QVERIFY(gewaehlt(d, 1));
            d->AbbrechenButton()->click();
        });
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen"), 3);
    }

    // A rule made from a line: the small dialog is filled from the line,
    // refuses input it cannot store and keeps it, and once stored the
    // lines of that counterparty take its proposal; a line the user
    // edited keeps the user's choice. Booked, the proposals are stored.
    void regelAusZeile()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        const QString datei = schreibe("umsatz.sta", mt940());
        QVERIFY(!datei.isEmpty());

        importiere(page, datei, [this](TDLG_Kontoauszug* d) {
            QCOMPARE(d->Tabelle()->rowCount(), 3);
            QCOMPARE(textFeld(d, 0)->text(), QStringLiteral("Copy Shop Toner"));
            QVERIFY(kategorieFeld(d, 0)->currentText().isEmpty());
            QVERIFY(kategorieFeld(d, 1)->currentText().isEmpty());
            QCOMPARE(kategorieFeld(d, 2)->currentText(), QStringLiteral("Energie"));
            // The utility's line is edited by hand before the rule comes.
            kategorieFeld(d, 2)->setEditText(QStringLiteral("Strom"));

            bool regelGezeigt = false;
            whenShown<TDLG_ImportRegel>([this, &regelGezeigt](TDLG_ImportRegel* r) {
                regelGezeigt = true;
                QCOMPARE(r->FeldBox()->currentText(), QStringLiteral("Name"));
                QCOMPARE(r->EnthaeltEdit()->text(), QStringLiteral("Copy Shop"));
                QVERIFY(r->KategorieBox()->findText(QStringLiteral("Bürobedarf")) >= 0);
                // Refused: the reason is shown and the dialog stays.
                r->EnthaeltEdit()->clear();
                r->KategorieBox()->setEditText(QStringLiteral("Bürobedarf"));
                r->SteuerBox()->setEditText(QStringLiteral("19,00"));
                m_messages.Expect(QStringLiteral("Die Regel wurde nicht gespeichert:\nDer Suchtext fehlt!"));
                r->OkButton()->click();
                QVERIFY(r->isVisible());
                QCOMPARE(r->KategorieBox()->currentText(), QStringLiteral("Bürobedarf"));
                // "copy shop" fits both spellings of the name.
                QTest::keyClicks(r->EnthaeltEdit(), QStringLiteral("copy shop"));
                r->OkButton()->click();
                QVERIFY(!r->isVisible());
            });
            d->Tabelle()->selectRow(0);
            d->RegelButton()->click();
            QVERIFY(regelGezeigt);

            QCOMPARE(kategorieFeld(d, 0)->currentText(), QStringLiteral("Bürobedarf"));
            QCOMPARE(steuerFeld(d, 0)->currentText(), QStringLiteral("19,00"));
            QCOMPARE(kategorieFeld(d, 1)->currentText(), QStringLiteral("Bürobedarf"));
            QCOMPARE(steuerFeld(d, 1)->currentText(), QStringLiteral("19,00"));
            QCOMPARE(kategorieFeld(d, 2)->currentText(), QStringLiteral("Strom"));
            m_messages.Expect(QStringLiteral("Es wurden 3 Buchungen aus dem Kontoauszug importiert (2025: 3)."));
            d->BuchenButton()->click();
        });
        QVERIFY(m_messages.VerifyDone());

        const QList<TImportRegel> regeln = ImportRegelnLaden(kBuch);
        QCOMPARE(regeln.size(), 1);
        QCOMPARE(regeln[0].enthaelt, QStringLiteral("copy shop"));
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen WHERE Kategorie='Bürobedarf' AND Steuer='19.00'"), 2);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen WHERE Kategorie='Strom'"), 1);
    }

    // The list of the book's rules: a rule deleted there (after the
    // question) no longer proposes, and the preview falls back to the
    // newest booking of the counterparty.
    void regelLoeschen()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        TImportRegel r;
        r.feld = TRegelFeld::Name;
        r.enthaelt = QStringLiteral("Stadtwerke");
        r.kategorie = QStringLiteral("Nebenkosten");
        r.steuer = 700;
        ImportRegelHinzufuegen(kBuch, r);
        const QString datei = schreibe("umsatz.sta", mt940());
        QVERIFY(!datei.isEmpty());

        importiere(page, datei, [this](TDLG_Kontoauszug* d) {
            QCOMPARE(kategorieFeld(d, 2)->currentText(), QStringLiteral("Nebenkosten"));
            QCOMPARE(steuerFeld(d, 2)->currentText(), QStringLiteral("7,00"));
            bool gezeigt = false;
            whenShown<TDLG_ImportRegeln>([this, &gezeigt](TDLG_ImportRegeln* l) {
                gezeigt = true;
                QCOMPARE(l->Liste()->count(), 1);
                const QString zeile = QStringLiteral("Name enthält \"Stadtwerke\": Nebenkosten, 7,00 %");
                QCOMPARE(l->Liste()->item(0)->text(), zeile);
                // "Nein" keeps it, "Ja" deletes it.
                m_messages.Expect(QStringLiteral("Soll die Regel \"%1\" gelöscht werden?").arg(zeile),
                                  TModalResult::mrNo);
                l->LoeschenButton()->click();
                QCOMPARE(l->Liste()->count(), 1);
                m_messages.Expect(QStringLiteral("Soll die Regel \"%1\" gelöscht werden?").arg(zeile),
                                  TModalResult::mrYes);
                l->LoeschenButton()->click();
                QCOMPARE(l->Liste()->count(), 0);
                QVERIFY(!l->LoeschenButton()->isEnabled());
                l->SchliessenButton()->click();
            });
            d->RegelnButton()->click();
            QVERIFY(gezeigt);
            QCOMPARE(kategorieFeld(d, 2)->currentText(), QStringLiteral("Energie"));
            QCOMPARE(steuerFeld(d, 2)->currentText(), QStringLiteral("19,00"));
            d->AbbrechenButton()->click();
        });
        QVERIFY(ImportRegelnLaden(kBuch).isEmpty());
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen"), 1);
    }

    // The store fails while the lines are booked: one German message,
    // nothing stored, the dialog stays with the user's choices, and a
    // second try after the fault stores the chosen line.
    void speicherfehlerBeimBuchen()
    {
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        const QString datei = schreibe(
            "auszug.xml", camt({{"50.00", "CRDT", "2025-06-02", QStringLiteral("Kunde A"), "RE 1", "R-1"},
                                {"70.00", "CRDT", "2025-06-03", QStringLiteral("Kunde B"), "RE 2", "R-2"}}));
        QVERIFY(!datei.isEmpty());
        const QStringList vorher = listenTexte(page);

        importiere(page, datei, [this, page, &vorher](TDLG_Kontoauszug* d) {
            setzeAuswahl(d, 1, false);
            textFeld(d, 0)->setText(QStringLiteral("Kunde A Rechnung 1"));
            Store().FailStatementsContaining(QStringLiteral("INSERT INTO tab_kontoimport"));
            m_messages.ExpectContaining(QStringLiteral("Die Umsätze wurden nicht gebucht; es wurde nichts gebucht."));
            d->BuchenButton()->click();
            Store().FailStatementsContaining(QString());
            QCOMPARE(m_messages.Messages().size(), 1);
            QCOMPARE(m_messages.Last().type, TMsgDlgType::mtError);
            QVERIFY(d->isVisible());
            QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen WHERE Buchung_ID<>'BU00000001'"), 0);
            QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_kontoimport"), 0);
            QCOMPARE(listenTexte(page), vorher);
            // The choices stay.
            QVERIFY(gewaehlt(d, 0));
            QVERIFY(!gewaehlt(d, 1));
            QCOMPARE(textFeld(d, 0)->text(), QStringLiteral("Kunde A Rechnung 1"));

            m_messages.Expect(QStringLiteral("Es wurde 1 Buchung aus dem Kontoauszug importiert (2025: 1)."));
            d->BuchenButton()->click();
            QVERIFY(!d->isVisible());
        });
        QVERIFY(m_messages.VerifyDone());
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen WHERE Buchungstext='Kunde A Rechnung 1'"), 1);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen"), 2);
    }

    // A file that cannot be read: one message naming the file and the
    // reason, no preview, nothing stored.
    void unlesbareDatei_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<QString>("grund");
        QTest::newRow("no statement") << QByteArray("kein Kontoauszug") << "das Format wurde nicht erkannt.";
        QTest::newRow("empty") << QByteArray() << "die Datei ist leer.";
        QTest::newRow("entity in the XML")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                          "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">&e;</Document>")
            << "die Datei enthält eine Dokumenttyp-Deklaration";
    }

    void unlesbareDatei()
    {
        QFETCH(QByteArray, daten);
        TForm_Konvix w;
        TFrame_Buchen* page = openBook(w);
        QVERIFY(page);
        const QString datei = schreibe("kaputt.sta", daten);
        QVERIFY(!datei.isEmpty());
        QFETCH(QString, grund);
        m_messages.ExpectFile(datei);
        m_messages.ExpectContaining(QStringLiteral("kaputt.sta\" kann nicht gelesen werden: ") + grund);
        // Watches for a preview that must not come (and closes it).
        bool gezeigt = false;
        QTimer wache;
        wache.setInterval(10);
        connect(&wache, &QTimer::timeout, this, [&gezeigt] {
            if (auto* d = qobject_cast<TDLG_Kontoauszug*>(QApplication::activeModalWidget())) {
                gezeigt = true;
                d->reject();
            }
        });
        wache.start();
        page->KontoauszugButton()->click();
        QVERIFY(m_messages.VerifyDone());
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtError);
        QTest::qWait(50);
        QVERIFY(!gezeigt);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_buchungen"), 1);
        QCOMPARE(zaehle("SELECT COUNT(*) N FROM tab_kontoimport"), 0);
        // Cancelling the file dialog does nothing at all.
        m_messages.ExpectFile(QString());
        page->KontoauszugButton()->click();
    }
};

ZB_GUI_TEST_MAIN(TestBankImportDialog)
#include "tst_bankimportdialog.moc"
