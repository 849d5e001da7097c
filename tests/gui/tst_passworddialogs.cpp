// The start-up password prompt and the dialog that sets the password.

#include "TestMain.h"
#include "RecordingPresenter.h"

#include "gui/dialogs/DLG_Encrypted.h"
#include "gui/dialogs/DLG_Passwortschutz.h"
#include "gui/dialogs/PasswordParts.h"
#include "core/AppState.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>

using namespace zb;

namespace {

// Expected masking character: while a field's echo mode is Password, its displayText() should be
// one of these per character of text, so expected strings are built as n repeats of it.
const QChar kBullet(0x2022);

// Types text the way a keyboard does, one key event per character (umlauts
// included).
void TypeText(QWidget* target, const QString& text)
{
    // Each character is sent as one key press and release carrying only text, not a key code, so
    // non-Latin-1 letters such as ß or Ü reach the field as ordinary typed input.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

// Replaces a field's whole content as a user would. Selecting all and pressing Delete first keeps
// the new text from being appended to a preset value, such as the old password the protection
// dialog starts with. An empty text just leaves the field cleared.
void Retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

template <typename T>
T* Child(QWidget* parent, const char* name)
{
    // The control is looked up by objectName anywhere below parent. The warning names the control,
    // so a renamed objectName shows up in the log before a QVERIFY fails or a chained call
    // dereferences null.
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qWarning("missing control %s", name);
    return child;
}

QStringList LabelTexts(QWidget* parent)
{
    // findChildren searches recursively, so labels nested in layouts or sub-widgets are included.
    // Tests can then check static text by content alone, without knowing label names.
    QStringList texts;
    for (const QLabel* label : parent->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

std::unique_ptr<QDialog> MakeDialog(const QString& kind)
{
    // Turns the data column "kind" into a dialog. Any value other than "Encrypted" gives the
    // protection dialog with an empty current password. Returning a QDialog lets both kinds share
    // one test body.
    if (kind == "Encrypted")
        return std::make_unique<TDLG_Encrypted>();
    return std::make_unique<TDLG_Passwortschutz>(QString());
}

} // namespace

class TestPasswordDialogs : public QObject {
    Q_OBJECT

private slots:
    // init and cleanup run around every test function and every data row. Clearing the shared
    // App().DBPassword keeps a value set in one row from leaking into the next.
    void init() { App().DBPassword.clear(); }
    void cleanup() { App().DBPassword.clear(); }

    void promptLayout()
    {
        TDLG_Encrypted dlg;
        // Both the close button and the system menu hint must be absent, and the title must be
        // empty, so OK and Abbrechen remain the only buttons on the prompt.
        QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dlg.windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(dlg.windowTitle().isEmpty());
        // The title band is found by type rather than by name, so its caption is checked through
        // Caption().
        auto* band = dlg.findChild<TPasswordTitleBand*>();
        QVERIFY(band);
        QCOMPARE(band->Caption(), QStringLiteral("Die Datenbank ist geschützt"));
        QVERIFY(LabelTexts(&dlg).contains(QStringLiteral(
            "Bitte geben Sie das Passwort an, um die Datenbank zu entschlüsseln. "
            "Der Zugriff auf die Daten ist nur mit einem gültigen Passwort möglich.")));
        QVERIFY(LabelTexts(&dlg).contains(QStringLiteral("Passwort:")));

        auto* edit = Child<QLineEdit>(&dlg, "Edit_Passwort");
        QVERIFY(edit);
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(Child<QCheckBox>(&dlg, "CheckBox_Zeigen")->text(), QStringLiteral("Passwort zeigen"));
        QVERIFY(!Child<QCheckBox>(&dlg, "CheckBox_Zeigen")->isChecked());
        QCOMPARE(Child<QPushButton>(&dlg, "Button_OK")->text(), QStringLiteral("OK"));
        QVERIFY(Child<QPushButton>(&dlg, "Button_OK")->isDefault());
        QCOMPARE(Child<QPushButton>(&dlg, "Button_Abbrechen")->text(), QStringLiteral("Abbrechen"));
    }

    void protectionLayout()
    {
        // "Geheim ä" has 8 characters, counting the umlaut as one, so each masked field further
        // down must show exactly 8 bullets.
        TDLG_Passwortschutz dlg(QStringLiteral("Geheim ä"));
        auto* band = dlg.findChild<TPasswordTitleBand*>();
        QVERIFY(band);
        QCOMPARE(band->Caption(), QStringLiteral("Passwortschutz"));
        const QStringList labels = LabelTexts(&dlg);
        QVERIFY(labels.contains(QStringLiteral(
            "Geben Sie ein Passwort an, um die Datenbank mit AES-128 zu verschlüsseln. "
            "Lassen Sie die Eingabefelder leer, wenn die Daten unverschlüsselt gespeichert werden sollen.")));
        QVERIFY(labels.contains(QStringLiteral("Passwort:")));
        QVERIFY(labels.contains(QStringLiteral("Passwort wiederholen:")));

        // Both fields show the password in force, masked.
        for (const char* name : {"Edit_Passwort1", "Edit_Passwort2"}) {
            auto* edit = Child<QLineEdit>(&dlg, name);
            QVERIFY(edit);
            QCOMPARE(edit->text(), QStringLiteral("Geheim ä"));
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            QCOMPARE(edit->displayText(), QString(8, kBullet));
        }
        QVERIFY(Child<QPushButton>(&dlg, "Button_OK")->isDefault());
        QVERIFY(!Child<QCheckBox>(&dlg, "CheckBox_Zeigen")->isChecked());
    }

    // Every password field: 20 characters at most, "•" in bold 12 point while
    // hidden, plain regular 10 point while shown.
    void passwordFields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("prompt") << "Encrypted" << QStringList{"Edit_Passwort"};
        QTest::newRow("protection") << "Passwortschutz" << QStringList{"Edit_Passwort1", "Edit_Passwort2"};
    }

    void passwordFields()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, fields);
        auto dlg = MakeDialog(kind);
        auto* show = Child<QCheckBox>(dlg.get(), "CheckBox_Zeigen");
        QVERIFY(show);
        QList<QLineEdit*> edits;
        for (const QString& name : fields) {
            auto* edit = Child<QLineEdit>(dlg.get(), name.toLatin1().constData());
            QVERIFY(edit);
            // 30 characters are typed, but only the first 20, "Größenwahn-Übermut-Ä", stay.
            // Counting: Größenwahn is 10, the dash makes 11, Übermut brings it to 18, the dash to
            // 19, and Ä is the 20th.
            Retype(edit, QStringLiteral("Größenwahn-Übermut-Ärger-12345"));
            QCOMPARE(edit->text(), QStringLiteral("Größenwahn-Übermut-Ä"));
            edits << edit;
        }

        // Takes edits by reference, so the same check runs before the toggle and again after it is
        // switched back off.
        const auto checkHidden = [&] {
            for (QLineEdit* edit : edits) {
                QCOMPARE(edit->echoMode(), QLineEdit::Password);
                QCOMPARE(edit->displayText(), QString(20, kBullet));
                QVERIFY(edit->font().bold());
                QCOMPARE(edit->font().pointSize(), 12);
            }
        };
        checkHidden();

        // A real mouse click near the left edge, vertically centred, goes through the check box's
        // own hit handling. The later click() toggles it back by the programmatic path, so both
        // ways of switching must update every field.
        QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(8, show->height() / 2));
        QVERIFY(show->isChecked());
        for (QLineEdit* edit : edits) {
            // One check box controls all fields of the dialog at once. In the protection dialog,
            // both edits must change together.
            QCOMPARE(edit->echoMode(), QLineEdit::Normal);
            QCOMPARE(edit->displayText(), QStringLiteral("Größenwahn-Übermut-Ä"));
            QVERIFY(!edit->font().bold());
            QCOMPARE(edit->font().pointSize(), 10);
        }

        show->click();
        QVERIFY(!show->isChecked());
        checkHidden();
    }

    // On its first activation the dialog puts the keyboard focus into the
    // (first) password field, so the user can type at once.
    void focusOnActivation_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::newRow("prompt") << "Encrypted" << "Edit_Passwort";
        QTest::newRow("protection") << "Passwortschutz" << "Edit_Passwort1";
    }

    void focusOnActivation()
    {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        auto dlg = MakeDialog(kind);
        // Whatever had the focus before, activation moves it to the field.
        Child<QCheckBox>(dlg.get(), "CheckBox_Zeigen")->setFocus();
        dlg->show();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        // QTRY_COMPARE polls, because focus may be set from an event processed after the window
        // already reports itself active.
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(Child<QLineEdit>(dlg.get(), field.toLatin1().constData())));
    }

    void blankPasswordKeepsPromptOpen_data()
    {
        QTest::addColumn<QString>("typed");
        // An empty field and a field of only blanks must both count as no password, which implies
        // the text is trimmed before it is checked.
        QTest::newRow("nothing") << QString();
        QTest::newRow("blanks") << QStringLiteral("    ");
    }

    void blankPasswordKeepsPromptOpen()
    {
        QFETCH(QString, typed);
        RecordingPresenter presenter;
        TDLG_Encrypted dlg;
        dlg.show();
        TypeText(Child<QLineEdit>(&dlg, "Edit_Passwort"), typed);
        // The expected message is registered before the click that shows it, and VerifyDone
        // confirms it arrived.
        presenter.Expect(QStringLiteral("Bitte geben Sie ein Passwort an!"));
        Child<QPushButton>(&dlg, "Button_OK")->click();
        QVERIFY(presenter.VerifyDone());

        QCOMPARE(presenter.Texts(), QStringList{"Bitte geben Sie ein Passwort an!"});
        QCOMPARE(presenter.Messages().first().type, TMsgDlgType::mtInformation);
        QCOMPARE(presenter.Messages().first().sound, TMsgSound::msNone);
        QVERIFY(dlg.isVisible());
        // The dialog stays open, and its result is still Rejected because nothing has finished it
        // yet.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    // AskPassword runs the prompt modally: Return confirms through the default
    // button and yields the trimmed password; Abbrechen and Escape yield
    // empty text.
    void askPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected");
        QTest::newRow("return") << QStringLiteral("  Kühlschrank 7 ") << "return" << QStringLiteral("Kühlschrank 7");
        QTest::newRow("ok button") << QStringLiteral("Geheim") << "ok" << QStringLiteral("Geheim");
        QTest::newRow("cancel button") << QStringLiteral("Geheim") << "cancel" << QString();
        QTest::newRow("escape") << QStringLiteral("Geheim") << "escape" << QString();
    }

    void askPassword()
    {
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(QString, expected);
        RecordingPresenter presenter;
        bool handled = false;
        // AskPassword does not return until its modal dialog closes, so the steps are queued with
        // a zero-delay timer that fires inside that modal loop. The dialog is found through
        // activeModalWidget, and handled records that the callback actually reached it.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TDLG_Encrypted*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            handled = true;
            auto* edit = Child<QLineEdit>(dlg, "Edit_Passwort");
            TypeText(edit, typed);
            if (action == "return")
                QTest::keyClick(edit, Qt::Key_Return);
            else if (action == "escape")
                QTest::keyClick(edit, Qt::Key_Escape);
            else if (action == "ok")
                Child<QPushButton>(dlg, "Button_OK")->click();
            else
                Child<QPushButton>(dlg, "Button_Abbrechen")->click();
            // Never leave a modal loop running should a step above fail.
            if (dlg->isVisible())
                dlg->reject();
        });
        // For the row "return", "  Kühlschrank 7 " comes back as "Kühlschrank 7": outer blanks are
        // trimmed, the inner blank is kept.
        const QString password = AskPassword(nullptr);
        QVERIFY(handled);
        QCOMPARE(password, expected);
        // None of the four ways out shows a message, not even Abbrechen or Escape.
        QVERIFY(presenter.Messages().isEmpty());
    }

    void protectionOK_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("password");   // the dialog's answer when accepted
        // The two entries are compared after each is trimmed, so "  neu" and "neu  " match. The
        // comparison is case-sensitive and keeps inner blanks, so "Neu" and "n eu" do not match
        // "neu". Blanks alone trim to empty, so blanks against empty is accepted with an empty
        // password, matching the label's rule that empty fields mean unencrypted storage.
        QTest::newRow("new password") << "alt" << "neu" << "neu" << true << "neu";
        QTest::newRow("first password") << "" << "Käse" << "Käse" << true << "Käse";
        QTest::newRow("blanks trimmed") << "alt" << "  neu" << "neu  " << true << "neu";
        QTest::newRow("unchanged") << "alt" << "alt" << "alt" << true << "alt";
        QTest::newRow("both emptied removes protection") << "alt" << "" << "" << true << "";
        QTest::newRow("only blanks removes protection") << "alt" << "   " << "" << true << "";
        QTest::newRow("different") << "alt" << "neu" << "neo" << false << "alt";
        QTest::newRow("case differs") << "alt" << "Neu" << "neu" << false << "alt";
        QTest::newRow("second empty") << "alt" << "neu" << "" << false << "alt";
        QTest::newRow("inner blank differs") << "alt" << "n eu" << "neu" << false << "alt";
    }

    void protectionOK()
    {
        QFETCH(QString, old);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, accepted);
        QFETCH(QString, password);
        RecordingPresenter presenter;
        // The global password is deliberately set to something other than old. If the dialog wrote
        // its answer to App().DBPassword, the comparison below would catch it.
        App().DBPassword = QStringLiteral("in Kraft");
        TDLG_Passwortschutz dlg(old);
        dlg.show();
        Retype(Child<QLineEdit>(&dlg, "Edit_Passwort1"), first);
        Retype(Child<QLineEdit>(&dlg, "Edit_Passwort2"), second);
        if (!accepted)
            presenter.Expect(QStringLiteral("Die Passworteingaben sind nicht identisch!"));
        Child<QPushButton>(&dlg, "Button_OK")->click();
        QVERIFY(presenter.VerifyDone());

        // The dialog answers; only its caller applies the password.
        QCOMPARE(dlg.Password(), accepted ? password : QString());
        QCOMPARE(App().DBPassword, QStringLiteral("in Kraft"));
        // On a mismatch the dialog stays visible and unfinished, so the user can correct the
        // entries. On a match it closes as Accepted.
        QCOMPARE(dlg.isVisible(), !accepted);
        QCOMPARE(dlg.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
        if (accepted) {
            QVERIFY(presenter.Messages().isEmpty());
        } else {
            QCOMPARE(presenter.Texts(), QStringList{"Die Passworteingaben sind nicht identisch!"});
            // A mismatch is reported as an error. A missing password in the prompt is reported
            // only as information.
            QCOMPARE(presenter.Messages().first().type, TMsgDlgType::mtError);
            QCOMPARE(presenter.Messages().first().sound, TMsgSound::msNone);
        }
    }

    // Abbrechen keeps the old password although both fields were changed.
    void protectionCancelKeepsPassword()
    {
        RecordingPresenter presenter;
        App().DBPassword = QStringLiteral("alt");
        TDLG_Passwortschutz dlg(QStringLiteral("alt"));
        dlg.show();
        auto* edit1 = Child<QLineEdit>(&dlg, "Edit_Passwort1");
        auto* edit2 = Child<QLineEdit>(&dlg, "Edit_Passwort2");
        Retype(edit1, QStringLiteral("neu"));
        Retype(edit2, QStringLiteral("neu"));
        Child<QPushButton>(&dlg, "Button_Abbrechen")->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!dlg.isVisible());
        // After cancelling, Password() is empty even though both fields held "neu", and
        // App().DBPassword keeps "alt".
        QCOMPARE(dlg.Password(), QString());
        QCOMPARE(App().DBPassword, QStringLiteral("alt"));
        QVERIFY(presenter.Messages().isEmpty());
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included right after
// the main macro that runs it.
ZB_GUI_TEST_MAIN(TestPasswordDialogs)
#include "tst_passworddialogs.moc"
