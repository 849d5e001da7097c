#pragma once
// File helpers of the documents folder: deleting and copying files and
// folder trees, replacing a file by a copy, and the checks on names that
// become folder or file names below the documents root.

#include <QString>


namespace zb {

// Deletes the folder with all its files and subfolders (a trailing slash is
// ignored). A symbolic link is removed itself; what it points to is left
// alone. False when the folder does not exist or something stayed behind.
bool DeleteFolder(const QString& path);

// Deletes one file (not a folder). False when it does not exist or stays.
bool DeleteFile(const QString& path);

// Copies the files and subfolders of source into target (created when
// missing); files of the same name in target are replaced. Symbolic links
// to folders are not followed. False when source is no folder, target lies
// inside source, or a file could not be copied.
bool CopyFolder(const QString& source, const QString& target);

enum class TReplaceResult {
    Copied,        // target now holds a copy of source
    SameFile,      // source and target are one file: nothing to do
    RemoveFailed,  // the existing target could not be replaced
    CopyFailed,    // source could not be read or target not written
};

// Puts a copy of source at target, replacing a file that is there. The copy
// is written completely beside the target first; only then is the old
// target removed and the copy moved into its place, so neither the source
// nor the old target is lost when anything fails. When source and target
// are the same file (also through a link), nothing is touched.
TReplaceResult ReplaceWithCopy(const QString& source, const QString& target);

// True when source and target name the same existing file.
bool IsSameFile(const QString& a, const QString& b);

// True when folder holds an entry (file or folder) named name, ignoring
// letter case: documents move between platforms, and where names do not
// tell case apart two such entries would be one.
bool EntryExistsIgnoringCase(const QString& folder, const QString& name);

// A name that can be used for a folder or file on every platform the
// documents may move to: not blank, not "." or "..", none of the characters
// < > : " / \ | ? * or control characters, no trailing blank or dot, not a
// reserved device name (CON, PRN, AUX, NUL, COM1..9, LPT1..9, also with an
// extension), at most 255 characters.
bool IsValidEntryName(const QString& name);

} // namespace zb
