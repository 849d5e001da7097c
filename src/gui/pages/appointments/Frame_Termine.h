#pragma once
// Appointments page ("Termine und Aufgaben"): the appointments and tasks of
// the open book in a grid, with new, edit and delete.

#include "gui/Frame.h"

#include <QString>

class QTableWidget;
class QTimer;
class QToolButton;

namespace zb {

class TVGradPanel;

class TFrame_Termine : public TFrame {
    Q_OBJECT
public:
    // The page of the book buchId (the open book).
    explicit TFrame_Termine(QWidget* parent, const QString& buchId);
    ~TFrame_Termine() override;

    // Only fkNew is a command of this page; Enter and Delete act in the grid.
    void OnKeyClicked(TFrameKeyTyp key) override;
    int HelpTopic() const override { return 1012; }

    QTableWidget* Grid() const { return StringGrid_Termine; }
    // Key of the appointment in the selected row; empty when none.
    QString SelectedTerminID() const;

    // Grid columns and their fixed widths (column 1 takes the rest).
    enum { kColDatum, kColBeschreibung, kColErledigt, kColEndDatum, kColumnCount };

public slots:
    // Recomputes the enabled states (runs every 300 ms).
    void Timer1Timer();
    void TB_Termin_NewClick();
    void TB_Termin_EditClick();
    void TB_Termin_DeleteClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // Reloads the list of the book and the status line.
    void FillTerminList();
    void SelectTermin(const QString& terminId);
    void OpenTerminDialog(const QString& terminId);
    void FitColumns();

    QString FBuchID;

    TVGradPanel* VGradPanel_Termine = nullptr;
    QWidget* ToolBar_Termine = nullptr;
    QToolButton* TB_Termin_New = nullptr;
    QToolButton* TB_Termin_Edit = nullptr;
    QToolButton* TB_Termin_Delete = nullptr;
    QTableWidget* StringGrid_Termine = nullptr;
    TVGradPanel* VGradPanel_Termine_Status = nullptr;
    QTimer* Timer1 = nullptr;
};

// Creates the page for the open book (the main window's page table).
TFrame* CreateFrame_Termine(QWidget* parent);

} // namespace zb
