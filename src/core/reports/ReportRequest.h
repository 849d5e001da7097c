#pragma once
// What a statement is asked for: which one, the period, the header lines and
// the options. Shared by the report page, the printing and the command line.
// The statements themselves (caption, title, name, orientation, builder)
// are the rows of render/reports/ReportArten.h.

#include <QDate>
#include <QSize>
#include <QString>
#include <QStringList>

namespace zb {

// The three statements and the two charts of the report selection, and
// the two tax forms (VAT return, Anlage EÜR).
enum TReportMode { rmSimple, rmDetail, rmKategorie, rmChart1, rmChart2, rmUStVA, rmAnlageEuer };

// Whether the mode is one of the tax forms.
inline bool IstSteuerReport(TReportMode mode)
{
    return mode == rmUStVA || mode == rmAnlageEuer;
}

struct TReportRequest {
    TReportMode mode = rmSimple;
    QDate von;                 // first day, included
    QDate bis;                 // last day, included
    QStringList firma;         // company lines of the header
    bool sortieren = false;    // detailed statement: by category within a month
    bool steuer = false;       // add tax and net amounts
    // The tax forms: the VAT return's period code (01..12 months, 41..44
    // quarters) of von's year; the Anlage EÜR is von's year. von and bis
    // are then the period's first and last day.
    int steuerZeitraum = 0;
    bool steuerBuchungen = false;   // the bookings below each line
    bool steuerBerichtigt = false;  // VAT return: a corrected return (Kz 10)
    // Paper in hundredths of a millimetre, portrait (width <= height); the
    // statement turns it to landscape itself where it needs to. A4 unless a
    // printer says otherwise.
    QSize paper = QSize(21000, 29700);
    QString waehrung = QStringLiteral("€");
};

} // namespace zb
