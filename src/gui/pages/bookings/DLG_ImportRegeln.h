#pragma once
// The book's proposal rules for the statement import as a list, in the
// order they are tried, where a rule can be deleted (after a question).

#include "core/bank/ImportRegeln.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace zb {

class TDLG_ImportRegeln : public QDialog {
    Q_OBJECT
public:
    // Throws EStoreError when the rules cannot be read.
    TDLG_ImportRegeln(QWidget* parent, const QString& buchId);

    // True when a rule was deleted while the dialog was open.
    bool Geaendert() const { return FGeaendert; }

    QListWidget* Liste() const { return ListBox_Regeln; }
    QPushButton* LoeschenButton() const { return Button_Loeschen; }
    QPushButton* SchliessenButton() const { return Button_Schliessen; }

    // The line a rule is listed with.
    static QString RegelText(const zb::TImportRegel& regel);

private:
    void Laden();
    void ButtonLoeschenClick();

    QString FBuchID;
    bool FGeaendert = false;
    QListWidget* ListBox_Regeln = nullptr;
    QPushButton* Button_Loeschen = nullptr;
    QPushButton* Button_Schliessen = nullptr;
};

} // namespace zb
