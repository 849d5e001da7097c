#pragma once
// One entry of a bank statement as the import reads it, whatever format the
// bank delivered: booked entries only, amounts in cents, dates as QDate.

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace zb {

struct TKontoumsatz {
    QDate Buchungsdatum;      // the day the bank booked it
    QDate Valuta;             // value date; may be invalid
    qint64 BetragCent = 0;    // always positive; the direction is Gutschrift
    bool Gutschrift = false;  // credit to the own account (income), else debit (expense)
    QString Waehrung;         // ISO code, "EUR" for nearly every entry
    QString Name;             // the other party
    QString Iban;             // the other party's account
    QString Verwendungszweck; // purpose as the payer wrote it
    QString Buchungstext;     // the bank's own label ("Überweisung", "Lastschrift")
    QString BankReferenz;     // the bank's reference of the entry; empty when none
    QString EndToEndId;
    // Import reference: the bank's reference where there is one, otherwise
    // a digest of account, date, amount, party and purpose, unique within
    // one statement. Set by KontoauszugReferenzenSetzen.
    QString ImportReferenz;
};

struct TKontoauszug {
    QString Format;           // "camt.053.001.08", "MT940"
    QString Konto;            // own account (IBAN or bank code/account)
    QList<TKontoumsatz> Umsaetze;
    int NichtGebucht = 0;     // entries left out because the bank had not booked them yet
};

// Gives every entry its import reference. The same statement read again
// gives the same references; two equal entries of one statement (two equal
// payments on one day) get different ones.
void KontoauszugReferenzenSetzen(TKontoauszug& auszug);

} // namespace zb
