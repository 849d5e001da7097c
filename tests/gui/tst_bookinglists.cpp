// The booking page's side panels on real widgets: the list dialog (add,
// edit, up, down, delete, save, cancel, refused characters), the booking
// tray (add, take over, delete) and the year summary widget.

#include "RecordingPresenter.h"
#include "TestMain.h"

#include "core/AppState.h"
#include "core/IniFile.h"
#include "core/lists/Listen.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreOps.h"
#include "gui/pages/bookings/DLG_Liste.h"
#include "gui/pages/bookings/Frame_Ablage.h"
#include "gui/pages/bookings/YearChart.h"

#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

using namespace zb;

namespace {
// Main book of these tests; ListenAnlegen fills its standard lists in init.
const QString B = QStringLiteral("RB00000001");
// A second book with no templates, used to check that the tray lists only one book's templates.
const QString X = QStringLiteral("RB00000002");

// Filled by answerInput with what the input box showed before it was answered.
struct InputSeen {
    QString caption;
    QString prompt;
    QString value;
};

// Answers the next one-line input box: records what it showed, then types
// text and confirms, or cancels when text is null.
void answerInput(InputSeen* seen, const QString& text)
{
    // A zero-delay timer fires once the event loop runs, which is inside the modal input box that
    // the following click opens; if no input box is active it only warns.
    QTimer::singleShot(0, [seen, text] {
        auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!input) {
            qWarning("no input box open");
            return;
        }
        seen->caption = input->windowTitle();
        seen->prompt = input->labelText();
        seen->value = input->textValue();
        // A null text cancels the box; an empty text is typed and confirmed like any other.
        if (text.isNull()) {
            input->reject();
        } else {
            input->setTextValue(text);
            input->accept();
        }
    });
}

QStringList items(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Collects the texts of one grid row, with an empty string for a cell that has no item.
QStringList rowTexts(QTableWidget* grid, int row)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c)
        out << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
    return out;
}
} // namespace

// Drives the list dialog, the booking tray and the year summary on real widgets against a fresh
// store per test, recording every message box through m_messages.
class TestBookingLists : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each expected message box is registered with Expect, with its answer, before the action that
    // shows it.
    RecordingPresenter m_messages;

    // Aborts the whole run when a named control is missing, so no test goes on with a null
    // pointer.
    template <typename T> static T* child(QWidget* parent, const char* name)
    {
        T* w = parent->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("control %s missing", name);
        return w;
    }

    // The dialog is shown without exec, so its buttons can be clicked directly; its result is read
    // after Save or Cancel.
    std::unique_ptr<TDLG_Liste> openListe(int art)
    {
        auto dlg = std::make_unique<TDLG_Liste>(nullptr, ListenName(art), art, B);
        dlg->show();
        return dlg;
    }
    // Changing the current row also updates the button states, as the state checks in the tests
    // rely on.
    static void select(TDLG_Liste* dlg, int row)
    {
        dlg->ListBox()->setCurrentRow(row);
    }

private slots:
    void init()
    {
        // One database file per test function, removed first, so every test starts with new tables
        // and the standard lists.
        const QString path = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
        QVERIFY(ListenAnlegen(B));
        m_messages.ClearRecord();
    }
    void cleanup()
    {
        // The store is closed before VerifyDone is checked, so the next init can open a new file.
        Store().Close();
        QVERIFY(m_messages.VerifyDone());
    }

    // ------------------------------------------------------------ list dialog

    void liste_showsStoredListAndButtonStates()
    {
        auto dlg = openListe(laTexteEinnahmen);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Buchungstexte - Einnahmen"));
        // The dialog starts with the stored list, which init filled with the standard one of three
        // entries.
        QCOMPARE(items(dlg->ListBox()), StandardListe(laTexteEinnahmen));
        auto* edit = child<QToolButton>(dlg.get(), "Button_Edit");
        auto* up = child<QToolButton>(dlg.get(), "Button_Up");
        auto* down = child<QToolButton>(dlg.get(), "Button_Down");
        auto* del = child<QToolButton>(dlg.get(), "Button_Delete");
        QCOMPARE(child<QToolButton>(dlg.get(), "Button_Add")->toolTip(), QStringLiteral("Hinzufügen"));
        QCOMPARE(up->toolTip(), QStringLiteral("Nach oben verschieben"));
        // With no selection only Add is usable; on the first row Up is disabled, and on the last
        // row, index 2, Down is.
        QVERIFY(!edit->isEnabled() && !del->isEnabled() && !up->isEnabled() && !down->isEnabled());
        select(dlg.get(), 0);
        QVERIFY(edit->isEnabled() && del->isEnabled() && !up->isEnabled() && down->isEnabled());
        select(dlg.get(), 2);
        QVERIFY(up->isEnabled() && !down->isEnabled());
    }

    void liste_add()
    {
        auto dlg = openListe(laTexteEinnahmen);
        InputSeen seen;
        // Blanks and quotes are kept exactly as typed, and the new entry is appended and becomes
        // current.
        answerInput(&seen, QStringLiteral(" Beratung \"Plus\" "));
        child<QToolButton>(dlg.get(), "Button_Add")->click();
        QCOMPARE(seen.caption, QStringLiteral("Hinzufügen"));
        QCOMPARE(seen.prompt, QStringLiteral("Neuer Eintrag:"));
        QCOMPARE(seen.value, QString());
        QCOMPARE(dlg->ListBox()->count(), 4);
        QCOMPARE(dlg->ListBox()->item(3)->text(), QStringLiteral(" Beratung \"Plus\" "));
        QCOMPARE(dlg->ListBox()->currentRow(), 3);

        // Refused silently: an equal entry in other case, blanks only, cancel.
        for (const QString& text : {QStringLiteral("dienstleistung"), QStringLiteral("   "), QString()}) {
            answerInput(&seen, text);
            child<QToolButton>(dlg.get(), "Button_Add")->click();
            QCOMPARE(dlg->ListBox()->count(), 4);
        }
        QVERIFY(m_messages.Messages().isEmpty());
        // Nothing is stored before "Speichern ".
        QCOMPARE(ListeLaden(B, laTexteEinnahmen), StandardListe(laTexteEinnahmen));
        child<QPushButton>(dlg.get(), "Button_Save")->click();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // Save stores the list in its shown order, new entry included.
        QCOMPARE(ListeLaden(B, laTexteEinnahmen),
                 StandardListe(laTexteEinnahmen) + QStringList {QStringLiteral(" Beratung \"Plus\" ")});
    }

    void liste_edit()
    {
        auto dlg = openListe(laTexteEinnahmen);
        select(dlg.get(), 1);
        InputSeen seen;
        // Unlike Add, Edit accepts an entry equal to another one.
        answerInput(&seen, QStringLiteral("Dienstleistung"));   // equal entries are allowed here
        child<QToolButton>(dlg.get(), "Button_Edit")->click();
        QCOMPARE(seen.caption, QStringLiteral("Bearbeiten"));
        QCOMPARE(seen.prompt, QStringLiteral("Eintrag ändern:"));
        QCOMPARE(seen.value, QStringLiteral("Warenverkauf"));
        QCOMPARE(items(dlg->ListBox()),
                 QStringList({"Dienstleistung", "Dienstleistung", "Sonstige Einnahmen"}));
        // Blank or cancelled: unchanged. Enter in the list edits too.
        answerInput(&seen, QStringLiteral("  "));
        // Return in the list opens the same edit box for the current row; the box is prefilled
        // with the row's text, now "Dienstleistung".
        QTest::keyClick(dlg->ListBox(), Qt::Key_Return);
        QCOMPARE(seen.value, QStringLiteral("Dienstleistung"));
        answerInput(&seen, QString());
        child<QToolButton>(dlg.get(), "Button_Edit")->click();
        QCOMPARE(items(dlg->ListBox()),
                 QStringList({"Dienstleistung", "Dienstleistung", "Sonstige Einnahmen"}));
    }

    void liste_upDown()
    {
        auto dlg = openListe(laTexteEinnahmen);
        select(dlg.get(), 2);
        // Moving keeps the moved entry selected, so a second click moves it further; two Up then
        // two Down restore the standard order.
        child<QToolButton>(dlg.get(), "Button_Up")->click();
        QCOMPARE(items(dlg->ListBox()), QStringList({"Dienstleistung", "Sonstige Einnahmen", "Warenverkauf"}));
        QCOMPARE(dlg->ListBox()->currentRow(), 1);
        child<QToolButton>(dlg.get(), "Button_Up")->click();
        QCOMPARE(items(dlg->ListBox()), QStringList({"Sonstige Einnahmen", "Dienstleistung", "Warenverkauf"}));
        QCOMPARE(dlg->ListBox()->currentRow(), 0);
        QVERIFY(!child<QToolButton>(dlg.get(), "Button_Up")->isEnabled());
        child<QToolButton>(dlg.get(), "Button_Down")->click();
        child<QToolButton>(dlg.get(), "Button_Down")->click();
        QCOMPARE(items(dlg->ListBox()), QStringList({"Dienstleistung", "Warenverkauf", "Sonstige Einnahmen"}));
        QCOMPARE(dlg->ListBox()->currentRow(), 2);
        child<QPushButton>(dlg.get(), "Button_Save")->click();
        QCOMPARE(ListeLaden(B, laTexteEinnahmen), StandardListe(laTexteEinnahmen));
    }

    void liste_delete()
    {
        auto dlg = openListe(laTexteEinnahmen);
        select(dlg.get(), 0);
        // Answering No keeps all three entries; the confirmation is expected to default to No.
        m_messages.Expect(QStringLiteral("Soll der gewählte Eintrag entfernt werden?"), TModalResult::mrNo);
        child<QToolButton>(dlg.get(), "Button_Delete")->click();
        QCOMPARE(m_messages.LastText(), QStringLiteral("Soll der gewählte Eintrag entfernt werden?"));
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtConfirmation);
        QCOMPARE(m_messages.Last().defaultButton, int(mbNo));
        QCOMPARE(dlg->ListBox()->count(), 3);
        m_messages.Expect(QStringLiteral("Soll der gewählte Eintrag entfernt werden?"), TModalResult::mrYes);
        // The Delete key asks the same question as the button.
        QTest::keyClick(dlg->ListBox(), Qt::Key_Delete);
        QCOMPARE(items(dlg->ListBox()), QStringList({"Warenverkauf", "Sonstige Einnahmen"}));
        // Deleting every entry and saving keeps an empty list.
        for (int i = 0; i < 2; ++i) {
            select(dlg.get(), 0);
            m_messages.Expect(QStringLiteral("Soll der gewählte Eintrag entfernt werden?"), TModalResult::mrYes);
            child<QToolButton>(dlg.get(), "Button_Delete")->click();
        }
        QCOMPARE(dlg->ListBox()->count(), 0);
        child<QPushButton>(dlg.get(), "Button_Save")->click();
        QVERIFY(ListeLaden(B, laTexteEinnahmen).isEmpty());
        // Once an empty list has been saved, ListenAnlegen does not refill it.
        QVERIFY(ListenAnlegen(B));
        QVERIFY(ListeLaden(B, laTexteEinnahmen).isEmpty());
    }

    void liste_cancelStoresNothing()
    {
        // This list holds 21 standard entries, 20 after the delete.
        auto dlg = openListe(laKategorienAusgaben);
        select(dlg.get(), 0);
        m_messages.Expect(QStringLiteral("Soll der gewählte Eintrag entfernt werden?"), TModalResult::mrYes);
        child<QToolButton>(dlg.get(), "Button_Delete")->click();
        QCOMPARE(dlg->ListBox()->count(), 20);
        // Cancel closes with Rejected and stores nothing, even after a delete was confirmed.
        child<QPushButton>(dlg.get(), "Button_Cancel")->click();
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(ListeLaden(B, laKategorienAusgaben), StandardListe(laKategorienAusgaben));
    }

    void liste_unstorableCharacterRefused()
    {
        auto dlg = openListe(laTexteAusgaben);
        InputSeen seen;
        answerInput(&seen, QStringLiteral("Reise nach Łódź"));
        child<QToolButton>(dlg.get(), "Button_Add")->click();
        // The error is registered after the entry is added but before Save, because only Save
        // checks the entries for characters the store cannot keep.
        m_messages.Expect(QStringLiteral("Das Feld \"Namen\" enthält das Zeichen \"Ł\", das nicht gespeichert werden "
                                         "kann. Bitte ersetzen Sie es; es wurde nichts gespeichert."));
        child<QPushButton>(dlg.get(), "Button_Save")->click();
        // Only the error is shown; the earlier Add showed nothing.
        QCOMPARE(m_messages.Messages().size(), 1);
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtError);
        QCOMPARE(m_messages.LastText(),
                 QStringLiteral("Das Feld \"Namen\" enthält das Zeichen \"Ł\", das nicht gespeichert werden kann. "
                                "Bitte ersetzen Sie es; es wurde nichts gespeichert."));
        // The dialog stays open with the user's changes; nothing was stored.
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        // The standard eleven entries plus the refused one, which sits at index 11.
        QCOMPARE(dlg->ListBox()->count(), 12);
        QCOMPARE(ListeLaden(B, laTexteAusgaben), StandardListe(laTexteAusgaben));
        // After mending the entry the save goes through.
        select(dlg.get(), 11);
        answerInput(&seen, QStringLiteral("Reise nach Lodz"));
        child<QToolButton>(dlg.get(), "Button_Edit")->click();
        child<QPushButton>(dlg.get(), "Button_Save")->click();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // The mended entry is saved at the end of the list.
        QCOMPARE(ListeLaden(B, laTexteAusgaben).last(), QStringLiteral("Reise nach Lodz"));
    }

    void listeBearbeiten_reloadsDropDownKeepingTypedText()
    {
        QComboBox combo;
        combo.setEditable(true);
        // The drop-down is filled from the stored list of three entries.
        LadeListeInComboBox(B, laTexteEinnahmen, &combo);
        QCOMPARE(combo.count(), 3);
        combo.setEditText(QStringLiteral("halb getippt"));

        // Cancel: drop-down unchanged.
        QTimer::singleShot(0, [] {
            // The timer fires inside the modal dialog opened by ListeBearbeiten, which returns
            // false when the dialog is cancelled.
            if (auto* dlg = qobject_cast<TDLG_Liste*>(QApplication::activeModalWidget()))
                child<QPushButton>(dlg, "Button_Cancel")->click();
        });
        QVERIFY(!ListeBearbeiten(nullptr, B, laTexteEinnahmen, &combo));
        QCOMPARE(combo.count(), 3);

        // Save after moving the last entry up.
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<TDLG_Liste*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            select(dlg, 2);
            child<QToolButton>(dlg, "Button_Up")->click();
            child<QPushButton>(dlg, "Button_Save")->click();
        });
        // After Save the drop-down is refilled in the new order, e.g. "Sonstige Einnahmen" now at
        // index 1, and the typed text is kept.
        QVERIFY(ListeBearbeiten(nullptr, B, laTexteEinnahmen, &combo));
        QCOMPARE(combo.itemText(1), QStringLiteral("Sonstige Einnahmen"));
        QCOMPARE(combo.currentText(), QStringLiteral("halb getippt"));

        // Kinds outside 1..4 open nothing.
        QStringList target {"x"};
        // For an unknown kind no dialog opens, the call returns false and the target list is not
        // touched.
        QVERIFY(!ListeBearbeiten(nullptr, B, 5, target));
        QCOMPARE(target, QStringList {"x"});
    }

    // ------------------------------------------------------------ tray

    void tray_layout()
    {
        TFrame_Ablage tray(B);
        auto* grid = tray.Grid();
        // Seven columns; the money captions carry a line break.
        QCOMPARE(grid->columnCount(), 7);
        QStringList captions;
        for (int c = 0; c < 7; ++c)
            captions << grid->horizontalHeaderItem(c)->text();
        QCOMPARE(captions, QStringList({"Nr", "Buchungstext", "Kategorie", "Rechnungsbeleg", "Einnahme\nBrutto",
                                        "Ausgabe\nBrutto", "Steuer\nin %"}));
        QCOMPARE(grid->columnWidth(1), 300);
        QCOMPARE(grid->columnWidth(6), 60);
        // An empty tray shows one empty row, no ID and disabled buttons.
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(tray.GetAblageID(), QString());
        QVERIFY(!child<QPushButton>(&tray, "Button_Ablage_Add")->isEnabled());
        QVERIFY(!child<QPushButton>(&tray, "Button_Ablage_OK")->isEnabled());
        QVERIFY(!child<QPushButton>(&tray, "Button_Ablage_Delete")->isEnabled());
    }

    void tray_columnWidthsFromSettings()
    {
        const QString ini = m_dir.filePath(QStringLiteral("Konvix.ini"));
        QFile::remove(ini);
        // The tray reads and writes its column widths in this ini file only while settingsFile
        // points to it.
        App().settingsFile = ini;
        TIniFile f(ini);
        f.WriteInteger("ABLAGE", "Spalte1", 40);   // below 50: default
        f.WriteInteger("ABLAGE", "Spalte2", 50);
        f.WriteInteger("ABLAGE", "Spalte6", 90);
        {
            TFrame_Ablage tray(B);
            // A stored width of 40 falls back to the default 300, while 50 and 90 are used as
            // stored; column 3 has no entry and gets 120.
            QCOMPARE(tray.Grid()->columnWidth(1), 300);
            QCOMPARE(tray.Grid()->columnWidth(2), 50);
            QCOMPARE(tray.Grid()->columnWidth(3), 120);
            QCOMPARE(tray.Grid()->columnWidth(6), 90);
            // These widths are written back when the tray is destroyed at the end of the block.
            tray.Grid()->setColumnWidth(3, 10);
            tray.Grid()->setColumnWidth(4, 111);
        }
        App().settingsFile.clear();
        // Column 1 is saved with its default 300, the width of 10 is saved as 20, and column 0 is
        // never saved.
        QCOMPARE(f.ReadInteger("ABLAGE", "Spalte1", 0), 300);
        QCOMPARE(f.ReadInteger("ABLAGE", "Spalte3", 0), 20);
        QCOMPARE(f.ReadInteger("ABLAGE", "Spalte4", 0), 111);
        QVERIFY(!f.ValueExists("ABLAGE", "Spalte0"));
    }

    void tray_add()
    {
        TFrame_Ablage tray(B);
        tray.show();
        auto* add = child<QPushButton>(&tray, "Button_Ablage_Add");
        // Add stays disabled while the first argument is false and is enabled once it is true.
        tray.SetAblageBuchungData(false, "Miete", "Raumkosten", "", "500,00", "0,00", 1);
        QVERIFY(!add->isEnabled());
        tray.SetAblageBuchungData(true, "Miete", "Raumkosten", "M-1", "500,00", "0,00", 1);
        QVERIFY(add->isEnabled());
        add->click();
        // With the last argument 1 the amount is shown under "Ausgabe" and stored as Buchungsart
        // 2; amounts are shown with a comma and padded to seven characters, e.g. "500,00" becomes
        // " 500,00".
        QCOMPARE(rowTexts(tray.Grid(), 0),
                 QStringList({"1", "Miete", "Raumkosten", "M-1", "", " 500,00", "   0,00"}));
        QCOMPARE(tray.GetAblageID(), QStringLiteral("AL00000001"));
        const QueryResult r = Store().Query(QStringLiteral("SELECT Betrag, Steuer, Buchungsart FROM tab_ablage"));
        // The store keeps amounts with a dot and two decimals.
        QCOMPARE(r.Field(0, "Betrag"), QStringLiteral("500.00"));
        QCOMPARE(r.Field(0, "Steuer"), QStringLiteral("0.00"));
        QCOMPARE(r.Field(0, "Buchungsart"), QStringLiteral("2"));
        QVERIFY(child<QPushButton>(&tray, "Button_Ablage_OK")->isEnabled());

        // The same data again is a second template in a new row.
        tray.SetAblageBuchungData(true, "Honorar", "Betriebseinnahmen", "", "1190", "19", 0);
        add->click();
        QCOMPARE(tray.Grid()->rowCount(), 2);
        QCOMPARE(rowTexts(tray.Grid(), 1),
                 QStringList({"2", "Honorar", "Betriebseinnahmen", "", "1190,00", "", "  19,00"}));
        QCOMPARE(tray.Grid()->currentRow(), 1);

        // A new tray lists the stored templates; another book sees none.
        TFrame_Ablage again(B);
        // The templates come from the store, filtered by book.
        QCOMPARE(again.Grid()->rowCount(), 2);
        QCOMPARE(rowTexts(again.Grid(), 1), rowTexts(tray.Grid(), 1));
        TFrame_Ablage other(X);
        QCOMPARE(other.Grid()->rowCount(), 1);
        QVERIFY(other.GetAblageID().isEmpty());
    }

    void tray_takeOver()
    {
        TFrame_Ablage tray(B);
        tray.show();
        tray.SetAblageBuchungData(true, "Strom", "Raumkosten", "S-7", "89,9", "19", 1);
        child<QPushButton>(&tray, "Button_Ablage_Add")->click();
        tray.SetAblageBuchungData(true, "Honorar", "Betriebseinnahmen", "", "100", "7", 0);
        child<QPushButton>(&tray, "Button_Ablage_Add")->click();

        // Both signals are recorded to see which actions close the tray and which take a template
        // over.
        QSignalSpy closed(&tray, &TFrame_Ablage::OnCloseFrame);
        QSignalSpy taken(&tray, &TFrame_Ablage::AblageUebernehmen);
        tray.Grid()->setCurrentCell(0, 2);
        // Return on a row emits OnCloseFrame with fcmOK and AblageUebernehmen with that row's
        // data.
        QTest::keyClick(tray.Grid(), Qt::Key_Return);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.first().first().value<TFrameCloseMode>(), fcmOK);
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.first().first().value<TAblageBuchungData>().Buchungstext, QStringLiteral("Strom"));
        QCOMPARE(taken.first().first().value<TAblageBuchungData>().Buchungsart, 2);
        const TAblageBuchungData* d = tray.GetAblageBuchungData();
        QVERIFY(d);
        QCOMPARE(d->Buchungstext, QStringLiteral("Strom"));
        QCOMPARE(d->Kategorie, QStringLiteral("Raumkosten"));
        QCOMPARE(d->Beleg, QStringLiteral("S-7"));
        // The taken data carries formatted amounts, e.g. "89,9" becomes "  89,90".
        QCOMPARE(d->Betrag, QStringLiteral("  89,90"));
        QCOMPARE(d->Steuer, QStringLiteral("  19,00"));
        QCOMPARE(d->Buchungsart, 2);

        // OK takes the current template over a second time; Close only closes, with fcmCancel.
        child<QPushButton>(&tray, "Button_Ablage_OK")->click();
        QCOMPARE(closed.size(), 2);
        child<QPushButton>(&tray, "Button_Ablage_Close")->click();
        QCOMPARE(closed.size(), 3);
        QCOMPARE(closed.last().first().value<TFrameCloseMode>(), fcmCancel);

        QCOMPARE(taken.size(), 2);   // "Schließen " takes nothing over

        // A template deleted meanwhile gives no data.
        Store().Exec(QStringLiteral("DELETE FROM tab_ablage WHERE Ablage_ID='AL00000001'"));
        // GetAblageBuchungData reads the store, so a template deleted there gives null, and OK
        // then closes without taking anything over.
        QVERIFY(!tray.GetAblageBuchungData());
        child<QPushButton>(&tray, "Button_Ablage_OK")->click();
        QCOMPARE(taken.size(), 2);
        QCOMPARE(closed.size(), 4);
    }

    void tray_delete()
    {
        TFrame_Ablage tray(B);
        tray.show();
        for (const char* text : {"eins", "zwei", "drei"}) {
            tray.SetAblageBuchungData(true, text, "K", "", "1", "0", 0);
            child<QPushButton>(&tray, "Button_Ablage_Add")->click();
        }
        auto* del = child<QPushButton>(&tray, "Button_Ablage_Delete");
        // The middle row, "zwei", is selected for deletion.
        tray.Grid()->setCurrentCell(1, 1);

        m_messages.Expect(QStringLiteral("Sind Sie sicher, dass die Buchung aus der Ablage gelöscht werden soll?"), TModalResult::mrNo);
        del->click();
        QCOMPARE(m_messages.LastText(),
                 QStringLiteral("Sind Sie sicher, dass die Buchung aus der Ablage gelöscht werden soll?"));
        QCOMPARE(m_messages.Last().defaultButton, int(mbNo));
        // After No the store and the grid still hold all three templates.
        QCOMPARE(CountRows(QStringLiteral("tab_ablage")), 3);
        QCOMPARE(tray.Grid()->rowCount(), 3);

        m_messages.Expect(QStringLiteral("Sind Sie sicher, dass die Buchung aus der Ablage gelöscht werden soll?"), TModalResult::mrYes);
        QTest::keyClick(tray.Grid(), Qt::Key_Delete);
        QCOMPARE(CountRows(QStringLiteral("tab_ablage")), 2);
        QCOMPARE(tray.Grid()->rowCount(), 2);
        // The rows are renumbered after the delete, so "drei" now has Nr 2.
        QCOMPARE(rowTexts(tray.Grid(), 1).mid(0, 2), QStringList({"2", "drei"}));

        for (int i = 0; i < 2; ++i) {
            tray.Grid()->setCurrentCell(0, 1);
            m_messages.Expect(QStringLiteral("Sind Sie sicher, dass die Buchung aus der Ablage gelöscht werden soll?"), TModalResult::mrYes);
            del->click();
        }
        QCOMPARE(CountRows(QStringLiteral("tab_ablage")), 0);
        QCOMPARE(tray.Grid()->rowCount(), 1);
        // After the last delete one empty row remains and Delete and OK are disabled.
        QCOMPARE(rowTexts(tray.Grid(), 0), QStringList(7, QString()));
        QVERIFY(!del->isEnabled());
        QVERIFY(!child<QPushButton>(&tray, "Button_Ablage_OK")->isEnabled());
        // With nothing selected Delete asks nothing.
        m_messages.ClearRecord();
        // With no template selected Delete shows no question at all.
        del->click();
        QVERIFY(m_messages.Messages().isEmpty());
    }

    // ------------------------------------------------------------ year summary

    void yearChart_loadsPeriodAndFilter()
    {
        // One income of 100.00 and one expense of 40.00, in March and April 2011.
        Store().Exec(QStringLiteral("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Datum, Betrag, Buchungsart) VALUES "
                                    "('BU00000001', :B, '2011-03-05', '100.00', 1),"
                                    "('BU00000002', :B, '2011-04-05', '40.00', 2)"),
                     {{"B", B}});
        TYearChart chart;
        QCOMPARE(chart.Model().Title, QStringLiteral("Gewinnermittlung"));
        chart.SetWaehrung(QStringLiteral("EUR"));
        // Month 0 loads the whole year: the last point shows the profit, 100 - 40 = 60,00 EUR.
        chart.LadeGewinnermittlung(B, 2011, 0, TBuchungsartFilter::Alle);
        QCOMPARE(chart.Model().Title, QStringLiteral("Gewinnermittlung 2011"));
        QCOMPARE(chart.Model().Series.first().Points.last().ValueText, QStringLiteral("60,00 EUR"));
        // Month 3 with the expense filter gives one point of 0,00 EUR, since the expense falls in
        // April and the title names the month.
        chart.LadeGewinnermittlung(B, 2011, 3, TBuchungsartFilter::Ausgaben);
        QCOMPARE(chart.Model().Title, QString::fromUtf8("März 2011"));
        QCOMPARE(chart.Model().Series.first().Points.size(), 1);
        QCOMPARE(chart.Model().Series.first().Points.first().ValueText, QStringLiteral("0,00 EUR"));
        chart.resize(260, 215);
        const QImage shot = chart.grab().toImage();
        // The grabbed corner pixel is expected to show the chart's background colour.
        QCOMPARE(shot.pixelColor(2, 2), QColor(247, 247, 247));
    }
};

ZB_GUI_TEST_MAIN(TestBookingLists)
#include "tst_bookinglists.moc"
