/*
 * Provides the "Steuern" menu commands. Each one first checks that a book id is given, then calls
 * the store and reports the result or an EStoreError in a message box, so no store error escapes
 * to the menu. ShowKategorienZuordnen opens the assignment dialog with the current year's form.
 * UStVATermineEintragenKommando checks the stored settings before adding any due dates.
 */
#include "gui/dialogs/tax/SteuerKommandos.h"

#include "core/Clock.h"
#include "core/store/SqliteDb.h"
#include "core/store/StoreError.h"
#include "core/tax/UStVA.h"
#include "core/tax/Zuordnung.h"
#include "gui/Messages.h"
#include "gui/dialogs/tax/DLG_Kategorien.h"

namespace zb {

namespace {
bool buchOffen(const QString& buchId)
{
    // An id that is blank or only whitespace counts as no open book.
    if (!buchId.trimmed().isEmpty())
        return true;
    ShowInfoBox(QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!"));
    return false;
}
} // namespace

int ShowKategorienZuordnen(QWidget* parent, const QString& buchId)
{
    if (!buchOffen(buchId))
        return QDialog::Rejected;
    try {
        // The constructor reads from the store and may throw. The catch below then reports the
        // failure, and no dialog is shown.
        TDLG_Kategorien dlg(parent, buchId, Clock::Today().year());
        return dlg.exec();
    } catch (const EStoreError& e) {
        ShowStoreFailure(QStringLiteral("Die Kategorien konnten nicht gelesen werden."), e);
        return QDialog::Rejected;
    }
}

QString UStVATermineText(int anzahl, int jahr)
{
    if (anzahl == 0)
        return QStringLiteral("Die Fälligkeiten der Umsatzsteuer-Voranmeldungen %1 stehen schon in den Terminen.")
            .arg(jahr);
    if (anzahl == 1)
        return QStringLiteral("Eine Fälligkeit der Umsatzsteuer-Voranmeldungen %1 wurde in die Termine eingetragen.")
            .arg(jahr);
    return QStringLiteral("%1 Fälligkeiten der Umsatzsteuer-Voranmeldungen %2 wurden in die Termine eingetragen.")
        .arg(anzahl)
        .arg(jahr);
}

QString UStVATermineKeinZeitraumText()
{
    return QStringLiteral("Für dieses Zahlbord ist kein Voranmeldungszeitraum eingestellt (Steuern > Kategorien "
                          "und Steuereinstellungen).");
}

void UStVATermineEintragenKommando(const QString& buchId)
{
    if (!buchOffen(buchId))
        return;
    // The year is read once, so the dates added and the message name the same year.
    const int jahr = Clock::Today().year();
    try {
        const TSteuerEinstellungen e = LadeSteuerEinstellungen(Store(), buchId);
        // A small business gets the "no VAT return" text and nothing is added; this is checked
        // before the period.
        if (e.kleinunternehmer) {
            ShowInfoBox(KeineUStVAText());
            return;
        }
        if (e.zeitraum == TUStZeitraumArt::Keiner) {
            ShowInfoBox(UStVATermineKeinZeitraumText());
            return;
        }
        // The returned count picks the text. For example, 0 says the dates are already present,
        // and 4 gives "4 Fälligkeiten ... wurden in die Termine eingetragen".
        ShowInfoBox(UStVATermineText(UStVATermineEintragen(Store(), buchId, jahr), jahr));
    } catch (const EStoreError& err) {
        ShowStoreFailure(QStringLiteral("Die Termine konnten nicht eingetragen werden."), err);
    }
}

} // namespace zb
