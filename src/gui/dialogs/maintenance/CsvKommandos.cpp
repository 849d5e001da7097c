/*
 * Runs the two CSV menu commands on the GUI thread. Each command checks its preconditions, asks
 * for a file through the shared dialog helpers, and then calls the core CSV routine under a wait
 * cursor before reporting the outcome in a message box. A store error thrown by the core is shown,
 * and the command then returns false. Export reads its rows from the booking page's list model;
 * import writes into the database and then asks the page to show the new rows.
 */
#include "gui/dialogs/maintenance/CsvKommandos.h"

#include "core/Folders.h"
#include "core/money/Buchungswerte.h"
#include "core/store/StoreError.h"
#include "gui/Messages.h"
#include "core/csv/CsvBuchungen.h"
#include "core/csv/CsvFormat.h"
#include "gui/pages/bookings/BuchungListModel.h"
#include "gui/pages/bookings/Frame_Buchen.h"

#include <QApplication>
#include <QFileInfo>

namespace zb {

namespace {
// Passed unchanged to both ChooseSaveFile and ChooseOpenFile.
const QString kFilter = QStringLiteral("CSV-Datei (*.csv)|*.csv");

// The hourglass for the life of the object.
struct WaitCursor {
    // Each construction pushes one override cursor and the destructor pops it, so the hourglass
    // cannot stay behind when the guarded code throws. Copying is deleted so that the pop never
    // runs twice for one push.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
} // namespace

bool ExportiereBuchungen(TFrame* frame)
{
    // A null result (the frame is not the booking page, or the page has no model) ends the command
    // without any message.
    auto* page = qobject_cast<TFrame_Buchen*>(frame);
    if (!page || !page->Model())
        return false;
    const TBuchungListModel* model = page->Model();
    if (model->BookingCount() == 0) {
        ShowInfoBox(QStringLiteral("Es sind keine Buchungen zum Exportieren vorhanden!"));
        return false;
    }
    const QString chosen = ChooseSaveFile(QStringLiteral("Buchungen exportieren"), PersonalDocumentsFolder(), kFilter,
                                          QStringLiteral("Buchungen ") + page->BuchungsJahr());
    if (chosen.isEmpty())
        return false;
    // The overwrite question below asks about the name CsvExportDateiname derives from the chosen
    // one. Answering No, or closing the box, keeps the existing file and writes nothing.
    const QString fileName = zb::CsvExportDateiname(chosen);
    if (QFileInfo::exists(fileName)
        && ShowMessageDlg(QStringLiteral("Es existiert bereits eine Datei unter diesem Namen!\n"
                                         "Soll diese Datei überschrieben werden?"),
                          TMsgDlgType::mtWarning, TMsgSound::msWarning, mbYes | mbNo, mbNo)
            != TModalResult::mrYes)
        return false;

    zb::TCsvExportErgebnis res;
    try {
        // Declared inside the try, so unwinding restores the cursor before ShowStoreError shows
        // its box.
        WaitCursor wait;
        std::vector<TBuchungRow> rows;
        rows.reserve(size_t(model->BookingCount()));
        // Rows the model gives as null are skipped, so the copy may hold fewer than BookingCount
        // entries.
        for (int i = 0; i < model->BookingCount(); ++i)
            if (const TBuchungRow* row = model->Row(i))
                rows.push_back(*row);
        res = zb::CsvExportSchreiben(fileName, rows);
    } catch (const EStoreError& e) {
        // The file could not be written: say so instead of claiming success.
        ShowStoreError(e);
        return false;
    }
    QString text = QStringLiteral("Die Buchungen wurden als CSV-Datei gespeichert.");
    // ausgelassen counts rows the writer left out. When it is nonzero, a second line from
    // UnlesbarHinweis is added, and the file still counts as written.
    if (res.ausgelassen > 0)
        text += QLatin1Char('\n') + zb::UnlesbarHinweis(res.ausgelassen);
    ShowInfoBox(text);
    return true;
}

bool ImportiereBuchungen(TFrame* frame, SqliteDb& db, const QString& buchId)
{
    // Unsaved input of the booking page is settled first; a refusal keeps
    // it and imports nothing.
    auto* page = qobject_cast<TFrame_Buchen*>(frame);
    // page is null when another page is shown; then nothing is checked and the import still runs.
    if (page && !page->DatenChangeCheck())
        return false;
    ShowInfoBox(QStringLiteral("Bitte führen Sie vor dem Importieren unbedingt eine Datensicherung durch, um bei "
                               "auftretenden Fehlern Datenverluste zu vermeiden!"));
    const QString fileName = ChooseOpenFile(QStringLiteral("Buchungen importieren"), PersonalDocumentsFolder(), kFilter);
    if (fileName.isEmpty())
        return false;
    zb::TCsvImportErgebnis res;
    try {
        WaitCursor wait;
        res = zb::CsvImportDatei(db, buchId, fileName);
    } catch (const EStoreError& e) {
        // Nothing was imported; the page keeps what it shows.
        ShowStoreError(e);
        return false;
    }
    // An empty file is not a failure: the command returns true although the page is not moved.
    if (res.importiert == 0) {
        ShowInfoBox(QStringLiteral("Die Datei enthält keine Buchungen; es wurde nichts importiert."));
        return true;
    }
    // The list shows the new bookings, in the year they were booked in.
    if (page)
        page->ZeigeImport(res.Jahr());
    // One "year: count" entry per year. For example, 12 bookings in 2023 and 3 in 2024 give "2023:
    // 12, 2024: 3", which the message shows in brackets after the total 15.
    QStringList jahre;
    for (auto it = res.jahre.cbegin(); it != res.jahre.cend(); ++it)
        jahre << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    ShowInfoBox(QStringLiteral("Die Buchungen wurden erfolgreich importiert.\n\nAnzahl der importierten Buchungen: "
                               "%1 (%2)")
                    .arg(res.importiert)
                    .arg(jahre.join(QStringLiteral(", "))));
    return true;
}

} // namespace zb
