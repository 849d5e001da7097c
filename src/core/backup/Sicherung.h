#pragma once
// Backup and restore of the database file and the documents tree.
//
// Nothing here ever puts the live data or the last good backup at risk:
// every file is first written completely to a temporary file beside its
// final place, synced, and only then renamed over the old one; the documents
// tree of a restore is copied into a temporary folder that then changes
// places with the live one. A protected database never lies decrypted in
// the backup folder: an encrypted live file is copied as it is, a plain one
// through SQLite's backup API (a consistent copy while the store stays open)
// into a private scratch folder and encrypted from there into the backup
// (DBEncryptCopy). The scratch folder is taken from $XDG_RUNTIME_DIR (memory
// backed on most systems) and falls back to the data directory, beside the
// plain live file.
//
// These functions show nothing. A failure throws EStoreError with the German
// message the caller shows: FileError naming the file and the reason when a
// file or folder could not be read or written, Invalid for a choice that
// cannot work (a notice: no documents in the backup), Other for the rest.

#include "core/DataPlaces.h"

#include <QString>
#include <functional>
#include <memory>

class QTemporaryDir;


namespace zb {

// Name of the database file in the backup folder and of the documents
// folder there.
inline constexpr const char* kSicherungsDatei = kDatabaseFileName;
inline constexpr const char* kSicherungsDokumente = "Dokumente";

struct TDatenOrte {
    QString dataDir;         // data directory
    QString dbFile;          // the database file in it
    QString documentsRoot;   // the documents root
};

// What a backup or restore that succeeded did.
struct TSicherungsErgebnis {
    int dokumenteKopiert = 0;    // documents copied (none without documents)
};

// True when both paths name the same folder: equal without regard to letter
// case or a final separator, or the same folder on disk (links resolved).
bool GleichesVerzeichnis(const QString& a, const QString& b);

// Backs up the database file (and the documents when wanted) into the
// backup folder. `password` is the one in force: with a password, the copy
// of a plain live file is encrypted with it; an encrypted live file (the
// program not running) is copied as it is. The live file is only read.
TSicherungsErgebnis DatenSichern(const TDatenOrte& orte, const QString& backupDir, const QString& password,
                                 bool dokumente);

// Mirrors the documents root into backupDir/Dokumente: files missing there
// or with another modification time are copied (keeping the time), nothing
// is removed; hidden files and folders are left out.
TSicherungsErgebnis DokumenteSichern(const QString& documentsRoot, const QString& backupDir);

struct TWiederherstellenHilfen {
    // Closes the store connection on the live file; false when that failed.
    // Called once the replacement is complete, before anything is replaced.
    std::function<bool()> closeStore;
    // Asked when the backup is encrypted and `password` does not open it;
    // the password to try, empty to give up.
    std::function<QString()> askPassword;
    // Asked from the worker between steps and before each document: true
    // when the program is being ended. Before the store is closed the
    // restore then stops and takes its copies back; once the swaps have
    // begun it finishes them.
    std::function<bool()> abgebrochen;
};

// Restores the database (and the documents when wanted) from the backup
// folder. The backup is checked first (a database of this program that can
// be opened, decrypted for the check when it is encrypted); the restored
// file keeps the encryption it has in the backup. When the result is a
// failure (thrown) and the store was closed, storeGeschlossen is set: the
// caller must end the program.
TSicherungsErgebnis DatenWiederherstellen(const TDatenOrte& orte, const QString& backupDir, const QString& password,
                                          bool dokumente, const TWiederherstellenHilfen& hilfen,
                                          bool* storeGeschlossen = nullptr);

// The private scratch folders: a hidden name no user picks (the prefix and
// six random characters) and a mark file inside with a fixed content.
inline constexpr const char* kArbeitsordnerPrefix = ".zahlbord-arbeitsordner-";
inline constexpr const char* kArbeitsordnerMarke = ".zahlbord-arbeitsordner";
inline constexpr const char* kArbeitsordnerMarkeInhalt = "Arbeitsordner von Zahlbord 3, wird entfernt\n";

// A new private folder (0700, removed with the object) for plain copies of
// a protected database: below $XDG_RUNTIME_DIR when that is a folder of
// this user closed to others, otherwise below `fallback`. Named and marked
// as above. Null when it cannot be made.
std::unique_ptr<QTemporaryDir> PrivaterArbeitsordner(const QString& fallback);
// True when path is such a folder: the exact prefix, this user's, not a
// link, and the mark file with its content inside.
bool IstArbeitsordner(const QString& path);
// Removes such folders left by a killed process in both places; any other
// folder, whatever its name, stays. Only safe while this process holds the
// instance lock. Returns how many it removed.
int VerwaisteArbeitsordnerEntfernen(const QString& fallback);

// Puts a documents root back in place that a restore killed between its
// two renames left aside; run before a backup or restore. True when
// something was put back.
bool DokumenteNachAbbruchReparieren(const QString& documentsRoot);

// What a start did with a restore that a kill interrupted.
enum class TAbbruchStand {
    Nichts,            // no trace of an interrupted restore
    Abgeschlossen,     // its swaps had begun: finished (the restored state)
    Zurueckgenommen,   // its copies were not complete: removed (the old state)
    Fehlgeschlagen,    // neither worked: the caller must not open the database
};

// Finishes or takes back a restore that a kill interrupted, from its
// journal beside the database: the database and the documents are then
// both the old or both the restored state. Run at start, before the
// database is looked at, while the instance lock is held.
TAbbruchStand WiederherstellungNachAbbruch(const TDatenOrte& orte);

// Test hook: called with the name of each step; returning false makes that
// step fail as if the disk had refused it. Steps: "db-temp" (the new
// database file is written but not yet renamed), "db-rename", "docs-temp"
// (restore: the documents copy is complete), "doc-copy" (each document);
// the swaps of a restore: "swap-begin", "db-aside", "db-rename",
// "docs-swap", "docs-rename", "commit", "cleanup" (its answer is not
// used). Pass an empty function to remove it.
void SetSicherungStageHook(std::function<bool(const char* stage)> hook);

} // namespace zb
