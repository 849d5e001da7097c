/*
 * Entry point of the graphical program. It answers --version and the help options itself, and
 * passes every other call, including --selbsttest and Qt's own options, on to RunZahlbord.
 */
#include "gui/Form_Konvix.h"

#include <cstdio>
#include <cstring>

using namespace zb;

namespace {

const char* const kHilfe =
    "Aufruf: zahlbord [--selbsttest]\n"
    "\n"
    "Zahlbord 3: Einnahmen und Ausgaben buchen, Einnahmenüberschussrechnung.\n"
    "\n"
    "  --selbsttest   startet das Programm wie gewohnt und beendet es, sobald das\n"
    "                 Hauptfenster die Startseite zeigt (Prüfung einer Installation);\n"
    "                 Meldungen werden auf der Standardfehlerausgabe ausgegeben.\n"
    "  --version      gibt die Version aus\n"
    "  --hilfe, --help\n"
    "                 gibt diese Hilfe aus\n"
    "\n"
    "Dazu gelten die Optionen von Qt, etwa -platform NAME.\n";

} // namespace

int main(int argc, char** argv)
{
    // Answered before any window system is needed.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        // ZB_VERSION must expand to a C string, because %s prints it.
        std::printf("zahlbord %s\n", ZB_VERSION);
        return 0;
    }
    // These options count only when they are the sole argument; "--hilfe" given together with
    // other arguments falls through to RunZahlbord like any other call.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--hilfe") == 0
                      || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kHilfe, stdout);
        return 0;
    }
    return RunZahlbord(argc, argv);
}
