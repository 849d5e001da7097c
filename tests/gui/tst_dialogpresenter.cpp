// The real message boxes: captions, icons, German button texts and the
// answer given back to the program.

#include "TestMain.h"
#include "RecordingPresenter.h"
#include "core/store/StoreError.h"
#include "gui/DialogPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace zb;

namespace {
struct SeenBox {
    bool found = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

// Waits for the modal box, notes what it shows and clicks the button with
// the given caption.
void answerWhenShown(SeenBox* seen, const QString& clickCaption, int attempts = 200)
{
    // The box is opened by a call that blocks in its own modal event loop, so this timer must be
    // armed before that call. It retries every 10 ms until a QMessageBox is the active modal
    // widget.
    QTimer::singleShot(10, [=] {
        // activeModalWidget() may be null or a dialog of another type; qobject_cast then yields
        // null and the callback tries again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // With the default of 200 the callback checks at most 201 times and then gives up
            // silently. seen->found stays false and the test's QVERIFY reports it.
            if (attempts > 0)
                answerWhenShown(seen, clickCaption, attempts - 1);
            return;
        }
        // These fields are read only after the Show call returns, so the caller's SeenBox must
        // outlive the box; the test locals do.
        seen->found = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        QAbstractButton* target = nullptr;
        // Every caption is recorded in the box's own order, which the tests compare literally,
        // e.g. {"&Ja", "&Nein"}. If two buttons share the caption, the last one is clicked.
        for (QAbstractButton* b : box->buttons()) {
            seen->buttons << b->text();
            if (b->text() == clickCaption)
                target = b;
        }
        // A box without a default button leaves defaultButton empty.
        if (box->defaultButton())
            seen->defaultButton = box->defaultButton()->text();
        // A matching caption is clicked directly. "<Enter>" presses Return, which answers with the
        // default button. Any other unknown caption, such as "<Esc>", presses Escape.
        if (target)
            target->click();
        else if (clickCaption == QLatin1String("<Enter>"))
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
}
} // namespace

// QtTest calls init before and cleanup after each test function. Each test therefore runs with
// m_presenter installed as the global presenter, and no pointer to it is left behind when the
// object goes away.
class TestDialogPresenter : public QObject {
    Q_OBJECT
    DialogPresenter m_presenter;

private slots:
    void init() { SetMessagePresenter(&m_presenter); }
    void cleanup() { SetMessagePresenter(nullptr); }

    // Enums travel as int columns. type is read only for Dialog rows and icon only for IconBox
    // rows, so the other rows pass 0 there.
    void messageBox_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("shownIcon");
        QTest::addColumn<QStringList>("shownButtons");
        QTest::addColumn<int>("result");

        using K = MessageRequest::Kind;
        // mtConfirmation maps to the caption "Bestätigen" and the Question icon. Clicking "&Nein"
        // must come back as mrNo.
        QTest::newRow("question answered No")
            << int(K::Dialog) << int(TMsgDlgType::mtConfirmation) << 0 << int(mbYes | mbNo)
            << "&Nein" << QStringLiteral("Bestätigen") << int(QMessageBox::Question)
            << QStringList{"&Ja", "&Nein"} << int(TModalResult::mrNo);
        QTest::newRow("question answered Yes")
            << int(K::Dialog) << int(TMsgDlgType::mtConfirmation) << 0 << int(mbYes | mbNo)
            << "&Ja" << QStringLiteral("Bestätigen") << int(QMessageBox::Question)
            << QStringList{"&Ja", "&Nein"} << int(TModalResult::mrYes);
        QTest::newRow("save question No")
            << int(K::Dialog) << int(TMsgDlgType::mtInformation) << 0 << int(mbYes | mbNo)
            << "&Nein" << QStringLiteral("Informationen") << int(QMessageBox::Information)
            << QStringList{"&Ja", "&Nein"} << int(TModalResult::mrNo);
        QTest::newRow("overwrite question No")
            << int(K::Dialog) << int(TMsgDlgType::mtWarning) << 0 << int(mbYes | mbNo)
            << "&Nein" << QStringLiteral("Warnung") << int(QMessageBox::Warning)
            << QStringList{"&Ja", "&Nein"} << int(TModalResult::mrNo);
        // An error dialog uses the caption "Fehler" and the Critical icon. The cancel button's
        // caption has no mnemonic, unlike "&Ja"/"&Nein".
        QTest::newRow("network error Cancel")
            << int(K::Dialog) << int(TMsgDlgType::mtError) << 0 << int(mbOK | mbCancel)
            << "Abbrechen" << QStringLiteral("Fehler") << int(QMessageBox::Critical)
            << QStringList{"OK", "Abbrechen"} << int(TModalResult::mrCancel);
        QTest::newRow("error box OK")
            << int(K::Dialog) << int(TMsgDlgType::mtError) << 0 << int(mbOK)
            << "OK" << QStringLiteral("Fehler") << int(QMessageBox::Critical)
            << QStringList{"OK"} << int(TModalResult::mrOK);
        // The icon-box path has its own captions: the question icon gives "Bestätigung", not the
        // "Bestätigen" of the dialog path.
        QTest::newRow("icon box question No")
            << int(K::IconBox) << 0 << int(TMsgBoxIcon::mbiQuestion) << int(mbYes | mbNo)
            << "&Nein" << QStringLiteral("Bestätigung") << int(QMessageBox::Question)
            << QStringList{"&Ja", "&Nein"} << int(TModalResult::mrNo);
        QTest::newRow("icon box warning")
            << int(K::IconBox) << 0 << int(TMsgBoxIcon::mbiWarning) << int(mbOK)
            << "OK" << QStringLiteral("Hinweis") << int(QMessageBox::Warning)
            << QStringList{"OK"} << int(TModalResult::mrOK);
        // The buttons column is not passed for a plain box. The expected caption is its fixed
        // window title and it shows no icon.
        QTest::newRow("plain box")
            << int(K::PlainBox) << 0 << 0 << int(mbOK)
            << "OK" << QStringLiteral("QVT Zahlbord") << int(QMessageBox::NoIcon)
            << QStringList{"OK"} << int(TModalResult::mrOK);
    }

    void messageBox()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(QString, click);
        QFETCH(QString, caption);
        QFETCH(int, shownIcon);
        QFETCH(QStringList, shownButtons);
        QFETCH(int, result);

        const QString text = QStringLiteral("Sind Sie sicher, dass das Zahlbord \"Handel\" gelöscht werden soll?");
        SeenBox seen;
        // Arming first is required; after ShowMessageDlg starts, control does not return here
        // until the box closes.
        answerWhenShown(&seen, click);

        // The mrNone start value differs from every expected result, so a kind outside the switch
        // fails the last compare.
        TModalResult answer = TModalResult::mrNone;
        switch (MessageRequest::Kind(kind)) {
        case MessageRequest::Kind::Dialog:
            answer = ShowMessageDlg(text, TMsgDlgType(type), TMsgSound::msQuestion, buttons);
            break;
        case MessageRequest::Kind::IconBox:
            answer = ShowMessageBox(text, TMsgBoxIcon(icon), buttons);
            break;
        case MessageRequest::Kind::PlainBox:
            // The test sets mrOK itself, so for this row the result compare only proves the call
            // returned after the OK click.
            ShowPlainMessage(text);
            answer = TModalResult::mrOK;
            break;
        }

        QVERIFY(seen.found);
        QCOMPARE(seen.title, caption);
        QCOMPARE(seen.text, text);
        QCOMPARE(int(seen.icon), shownIcon);
        QCOMPARE(seen.buttons, shownButtons);
        // In every row the default button is the first one shown, whether it is "&Ja" or "OK".
        QCOMPARE(seen.defaultButton, shownButtons.first());
        QCOMPARE(int(answer), result);
    }

    // Escape maps to the most cautious button present: No for Yes/No, Cancel for OK/Cancel, and OK
    // when it is the only button.
    void escapeAnswersNoOrCancel_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("result");
        QTest::newRow("yes/no") << int(mbYes | mbNo) << int(TModalResult::mrNo);
        QTest::newRow("ok/cancel") << int(mbOK | mbCancel) << int(TModalResult::mrCancel);
        QTest::newRow("ok") << int(mbOK) << int(TModalResult::mrOK);
    }

    void escapeAnswersNoOrCancel()
    {
        QFETCH(int, buttons);
        QFETCH(int, result);
        SeenBox seen;
        // No button carries this caption: the box is dismissed as with Esc.
        answerWhenShown(&seen, QStringLiteral("<Esc>"));
        const TModalResult answer = ShowMessageDlg(QStringLiteral("Text"), TMsgDlgType::mtWarning,
                                                   TMsgSound::msNone, buttons);
        QVERIFY(seen.found);
        QCOMPARE(int(answer), result);
    }

    // The requested default button is the one Enter answers with; a
    // question that deletes records defaults to "Nein".
    void defaultButtonAnswersEnter_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QString>("shownDefault");
        QTest::addColumn<int>("result");
        // A defaultButton of 0 means none was asked, and the box defaults to its first button. A
        // requested button that is not shown, like mbCancel on a Yes/No box, falls back the same
        // way to "&Ja".
        QTest::newRow("yes/no, none asked") << int(mbYes | mbNo) << 0 << "&Ja" << int(TModalResult::mrYes);
        QTest::newRow("yes/no, No asked") << int(mbYes | mbNo) << int(mbNo) << "&Nein" << int(TModalResult::mrNo);
        QTest::newRow("ok/cancel, Cancel asked") << int(mbOK | mbCancel) << int(mbCancel) << "Abbrechen"
                                                 << int(TModalResult::mrCancel);
        QTest::newRow("asked button not shown") << int(mbYes | mbNo) << int(mbCancel) << "&Ja"
                                                << int(TModalResult::mrYes);
    }

    void defaultButtonAnswersEnter()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(QString, shownDefault);
        QFETCH(int, result);
        SeenBox seen;
        answerWhenShown(&seen, QStringLiteral("<Enter>"));
        const TModalResult answer = ShowMessageDlg(QStringLiteral("Löschen?"), TMsgDlgType::mtConfirmation,
                                                   TMsgSound::msNone, buttons, defaultButton);
        QVERIFY(seen.found);
        QCOMPARE(seen.defaultButton, shownDefault);
        QCOMPARE(int(answer), result);
    }

    void deleteQuestionDefaultsToNo()
    {
        SeenBox seen;
        answerWhenShown(&seen, QStringLiteral("<Enter>"));
        // The return value is a bool. Return hits the default "&Nein", so the question must come
        // back false.
        QVERIFY(!ShowDeleteQuestion(QStringLiteral("Sind Sie sicher?")));
        QVERIFY(seen.found);
        QCOMPARE(seen.title, QStringLiteral("Bestätigen"));
        QCOMPARE(seen.buttons, (QStringList {"&Ja", "&Nein"}));
        QCOMPARE(seen.defaultButton, QStringLiteral("&Nein"));
    }

    // The file dialog opens on the filter the caller names, here the last one.
    void fileDialogPreselectsFilter()
    {
        QString selected;
        QStringList filters;
        // There is a single attempt after 50 ms, unlike the retrying helper. If the dialog is not
        // up yet, filters stays empty and the size check fails. Capturing by reference works
        // because ChooseOpenFile blocks until the dialog closes.
        QTimer::singleShot(50, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                selected = dialog->selectedNameFilter();
                filters = dialog->nameFilters();
                dialog->reject();
            }
        });
        // The filter string alternates description and pattern separated by '|', giving two
        // filters here. The index argument counts from 1, so 2 names the second filter,
        // filters.value(1).
        const QString chosen = ChooseOpenFile(QStringLiteral("Datei hinzufügen..."), QDir::tempPath(),
                                              QStringLiteral("Textdatei (*.txt)|*.txt|Alle Dateien|*.*"), 2);
        // A rejected dialog gives back an empty path.
        QCOMPARE(chosen, QString());
        QCOMPARE(filters.size(), 2);
        QCOMPARE(selected, filters.value(1));
    }

    // The save dialog tells which filter the user left chosen, and a name
    // typed without extension gets the extension of that filter.
    void saveDialogReportsChosenFilter_data()
    {
        QTest::addColumn<int>("downPresses");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("chosen");
        // downPresses moves the type combo down from the first filter, and chosen is the 1-based
        // filter reported back. Example: two presses select the PDF filter, so "beleg" becomes
        // "beleg.pdf" and filter is 3. A typed "beleg.png" keeps its own extension.
        QTest::newRow("first filter kept") << 0 << "beleg" << "beleg.jpg" << 1;
        QTest::newRow("last filter chosen") << 2 << "beleg" << "beleg.pdf" << 3;
        QTest::newRow("second filter, own extension") << 1 << "beleg.png" << "beleg.png" << 2;
    }
    void saveDialogReportsChosenFilter()
    {
        QFETCH(int, downPresses);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(int, chosen);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        bool shown = false;
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            // These object names belong to the widget-based QFileDialog. If either child is
            // missing, the dialog is rejected, which leaves an empty path and fails the path
            // compare.
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!types || !name) {
                dialog->reject();
                return;
            }
            // Each Down key press advances the combo by one entry, which changes the selected name
            // filter before the name is set.
            for (int i = 0; i < downPresses; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            name->setText(typed);
            static_cast<QDialog*>(dialog)->accept();   // as the Save button does
        });
        // The -1 start value shows whether ChooseSaveFile wrote the out-parameter at all. The
        // empty QString() is the default file name argument.
        int filter = -1;
        const QString path = ChooseSaveFile(QStringLiteral("Speichern unter..."), folder.path(),
                                            QStringLiteral("JPG - JPG Image|*.jpg|BMP - Windows Bitmap|*.bmp|"
                                                           "PDF - Portable Document Format|*.pdf"),
                                            QString(), &filter);
        QVERIFY(shown);
        // The returned path uses native separators, so the expected path is converted the same
        // way.
        QCOMPARE(path, QDir::toNativeSeparators(folder.filePath(written)));
        QCOMPARE(filter, chosen);
    }

    // The program asks itself about the file it will write (with the
    // extension it adds); the dialog must not ask first about another name.
    void saveDialogAsksNothingItself()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        {
            // An empty x.txt exists beforehand, so any overwrite check inside the file dialog
            // would have something to ask about.
            QFile existing(folder.filePath("x.txt"));
            QVERIFY(existing.open(QIODevice::WriteOnly));
        }
        bool shown = false;
        bool asked = false;
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            // Should the dialog ask, its question is answered "Ja".
            QTimer::singleShot(200, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = true;
                    box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
                }
            });
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                dialog->reject();
                return;
            }
            // "x.txt" already has an extension, so despite the PDF filter the returned path stays
            // x.txt, as in the "own extension" row above.
            name->setText(QStringLiteral("x.txt"));
            static_cast<QDialog*>(dialog)->accept();   // as the Save button does
        });
        const QString path = ChooseSaveFile(QStringLiteral("Speichern unter..."), folder.path(),
                                            QStringLiteral("PDF - Portable Document Format|*.pdf"));
        QVERIFY(shown);
        QVERIFY(!asked);
        QCOMPARE(path, QDir::toNativeSeparators(folder.filePath("x.txt")));
    }

    // A store error is shown with its German sentence and the engine's text
    // as a detail line; with a headline, the engine faults that have a German
    // sentence keep it below the headline, other texts give way to it; a
    // notice is an information box.
    void storeErrorShown()
    {
        // Each ShowStoreError call below is preceded by Expect with the exact text it must
        // produce. The record's type is checked through Last(), and VerifyDone at the end checks
        // the expectations together; no real box is answered in this test.
        RecordingPresenter messages;
        const EStoreError full(QStringLiteral("database or disk is full"), 13);
        // The text is built from the German sentence for the fault, a blank line written as
        // \r\n\r\n, and "Meldung der Datenbank:" followed by the engine's own text.
        const QString shown = QStringLiteral("Die Daten konnten nicht gespeichert werden, weil der Datenträger voll "
                                             "ist.\r\n\r\nMeldung der Datenbank: database or disk is full");
        messages.Expect(shown);
        ShowStoreError(full);
        QCOMPARE(messages.Last().type, TMsgDlgType::mtError);
        // A headline goes in front with one blank line, and the German sentence and detail line
        // are kept below it.
        messages.Expect(QStringLiteral("Das Zahlbord konnte nicht gelöscht werden!\r\n\r\n") + shown);
        ShowStoreError(full, QStringLiteral("Das Zahlbord konnte nicht gelöscht werden!"));
        messages.Expect(QStringLiteral("Das Zahlbord konnte nicht gelöscht werden!"));
        // This error carries only its own text and no German sentence for an engine fault, so the
        // headline alone is shown.
        ShowStoreError(EStoreError(QStringLiteral("Ungültiger Name \"x y\".")),
                       QStringLiteral("Das Zahlbord konnte nicht gelöscht werden!"));
        messages.Expect(QStringLiteral("Grenze"));
        // A LimitReached fault counts as a notice: its text is shown as it is, in an information
        // box instead of an error box.
        ShowStoreError(EStoreError(TStoreFault::LimitReached, QStringLiteral("Grenze")));
        QCOMPARE(messages.Last().type, TMsgDlgType::mtInformation);
        QVERIFY(messages.VerifyDone());
    }

    void lineBreaksShownAsLines()
    {
        SeenBox seen;
        answerWhenShown(&seen, QStringLiteral("OK"));
        // The box text must show each \r\n as a plain \n, so the message appears as two lines
        // without stray carriage returns.
        ShowErrorBox(QStringLiteral("Fehler beim Erstellen der Tabellen!\r\nDas Programm wird beendet."));
        QVERIFY(seen.found);
        QCOMPARE(seen.text, QStringLiteral("Fehler beim Erstellen der Tabellen!\nDas Programm wird beendet."));
    }
};

// The class is declared with Q_OBJECT inside this .cpp file, so the moc output included below is
// needed for its slots to be found.
ZB_GUI_TEST_MAIN(TestDialogPresenter)
#include "tst_dialogpresenter.moc"
