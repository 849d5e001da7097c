// Appointments page, appointment dialog and the reminder dialog: counter,
// input checks, saving and saving as new, texts the file cannot keep,
// deleting, and the reminder shown when a book is opened.

#include "RecordingPresenter.h"
#include "TestMain.h"

#include "core/AppState.h"
#include "core/FormatSettings.h"
#include "core/appointments/Termine.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "gui/controls/QVTDatePickerEdit.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/appointments/DLG_Erinnerung.h"
#include "gui/pages/appointments/DLG_Termin.h"
#include "gui/pages/appointments/Frame_Termine.h"
#include "gui/pages/books/Frame_Verwaltung.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace zb;

using zb::TTermin;

namespace {
// kBuch is the book the page and the dialogs work on. kOtherBuch holds appointments that must
// never show up for kBuch.
const QString kBuch = QStringLiteral("RB00000001");
const QString kOtherBuch = QStringLiteral("RB00000002");
const QString kDeleteQuestion = QStringLiteral("Sind Sie sicher, dass der gewählte Termin gelöscht werden soll?");
// kGrey is the colour of the counter while plenty of room is left, and the foreground of rows
// marked done. kRed marks a counter that is nearly or fully used up.
const QColor kGrey(128, 128, 128);
const QColor kRed(Qt::red);

// CountingSoundPlayer is installed through SetSoundPlayer in init. It records every sound
// requested instead of playing it, so tests can count the warning beep.
class CountingSoundPlayer : public SoundPlayer {
public:
    void Play(TMsgSound sound) override { played << sound; }
    int count(TMsgSound sound) const { return int(played.count(sound)); }
    QList<TMsgSound> played;
};

void insertBuch(const QString& id, const QString& name)
{
    Store().Exec(QStringLiteral("INSERT INTO tab_buecher (Buch_ID, Unternehmen_ID, Finanzamt_ID, Bezeichnung, "
                                "Startjahr, Beschreibung) VALUES (:Id, '', '', :Name, '2024', '')"),
                 {{"Id", id}, {"Name", name}});
}

// addTermin inserts through the core InsertTermin and bypasses the dialog. It returns the new key,
// which runs TM00000001, TM00000002 and so on in each fresh database. Tage is text. The defaults
// give no reminder, not done and no done date.
QString addTermin(const QString& buch, const QDate& datum, const QString& text, bool erinnerung = false,
                  const QString& tage = "0", bool erledigt = false, const QDate& endDatum = QDate())
{
    TTermin t;
    t.Datum = datum;
    t.Beschreibung = text;
    t.Erinnerung = erinnerung;
    t.Tage = tage;
    t.Erledigt = erledigt;
    t.EndDatum = endDatum;
    return zb::InsertTermin(Store(), buch, t);
}

TTermin loadTermin(const QString& id)
{
    TTermin t;
    // If the key is missing, this only warns and returns a default TTermin, so the comparisons
    // that follow fail instead of the test crashing.
    if (!zb::LoadTermin(Store(), id, t))
        qWarning("no appointment %s", qPrintable(id));
    return t;
}

int countTermine()
{
    // COUNT(*) covers every book, so it also counts rows written for kOtherBuch or saved as
    // copies.
    return int(Store().Query(QStringLiteral("SELECT COUNT(*) N FROM tab_termine")).Int64(0, "N"));
}

template <typename T> T* child(QWidget* parent, const char* name)
{
    // Controls are found by object name. If a control is renamed, qFatal ends the run at once
    // instead of a null pointer being dereferenced later.
    T* w = parent->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("control %s missing", name);
    return w;
}

// Types text the way a user does, one key event per character.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        // Key code 0 with the character as its text goes through the widget's normal typing path.
        // Input limits, validators and change handlers therefore run, which setText would bypass.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// pressKey is for keys that carry no text, such as Return, Delete and Backspace, sent as a press
// and release pair.
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

// Runs action on the modal dialog the code under test is about to show
// (from inside its event loop). A dialog still open afterwards is closed
// with Cancel so that a failing test cannot hang.
// Bumped after every test, so that a wait left over from one test can never
// act on a dialog of the next.
int g_modalGeneration = 0;

// The watcher is scheduled before the call that opens the dialog with exec. Its single-shot timer
// then fires inside that call's nested event loop. It checks every 10 ms, up to tries + 1 times
// (200 tries is roughly two seconds), for an active modal widget. A negative generation means
// "take the current one", and it is captured once so that retries keep it.
void onNextModal(std::function<void(QDialog*)> action, int tries = 200, int generation = -1)
{
    if (generation < 0)
        generation = g_modalGeneration;
    QTimer::singleShot(10, [action, tries, generation] {
        // After cleanup bumps the generation, a leftover timer from the finished test returns at
        // its next firing without touching anything.
        if (generation != g_modalGeneration)
            return;
        // If the active modal widget is not a QDialog, qobject_cast gives null, which counts as
        // "not shown yet" and leads to another retry.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (tries > 0)
                onNextModal(action, tries - 1, generation);
            return;
        }
        action(dialog);
        // Rejecting a dialog the action left open makes exec return, so the code under test and
        // the test can go on.
        if (dialog->isVisible())
            dialog->reject();
    });
}

QColor textColor(const QLabel* label)
{
    // The counter's colour is read from the WindowText role of the label's palette.
    return label->palette().color(QPalette::WindowText);
}
} // namespace

class TestAppointmentsGui : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // m_messages stands in for message boxes. Expect queues a text and, where given, the answer to
    // return. cleanup calls VerifyDone after every test.
    RecordingPresenter m_messages;
    CountingSoundPlayer m_sounds;
    // The page is owned here and reset first in cleanup, while the database is still open.
    std::unique_ptr<TFrame_Termine> m_page;
    QDate m_today;

    // makePage destroys any earlier page before building the new one. It shows the page at 800x500
    // so that column widths are worked out from a real size.
    TFrame_Termine* makePage(const QString& buchId = kBuch)
    {
        m_page = std::make_unique<TFrame_Termine>(nullptr, buchId);
        m_page->resize(800, 500);
        m_page->show();
        return m_page.get();
    }
    QTableWidget* grid() const { return m_page->Grid(); }
    QString status() const { return child<TVGradPanel>(m_page.get(), "VGradPanel_Termine_Status")->Caption(); }
    QStringList gridColumn(int col) const
    {
        QStringList out;
        for (int row = 0; row < grid()->rowCount(); ++row)
            out << grid()->item(row, col)->text();
        return out;
    }
    int selectedRow() const
    {
        const QList<QTableWidgetItem*> items = grid()->selectedItems();
        // Returns -1 when nothing is selected. Otherwise it returns the row of the first selected
        // item.
        return items.isEmpty() ? -1 : items.first()->row();
    }

private slots:
    void init()
    {
        const QString path = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        Store().Open(path);
        QVERIFY(CreateTables());
        insertBuch(kBuch, QStringLiteral("Handel"));
        insertBuch(kOtherBuch, QStringLiteral("Beratung"));
        // Both books exist in every test, and kBuch is the open one. The reminder check is cleared
        // so that only tests calling InstallReminderCheck get one.
        App().CurrentBuchID = kBuch;
        TFrame_Verwaltung::ReminderCheck() = {};
        m_messages.ClearRecord();
        m_sounds.played.clear();
        SetSoundPlayer(&m_sounds);
        // m_today comes from the same LocalToday the code uses, so reminder dates built from it
        // line up with the code's own idea of today.
        m_today = zb::LocalToday();
    }
    void cleanup()
    {
        // The page goes first, then the sound player and the global book state, then the database.
        // Bumping the generation disarms pending watchers, and VerifyDone fails the test if queued
        // expectations were not met.
        m_page.reset();
        SetSoundPlayer(nullptr);
        TFrame_Verwaltung::ReminderCheck() = {};
        App().CurrentBuchID.clear();
        Store().Close();
        ++g_modalGeneration;
        QVERIFY(m_messages.VerifyDone());
    }

    // ------------------------------------------------------------ dialog

    void dialog_newAndEditStartFromTheirRecord()
    {
        // A dialog with an empty key is for a new appointment. It has no Save-as-new button, its
        // date is today, and the counter starts grey at 255. Reminder days and the done date stay
        // disabled until their boxes are checked.
        TDLG_Termin fresh(nullptr, QString(), kBuch);
        QCOMPARE(fresh.windowTitle(), QStringLiteral("Neuer Termin..."));
        QVERIFY(!child<QPushButton>(&fresh, "Button_SaveAsNew")->isVisibleTo(&fresh));
        QCOMPARE(child<TQVTDatePickerEdit>(&fresh, "DatePickerEdit_Datum")->Date(), m_today);
        QCOMPARE(child<QLineEdit>(&fresh, "Edit_Beschreibung")->text(), QString());
        QCOMPARE(child<QLabel>(&fresh, "Label_Beschreibung_Count")->text(), QStringLiteral("Noch 255 Zeichen..."));
        QCOMPARE(textColor(child<QLabel>(&fresh, "Label_Beschreibung_Count")), kGrey);
        QVERIFY(!child<QCheckBox>(&fresh, "CheckBox_Erinnerung")->isChecked());
        QCOMPARE(child<QLineEdit>(&fresh, "Edit_Tage")->text(), QStringLiteral("0"));
        QVERIFY(!child<QLineEdit>(&fresh, "Edit_Tage")->isEnabled());
        QVERIFY(!child<QCheckBox>(&fresh, "CheckBox_Erledigt")->isChecked());
        QVERIFY(!child<TQVTDatePickerEdit>(&fresh, "DatePickerEdit_EndDatum")->isEnabled());
        QVERIFY(child<TQVTDatePickerEdit>(&fresh, "DatePickerEdit_EndDatum")->IsEmptyDate());
        QVERIFY(child<QPushButton>(&fresh, "Button_Save")->isDefault());
        QCOMPARE(child<QPushButton>(&fresh, "Button_Save")->text(), QStringLiteral("Speichern "));

        // In edit mode, "Umsatzsteuer" has 12 characters, so the counter reads 255 - 12 = 243.
        // Because the reminder and done boxes are checked, the days field and the done date are
        // enabled.
        const QString id = addTermin(kBuch, QDate(2026, 4, 30), QStringLiteral("Umsatzsteuer"), true, "12", true,
                                     QDate(2026, 4, 28));
        // Dates are shown as dd.MM.yyyy, for example 30.04.2026.
        TDLG_Termin edit(nullptr, id, kBuch);
        QCOMPARE(edit.windowTitle(), QStringLiteral("Termin bearbeiten..."));
        QVERIFY(child<QPushButton>(&edit, "Button_SaveAsNew")->isVisibleTo(&edit));
        QCOMPARE(child<TQVTDatePickerEdit>(&edit, "DatePickerEdit_Datum")->Text(), QStringLiteral("30.04.2026"));
        QCOMPARE(child<QLineEdit>(&edit, "Edit_Beschreibung")->text(), QStringLiteral("Umsatzsteuer"));
        QCOMPARE(child<QLabel>(&edit, "Label_Beschreibung_Count")->text(), QStringLiteral("Noch 243 Zeichen..."));
        QVERIFY(child<QCheckBox>(&edit, "CheckBox_Erinnerung")->isChecked());
        QCOMPARE(child<QLineEdit>(&edit, "Edit_Tage")->text(), QStringLiteral("12"));
        QVERIFY(child<QLineEdit>(&edit, "Edit_Tage")->isEnabled());
        QVERIFY(child<QCheckBox>(&edit, "CheckBox_Erledigt")->isChecked());
        QCOMPARE(child<TQVTDatePickerEdit>(&edit, "DatePickerEdit_EndDatum")->Text(), QStringLiteral("28.04.2026"));
        QVERIFY(child<TQVTDatePickerEdit>(&edit, "DatePickerEdit_EndDatum")->isEnabled());
        QCOMPARE(edit.GetTerminID(), id);

        // The enabled states follow the check boxes.
        child<QCheckBox>(&edit, "CheckBox_Erinnerung")->setChecked(false);
        // Unchecking the boxes disables the days label and field and the done date again.
        child<QCheckBox>(&edit, "CheckBox_Erledigt")->setChecked(false);
        QVERIFY(!child<QLineEdit>(&edit, "Edit_Tage")->isEnabled());
        QVERIFY(!child<QLabel>(&edit, "Label_Tage")->isEnabled());
        QVERIFY(!child<TQVTDatePickerEdit>(&edit, "DatePickerEdit_EndDatum")->isEnabled());
    }

    void dialog_counterThresholds_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("239: grey") << 239 << "Noch 16 Zeichen..." << kGrey;
        QTest::newRow("240: red") << 240 << "Noch 15 Zeichen..." << kRed;
        QTest::newRow("254: red") << 254 << "Noch 1 Zeichen..." << kRed;
        QTest::newRow("255: full") << 255 << "Keine Eingabe mehr möglich!" << kRed;
    }
    void dialog_counterThresholds()
    {
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        TDLG_Termin dialog(nullptr, QString(), kBuch);
        auto* edit = child<QLineEdit>(&dialog, "Edit_Beschreibung");
        auto* counter = child<QLabel>(&dialog, "Label_Beschreibung_Count");
        // The last character is typed; the counter follows every change.
        edit->setText(QString(length - 1, QLatin1Char('a')));
        // The last character is a typed "ä", which shows that a non-ASCII character counts as one
        // and that typing updates the counter.
        typeText(edit, QStringLiteral("ä"));
        QCOMPARE(edit->text().size(), length);
        QCOMPARE(counter->text(), text);
        QCOMPARE(textColor(counter), color);

        // Nothing goes beyond 255 characters; deleting one is counted again.
        typeText(edit, QString(300 - length, QLatin1Char('b')));
        // Of the 300 - length extra characters typed, all beyond 255 are dropped. One Backspace
        // leaves 254, which the counter shows as 1 remaining.
        QCOMPARE(edit->text().size(), 255);
        QCOMPARE(counter->text(), QStringLiteral("Keine Eingabe mehr möglich!"));
        pressKey(edit, Qt::Key_Backspace);
        QCOMPARE(counter->text(), QStringLiteral("Noch 1 Zeichen..."));
    }

    void dialog_daysTakeTwoDigitsOnly()
    {
        TDLG_Termin dialog(nullptr, QString(), kBuch);
        child<QCheckBox>(&dialog, "CheckBox_Erinnerung")->setChecked(true);
        auto* tage = child<QLineEdit>(&dialog, "Edit_Tage");
        tage->clear();
        // Only digits are accepted, and only two of them. From "a1-b 2c3", "1" and "2" are kept,
        // and "3" is refused because the field is already full.
        typeText(tage, QStringLiteral("a1-b 2c3"));
        QCOMPARE(tage->text(), QStringLiteral("12"));
        pressKey(tage, Qt::Key_Backspace);
        QCOMPARE(tage->text(), QStringLiteral("1"));
    }

    void dialog_validationCollectsProblems()
    {
        TDLG_Termin dialog(nullptr, QString(), kBuch);
        // Three faults are collected into one information message: 31 February is no valid date, a
        // description of spaces only counts as missing, and a checked done box has no done date.
        // The dialog stays unaccepted and nothing is written.
        child<TQVTDatePickerEdit>(&dialog, "DatePickerEdit_Datum")->SetText(QStringLiteral("31.02.2026"));
        child<QLineEdit>(&dialog, "Edit_Beschreibung")->setText(QStringLiteral("   "));
        child<QCheckBox>(&dialog, "CheckBox_Erledigt")->setChecked(true);
        m_messages.Expect(QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n"
                                         "Es wurde kein gültiges Datum angegeben!\n"
                                         "Es ist keine Beschreibung zum Termin vorhanden!\n"
                                         "Es wurde kein gültiges Erledigungsdatum angegeben!\n"));
        dialog.Button_SaveClick();
        QVERIFY(m_messages.VerifyDone());
        QCOMPARE(m_messages.Messages().first().type, TMsgDlgType::mtInformation);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(countTermine(), 0);
    }

    void dialog_uncheckingDoneDropsTheDoneDate()
    {
        // The appointment is stored as done on 02.03.2026. The done date is then changed in the
        // dialog and the box unchecked.
        const QString id = addTermin(kBuch, QDate(2026, 3, 1), QStringLiteral("Miete"), false, "0", true,
                                     QDate(2026, 3, 2));
        TDLG_Termin dialog(nullptr, id, kBuch);
        child<TQVTDatePickerEdit>(&dialog, "DatePickerEdit_EndDatum")->SetText(QStringLiteral("05.03.2026"));
        child<QCheckBox>(&dialog, "CheckBox_Erledigt")->setChecked(false);
        dialog.Button_SaveClick();
        QVERIFY2(m_messages.Messages().isEmpty(), qPrintable(m_messages.Texts().join('|')));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QueryResult r = Store().Query(QStringLiteral("SELECT Erledigt, EndDatum FROM tab_termine"));
        QCOMPARE(r.Field(0, "Erledigt"), QStringLiteral("0"));
        // Saving with the box unchecked stores Erledigt as "0" and sets EndDatum to NULL, even
        // though a date was entered.
        QVERIFY(r.IsNull(0, "EndDatum"));
    }

    void dialog_quotesAndUmlautsStayAsTyped()
    {
        makePage();
        // Quotes, an apostrophe, umlauts, a dash, an ampersand and the euro sign are all typed.
        // Every one of them is stored and read back unchanged.
        const QString text = QStringLiteral("Gespräch \"Jahresabschluss\" mit Frau Öztürk – Maß & € 'ok'");
        TDLG_Termin dialog(nullptr, QString(), kBuch);
        child<TQVTDatePickerEdit>(&dialog, "DatePickerEdit_Datum")->SetText(QStringLiteral("15.07.2026"));
        typeText(child<QLineEdit>(&dialog, "Edit_Beschreibung"), text);
        child<QCheckBox>(&dialog, "CheckBox_Erinnerung")->setChecked(true);
        auto* tage = child<QLineEdit>(&dialog, "Edit_Tage");
        // selectAll makes the typed "7" replace the default "0" instead of being appended to it.
        tage->selectAll();
        typeText(tage, QStringLiteral("7"));
        dialog.Button_SaveClick();
        QVERIFY2(m_messages.Messages().isEmpty(), qPrintable(m_messages.Texts().join('|')));
        QCOMPARE(dialog.GetTerminID(), QStringLiteral("TM00000001"));

        const TTermin t = loadTermin(dialog.GetTerminID());
        QCOMPARE(t.Beschreibung, text);
        QCOMPARE(t.Buch_ID, kBuch);
        QCOMPARE(t.Datum, QDate(2026, 7, 15));
        QVERIFY(t.Erinnerung);
        QCOMPARE(t.Tage, QStringLiteral("7"));

        TDLG_Termin again(nullptr, t.Termin_ID, kBuch);
        QCOMPARE(child<QLineEdit>(&again, "Edit_Beschreibung")->text(), text);
    }

    void dialog_characterOutsideWindows1252IsRefused_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("new appointment") << false;
        QTest::newRow("existing appointment") << true;
    }
    void dialog_characterOutsideWindows1252IsRefused()
    {
        QFETCH(bool, editing);
        const QString id = editing ? addTermin(kBuch, QDate(2026, 1, 10), QStringLiteral("alt")) : QString();
        TDLG_Termin dialog(nullptr, id, kBuch);
        auto* edit = child<QLineEdit>(&dialog, "Edit_Beschreibung");
        // U+20BD cannot be kept. The error message names the character, the dialog stays open with
        // the text still in place, and nothing is written. An existing appointment keeps its old
        // description.
        edit->setText(QStringLiteral("Zahlung in \u20BD"));
        m_messages.Expect(QStringLiteral("Das Feld \"Beschreibung\" enthält das Zeichen \"\u20BD\", das nicht "
                                         "gespeichert werden kann. Bitte ersetzen Sie es; es wurde nichts "
                                         "gespeichert."));
        dialog.Button_SaveClick();
        QVERIFY(m_messages.VerifyDone());
        QCOMPARE(m_messages.Messages().first().type, TMsgDlgType::mtError);
        // Nothing written, the input stays for correcting it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(edit->text(), QStringLiteral("Zahlung in \u20BD"));
        QCOMPARE(countTermine(), editing ? 1 : 0);
        if (editing)
            QCOMPARE(loadTermin(id).Beschreibung, QStringLiteral("alt"));

        // Corrected, the same dialog saves the same record.
        m_messages.ClearRecord();
        // After the text is corrected, the same dialog saves. A new appointment gets one row; an
        // existing one is updated under its own key.
        edit->setText(QStringLiteral("Zahlung in RUB"));
        dialog.Button_SaveClick();
        QVERIFY(m_messages.Messages().isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(countTermine(), 1);
        QCOMPARE(loadTermin(dialog.GetTerminID()).Beschreibung, QStringLiteral("Zahlung in RUB"));
        if (editing)
            QCOMPARE(dialog.GetTerminID(), id);
    }

    void dialog_saveAsNewRefusedKeepsEditingTheOriginal()
    {
        // A refused copy must not turn the dialog into one for a new record:
        // "Speichern " afterwards still updates the original.
        const QString id = addTermin(kBuch, QDate(2026, 1, 10), QStringLiteral("alt"));
        TDLG_Termin dialog(nullptr, id, kBuch);
        auto* edit = child<QLineEdit>(&dialog, "Edit_Beschreibung");
        edit->setText(QStringLiteral("Kopie \u20BD"));
        m_messages.ExpectContaining(QStringLiteral("das nicht gespeichert werden kann"));
        // Only the one refusal message appears, and the dialog's key stays the original one.
        dialog.Button_SaveAsNewClick();
        QCOMPARE(m_messages.Messages().size(), 1);
        QCOMPARE(dialog.GetTerminID(), id);
        edit->setText(QStringLiteral("neu"));
        dialog.Button_SaveClick();
        QCOMPARE(countTermine(), 1);
        QCOMPARE(loadTermin(id).Beschreibung, QStringLiteral("neu"));
    }

    void dialog_ctrlSSaves()
    {
        TDLG_Termin dialog(nullptr, QString(), kBuch);
        // The shortcut is only delivered once the dialog is shown and active, so the test waits
        // for activation before typing.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* edit = child<QLineEdit>(&dialog, "Edit_Beschreibung");
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("Steuerberater"));
        // Ctrl+S saves and accepts the dialog without any button being clicked.
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(loadTermin(QStringLiteral("TM00000001")).Beschreibung, QStringLiteral("Steuerberater"));
    }

    // ------------------------------------------------------------ page

    void page_listsTheBooksAppointments()
    {
        // The appointment of kOtherBuch is left out of the grid. Rows run by date, so Februar
        // comes before Mai although it was added later. The done column shows "x", and the last
        // column shows the done date.
        addTermin(kBuch, QDate(2026, 5, 1), QStringLiteral("Mai"), true, "3");
        addTermin(kOtherBuch, QDate(2026, 1, 1), QStringLiteral("fremd"));
        addTermin(kBuch, QDate(2026, 2, 1), QStringLiteral("Februar"), false, "0", true, QDate(2026, 2, 3));
        makePage();

        QCOMPARE(child<TVGradPanel>(m_page.get(), "VGradPanel_Termine")->Caption(), QStringLiteral("Termine und Aufgaben"));
        QCOMPARE(grid()->columnCount(), 4);
        QCOMPARE(grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Datum"));
        QCOMPARE(grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Beschreibung"));
        QCOMPARE(grid()->horizontalHeaderItem(2)->text(), QStringLiteral("Erledigt"));
        QCOMPARE(grid()->horizontalHeaderItem(3)->text(), QStringLiteral("Erl. Datum"));
        QCOMPARE(gridColumn(0), (QStringList {"01.02.2026", "01.05.2026"}));
        QCOMPARE(gridColumn(1), (QStringList {"Februar", "Mai"}));
        QCOMPARE(gridColumn(2), (QStringList {"x", ""}));
        QCOMPARE(gridColumn(3), (QStringList {"03.02.2026", ""}));
        // Done rows are grey in every cell, open ones are not.
        for (int col = 0; col < 4; ++col) {
            QCOMPARE(grid()->item(0, col)->foreground().color(), kGrey);
            // Open rows keep the default foreground, with no brush set.
            QVERIFY(grid()->item(1, col)->foreground().style() == Qt::NoBrush);
        }
        QCOMPARE(status(), QStringLiteral("2 Termine vorhanden"));
        QCOMPARE(m_page->HelpTopic(), 1012);

        // The description column takes the rest of the width.
        QCOMPARE(grid()->columnWidth(0), 70);
        QCOMPARE(grid()->columnWidth(2), 50);
        QCOMPARE(grid()->columnWidth(3), 70);
        m_page->resize(900, 500);
        // The fixed columns take 70 + 50 + 70 = 190 pixels, and 25 more are kept free. After a
        // resize, the description column gets what remains of the grid's width.
        QCOMPARE(grid()->columnWidth(1), grid()->width() - 190 - 25);
        QCOMPARE(grid()->verticalHeader()->defaultSectionSize(), 20);
    }

    void page_statusLine_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // The status line has distinct wordings for none, exactly one, and more than one
        // appointment.
        QTest::newRow("none") << 0 << "Keine Termine vorhanden";
        QTest::newRow("one") << 1 << "Ein Termin vorhanden";
        QTest::newRow("three") << 3 << "3 Termine vorhanden";
    }
    void page_statusLine()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        for (int i = 0; i < count; ++i)
            addTermin(kBuch, QDate(2026, 1, 1 + i), QStringLiteral("T%1").arg(i));
        makePage();
        QCOMPARE(status(), text);
        QCOMPARE(grid()->rowCount(), count);
        // Edit and delete follow the selection.
        QCOMPARE(child<QToolButton>(m_page.get(), "TB_Termin_Edit")->isEnabled(), count > 0);
        QCOMPARE(child<QToolButton>(m_page.get(), "TB_Termin_Delete")->isEnabled(), count > 0);
        QVERIFY(child<QToolButton>(m_page.get(), "TB_Termin_New")->isEnabled());
        // Clearing the selection disables edit and delete, while New stays available.
        grid()->clearSelection();
        QVERIFY(!child<QToolButton>(m_page.get(), "TB_Termin_Edit")->isEnabled());
        QVERIFY(!child<QToolButton>(m_page.get(), "TB_Termin_Delete")->isEnabled());
    }

    void page_newFromTheKeyCommand()
    {
        addTermin(kBuch, QDate(2026, 1, 1), QStringLiteral("Januar"));
        addTermin(kBuch, QDate(2026, 12, 1), QStringLiteral("Dezember"));
        makePage();
        QString caption;
        // The watcher is armed before OnKeyClicked(fkNew) opens the dialog modally. It reads the
        // caption, enters a date and text, and saves.
        onNextModal([&](QDialog* dialog) {
            caption = dialog->windowTitle();
            child<TQVTDatePickerEdit>(dialog, "DatePickerEdit_Datum")->SetText(QStringLiteral("01.06.2026"));
            child<QLineEdit>(dialog, "Edit_Beschreibung")->setText(QStringLiteral("Juni"));
            child<QPushButton>(dialog, "Button_Save")->click();
        });
        m_page->OnKeyClicked(fkNew);
        QCOMPARE(caption, QStringLiteral("Neuer Termin..."));
        // The new June appointment is placed by date between Januar and Dezember and becomes the
        // selected row. As the third record it has key TM00000003 and belongs to the page's book.
        QCOMPARE(gridColumn(1), (QStringList {"Januar", "Juni", "Dezember"}));
        QCOMPARE(selectedRow(), 1);
        QCOMPARE(m_page->SelectedTerminID(), QStringLiteral("TM00000003"));
        QCOMPARE(loadTermin("TM00000003").Buch_ID, kBuch);
        QCOMPARE(status(), QStringLiteral("3 Termine vorhanden"));

        // Cancelled: nothing changes. Other commands are not the page's.
        onNextModal([](QDialog* dialog) { child<QPushButton>(dialog, "Button_Cancel")->click(); });
        m_page->OnKeyClicked(fkNew);
        QCOMPARE(countTermine(), 3);
        // Delete and Edit sent as key commands neither ask a question nor change anything, and no
        // message appears.
        m_page->OnKeyClicked(fkDelete);
        m_page->OnKeyClicked(fkEdit);
        QVERIFY(m_messages.Messages().isEmpty());
        QCOMPARE(countTermine(), 3);
    }

    void page_saveAsNewSelectsTheCopy()
    {
        // The copy takes the reminder flag and the 5 days loaded from the original into the
        // dialog. Only the date and the text are changed.
        const QString first = addTermin(kBuch, QDate(2026, 3, 1), QStringLiteral("Quartal"), true, "5");
        addTermin(kBuch, QDate(2026, 9, 1), QStringLiteral("Herbst"));
        makePage();
        grid()->selectRow(0);
        onNextModal([](QDialog* dialog) {
            child<TQVTDatePickerEdit>(dialog, "DatePickerEdit_Datum")->SetText(QStringLiteral("01.10.2026"));
            child<QLineEdit>(dialog, "Edit_Beschreibung")->setText(QStringLiteral("Quartal IV"));
            child<QPushButton>(dialog, "Button_SaveAsNew")->click();
        });
        // Enter in the grid edits the selected appointment.
        pressKey(grid(), Qt::Key_Return);

        // Save-as-new leaves the original untouched.
        const TTermin original = loadTermin(first);
        QCOMPARE(original.Beschreibung, QStringLiteral("Quartal"));
        QCOMPARE(original.Datum, QDate(2026, 3, 1));
        const TTermin copy = loadTermin(QStringLiteral("TM00000003"));
        QCOMPARE(copy.Beschreibung, QStringLiteral("Quartal IV"));
        QCOMPARE(copy.Datum, QDate(2026, 10, 1));
        QVERIFY(copy.Erinnerung);
        QCOMPARE(copy.Tage, QStringLiteral("5"));
        QCOMPARE(copy.Buch_ID, kBuch);
        // The copy, dated October, sorts last and becomes the selected row.
        QCOMPARE(gridColumn(1), (QStringList {"Quartal", "Herbst", "Quartal IV"}));
        QCOMPARE(selectedRow(), 2);
        QCOMPARE(m_page->SelectedTerminID(), QStringLiteral("TM00000003"));
    }

    void page_editWritesInPlace()
    {
        addTermin(kBuch, QDate(2026, 3, 1), QStringLiteral("Quartal"));
        const QString second = addTermin(kBuch, QDate(2026, 9, 1), QStringLiteral("Herbst"));
        makePage();
        // Row 1 is Herbst. Editing it keeps the count at two, marks the row done with its date,
        // turns it grey, and keeps the same appointment selected.
        grid()->selectRow(1);
        onNextModal([](QDialog* dialog) {
            child<QCheckBox>(dialog, "CheckBox_Erledigt")->setChecked(true);
            child<TQVTDatePickerEdit>(dialog, "DatePickerEdit_EndDatum")->SetText(QStringLiteral("02.09.2026"));
            child<QPushButton>(dialog, "Button_Save")->click();
        });
        child<QToolButton>(m_page.get(), "TB_Termin_Edit")->click();
        QCOMPARE(countTermine(), 2);
        QCOMPARE(gridColumn(2), (QStringList {"", "x"}));
        QCOMPARE(gridColumn(3), (QStringList {"", "02.09.2026"}));
        QCOMPARE(grid()->item(1, 1)->foreground().color(), kGrey);
        QCOMPARE(m_page->SelectedTerminID(), second);
    }

    void doubleClickEditsTheRowUnderTheMouse()
    {
        addTermin(kBuch, QDate(2026, 3, 1), QStringLiteral("Quartal"), true, "0");
        addTermin(kBuch, QDate(2026, 9, 1), QStringLiteral("Herbst"), true, "0");
        makePage();
        QStringList opened;
        // The recorder notes which description each opened dialog shows, then cancels so nothing
        // is changed.
        auto record = [&](QDialog* dialog) {
            opened << child<QLineEdit>(dialog, "Edit_Beschreibung")->text();
            child<QPushButton>(dialog, "Button_Cancel")->click();
        };
        onNextModal(record);
        const QRect cell = grid()->visualItemRect(grid()->item(1, 1));
        // The click selects the row, and the double-click must open exactly the appointment under
        // the mouse.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(opened, QStringList {"Herbst"});

        TDLG_Erinnerung reminder;
        // CheckErinnerungsTermine returns true when it finds reminders to list for the book.
        QVERIFY(reminder.CheckErinnerungsTermine(kBuch));
        reminder.show();
        onNextModal(record);
        // The reminder list also runs by date, so its first line is Quartal.
        const QRect line = reminder.ListBox()->visualItemRect(reminder.ListBox()->item(0));
        QTest::mouseClick(reminder.ListBox()->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseDClick(reminder.ListBox()->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(opened, (QStringList {"Herbst", "Quartal"}));
        QVERIFY(m_messages.Messages().isEmpty());
    }

    void page_delete_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }
    void page_delete()
    {
        QFETCH(bool, yes);
        const QString only = addTermin(kBuch, QDate(2026, 3, 1), QStringLiteral("einziger"));
        makePage();
        QCOMPARE(m_page->SelectedTerminID(), only);
        // The answer given to the confirmation decides the outcome. The question is a confirmation
        // with Yes and No buttons and No as the default.
        m_messages.Expect(kDeleteQuestion, yes ? TModalResult::mrYes : TModalResult::mrNo);
        pressKey(grid(), Qt::Key_Delete);

        QCOMPARE(m_messages.Texts(), QStringList {kDeleteQuestion});
        const MessageRequest& question = m_messages.Messages().first();
        QCOMPARE(question.type, TMsgDlgType::mtConfirmation);
        QCOMPARE(question.buttons, mbYes | mbNo);
        QCOMPARE(question.defaultButton, int(mbNo));
        // After Yes, the row, the grid line and the delete button go away, and the status line
        // changes to "none". After No, all of them stay.
        QCOMPARE(countTermine(), yes ? 0 : 1);
        QCOMPARE(grid()->rowCount(), yes ? 0 : 1);
        QCOMPARE(status(), yes ? QStringLiteral("Keine Termine vorhanden") : QStringLiteral("Ein Termin vorhanden"));
        QCOMPARE(child<QToolButton>(m_page.get(), "TB_Termin_Delete")->isEnabled(), !yes);
    }

    void page_deleteFailureIsReported()
    {
        addTermin(kBuch, QDate(2026, 3, 1), QStringLiteral("bleibt"));
        makePage();
        // A trigger makes the engine refuse the delete.
        Store().Exec(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON tab_termine "
                                    "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
        // The question is answered Yes, and the trigger then makes the delete fail. The failure is
        // reported as an error, the row stays in both the table and the grid, and no transaction
        // is left open.
        m_messages.Expect(kDeleteQuestion, TModalResult::mrYes);
        m_messages.Expect(QStringLiteral("Der gewählte Termin konnte nicht gelöscht werden!"));
        child<QToolButton>(m_page.get(), "TB_Termin_Delete")->click();
        QCOMPARE(m_messages.Texts(),
                 (QStringList {kDeleteQuestion, QStringLiteral("Der gewählte Termin konnte nicht gelöscht werden!")}));
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtError);
        QCOMPARE(countTermine(), 1);
        QCOMPARE(grid()->rowCount(), 1);
        QVERIFY(!Store().InTransaction());
    }

    void page_factoryUsesTheOpenBook()
    {
        addTermin(kOtherBuch, QDate(2026, 3, 1), QStringLiteral("Beratung"));
        App().CurrentBuchID = kOtherBuch;
        // The factory takes its book from App().CurrentBuchID. The frame it returns is owned here.
        std::unique_ptr<TFrame> page(CreateFrame_Termine(nullptr));
        auto* termine = qobject_cast<TFrame_Termine*>(page.get());
        QVERIFY(termine);
        QCOMPARE(termine->Grid()->rowCount(), 1);
        QCOMPARE(termine->Grid()->item(0, 1)->text(), QStringLiteral("Beratung"));
    }

    // ------------------------------------------------------------ reminders

    void reminder_shownWhenABookIsOpened()
    {
        // Vorauszahlung, two days ahead with 3 reminder days, is due. The appointment one day
        // overdue with 0 days is due too. The one 20 days ahead is not, and the one in the other
        // book is not listed.
        addTermin(kBuch, m_today.addDays(2), QStringLiteral("Vorauszahlung"), true, "3");
        addTermin(kBuch, m_today.addDays(-1), QStringLiteral("überfällig \"Miete\""), true, "0");
        addTermin(kBuch, m_today.addDays(20), QStringLiteral("später"), true, "3");
        addTermin(kOtherBuch, m_today, QStringLiteral("anderes Zahlbord"), true, "0");
        // InstallReminderCheck sets the hook that opening a book runs. With CurrentBuchID cleared,
        // the book whose reminders appear is the one opened from the list.
        InstallReminderCheck();
        App().CurrentBuchID.clear();

        TFrame_Verwaltung books;
        books.show();
        QStringList lines;
        QString title;
        int beepsWhileShown = -1;
        bool shown = false;
        onNextModal([&](QDialog* dialog) {
            shown = true;
            title = dialog->windowTitle();
            // The beep count is taken while the dialog is open. It shows that the warning sounds
            // once, before or while the dialog is shown, and not again.
            beepsWhileShown = m_sounds.count(TMsgSound::msWarning);
            auto* list = child<QListWidget>(dialog, "ListBox_Erinnerung");
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
            child<QPushButton>(dialog, "Button_Close")->click();
        });
        int closed = 0;
        connect(&books, &TFrame_Verwaltung::OnCloseFrame, this, [&](TFrameCloseMode) { ++closed; });
        books.ListBox()->setCurrentRow(0);
        books.TB_Buch_OpenClick();
        // The frame may close through a later event, so the test waits for the signal instead of
        // checking at once.
        QTRY_COMPARE(closed, 1);

        QVERIFY(shown);
        QCOMPARE(title, QStringLiteral("Termine"));
        // Each line is the formatted date, two spaces and the text. The overdue appointment comes
        // first because the lines run by date.
        QCOMPARE(lines, (QStringList {FormatDate(m_today.addDays(-1)) + QStringLiteral("  überfällig \"Miete\""),
                                      FormatDate(m_today.addDays(2)) + QStringLiteral("  Vorauszahlung")}));
        QCOMPARE(beepsWhileShown, 1);
        QCOMPARE(m_sounds.played.size(), 1);
        QCOMPARE(m_sounds.count(TMsgSound::msWarning), 1);
    }

    void reminder_nothingDue_noDialogNoSound()
    {
        // Nothing here is due: one is 10 days ahead with 3 days, one is done, one has no reminder,
        // and one belongs to the other book.
        addTermin(kBuch, m_today.addDays(10), QStringLiteral("später"), true, "3");
        addTermin(kBuch, m_today, QStringLiteral("erledigt"), true, "0", true, m_today);
        addTermin(kBuch, m_today, QStringLiteral("ohne Erinnerung"), false, "0");
        addTermin(kOtherBuch, m_today, QStringLiteral("anderes Zahlbord"), true, "0");
        InstallReminderCheck();
        App().CurrentBuchID.clear();

        TFrame_Verwaltung books;
        books.show();
        bool shown = false;
        // With only 20 tries, the watcher gives up after about 200 ms. The 300 ms wait below
        // outlasts it before the test checks that no dialog appeared.
        onNextModal([&](QDialog*) { shown = true; }, 20);
        int closed = 0;
        connect(&books, &TFrame_Verwaltung::OnCloseFrame, this, [&](TFrameCloseMode) { ++closed; });
        books.ListBox()->setCurrentRow(0);
        books.TB_Buch_OpenClick();
        QTRY_COMPARE(closed, 1);
        QTest::qWait(300); // the modal watcher has given up by now
        QVERIFY(!shown);
        QVERIFY(m_sounds.played.isEmpty());
        // ShowDueReminders returns false when there is nothing to show, and no sound is played.
        QVERIFY(!ShowDueReminders(kBuch));
    }

    void reminder_editMarkedDoneLeavesTheList()
    {
        // Lohnsteuer is due today with 0 days, and Kammerbeitrag tomorrow with 5 days. Both are
        // listed, and Edit is enabled only once a line is selected.
        const QString due = addTermin(kBuch, m_today, QStringLiteral("Lohnsteuer"), true, "0");
        addTermin(kBuch, m_today.addDays(1), QStringLiteral("Kammerbeitrag"), true, "5");
        TDLG_Erinnerung dialog;
        QVERIFY(dialog.CheckErinnerungsTermine(kBuch));
        QCOMPARE(dialog.ListBox()->count(), 2);
        QVERIFY(!child<QPushButton>(&dialog, "Button_Edit")->isEnabled());
        dialog.ListBox()->setCurrentRow(0);
        QVERIFY(child<QPushButton>(&dialog, "Button_Edit")->isEnabled());
        QVERIFY(child<QPushButton>(&dialog, "Button_Delete")->isEnabled());

        QString caption;
        onNextModal([&](QDialog* editor) {
            caption = editor->windowTitle();
            child<QCheckBox>(editor, "CheckBox_Erledigt")->setChecked(true);
            child<TQVTDatePickerEdit>(editor, "DatePickerEdit_EndDatum")->SetDate(m_today);
            child<QPushButton>(editor, "Button_Save")->click();
        });
        // Return on the list opens the editor for the selected line. Once it is saved as done, the
        // list is rebuilt without it.
        pressKey(dialog.ListBox(), Qt::Key_Return);
        QCOMPARE(caption, QStringLiteral("Termin bearbeiten..."));
        QCOMPARE(dialog.ListBox()->count(), 1);
        QVERIFY(dialog.ListBox()->item(0)->text().endsWith(QStringLiteral("  Kammerbeitrag")));
        QVERIFY(loadTermin(due).Erledigt);

        // Moved out of its reminder period: gone as well.
        dialog.ListBox()->setCurrentRow(0);
        onNextModal([&](QDialog* editor) {
            // With the date moved 30 days ahead and 5 reminder days, the appointment falls outside
            // its reminder period and leaves the list.
            child<TQVTDatePickerEdit>(editor, "DatePickerEdit_Datum")->SetDate(m_today.addDays(30));
            child<QPushButton>(editor, "Button_Save")->click();
        });
        child<QPushButton>(&dialog, "Button_Edit")->click();
        QCOMPARE(dialog.ListBox()->count(), 0);
        QVERIFY(m_messages.Messages().isEmpty());
    }

    void reminder_cancelledEditKeepsTheList()
    {
        addTermin(kBuch, m_today, QStringLiteral("Lohnsteuer"), true, "0");
        TDLG_Erinnerung dialog;
        QVERIFY(dialog.CheckErinnerungsTermine(kBuch));
        dialog.ListBox()->setCurrentRow(0);
        onNextModal([](QDialog* editor) {
            // The done box is checked, but the editor is cancelled. The list keeps its line, and
            // the stored record stays open.
            child<QCheckBox>(editor, "CheckBox_Erledigt")->setChecked(true);
            child<QPushButton>(editor, "Button_Cancel")->click();
        });
        child<QPushButton>(&dialog, "Button_Edit")->click();
        QCOMPARE(dialog.ListBox()->count(), 1);
        QVERIFY(!loadTermin("TM00000001").Erledigt);
    }

    void reminder_delete_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }
    void reminder_delete()
    {
        QFETCH(bool, yes);
        addTermin(kBuch, m_today, QStringLiteral("Lohnsteuer"), true, "0");
        TDLG_Erinnerung dialog;
        QVERIFY(dialog.CheckErinnerungsTermine(kBuch));
        dialog.ListBox()->setCurrentRow(0);
        m_messages.Expect(kDeleteQuestion, yes ? TModalResult::mrYes : TModalResult::mrNo);
        // The Delete key on the list asks the same confirmation as the page, with No as the
        // default.
        pressKey(dialog.ListBox(), Qt::Key_Delete);
        QCOMPARE(m_messages.Texts(), QStringList {kDeleteQuestion});
        QCOMPARE(m_messages.Messages().first().defaultButton, int(mbNo));
        QCOMPARE(countTermine(), yes ? 0 : 1);
        QCOMPARE(dialog.ListBox()->count(), yes ? 0 : 1);
        QCOMPARE(child<QPushButton>(&dialog, "Button_Delete")->isEnabled(), !yes);
    }

    void reminder_copyGoesToTheBookBeingOpened()
    {
        // The reminder runs before the book becomes the open one: a copy
        // saved from it belongs to the book whose reminder it is.
        App().CurrentBuchID = kOtherBuch;
        // The appointment belongs to kBuch while kOtherBuch is the open book. The copy is dated
        // today and keeps the reminder, so it is due as well and the list grows to two lines.
        addTermin(kBuch, m_today, QStringLiteral("Lohnsteuer"), true, "0");
        TDLG_Erinnerung dialog;
        QVERIFY(dialog.CheckErinnerungsTermine(kBuch));
        dialog.ListBox()->setCurrentRow(0);
        onNextModal([](QDialog* editor) {
            child<QLineEdit>(editor, "Edit_Beschreibung")->setText(QStringLiteral("Lohnsteuer Folgemonat"));
            child<QPushButton>(editor, "Button_SaveAsNew")->click();
        });
        child<QPushButton>(&dialog, "Button_Edit")->click();
        QCOMPARE(loadTermin("TM00000002").Buch_ID, kBuch);
        QCOMPARE(dialog.ListBox()->count(), 2);
    }
};

ZB_GUI_TEST_MAIN(TestAppointmentsGui)
#include "tst_appointments.moc"
