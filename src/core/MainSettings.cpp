/*
 * Maps window placement and the main window's settings onto sections and keys of a TIniFile. Each
 * value is read or written by its own TIniFile call, and each of those calls reads the whole file
 * again (a write also replaces it), so WriteMainValues alone rewrites the file six times. Write
 * results are discarded, so a key that cannot be stored keeps its old value without notice.
 */
#include "core/MainSettings.h"

#include "core/AppState.h"
#include "core/IniFile.h"

#include <QtGlobal>
#include <algorithm>

namespace zb {

WindowBounds DefaultMainWindowBounds(const QSize& screen)
{
    // Centres a 1000 x 710 window; a 1920 x 1080 screen gives left 460, top 185. A screen smaller
    // than the window gives negative positions, which ClampWindowBounds can correct.
    return {false, screen.width() / 2 - 500, screen.height() / 2 - 355, 1000, 710};
}

WindowBounds ReadWindowBounds(const TIniFile& ini, const QString& section, const WindowBounds& defaults)
{
    WindowBounds b;
    b.maximized = ini.ReadBool(section, QStringLiteral("Maximized"), defaults.maximized);
    b.left = qMax(0, ini.ReadInteger(section, QStringLiteral("Left"), defaults.left));
    b.top = qMax(0, ini.ReadInteger(section, QStringLiteral("Top"), defaults.top));
    // Width and height are not checked here; zero, negative or huge values are left for
    // ClampWindowBounds.
    b.width = ini.ReadInteger(section, QStringLiteral("Width"), defaults.width);
    b.height = ini.ReadInteger(section, QStringLiteral("Height"), defaults.height);
    return b;
}

void WriteWindowBounds(TIniFile& ini, const QString& section, const WindowBounds& bounds)
{
    ini.WriteBool(section, QStringLiteral("Maximized"), bounds.maximized);
    // Left, Top, Width and Height are not rewritten, so the last normal bounds stay in the file.
    if (bounds.maximized)
        return;
    ini.WriteInteger(section, QStringLiteral("Left"), bounds.left);
    ini.WriteInteger(section, QStringLiteral("Top"), bounds.top);
    ini.WriteInteger(section, QStringLiteral("Width"), bounds.width);
    ini.WriteInteger(section, QStringLiteral("Height"), bounds.height);
}

WindowBounds ClampWindowBounds(const WindowBounds& bounds, const QRect& available)
{
    // 64-bit sums: stored values up to INT_MAX must not overflow.
    auto clampAxis = [](int pos, int len, int availPos, int availLen, int& outPos, int& outLen) {
        // Example: available x 0, width 1920, stored left 1500, width 800: size 800, last 1120,
        // left becomes 1120. A width of 0 becomes 1; an empty area gives size 1 and pins the
        // position to its start.
        const qint64 size = std::clamp<qint64>(len, 1, std::max(1, availLen));
        const qint64 last = std::max<qint64>(availPos, qint64(availPos) + availLen - size);
        outLen = int(size);
        outPos = int(std::clamp<qint64>(pos, availPos, last));
    };
    WindowBounds b = bounds;
    clampAxis(bounds.left, bounds.width, available.x(), available.width(), b.left, b.width);
    clampAxis(bounds.top, bounds.height, available.y(), available.height(), b.top, b.height);
    return b;
}

void ReadMainValues(const TIniFile& ini, AppState& state)
{
    state.dbPathDefault = ini.ReadBool(QStringLiteral("DBPATH"), QStringLiteral("Default"), true);
    state.dbPathOther = ini.ReadString(QStringLiteral("DBPATH"), QStringLiteral("Other"), QString());
    state.backupPath = ini.ReadString(QStringLiteral("BACKUP"), QStringLiteral("Path"), QString());
    state.backupDate = ini.ReadString(QStringLiteral("BACKUP"), QStringLiteral("Date"), QString());
    state.waehrung = ini.ReadString(QStringLiteral("CONFIG"), QStringLiteral("Waehrung"), QStringLiteral("€"));
    // Also replaces a stored value made only of blanks, not just a missing key.
    if (state.waehrung.trimmed().isEmpty())
        state.waehrung = QStringLiteral("€");
}

int ReadPrinterIndex(const TIniFile& ini, int defaultIndex)
{
    return ini.ReadInteger(QStringLiteral("PRINTER"), QStringLiteral("Index"), defaultIndex);
}

void WriteMainValues(TIniFile& ini, const AppState& state)
{
    ini.WriteBool(QStringLiteral("DBPATH"), QStringLiteral("Default"), state.dbPathDefault);
    ini.WriteString(QStringLiteral("DBPATH"), QStringLiteral("Other"), state.dbPathOther);
    ini.WriteString(QStringLiteral("BACKUP"), QStringLiteral("Path"), state.backupPath);
    ini.WriteString(QStringLiteral("BACKUP"), QStringLiteral("Date"), state.backupDate);
    ini.WriteString(QStringLiteral("CONFIG"), QStringLiteral("Waehrung"), state.waehrung);
    ini.WriteInteger(QStringLiteral("PRINTER"), QStringLiteral("Index"), state.printerIndex);
}

bool ReadProtectionWanted(const TIniFile& ini)
{
    return ini.ReadBool(QStringLiteral("SECURITY"), QStringLiteral("Protected"), false);
}

void WriteProtectionWanted(TIniFile& ini, bool wanted)
{
    ini.WriteBool(QStringLiteral("SECURITY"), QStringLiteral("Protected"), wanted);
}

} // namespace zb
