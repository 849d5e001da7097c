#pragma once
// The main window's keys in the settings file, and the window-bounds rule
// shared by every window that remembers its place.

#include <QRect>
#include <QSize>
#include <QString>

namespace zb {

class TIniFile;
struct AppState;

struct WindowBounds {
    bool maximized = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

WindowBounds DefaultMainWindowBounds(const QSize& screen);
// Reads Maximized, Left, Top, Width, Height; a Left or Top below 0 becomes 0.
WindowBounds ReadWindowBounds(const TIniFile& ini, const QString& section, const WindowBounds& defaults);
// Maximised: only Maximized=1 (the last normal bounds stay in the file);
// otherwise Maximized=0 followed by Left, Top, Width and Height.
void WriteWindowBounds(TIniFile& ini, const QString& section, const WindowBounds& bounds);
// Keeps a window inside `available`: no larger than it, and placed so that
// it lies wholly inside it (stored values may be anything).
WindowBounds ClampWindowBounds(const WindowBounds& bounds, const QRect& available);

// DBPATH, BACKUP and CONFIG values (the printer index is read separately
// because its default depends on the installed printers).
void ReadMainValues(const TIniFile& ini, AppState& state);
int ReadPrinterIndex(const TIniFile& ini, int defaultIndex);
void WriteMainValues(TIniFile& ini, const AppState& state);

// Whether the user wants the database protected by a password. Only this
// flag is kept, never the password; it lets the next start notice that the
// file was left unprotected by an abnormal end.
bool ReadProtectionWanted(const TIniFile& ini);
void WriteProtectionWanted(TIniFile& ini, bool wanted);

} // namespace zb
