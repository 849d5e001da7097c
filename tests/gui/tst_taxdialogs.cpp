// The tax parts of the window: "Kategorien zuordnen" reached through the
// real main window's menu, a row and the settings saved, refused input
// named through the presenter with the input kept; the VAT due dates added
// once; the VAT return and the Anlage EÜR as rows of the reports page with
// the unassigned words named first and no return for a small business;
// the small-business limits below the year summary.

#include "RecordingPresenter.h"
#include "TestMain.h"
#include "WhenShown.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Folders.h"
#include "core/PrinterMessage.h"
#include "core/appointments/Termine.h"
#include "core/money/Money.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "core/tax/UStVA.h"
#include "core/tax/Zuordnung.h"
#include "gui/Form_Konvix.h"
#include "gui/dialogs/tax/DLG_Kategorien.h"
#include "gui/dialogs/tax/SteuerKommandos.h"
#include "gui/pages/bookings/Frame_Buchen.h"
#include "gui/pages/bookings/KleinunternehmerAnzeige.h"
#include "gui/pages/reports/Frame_Drucken.h"
#include "gui/pages/reports/Frame_Reports.h"
#include "gui/pages/reports/PrinterChoice.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace zb;

namespace {

const QString B = QStringLiteral("RB00000001");
int g_n = 0;

void buch(const QString& id, const QString& name)
{
    Store().Exec("INSERT INTO tab_buecher (Buch_ID, Bezeichnung, Startjahr) VALUES (:I, :N, '2024')",
                 {{"I", id}, {"N", name}});
}

void buchung(const QString& buchId, const char* datum, int art, const char* kategorie, const char* betrag,
             const char* satz)
{
    ++g_n;
    Store().Exec("INSERT INTO tab_buchungen (Buchung_ID, Buch_ID, Nummer, Datum, Buchungstext, Kategorie, Beleg, "
                 "Betrag, Steuer, Buchungsart, Storno) VALUES (:I, :B, :N, :D, 'Posten', :K, 'B1', :Betrag, :S, :A, 0)",
                 {{"I", QStringLiteral("BU%1").arg(g_n, 8, 10, QLatin1Char('0'))},
                  {"B", buchId},
                  {"N", QStringLiteral("%1%2").arg(QString::fromLatin1(datum).left(4)).arg(g_n, 4, 10, QLatin1Char('0'))},
                  {"D", QString::fromLatin1(datum)},
                  {"K", QString::fromUtf8(kategorie)},
                  {"Betrag", QString::fromLatin1(betrag)},
                  {"S", QString::fromLatin1(satz)},
                  {"A", art}});
}

// The shop: sales at 19 %, office supplies, and one word of its own that
// has no assignment.
void laden()
{
    buch(B, "Laden");
    buchung(B, "2025-01-10", 1, "Erlöse 19 %", "1190.00", "19");
    buchung(B, "2025-02-11", 2, "Bürobedarf", "59.50", "19");
    buchung(B, "2025-03-12", 1, "Werkstattverkauf", "50.00", "19");
}

QComboBox* combo(TDLG_Kategorien* dlg, int row, int col)
{
    return qobject_cast<QComboBox*>(dlg->Grid_Kategorien->cellWidget(row, col));
}

QLineEdit* edit(TDLG_Kategorien* dlg, int row, int col)
{
    return qobject_cast<QLineEdit*>(dlg->Grid_Kategorien->cellWidget(row, col));
}

// Every text drawn on the document's pages.
QStringList texte(const TReportDocument& doc)
{
    QStringList out;
    for (const TReportPage& p : doc.pages)
        for (const TReportOp& op : p.ops)
            if (op.kind == TReportOp::Text)
                out << op.text;
    return out;
}

} // namespace

class TestTaxDialogs : public QObject {
    Q_OBJECT

    RecordingPresenter m_messages;
    QTemporaryDir m_dir;

    void openDb()
    {
        const QString db = m_dir.filePath(QStringLiteral("%1.dbs").arg(QTest::currentTestFunction()));
        QFile::remove(db);
        Store().Open(db);
        QVERIFY(CreateTables());
        UpgradeColumns();
    }

private slots:
    void initTestCase()
    {
        m_messages.Allow(NoPrinterMessageText());
        m_messages.Allow(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
    }

    void init()
    {
        ResetProgramGlobals();
        SetMessagePresenter(&m_messages);
        m_messages.ClearRecord();
        Clock::SetFixedDate(QDate(2025, 6, 15));
        SetPrinterNamesSource([] { return QStringList(); });
    }

    void cleanup()
    {
        SetPrinterNamesSource(nullptr);
        Store().Close();
        QVERIFY(m_messages.VerifyDone());
    }

    // Through the real main window: the menu entry opens the dialog for
    // the open book; the unassigned word is marked and counted; assigning
    // it and saving stores the row, and the mark is gone on the next open.
    void dialogThroughMainWindow()
    {
        QDir(SettingsFolderPath()).removeRecursively();
        QDir(DefaultDataDir()).removeRecursively();
        QDir().mkpath(DefaultDataDir());
        Store().Open(DefaultDataDir() + "Konvix.dbs");
        QVERIFY(CreateTables());
        laden();
        Store().Close();

        TForm_Konvix w;
        QVERIFY(w.Startup());
        w.show();
        App().CurrentBuchID = B;
        // The start-up gave the older file its tax tables with the defaults.
        auto zeilen = [] { return Store().Query("SELECT COUNT(*) N FROM tab_kategoriesteuer").Field(0, "N").toInt(); };
        const int zeilenVorher = zeilen();
        QVERIFY(zeilenVorher > 0);
        QAction* entry = w.MenuAction("mSteuern_Kategorien");
        QVERIFY(entry && entry->isEnabled());

        // What the dialog showed, read inside it and checked once it is closed.
        bool seen = false, offenVorher = false, erloeseOffen = true, offenNachher = true;
        QColor markiert;
        QString zaehlerVorher, zaehlerNachher;
        qsizetype geaendert = -1;
        bool zeileDa = false;
        whenShown<TDLG_Kategorien>([&](TDLG_Kategorien* dlg) {
            seen = true;
            const int row = dlg->Zeile(1, QString::fromUtf8("Werkstattverkauf"));
            zeileDa = row >= 0;
            if (zeileDa) {
                offenVorher = dlg->Offen(row);
                erloeseOffen = dlg->Offen(dlg->Zeile(1, QString::fromUtf8("Erlöse 19 %")));
                markiert = dlg->Grid_Kategorien->item(row, TDLG_Kategorien::spKategorie)->background().color();
                zaehlerVorher = dlg->Label_Offen->text();
                QComboBox* behandlung = combo(dlg, row, TDLG_Kategorien::spBehandlung);
                behandlung->setCurrentIndex(behandlung->findData(int(TUStBehandlung::Steuerpflichtig)));
                QComboBox* euer = combo(dlg, row, TDLG_Kategorien::spEuer);
                euer->setCurrentIndex(euer->findData(QStringLiteral("112")));
                edit(dlg, row, TDLG_Kategorien::spSKR03)->setText("8400");
                offenNachher = dlg->Offen(row);
                zaehlerNachher = dlg->Label_Offen->text();
                geaendert = dlg->GeaenderteZeilen().size();
            }
            dlg->Button_Save->click();
        });
        entry->trigger();
        QVERIFY(seen);
        QVERIFY(zeileDa);
        QVERIFY(offenVorher);
        QVERIFY(!erloeseOffen);
        QCOMPARE(markiert, QColor(0xFF, 0xDD, 0xDD));
        QCOMPARE(zaehlerVorher, TDLG_Kategorien::OffenText(1));
        QVERIFY(!offenNachher);
        QCOMPARE(zaehlerNachher, TDLG_Kategorien::OffenText(0));
        QCOMPARE(geaendert, qsizetype(1));
        const TKategorieZuordnung* z = LadeZuordnungen(Store(), B).Finde(1, QString::fromUtf8("Werkstattverkauf"));
        QVERIFY(z);
        QCOMPARE(z->behandlung, TUStBehandlung::Steuerpflichtig);
        QCOMPARE(z->euerKz, QString("112"));
        QCOMPARE(z->skr03, QString("8400"));
        QCOMPARE(z->skr04, QString());
        QVERIFY(OffeneKategorien(Store(), B, QDate(2025, 1, 1), QDate(2025, 12, 31)).isEmpty());
        // Only the changed row was written.
        QCOMPARE(zeilen(), zeilenVorher + 1);
    }

    // Without an open book the menu entries only ask for one.
    void menuWithoutBook()
    {
        m_messages.Expect(QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!"));
        QCOMPARE(ShowKategorienZuordnen(nullptr, QString()), int(QDialog::Rejected));
    }

    void settingsSaved()
    {
        openDb();
        laden();
        TDLG_Kategorien dlg(nullptr, B, 2025);
        QVERIFY(!dlg.CheckBox_Kleinunternehmer->isChecked());
        QCOMPARE(dlg.ComboBox_Zeitraum->currentData().toInt(), int(TUStZeitraumArt::Quartal));
        dlg.CheckBox_Kleinunternehmer->setChecked(true);
        QVERIFY(!dlg.ComboBox_Zeitraum->isEnabled());
        dlg.CheckBox_Kleinunternehmer->setChecked(false);
        dlg.ComboBox_Zeitraum->setCurrentIndex(dlg.ComboBox_Zeitraum->findData(int(TUStZeitraumArt::Monat)));
        dlg.CheckBox_Dauerfrist->setChecked(true);
        dlg.Radio_SKR04->setChecked(true);
        dlg.Edit_Geldkonto->setText("1600");
        dlg.Edit_Berater->setText("4711");
        dlg.Edit_Mandant->setText("12");
        dlg.Button_Save->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        TSteuerEinstellungen e;
        e.zeitraum = TUStZeitraumArt::Monat;
        e.dauerfrist = true;
        e.kontenrahmen = TKontenrahmen::SKR04;
        e.geldkonto = "1600";
        e.berater = "4711";
        e.mandant = "12";
        QCOMPARE(LadeSteuerEinstellungen(Store(), B), e);
    }

    // Refused input: the German reason through the presenter, the dialog
    // open with the input, nothing stored (neither the rows nor the settings).
    void refusedInputKept_data()
    {
        QTest::addColumn<QString>("skr03");
        QTest::addColumn<QString>("berater");
        QTest::addColumn<QString>("mandant");
        QTest::addColumn<QString>("message");
        QTest::newRow("account too short") << "12" << "4711" << "1"
                                           << "Einnahmen: Erlöse 19 %: Ein DATEV-Konto besteht aus 4 bis 9 Ziffern.";
        QTest::newRow("adviser number") << "8401" << "1000" << "1"
                                        << "Die Beraternummer muss zwischen 1001 und 9999999 liegen.";
        QTest::newRow("client number") << "8401" << "4711" << "abc"
                                       << "Die Mandantennummer muss zwischen 1 und 99999 liegen.";
    }
    void refusedInputKept()
    {
        QFETCH(QString, skr03);
        QFETCH(QString, berater);
        QFETCH(QString, mandant);
        QFETCH(QString, message);
        openDb();
        laden();
        TDLG_Kategorien dlg(nullptr, B, 2025);
        dlg.show();
        const int row = dlg.Zeile(1, QString::fromUtf8("Erlöse 19 %"));
        edit(&dlg, row, TDLG_Kategorien::spSKR03)->setText(skr03);
        dlg.Edit_Berater->setText(berater);
        dlg.Edit_Mandant->setText(mandant);
        m_messages.Expect(message);
        dlg.Button_Save->click();
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), 0);
        QCOMPARE(edit(&dlg, row, TDLG_Kategorien::spSKR03)->text(), skr03);
        QCOMPARE(dlg.Edit_Berater->text(), berater);
        QCOMPARE(dlg.Edit_Mandant->text(), mandant);
        QCOMPARE(LadeZuordnungen(Store(), B).Finde(1, QString::fromUtf8("Erlöse 19 %"))->skr03, QString("8400"));
        QCOMPARE(LadeSteuerEinstellungen(Store(), B), TSteuerEinstellungen());
    }

    // The due dates of the year go into the appointments once; a small
    // business and a book without VAT period are told why none are added.
    void dueDatesOnce()
    {
        openDb();
        laden();
        m_messages.Expect(QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!"));
        UStVATermineEintragenKommando(QString());   // no book: only the question for one
        QVERIFY(LoadTermine(Store(), B).isEmpty());
        m_messages.Expect(UStVATermineText(4, 2025));
        m_messages.Expect(UStVATermineText(0, 2025));
        UStVATermineEintragenKommando(B);
        UStVATermineEintragenKommando(B);
        const QList<TTermin> termine = LoadTermine(Store(), B);
        QCOMPARE(termine.size(), 4);
        QStringList tage;
        for (const TTermin& t : termine)
            tage << t.Datum.toString(Qt::ISODate);
        tage.sort();
        // The 10th after each quarter; 10 January 2026 is a Saturday.
        QCOMPARE(tage, (QStringList{"2025-04-10", "2025-07-10", "2025-10-10", "2026-01-12"}));

        TSteuerEinstellungen e;
        e.zeitraum = TUStZeitraumArt::Keiner;
        SpeichereSteuerEinstellungen(Store(), B, e);
        m_messages.Expect(UStVATermineKeinZeitraumText());
        UStVATermineEintragenKommando(B);
        e.kleinunternehmer = true;
        SpeichereSteuerEinstellungen(Store(), B, e);
        m_messages.Expect(KeineUStVAText());
        UStVATermineEintragenKommando(B);
    }

    // The two forms as rows of the reports page: chosen period, the words
    // without assignment named first (No stays, Yes goes on), then a report
    // page with the form's lines.
    void reportRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("line");
        QTest::newRow("VAT return") << int(rmUStVA) << "Umsatzsteuer-Voranmeldung 1. Quartal 2025"
                                    << "Steuerpflichtige Umsätze zum Steuersatz von 19 %";
        QTest::newRow("Anlage EÜR") << int(rmAnlageEuer) << "Anlage EÜR 2025 (Formular 2025)"
                                    << "Umsatzsteuerpflichtige Betriebseinnahmen";
    }
    void reportRows()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, line);
        openDb();
        laden();
        TFrame_Drucken p(nullptr, B);
        p.resize(900, 700);
        p.show();
        (mode == rmUStVA ? p.VCommLink_Report_UStVA : p.VCommLink_Report_Euer)->click();
        QVERIFY(p.GroupBox_Zeitraum->isVisible());
        QVERIFY(!p.Panel_Datum->isVisible());
        QCOMPARE(p.ComboBox_Steuerzeitraum->isVisible(), mode == rmUStVA);
        // Defaults: the last quarter before today, last year's form.
        QCOMPARE(p.SpinBox_Jahr->value(), mode == rmUStVA ? 2025 : 2024);
        if (mode == rmUStVA)
            QCOMPARE(p.ComboBox_Steuerzeitraum->currentData().toInt(), 41);
        p.SpinBox_Jahr->setValue(2025);
        const QString frage = TFrame_Drucken::OffeneKategorienFrage({"Einnahmen: Werkstattverkauf"});
        m_messages.Expect(frage, TModalResult::mrNo);
        p.Button_OK->click();
        QVERIFY(!p.ActiveFrame());
        QVERIFY(p.GroupBox_Zeitraum->isVisible());

        p.CheckBox_Buchungen->setChecked(true);
        m_messages.Expect(frage, TModalResult::mrYes);
        p.Button_OK->click();
        auto* report = qobject_cast<TFrame_Reports*>(p.ActiveFrame());
        QVERIFY(report);
        QTRY_VERIFY(!report->Building());
        QCOMPARE(report->Request().mode, TReportMode(mode));
        QCOMPARE(report->Document().pages.size(), size_t(1));
        const QStringList t = texte(report->Document());
        QVERIFY2(t.contains(caption), qPrintable(t.join(" | ")));
        QVERIFY2(t.contains(line), qPrintable(t.join(" | ")));
        QVERIFY(t.contains("Einnahmen: Werkstattverkauf"));
        // With the bookings asked for, the sale stands below its line.
        QVERIFY2(t.filter("Erlöse 19 %").size() >= 1, qPrintable(t.join(" | ")));
        // Kz 81 and line 112 alike: 1,000.00 € net of the sale; the open word is left out.
        QVERIFY(t.contains(BetragMitWaehrung(100000, "€")));
    }

    // A small business files no VAT return: the page says so and offers
    // no period; the Anlage EÜR is still offered.
    void smallBusinessNoReturn()
    {
        openDb();
        laden();
        TSteuerEinstellungen ku;
        ku.kleinunternehmer = true;
        SpeichereSteuerEinstellungen(Store(), B, ku);
        TFrame_Drucken p(nullptr, B);
        p.resize(900, 700);
        p.show();
        m_messages.Expect(KeineUStVAText());
        p.VCommLink_Report_UStVA->click();
        QVERIFY(!p.GroupBox_Zeitraum->isVisible());
        p.VCommLink_Report_Euer->click();
        QVERIFY(p.GroupBox_Zeitraum->isVisible());
    }

    // Below the year summary: the two turnovers against their limits for
    // a small business, nothing for another book; a booking that takes the
    // year over 100,000 € is named once.
    void smallBusinessLimits()
    {
        openDb();
        buch(B, "Kiosk");
        buch("RB00000002", "Laden");
        TSteuerEinstellungen ku;
        ku.kleinunternehmer = true;
        SpeichereSteuerEinstellungen(Store(), B, ku);
        buchung(B, "2024-05-01", 1, "Erlöse 19 %", "30000.00", "0");
        buchung(B, "2025-02-01", 1, "Erlöse 19 %", "99000.00", "0");

        TKleinunternehmerAnzeige a;
        QVERIFY(a.Lade("RB00000002", 2025).isEmpty());
        QVERIFY(!a.Aktiv());
        QVERIFY(a.isHidden());

        const QStringList erst = a.Lade(B, 2025);
        QVERIFY(a.Aktiv());
        QVERIFY(!a.isHidden());
        // The limit of last year is already over when the page opens: shown, not announced.
        QVERIFY(erst.isEmpty());
        QVERIFY(a.text().contains("Umsatz 2024: 30.000,00 € von 25.000 €"));
        QVERIFY(a.text().contains("Umsatz 2025: 99.000,00 € von 100.000 €"));
        QVERIFY(a.Stand().vorjahrUeber);
        QVERIFY(!a.Stand().jahrUeber);

        buchung(B, "2025-03-01", 1, "Erlöse 19 %", "1000.01", "0");
        const QStringList neu = a.Lade(B, 2025);
        QCOMPARE(neu.size(), 1);
        QCOMPARE(neu.first(), QString("Der Umsatz des Jahres 2025 (100.000,01 €) hat am 01.03.2025 100.000 € "
                                      "überschritten: Ab diesem Umsatz ist Umsatzsteuer zu berechnen."));
        QVERIFY(a.Lade(B, 2025).isEmpty());   // named once
    }

    // The booking page shows the limits below its year summary, and a
    // change that takes the year over 100,000 € is named in a warning box
    // when the summary is brought up to date.
    void bookingPageShowsLimits()
    {
        openDb();
        CreateIndexes();
        buch(B, "Kiosk");
        TSteuerEinstellungen ku;
        ku.kleinunternehmer = true;
        SpeichereSteuerEinstellungen(Store(), B, ku);
        buchung(B, "2025-02-01", 1, "Erlöse 19 %", "99000.00", "0");
        App().CurrentBuchID = B;
        App().settingsFile = m_dir.filePath(QStringLiteral("Konvix.ini"));
        {
            TFrame_Buchen page;
            page.resize(1200, 700);
            page.show();
            page.AfterConstruction();
            page.WaehleJahr(QStringLiteral("2025"));
            QVERIFY(page.Kleinunternehmer()->isVisible());
            QVERIFY(page.Kleinunternehmer()->text().contains("Umsatz 2025: 99.000,00 € von 100.000 €"));
            buchung(B, "2025-03-01", 1, "Erlöse 19 %", "1000.01", "0");
            m_messages.Expect(QStringLiteral("Der Umsatz des Jahres 2025 (100.000,01 €) hat am 01.03.2025 100.000 € "
                                             "überschritten: Ab diesem Umsatz ist Umsatzsteuer zu berechnen."));
            page.LadeGewinnermittlung();
            QVERIFY(m_messages.VerifyDone());
            QCOMPARE(m_messages.Last().type, TMsgDlgType::mtWarning);
        }
    }
};

ZB_GUI_TEST_MAIN(TestTaxDialogs)
#include "tst_taxdialogs.moc"
