#pragma once
// Below the year summary of a small business's book (§ 19 UStG): last
// year's and this year's net turnover against the limits of 25,000 € and
// 100,000 €, with the warnings in red. Hidden for every other book.

#include "core/tax/Kleinunternehmer.h"

#include <QLabel>
#include <QString>
#include <QStringList>

namespace zb {

class TKleinunternehmerAnzeige : public QLabel {
    Q_OBJECT
public:
    explicit TKleinunternehmerAnzeige(QWidget* parent = nullptr);

    // Reads the book's settings and, for a small business, the turnover of
    // year and the year before (up to today within this year). Returns the
    // warnings of limits crossed since the last load of the same book and
    // year, which the caller shows; empty on the first load. Store errors
    // propagate (the text is then cleared and hidden).
    QStringList Lade(const QString& buchId, int jahr);

    // Whether the book shown is a small business's.
    bool Aktiv() const { return FAktiv; }
    const zb::TKleinunternehmerStand& Stand() const { return FStand; }

    // The lines shown for a state.
    static QString Text(const zb::TKleinunternehmerStand& s);

private:
    bool FAktiv = false;
    QString FBuchID;
    int FJahr = 0;
    zb::TKleinunternehmerStand FStand;
};

} // namespace zb
