/*
 * Lists a book's import rules, one line per rule made by RegelText, in the order ImportRegelnLaden
 * returns them, and deletes the current rule after a question. The constructor loads the list at
 * once, so a read error escapes to the caller, while the delete handler catches store errors
 * itself. Each item keeps the rule's id under Qt::UserRole, which the deletion uses, and
 * FGeaendert tells the caller that a deletion succeeded.
 */
#include "gui/pages/bookings/DLG_ImportRegeln.h"

#include "core/NumberText.h"
#include "core/store/StoreError.h"
#include "gui/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zb {

TDLG_ImportRegeln::TDLG_ImportRegeln(QWidget* parent, const QString& buchId)
    : QDialog(parent)
    , FBuchID(buchId)
{
    setObjectName(QStringLiteral("DLG_ImportRegeln"));
    setWindowTitle(QStringLiteral("Regeln für den Kontoauszug-Import"));
    ListBox_Regeln = new QListWidget(this);
    Button_Loeschen = new QPushButton(QStringLiteral("Löschen"), this);
    // Neither button is auto-default, so Enter in the list triggers neither the deletion nor the
    // closing.
    Button_Loeschen->setAutoDefault(false);
    Button_Schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    Button_Schliessen->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Loeschen);
    buttons->addStretch(1);
    buttons->addWidget(Button_Schliessen);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Die erste passende Regel gibt den Vorschlag:"), this));
    root->addWidget(ListBox_Regeln, 1);
    root->addLayout(buttons);
    resize(560, 360);
    connect(Button_Loeschen, &QPushButton::clicked, this, &TDLG_ImportRegeln::ButtonLoeschenClick);
    // Closing always accepts; the caller learns of deletions from Geaendert(), not from the dialog
    // result.
    connect(Button_Schliessen, &QPushButton::clicked, this, &QDialog::accept);
    Laden();
}

QString TDLG_ImportRegeln::RegelText(const TImportRegel& r)
{
    QString text = QStringLiteral("%1 enthält \"%2\": %3, %4 %")
                       .arg(RegelFeldName(r.feld), r.enthaelt, r.kategorie, FormatCents(r.steuer));
    // The booking text part is added only when the rule has one.
    if (!r.buchungstext.isEmpty())
        text += QStringLiteral(", Text \"%1\"").arg(r.buchungstext);
    return text;
}

void TDLG_ImportRegeln::Laden()
{
    // The current row is kept across the reload and clamped into range. Deleting row 4 of five
    // rules leaves four, so row 3 becomes current. No current row (-1) gives row 0. An empty list
    // sets no row and disables "Löschen".
    const int row = ListBox_Regeln->currentRow();
    ListBox_Regeln->clear();
    for (const TImportRegel& r : ImportRegelnLaden(FBuchID)) {
        auto* item = new QListWidgetItem(RegelText(r), ListBox_Regeln);
        item->setData(Qt::UserRole, r.id);
    }
    if (ListBox_Regeln->count() > 0)
        ListBox_Regeln->setCurrentRow(qBound(0, row, ListBox_Regeln->count() - 1));
    Button_Loeschen->setEnabled(ListBox_Regeln->count() > 0);
}

void TDLG_ImportRegeln::ButtonLoeschenClick()
{
    const QListWidgetItem* item = ListBox_Regeln->currentItem();
    if (!item)
        return;
    if (!ShowDeleteQuestion(QStringLiteral("Soll die Regel \"%1\" gelöscht werden?").arg(item->text())))
        return;
    try {
        // The id comes from the item data. FGeaendert is set only after a successful delete. The
        // list is then reloaded from the store rather than the item removed, so it shows what the
        // store now holds.
        ImportRegelLoeschen(FBuchID, item->data(Qt::UserRole).toString());
        FGeaendert = true;
        Laden();
    } catch (const EStoreError& e) {
        ShowStoreError(e);
    }
}

} // namespace zb
