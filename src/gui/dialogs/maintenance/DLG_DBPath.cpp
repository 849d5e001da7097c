/*
 * Lets the user choose between the default user folder and another folder for the database file.
 * The two check boxes act as one choice. UpdateStates, called on each click and by a 300 ms timer,
 * enables the path field and folder button only when "other" is chosen. OkClick hands the choice
 * and the path to DatenverzeichnisUebernehmen, which works on AppState. On success the dialog
 * closes with FProgrammBeenden set so the caller can end the program; on a store error it stays
 * open.
 */
#include "gui/dialogs/maintenance/DLG_DBPath.h"
#include "core/store/StoreError.h"

#include "core/AppState.h"
#include "gui/Messages.h"
#include "core/maintenance/Datenverzeichnis.h"
#include "gui/HelpViewer.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zb {

TDLG_DBPath::TDLG_DBPath(AppState& state, QWidget* parent)
    : QDialog(parent), FState(state)
{
    setObjectName(QStringLiteral("DLG_DBPath"));
    setWindowTitle(QStringLiteral("Datenverzeichnis"));

    // A white band at the top holding the drive symbol and the bold title.
    auto* band = new QWidget(this);
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, Qt::white);
    band->setPalette(pal);
    auto* bandLayout = new QHBoxLayout(band);
    auto* symbol = new QLabel(band);
    symbol->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    auto* title = new QLabel(QStringLiteral("Verzeichnis zur Datenbankdatei"), band);
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    bandLayout->addWidget(symbol);
    bandLayout->addWidget(title, 1);

    auto* note = new QLabel(QStringLiteral("Standardmäßig wird die Datenbankdatei im aktuellen Benutzerverzeichnis "
                                           "gespeichert. Sie können jedoch auch ein anderes Verzeichnis wählen, um z.B. "
                                           "von mehreren Rechnern auf eine zentral abgelegte Datenbankdatei zugreifen "
                                           "zu können."),
                            this);
    note->setWordWrap(true);
    auto* warning = new QLabel(QStringLiteral("Bitte beachten Sie, dass ein gleichzeitiger Zugriff mehrerer Instanzen "
                                              "auf die Datenbank Fehler verursachen kann!"),
                               this);
    warning->setWordWrap(true);
    QFont wf = warning->font();
    wf.setBold(true);
    warning->setFont(wf);

    CheckBox_Default = new QCheckBox(QStringLiteral("Benutzerverzeichnis verwenden (Standard)"), this);
    CheckBox_Default->setObjectName(QStringLiteral("CheckBox_Default"));
    CheckBox_Other = new QCheckBox(QStringLiteral("Anderes Datenverzeichnis wählen"), this);
    CheckBox_Other->setObjectName(QStringLiteral("CheckBox_Other"));
    Edit_DBPath = new QLineEdit(this);
    Edit_DBPath->setObjectName(QStringLiteral("Edit_DBPath"));
    Edit_DBPath->setReadOnly(true);
    Button_DBPathChange = new QToolButton(this);
    Button_DBPathChange->setObjectName(QStringLiteral("Button_DBPathChange"));
    Button_DBPathChange->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Button_DBPathChange->setToolTip(QStringLiteral("Verzeichnis wählen"));

    Button_OK = new QPushButton(QStringLiteral("Übernehmen "), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    // The default button, so Enter in the dialog runs OkClick.
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setAutoDefault(false);
    Button_Help = new QPushButton(QStringLiteral("?"), this);
    Button_Help->setObjectName(QStringLiteral("Button_Help"));
    Button_Help->setAutoDefault(false);

    auto* pathRow = new QHBoxLayout;
    pathRow->addSpacing(20);
    pathRow->addWidget(Edit_DBPath, 1);
    pathRow->addWidget(Button_DBPathChange);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(band);
    layout->addWidget(note);
    layout->addWidget(warning);
    layout->addSpacing(6);
    layout->addWidget(CheckBox_Default);
    layout->addWidget(CheckBox_Other);
    layout->addLayout(pathRow);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    // The two check boxes work as a pair.
    connect(CheckBox_Default, &QCheckBox::clicked, this, [this] {
        // clicked fires after the box has toggled. Checking it again here keeps a click on the
        // already checked box from leaving both boxes unchecked.
        CheckBox_Default->setChecked(true);
        CheckBox_Other->setChecked(false);
        UpdateStates();
    });
    connect(CheckBox_Other, &QCheckBox::clicked, this, [this] {
        // The mirror of the handler above, for the other box.
        CheckBox_Other->setChecked(true);
        CheckBox_Default->setChecked(false);
        UpdateStates();
    });
    // The hint always shows the whole path.
    connect(Edit_DBPath, &QLineEdit::textChanged, Edit_DBPath, &QLineEdit::setToolTip);
    connect(Button_DBPathChange, &QToolButton::clicked, this, &TDLG_DBPath::ChangeClick);
    connect(Button_OK, &QPushButton::clicked, this, &TDLG_DBPath::OkClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpTopic); });

    // The initial choice comes from dbPathDefault, so exactly one box starts checked.
    CheckBox_Default->setChecked(FState.dbPathDefault);
    CheckBox_Other->setChecked(!FState.dbPathDefault);
    // A stored other folder is shown only when DatenverzeichnisVorhanden confirms it; otherwise
    // the field stays empty, even when the other box is checked.
    if (zb::DatenverzeichnisVorhanden(FState.dbPathOther))
        Edit_DBPath->setText(FState.dbPathOther);

    // Polls the boxes so the field and button states follow them even without a click.
    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_DBPath::UpdateStates);
    Timer1->start();
    UpdateStates();
}

void TDLG_DBPath::UpdateStates()
{
    const bool other = CheckBox_Other->isChecked();
    // The edit is read-only anyway; disabling it also greys it out while the default is chosen.
    Edit_DBPath->setEnabled(other);
    Button_DBPathChange->setEnabled(other);
}

void TDLG_DBPath::ChangeClick()
{
    // A blank field starts the folder dialog in the home folder. A cancelled dialog (empty result)
    // keeps the old text.
    const QString start = Edit_DBPath->text().trimmed().isEmpty() ? QDir::homePath() : Edit_DBPath->text();
    const QString chosen = ChooseFolder(QStringLiteral("Verzeichnis wählen..."), start);
    if (!chosen.isEmpty())
        Edit_DBPath->setText(QDir::toNativeSeparators(chosen));
}

void TDLG_DBPath::OkClick()
{
    const bool useDefault = CheckBox_Default->isChecked();
    try {
        // The path is passed even when the default is chosen; DatenverzeichnisUebernehmen receives
        // both and decides with useDefault.
        zb::DatenverzeichnisUebernehmen(FState, useDefault, Edit_DBPath->text());
    } catch (const zb::EStoreError& e) {
        // The dialog stays open with the choice for the user to correct.
        ShowMessageBox(e.Text(), TMsgBoxIcon::mbiError);
        return;
    }
    // The message says the new folder takes effect only after a restart; the caller reads
    // FProgrammBeenden once the dialog has closed.
    ShowMessageBox(QStringLiteral("Zur Übernahme des Datenverzeichnis wird das Programm beendet. Bitte starten Sie "
                                  "das Programm anschließend neu."),
                   TMsgBoxIcon::mbiInformation);
    FProgrammBeenden = true;
    accept();
}

} // namespace zb
