// The settings dialog: preselection, the blank-unit message, saving. The
// dialog hands back the unit chosen and writes no setting itself.

#include "TestMain.h"
#include "RecordingPresenter.h"
#include "Keys.h"

#include "gui/dialogs/DLG_Config.h"
#include "core/AppState.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace zb;

namespace {

// The exact text the presenter must receive: a heading, a blank line, then one line per problem,
// each ending in a newline.
const QString kBlankMessage = QStringLiteral(
    "Folgende Angaben fehlen oder sind unvollständig:\n\nWährungseinheit muss angegeben werden!\n");

} // namespace

// The tests read the result through dlg.Waehrung() and check that App().waehrung is left
// unchanged. Applying the unit is left to the caller.
class TestConfigDialog : public QObject {
    Q_OBJECT
private slots:
    // After the reset App().waehrung is "€", as savesChosenUnit and unitOutsideCodePageIsRefused
    // assume.
    void init() { ResetProgramGlobals(); }
    void layout();
    void preselection_data();
    void preselection();
    void blankUnitKeepsDialogOpen_data();
    void blankUnitKeepsDialogOpen();
    void enterKeepsStoredUnit_data();
    void enterKeepsStoredUnit();
    void returnsChoiceWithoutWriting();
    void savesChosenUnit();
    void savesTypedUnit();
    void unitOutsideCodePageIsRefused();
    void cancelChangesNothing();
};

// The fixed units appear in this order, so index 3 is "sfr" in the other tests.
void TestConfigDialog::layout()
{
    TDLG_Config dlg(QStringLiteral("€"), nullptr);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Einstellungen"));
    QCOMPARE(dlg.Label_Hinweis->text(),
             QStringLiteral("Einige Einstellungen werden erst beim nächsten Programmstart übernommen."));
    QVERIFY(dlg.Label_Hinweis->font().bold());
    QStringList items;
    for (int i = 0; i < dlg.ComboBox_Waehrung->count(); ++i)
        items << dlg.ComboBox_Waehrung->itemText(i);
    QCOMPARE(items, (QStringList{"€", "dkr", "nkr", "sfr", "skr"}));
    QCOMPARE(dlg.ComboBox_Waehrung->lineEdit()->maxLength(), 30);
    QCOMPARE(dlg.Button_Save->text(), QStringLiteral("Speichern "));
    // Because Save is the default button, Return in the combo's line edit accepts the dialog.
    QVERIFY(dlg.Button_Save->isDefault());
    QCOMPARE(dlg.Button_Cancel->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(dlg.Button_Help->text(), QStringLiteral("?"));
    QCOMPARE(TDLG_Config::HelpTopic, 1008);
    bool found = false;
    // The label is not a public member, so it is found by searching the dialog's children.
    for (QLabel* label : dlg.findChildren<QLabel*>())
        found = found || label->text() == QStringLiteral("Währungseinheit:");
    QVERIFY(found);
}

// Fixed units match regardless of case and are shown in the list's spelling, for example "SFR"
// shows as "sfr". An empty stored value falls back to "€".
void TestConfigDialog::preselection_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("shown");
    QTest::newRow("euro") << "€" << "€";
    QTest::newRow("exact") << "nkr" << "nkr";
    QTest::newRow("upper case") << "SFR" << "sfr";
    QTest::newRow("mixed case") << "Skr" << "skr";
    // Any other stored unit is shown as stored, not replaced by "€".
    QTest::newRow("other unit") << "CHF" << "CHF";
    QTest::newRow("other unit, umlaut") << "Öre" << "Öre";
    QTest::newRow("blank") << "" << "€";
}

void TestConfigDialog::preselection()
{
    QFETCH(QString, current);
    QFETCH(QString, shown);
    TDLG_Config dlg(current, nullptr);
    QCOMPARE(dlg.ComboBox_Waehrung->currentText(), shown);
}

void TestConfigDialog::blankUnitKeepsDialogOpen_data()
{
    // Text made only of blanks counts as blank, so the entry is trimmed before the check.
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
}

void TestConfigDialog::blankUnitKeepsDialogOpen()
{
    QFETCH(QString, typed);
    App().waehrung = QStringLiteral("dkr");
    RecordingPresenter presenter;
    TDLG_Config dlg(App().waehrung, nullptr);
    dlg.show();
    dlg.ComboBox_Waehrung->setEditText(typed);
    presenter.Expect(kBlankMessage);
    QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
    QVERIFY(presenter.VerifyDone());
    QCOMPARE(presenter.Texts(), QStringList{kBlankMessage});
    QCOMPARE(presenter.Messages().first().type, TMsgDlgType::mtInformation);
    QVERIFY(dlg.isVisible());
    // A dialog that was never accepted still reports Rejected.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(App().waehrung, QStringLiteral("dkr"));

    // Correcting the entry then saves.
    dlg.ComboBox_Waehrung->setCurrentIndex(3);
    QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
    QCOMPARE(presenter.Messages().size(), 1);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.Waehrung(), QStringLiteral("sfr"));
    QCOMPARE(App().waehrung, QStringLiteral("dkr"));   // the caller applies it
}

void TestConfigDialog::enterKeepsStoredUnit_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("CHF") << "CHF";
    QTest::newRow("fixed unit") << "nkr";
    QTest::newRow("euro") << "€";
}

// Return accepts the stored unit unchanged, whether or not it is in the list.
void TestConfigDialog::enterKeepsStoredUnit()
{
    QFETCH(QString, stored);
    RecordingPresenter presenter;
    TDLG_Config dlg(stored, nullptr);
    dlg.show();
    Keys::Send(dlg.ComboBox_Waehrung->lineEdit(), Qt::Key_Return);
    QVERIFY(presenter.Messages().isEmpty());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.Waehrung(), stored);
}

void TestConfigDialog::returnsChoiceWithoutWriting()
{
    App().waehrung = QStringLiteral("dkr");
    RecordingPresenter presenter;
    {
        TDLG_Config dlg(QStringLiteral("CHF"), nullptr);
        dlg.show();
        QCOMPARE(dlg.ComboBox_Waehrung->currentText(), QStringLiteral("CHF"));
        Keys::Send(dlg.ComboBox_Waehrung->lineEdit(), Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.Waehrung(), QStringLiteral("CHF"));
    }
    {
        TDLG_Config dlg(QStringLiteral("CHF"), nullptr);
        dlg.show();
        dlg.ComboBox_Waehrung->setCurrentIndex(dlg.ComboBox_Waehrung->findText("sfr"));
        QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.Waehrung(), QStringLiteral("sfr"));
    }
    QVERIFY(presenter.Messages().isEmpty());
    QCOMPARE(App().waehrung, QStringLiteral("dkr"));   // the caller applies it
}

void TestConfigDialog::savesChosenUnit()
{
    RecordingPresenter presenter;
    TDLG_Config dlg(App().waehrung, nullptr);
    dlg.show();
    QCOMPARE(dlg.ComboBox_Waehrung->currentText(), QStringLiteral("€"));
    dlg.ComboBox_Waehrung->setCurrentIndex(dlg.ComboBox_Waehrung->findText("sfr"));
    QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
    QVERIFY(presenter.Messages().isEmpty());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.Waehrung(), QStringLiteral("sfr"));
    QCOMPARE(App().waehrung, QStringLiteral("€"));
}

// Typed text is trimmed and limited to 30 characters, and it is accepted without being in the
// list.
void TestConfigDialog::savesTypedUnit()
{
    RecordingPresenter presenter;
    TDLG_Config dlg(App().waehrung, nullptr);
    dlg.show();
    QLineEdit* edit = dlg.ComboBox_Waehrung->lineEdit();
    edit->selectAll();
    edit->setFocus();
    // Blanks around are dropped; the 30-character limit cuts the rest.
    Keys::Type(edit, QStringLiteral(" Öre ") + QString(40, QLatin1Char('x')));
    // 5 characters of " Öre " plus 40 x's make 45, and the line edit keeps the first 30.
    QCOMPARE(edit->text().size(), 30);
    edit->setText(QStringLiteral(" Öre "));
    Keys::Send(edit, Qt::Key_Return);   // Enter presses the default button
    QVERIFY(presenter.Messages().isEmpty());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.Waehrung(), QStringLiteral("Öre"));
    QCOMPARE(dlg.ComboBox_Waehrung->count(), 5);   // typed text is not added
}

// A unit whose character the dialog cannot store is refused with its own message line. The dialog
// stays open and keeps the entry, so the user can correct it.
void TestConfigDialog::unitOutsideCodePageIsRefused()
{
    RecordingPresenter presenter;
    TDLG_Config dlg(App().waehrung, nullptr);
    dlg.show();
    dlg.ComboBox_Waehrung->setEditText(QStringLiteral("₽"));
    const QString refused = QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n"
                                           "Währungseinheit enthält Zeichen, die nicht gespeichert werden können!\n");
    presenter.Expect(refused);
    QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
    QVERIFY(presenter.VerifyDone());
    QCOMPARE(presenter.LastText(), refused);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(App().waehrung, QStringLiteral("€"));
    QCOMPARE(dlg.ComboBox_Waehrung->currentText(), QStringLiteral("₽"));   // entry kept
}

// Cancel returns Rejected, even after a different unit was picked.
void TestConfigDialog::cancelChangesNothing()
{
    App().waehrung = QStringLiteral("skr");
    TDLG_Config dlg(App().waehrung, nullptr);
    dlg.show();
    dlg.ComboBox_Waehrung->setCurrentIndex(0);
    QTest::mouseClick(dlg.Button_Cancel, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(App().waehrung, QStringLiteral("skr"));
}

ZB_GUI_TEST_MAIN(TestConfigDialog)
#include "tst_configdialog.moc"
