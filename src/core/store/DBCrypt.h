#pragma once
// Encryption of the database file at rest.
//
// A protected database file is AES-128-GCM encrypted under a key derived from
// the password with scrypt. The file begins with a small header of our own
// (magic, version, KDF parameters, salt, and a key check value), which is
// authenticated along with the data, and ends with the GCM tag. The check
// value lets a wrong password be refused from the header alone.
//
// Both operations work in place and are crash-safe: the result is written to
// a temporary file next to the original (mode 0600), synced, and renamed over
// the original; the folder is synced afterwards. A crash at any moment leaves
// either the complete old file or the complete new one. A temporary file left
// behind by a crash is removed by the next call, and RemoveStaleDBCryptTemp
// removes it at start before anything else.
//
// The password is handed to the KDF as "aes-128:" followed by the password in
// UTF-8 (Unicode NFC). Passwords are never logged or stored.

#include <QString>
#include <functional>

namespace zb {

// State text of a plain file (SQLite, empty or any file without our header).
inline constexpr const char* kDBStateUnencrypted = "<unencrypted>";
// State text of a file carrying our encryption header.
inline constexpr const char* kDBStateEncrypted = "aes-128";

// "<unencrypted>" for a plain file, "aes-128" for an encrypted one, empty
// text when the file is missing or cannot be read.
QString DBEncryptionState(const QString& path);

// Encrypts the plain file in place. False (file untouched) when the file is
// missing, already encrypted, the password is blank, or anything fails.
bool DBEncrypt(const QString& path, const QString& password);

// Decrypts the encrypted file in place. False (file untouched) when the file
// is missing or plain, the password is wrong, the file was changed in any
// byte, or anything fails.
bool DBDecrypt(const QString& path, const QString& password);

enum class TDBDecryptResult { Ok, WrongPassword, Failed };
// DBDecrypt with the reason of a failure: WrongPassword when the header
// shows the password is wrong (nothing is read beyond the header and no
// temporary file is made); Failed for every other failure, including a
// wrong password on a file written by the first format version, which can
// only be recognised at the end of the data.
TDBDecryptResult DBDecryptEx(const QString& path, const QString& password);

// Removes the temporary file that an encryption or decryption of the
// database at dbPath left behind when the program was killed during it (for
// a decryption a complete or partial plaintext copy). Meant to run first
// thing at every start. True when a file was removed.
bool RemoveStaleDBCryptTemp(const QString& dbPath);

// The temporary file an encryption or decryption of the file at dbPath
// writes beside it (".NAME.zbcrypt-tmp").
QString DBCryptTempPath(const QString& dbPath);

// Writes an encrypted copy of the plain file `source` to `target` (created or
// replaced crash-safely, mode 0600) and leaves `source` untouched. Meant for
// backups: the in-place operations replace the file by a new one, which an
// open database connection would no longer see.
bool DBEncryptCopy(const QString& source, const QString& target, const QString& password);

// Test hook: called with "temp" once the temporary file is created, with
// "chunk" after each block of decrypted data is written to it, with
// "written" after the temporary file is complete and synced (before the
// rename) and with "renamed" after the rename and folder sync. Pass an empty
// function to remove it.
void SetDBCryptStageHook(std::function<void(const char* stage)> hook);

} // namespace zb
