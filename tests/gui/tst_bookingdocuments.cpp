// Documents attached to bookings on the booking page: the state image and
// its hint, the menu and its entries, attaching through the document
// dialog (stored relative with "\"), opening with the faked opener, the
// question when the file is gone, removing, and the dialog's settings.

#include "DocumentsFixture.h"
#include "RecordingPresenter.h"
#include "TestMain.h"

#include "core/AppState.h"
#include "core/IniFile.h"
#include "core/documents/BuchungDokument.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "gui/controls/FileOpener.h"
#include "gui/controls/QVTDirectoryTree.h"
#include "gui/controls/QVTFilesListViewEx.h"
#include "gui/pages/bookings/BuchungDokumentUi.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/pages/bookings/DLG_Dokument_Change.h"
#include "gui/pages/bookings/Frame_Buchen.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace zb;

namespace {

// Book that every booking inserted here belongs to; init opens the fixture on this book for the
// year 2010.
const QString kBuch = QStringLiteral("RB00000001");
const QString kOhne = QStringLiteral("BU00000001");   // no document
const QString kMit = QStringLiteral("BU00000002");    // Belege\2023\jan.pdf

// Inserts a 2010 booking of kBuch with Buchungsart 2; dokument goes into the Dokument column as
// the stored relative path, in the same form the page writes it.
void insertBuchung(const QString& id, const QString& nummer, const QString& dokument)
{
    Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID,Buch_ID,Nummer,Datum,Buchungstext,Kategorie,"
                                "Beleg,Betrag,Steuer,Buchungsart,Storno,Dokument) VALUES (:Id,:Buch,:Nr,'2010-03-01',"
                                "'Miete','Raum','','10.00','19.00',2,0,:Dok)"),
                 {{"Id", id}, {"Buch", kBuch}, {"Nr", nummer}, {"Dok", dokument}});
}

// Returns the first row of the file list whose name column equals name, or -1 when no row matches;
// that -1 is passed on unchecked to SelectRow.
int rowOf(const TQVTFilesListViewEx* list, const QString& name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->Text(i, TQVTFilesListViewEx::colName) == name)
            return i;
    return -1;
}

} // namespace

// Drives the booking page's document control on real widgets; the fixture supplies the store, the
// book folder, the recorded messages and the recorded opened paths.
class TestBookingDocuments : public QObject, private DocumentsFixture {
    Q_OBJECT

    std::unique_ptr<TFrame_Buchen> m_page;

    // The page is shown before AfterConstruction, and the year 2010 is chosen to match the dates
    // of the bookings inserted in init; the page stays owned by m_page until cleanup.
    TFrame_Buchen* openPage()
    {
        m_page = std::make_unique<TFrame_Buchen>();
        m_page->resize(1200, 700);
        m_page->show();
        m_page->AfterConstruction();
        m_page->WaehleJahr(QStringLiteral("2010"));
        return m_page.get();
    }
    void selectBooking(const QString& id)
    {
        // An empty id stands for the model's new row, so selecting it must leave GetBuchungID
        // empty.
        const int row = id.isEmpty() ? m_page->Model()->NewRow() : m_page->Model()->FindRow(id);
        m_page->Grid()->selectRow(row);
        QCOMPARE(m_page->GetBuchungID(), id);
    }
    TBuchungDokumentUi* dokument() const { return m_page->Dokument(); }
    QString hint() const { return dokument()->Image()->toolTip(); }

private slots:
    void init()
    {
        openFixture(kBuch, QStringLiteral("2010"));
        CreateIndexes();
        // Two bookings of the same book: one with no document and one whose stored path uses
        // backslashes relative to the book folder.
        insertBuchung(kOhne, QStringLiteral("20100001"), QString(QLatin1String("")));
        insertBuchung(kMit, QStringLiteral("20100002"), QStringLiteral("Belege\\2023\\jan.pdf"));
        // Three real files: the one kMit points to, a second in Belege, and one directly in the
        // book folder for attaching without a subfolder.
        writeText(book() + QStringLiteral("Belege/2023/jan.pdf"), "jan");
        writeText(book() + QStringLiteral("Belege/feb.pdf"), "feb");
        writeText(book() + QStringLiteral("oben.pdf"), "oben");
    }
    void cleanup()
    {
        // The page is destroyed before the fixture closes, so no widget outlives the store it
        // reads.
        m_page.reset();
        closeFixture();
    }

    void newBooking_asksToSaveFirst()
    {
        openPage();
        selectBooking(QString());
        QCOMPARE(hint(), QStringLiteral("Kein Dokument zugewiesen"));
        m_messages.Expect(QStringLiteral("Bitte speichern Sie zuerst Ihre Buchung und weisen Sie dann ein Dokument zu."));
        // A click on the image of an unsaved booking only informs; the menu must not open.
        QTest::mouseClick(dokument()->Image(), Qt::LeftButton);
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtInformation);
        QVERIFY(!dokument()->Menu()->isVisible());
    }

    void imageFollowsTheSelectedRow()
    {
        openPage();
        selectBooking(kMit);
        QCOMPARE(hint(), QStringLiteral("Dokument zur Buchung"));
        QVERIFY(dokument()->ShowsDocument());
        selectBooking(kOhne);
        QCOMPARE(hint(), QStringLiteral("Kein Dokument zugewiesen"));
        QVERIFY(!dokument()->ShowsDocument());
    }

    // storedNow is written to the store after the page has loaded its rows, so the expected
    // enabled states prove the menu checks the store when it opens, not the loaded row.
    void menuEntriesFollowTheStore_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("storedNow");   // written after the list was read; "-" keeps it
        QTest::addColumn<bool>("has");
        QTest::newRow("without") << kOhne << "-" << false;
        QTest::newRow("with") << kMit << "-" << true;
        QTest::newRow("attached meanwhile") << kOhne << "oben.pdf" << true;
        QTest::newRow("removed meanwhile") << kMit << "" << false;
    }
    void menuEntriesFollowTheStore()
    {
        QFETCH(QString, id);
        QFETCH(QString, storedNow);
        QFETCH(bool, has);
        openPage();
        selectBooking(id);
        // "-" leaves the store as init set it; any other value, the empty one included, is written
        // over it.
        if (storedNow != QLatin1String("-"))
            zb::SetzeDokument(id, storedNow);
        QTest::mouseClick(dokument()->Image(), Qt::LeftButton);
        QVERIFY(dokument()->Menu()->isVisible());
        // The menu opens just below the image.
        QCOMPARE(dokument()->Menu()->pos().y(), dokument()->Image()->mapToGlobal(QPoint(0, dokument()->Image()->height())).y());
        QVERIFY(dokument()->AddAction()->isEnabled());
        QCOMPARE(dokument()->DeleteAction()->isEnabled(), has);
        QCOMPARE(dokument()->OpenAction()->isEnabled(), has);
        // The menu holds four actions, with a separator at index 2.
        QCOMPARE(dokument()->Menu()->actions().size(), 4);
        QVERIFY(dokument()->Menu()->actions().at(2)->isSeparator());
        // Hidden explicitly so the next data row starts with a closed menu.
        dokument()->Menu()->hide();
    }

    // folder is relative to book() and ends with "/"; stored is the expected column value, e.g.
    // "Belege/2023/" plus "jan.pdf" is stored as "Belege\2023\jan.pdf".
    void attach_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("folder");   // chosen in the tree; empty: none
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("stored");
        QTest::newRow("from a subfolder") << kOhne << "Belege/2023/" << "jan.pdf" << "Belege\\2023\\jan.pdf";
        QTest::newRow("from the book folder") << kOhne << "" << "oben.pdf" << "oben.pdf";
        QTest::newRow("replaces without a question") << kMit << "Belege/" << "feb.pdf" << "Belege\\feb.pdf";
        QTest::newRow("colon in the name") << kOhne << "Belege/" << "Termin 10:30.pdf" << "Belege\\Termin 10:30.pdf";
    }
    void attach()
    {
        QFETCH(QString, id);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, stored);
        // Files such as the one with a colon in its name are created here because init does not
        // write them.
        if (!QFileInfo::exists(book() + folder + file))
            writeText(book() + folder + file, "x");
        TFrame_Buchen* page = openPage();
        selectBooking(id);
        // The handler is registered before AddAction is triggered, because the dialog runs while
        // the trigger runs.
        whenShown<TDLG_Dokument_Change>([=, this](TDLG_Dokument_Change* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Dokument wählen..."));
            // OK stays disabled until a file row is chosen.
            QVERIFY(!dlg->OKButton()->isEnabled());
            if (!folder.isEmpty())
                dlg->DirectoryTree()->SelectNode(dlg->DirectoryTree()->FindNode(folder));
            dlg->FileList()->SelectRow(rowOf(dlg->FileList(), file));
            // Selecting by code does not refresh the buttons, so UpdateButtons is called before OK
            // is checked.
            dlg->UpdateButtons();
            QVERIFY(dlg->OKButton()->isEnabled());
            QCOMPARE(dlg->GetDokumentFullFileName(), book() + folder + file);
            dlg->OKButton()->click();
        });
        // For kMit this replaces the existing document; no message is expected, so a question here
        // would not be answered.
        dokument()->AddAction()->trigger();
        QCOMPARE(zb::LeseDokument(id), stored);
        QCOMPARE(hint(), QStringLiteral("Dokument zur Buchung"));
        // Besides the store and the hint, the model row's DokumentState must be set.
        QVERIFY(page->Model()->Row(page->Model()->FindRow(id))->DokumentState);
        // The other booking is untouched.
        QCOMPARE(zb::LeseDokument(id == kOhne ? kMit : kOhne), id == kOhne ? QStringLiteral("Belege\\2023\\jan.pdf") : QString());

        // The stored path opens the same file again.
        dokument()->OpenAction()->trigger();
        // Opening the stored relative path must give back exactly the file chosen in the dialog.
        QCOMPARE(m_opened, QStringList{book() + folder + file});
    }

    void attach_cancelChangesNothing()
    {
        openPage();
        selectBooking(kOhne);
        // Rejecting the dialog leaves both the store and the hint as they were.
        whenShown<TDLG_Dokument_Change>([](TDLG_Dokument_Change* dlg) { dlg->reject(); });
        dokument()->AddAction()->trigger();
        QCOMPARE(zb::LeseDokument(kOhne), QString());
        QCOMPARE(hint(), QStringLiteral("Kein Dokument zugewiesen"));
    }

    void open_readsBothSeparators_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("relative");
        QTest::newRow("backslashes") << "Belege\\2023\\jan.pdf" << "Belege/2023/jan.pdf";
        QTest::newRow("slashes") << "Belege/2023/jan.pdf" << "Belege/2023/jan.pdf";
        // A colon is part of a file name here, not a drive.
        QTest::newRow("colon in the name") << "Belege\\Termin 10:30.pdf" << "Belege/Termin 10:30.pdf";
        // A colon inside a folder name is kept as part of that folder name.
        QTest::newRow("colon in a folder") << "Q1:2023\\jan.pdf" << "Q1:2023/jan.pdf";
    }
    void open_readsBothSeparators()
    {
        QFETCH(QString, stored);
        QFETCH(QString, relative);
        // Only the target file is created; its path uses "/", whatever separator is stored.
        if (!QFileInfo::exists(book() + relative))
            writeText(book() + relative, "x");
        zb::SetzeDokument(kMit, stored);
        openPage();
        selectBooking(kMit);
        dokument()->OpenAction()->trigger();
        QCOMPARE(m_opened, QStringList{book() + relative});
    }

    void open_missingFileAsksToRemove_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<int>("answer");
        QTest::newRow("no keeps it") << "Belege\\weg.pdf" << "weg.pdf" << int(TModalResult::mrNo);
        QTest::newRow("yes removes it") << "Belege\\weg.pdf" << "weg.pdf" << int(TModalResult::mrYes);
        // A stored path leading out of the book folder is never opened.
        QTest::newRow("outside the book folder") << "..\\Fremd\\geheim.pdf" << "geheim.pdf" << int(TModalResult::mrYes);
    }
    void open_missingFileAsksToRemove()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shownName);
        QFETCH(int, answer);
        // The outside file is written in every row, so in the third row the refusal cannot come
        // from the file being missing.
        writeText(root() + QStringLiteral("Fremd/geheim.pdf"), "fremd");
        zb::SetzeDokument(kMit, stored);
        TFrame_Buchen* page = openPage();
        selectBooking(kMit);
        // The question names only the file name, not the stored path.
        m_messages.Expect(QStringLiteral("Die Datei \"") + shownName
                              + QStringLiteral("\" wurde nicht gefunden!\r\n\r\nSoll die Zuweisung aus dieser Buchung entfernt werden?"),
                          TModalResult(answer));
        dokument()->OpenAction()->trigger();
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtConfirmation);
        // Nothing is handed to the opener in any row, the outside file included.
        QCOMPARE(m_opened, QStringList());
        const bool removed = answer == int(TModalResult::mrYes);
        QCOMPARE(zb::LeseDokument(kMit), removed ? QString() : stored);
        QCOMPARE(hint(), removed ? QStringLiteral("Kein Dokument zugewiesen") : QStringLiteral("Dokument zur Buchung"));
        // Yes must clear the store, the hint and the model row's DokumentState; No must keep all
        // three.
        QCOMPARE(page->Model()->Row(page->Model()->FindRow(kMit))->DokumentState, !removed);
    }

    void open_bookFolderOfARenamedBookMissing_doesNothing()
    {
        // After this rename the page finds no book folder for kBuch.
        Store().Exec(QStringLiteral("UPDATE tab_buecher SET Bezeichnung='Handel neu'"));
        openPage();
        selectBooking(kMit);
        // With no book folder, Open neither opens nor asks, and the stored path stays.
        dokument()->OpenAction()->trigger();
        QCOMPARE(m_opened, QStringList());
        QCOMPARE(zb::LeseDokument(kMit), QStringLiteral("Belege\\2023\\jan.pdf"));

        // The dialog has no folder to show either.
        m_messages.Expect(QStringLiteral("Kein Dokumente Ordner gefunden!"));
        // The dialog shows the error message and then comes up with an empty tree and an empty
        // file list.
        whenShown<TDLG_Dokument_Change>([](TDLG_Dokument_Change* dlg) {
            QCOMPARE(dlg->DirectoryTree()->topLevelItemCount(), 0);
            QCOMPARE(dlg->FileList()->topLevelItemCount(), 0);
            dlg->reject();
        });
        dokument()->AddAction()->trigger();
    }

    void remove_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(TModalResult::mrNo);
        QTest::newRow("yes") << int(TModalResult::mrYes);
    }
    void remove()
    {
        QFETCH(int, answer);
        openPage();
        selectBooking(kMit);
        m_messages.Expect(QStringLiteral("Soll das zugewiesene Dokument aus dieser Buchung entfernt werden?"),
                          TModalResult(answer));
        dokument()->DeleteAction()->trigger();
        // The confirmation is expected to default to No.
        QCOMPARE(m_messages.Last().defaultButton, int(mbNo));
        const bool removed = answer == int(TModalResult::mrYes);
        QCOMPARE(zb::LeseDokument(kMit), removed ? QString() : QStringLiteral("Belege\\2023\\jan.pdf"));
        QCOMPARE(dokument()->ShowsDocument(), !removed);
        // The file itself stays.
        QVERIFY(QFileInfo(book() + QStringLiteral("Belege/2023/jan.pdf")).isFile());
    }

    void trayOpen_imageDoesNotReact()
    {
        TFrame_Buchen* page = openPage();
        selectBooking(kMit);
        // With the tray shown, UpdateButtons disables the image, so the click below neither shows
        // a message nor opens the menu.
        page->ShowAblage();
        page->UpdateButtons();
        QVERIFY(!dokument()->Image()->isEnabled());
        QTest::mouseClick(dokument()->Image(), Qt::LeftButton);   // no message, no menu
        QVERIFY(!dokument()->Menu()->isVisible());
    }

    void dialog_keepsItsWindowSettings()
    {
        TIniFile ini(App().settingsFile);
        // The stored Left of -40 is expected to come back as 0 in the geometry below, while Top,
        // Width and Height are used as stored.
        QVERIFY(ini.WriteInteger(QStringLiteral("WINDOCCH"), QStringLiteral("Left"), -40));
        QVERIFY(ini.WriteInteger(QStringLiteral("WINDOCCH"), QStringLiteral("Top"), 30));
        QVERIFY(ini.WriteInteger(QStringLiteral("WINDOCCH"), QStringLiteral("Width"), 700));
        QVERIFY(ini.WriteInteger(QStringLiteral("WINDOCCH"), QStringLiteral("Height"), 450));
        QVERIFY(ini.WriteInteger(QStringLiteral("DLGDOCCH"), QStringLiteral("Split"), 240));
        {
            // The dialog is built on the stack, so leaving the block destroys it; the checks after
            // the block read what that writes back to the ini file.
            TDLG_Dokument_Change dlg(nullptr, book());
            QCOMPARE(dlg.geometry(), QRect(0, 30, 700, 450));
            // The DLGDOCCH Split value sets the tree width.
            QCOMPARE(dlg.TreeWidth(), 240);
            QVERIFY(!dlg.isMaximized());
            dlg.setGeometry(20, 40, 720, 480);
        }
        // After closing, Maximized is written as 0 together with the geometry set last.
        QCOMPARE(ini.ReadInteger(QStringLiteral("WINDOCCH"), QStringLiteral("Maximized"), -1), 0);
        QCOMPARE(ini.ReadInteger(QStringLiteral("WINDOCCH"), QStringLiteral("Left"), -1), 20);
        QCOMPARE(ini.ReadInteger(QStringLiteral("WINDOCCH"), QStringLiteral("Top"), -1), 40);
        QCOMPARE(ini.ReadInteger(QStringLiteral("WINDOCCH"), QStringLiteral("Width"), -1), 720);
        QCOMPARE(ini.ReadInteger(QStringLiteral("WINDOCCH"), QStringLiteral("Height"), -1), 480);
        QCOMPARE(ini.ReadInteger(QStringLiteral("DLGDOCCH"), QStringLiteral("Split"), -1), 240);

        // Maximized: only the flag is written, the normal bounds stay.
        QVERIFY(ini.WriteBool(QStringLiteral("WINDOCCH"), QStringLiteral("Maximized"), true));
        {
            // With Maximized true the dialog shows maximized; closing it writes the flag as 1 and
            // leaves Width at 720.
            TDLG_Dokument_Change dlg(nullptr, book());
            dlg.show();
            QVERIFY(dlg.isMaximized());
        }
        QCOMPARE(ini.ReadInteger(QStringLiteral("WINDOCCH"), QStringLiteral("Maximized"), -1), 1);
        QCOMPARE(ini.ReadInteger(QStringLiteral("WINDOCCH"), QStringLiteral("Width"), -1), 720);
    }
};

ZB_GUI_TEST_MAIN(TestBookingDocuments)
#include "tst_bookingdocuments.moc"
