#pragma once
// Database information: the row count of every table and the size of the
// database file, and compaction of the file (VACUUM) on request.

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
namespace zb { class SqliteDb; }

namespace zb {

class TDLG_DBInfos : public QDialog {
    Q_OBJECT
public:
    // Counts on db; the size is that of the file dbFile.
    TDLG_DBInfos(zb::SqliteDb& db, const QString& dbFile, QWidget* parent = nullptr);

    static constexpr int HelpTopic = 1006;

    // Fills the seven labels anew.
    void Refresh();

    // "Zahlborde: ", "Buchungen: ", "Buchungsablage: ", "Listen: ",
    // "Firmen: ", "Termine: ", "Größe: ", in this order.
    QList<QLabel*> Labels() const { return FLabels; }

    QPushButton* Button_Komprimieren = nullptr;
    QPushButton* Button_Close = nullptr;
    QPushButton* Button_Help = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void KomprimierenClick();

    zb::SqliteDb& FDb;
    QString FDbFile;
    QList<QLabel*> FLabels;
};

} // namespace zb
