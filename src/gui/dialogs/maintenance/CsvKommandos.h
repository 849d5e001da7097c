#pragma once
// The main menu's CSV commands: export of the bookings the booking page
// shows, and import of a CSV booking file into the open book, each with its
// file dialog and messages.

#include <QString>

namespace zb { class SqliteDb; }

namespace zb {

class TFrame;

// Exports the bookings listed on the page (nothing when the page is not the
// booking page). True when a file was written.
bool ExportiereBuchungen(TFrame* page);

// Asks for a file and imports it into the book on db. The booking page
// (page, when it is one) settles its unsaved input first and afterwards
// shows the imported bookings in their year. True on success.
bool ImportiereBuchungen(TFrame* page, zb::SqliteDb& db, const QString& buchId);

} // namespace zb
