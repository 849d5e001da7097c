#pragma once
// The document attached to a booking: its place below the book folder and
// the stored path in tab_buchungen.Dokument. The stored path is relative to
// the book folder with "\" between folder names, the form files of either
// platform share; it is turned into a native path only when a file is used.

#include <QString>


namespace zb {

// The name of a book's folder: the book's name without trailing dots and
// blanks ("Förderverein e.V." -> "Förderverein e.V"), as the folder is made
// where such names cannot stand; the stored name stays as typed. Empty when
// what is left cannot be a folder name (see IsValidEntryName: a colon, a
// device name, nothing left).
QString BuchOrdnerName(const QString& bezeichnung);

// The book folder: documents root + BuchOrdnerName + "/". Empty when the
// name cannot be a folder name, so no book name can reach outside the
// documents root.
QString BuchOrdner(const QString& documentsRoot, const QString& bezeichnung);

// The name of another book (not buchId; empty for a new book) whose folder
// would be the same as the folder of a book named bezeichnung (letter case
// aside, as the documents move between platforms); empty when there is
// none. Store errors are thrown.
QString BuchOrdnerBelegtVon(const QString& buchId, const QString& bezeichnung);

// The stored form of a path relative to the book folder (native "/" between
// names): the same names joined by "\". Empty when a name holds a "\" of
// its own or is "." or "..", as such a path could not be read back.
QString DokumentSpeicherform(const QString& relativePath);

// The native full path of a stored document below bookFolder; "\" and "/"
// both separate names. Empty when stored is blank or would lead outside the
// book folder (an absolute path, a drive, "..").
QString DokumentPfad(const QString& bookFolder, const QString& stored);

// The stored Dokument of a booking; empty for an empty key, a missing
// table or an unknown booking. Store errors are thrown.
QString LeseDokument(const QString& buchungId);
// Stores path as the booking's document in one transaction. Throws
// EStoreError "Das Dokument konnte nicht zugewiesen werden!": EmptyKey for
// an empty key, Invalid for a path longer than the column (255), Other for
// a missing table or a booking that does not exist; store errors as thrown.
void SetzeDokument(const QString& buchungId, const QString& path);
// Clears the booking's document; throws as SetzeDokument with "Die
// Zuweisung konnte nicht entfernt werden!".
void EntferneDokument(const QString& buchungId);

} // namespace zb
