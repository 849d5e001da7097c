/*
 * Shows per-table row counts and the database file size in seven labels, and compacts the database
 * on request. The constructor builds the labels and calls Refresh, which takes its numbers from
 * TabellenZaehlen and DateiGroesseText. KomprimierenClick runs DatenbankKomprimieren on the GUI
 * thread, reports the sizes before and after, and refreshes. While compaction runs, both buttons
 * are disabled and keyPressEvent swallows Esc, so the dialog cannot be closed meanwhile.
 */
#include "gui/dialogs/maintenance/DLG_DBInfos.h"
#include "core/store/StoreError.h"

#include "gui/Messages.h"
#include "core/maintenance/DatenbankInfo.h"
#include "gui/HelpViewer.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zb {

namespace {
// Caption of the size label, placed before the text from DateiGroesseText.
const QString kGroesse = QStringLiteral("Größe: ");
} // namespace

TDLG_DBInfos::TDLG_DBInfos(SqliteDb& db, const QString& dbFile, QWidget* parent)
    : QDialog(parent), FDb(db), FDbFile(dbFile)
{
    setObjectName(QStringLiteral("DLG_DBInfos"));
    setWindowTitle(QStringLiteral("Datenbank - Eigenschaften und Optimierung"));
    // No close box: the dialog ends through its button (or Esc).
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));

    auto* bestand = new QGroupBox(QStringLiteral(" Datenbestand "), this);
    auto* bestandLayout = new QVBoxLayout(bestand);
    // Seven labels: the header lists six counted tables and the size, and Refresh writes the size
    // into the last label.
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(bestand);
        label->setObjectName(QStringLiteral("Label_Info%1").arg(i + 1));
        bestandLayout->addWidget(label);
        FLabels << label;
    }

    auto* optimierung = new QGroupBox(QStringLiteral(" Optimierung "), this);
    auto* optLayout = new QVBoxLayout(optimierung);
    auto* note = new QLabel(QStringLiteral("Komprimieren Sie die Datenbank, um ungenutzten Speicherplatz frei zu geben "
                                           "und die Daten neu zu ordnen."),
                            optimierung);
    note->setWordWrap(true);
    Button_Komprimieren = new QPushButton(QStringLiteral("Datenbank komprimieren  "), optimierung);
    Button_Komprimieren->setObjectName(QStringLiteral("Button_Komprimieren"));
    Button_Komprimieren->setAutoDefault(false);
    optLayout->addWidget(note);
    optLayout->addWidget(Button_Komprimieren, 0, Qt::AlignLeft);

    Button_Help = new QPushButton(QStringLiteral("?"), this);
    Button_Help->setObjectName(QStringLiteral("Button_Help"));
    Button_Help->setAutoDefault(false);
    Button_Close = new QPushButton(QStringLiteral("Schließen"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setToolTip(QStringLiteral("Dialog schließen"));
    Button_Close->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bestand);
    layout->addWidget(optimierung);
    layout->addLayout(buttons);

    connect(Button_Komprimieren, &QPushButton::clicked, this, &TDLG_DBInfos::KomprimierenClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpTopic); });

    Refresh();
}

void TDLG_DBInfos::Refresh()
{
    const QList<zb::TTabellenZaehlung> counts = zb::TabellenZaehlen(FDb);
    // Stops at the shorter of the two lists, so extra counts are dropped and missing counts leave
    // their labels as they were.
    for (int i = 0; i < counts.size() && i < FLabels.size(); ++i) {
        const zb::TTabellenZaehlung& z = counts.at(i);
        // An entry whose gezaehlt is false shows only its caption, without a number.
        FLabels.at(i)->setText(z.gezaehlt ? z.beschriftung + QString::number(z.anzahl) : z.beschriftung);
    }
    // The last label always ends up with the file size, whatever the loop wrote there.
    FLabels.last()->setText(kGroesse + zb::DateiGroesseText(FDbFile));
}

void TDLG_DBInfos::keyPressEvent(QKeyEvent* event)
{
    // Esc works like "Schließen", and only while that button may be used.
    if (event->key() == Qt::Key_Escape && !Button_Close->isEnabled()) {
        // Accepting here keeps the base class from handling Esc, which would reject the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDLG_DBInfos::KomprimierenClick()
{
    if (!ShowQuestionBox(QStringLiteral("Soll der ungenutzte Speicherplatz jetzt freigegeben werden?")))
        return;
    Button_Komprimieren->setEnabled(false);
    Button_Close->setEnabled(false);
    // The compaction runs on the GUI thread, so the dialog does not repaint until it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read before compacting so the message can compare both sizes.
    const QString vorher = zb::DateiGroesseText(FDbFile);
    try {
        zb::DatenbankKomprimieren(FDb);
        const QString nachher = zb::DateiGroesseText(FDbFile);
        // Restored before the message box in both branches, so the box never appears under the
        // hourglass.
        QApplication::restoreOverrideCursor();
        ShowInfoBox(QStringLiteral("Der ungenutzte Speicherplatz wurde freigegeben.\n\nUrsprünglich Größe: ") + vorher
                    + QStringLiteral("\n") + QStringLiteral("Aktuelle Größe: ") + nachher);
    } catch (const zb::EStoreError& e) {
        QApplication::restoreOverrideCursor();
        ShowStoreError(e);
    }
    Button_Komprimieren->setEnabled(true);
    Button_Close->setEnabled(true);
    // Runs after success and failure alike, so the labels show the state after the attempt.
    Refresh();
}

} // namespace zb
