#pragma once
// Record keys, booking numbers and the shared store operations.

#include <QString>
#include <QStringList>

QString GetNewID(const QString& prefix, const QString& table, const QString& keyColumn);
QString GetNewBuchungsNummer(const QString& buchId, const QString& year);
int CountRows(const QString& table);
int CountBuchungen(const QString& buchId, const QString& year);
bool DeleteBuch(const QString& buchId);
bool DeleteBuchung(const QString& buchungId);
bool DeleteAblage(const QString& ablageId);
bool DeleteTermin(const QString& terminId);
QString GetBuchBezeichnung(const QString& buchId);
int GetStartjahr();
void FillUnternehmenLines(QStringList& lines);
bool SQLDateToStr(const QString& text, QString& display);
