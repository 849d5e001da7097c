/*
 * Lets the user rename one file in place. The constructor splits the given path into folder, stem
 * and extension, and only the stem can be edited. A 300 ms timer keeps "OK" enabled only for a
 * usable stem. OKClick checks again, validates the full new name, refuses a name that already
 * exists and renames the file on disk. The dialog closes only after a successful rename, so a
 * caller reading GetFileName after an accepted exec gets the name the file now has.
 */
#include "gui/pages/documents/DLG_FileRename.h"

#include "gui/Messages.h"
#include "core/documents/DateiHelfer.h"
#include "gui/HelpViewer.h"
#include "gui/pages/documents/NameKeyFilter.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace zb {

namespace {
const int kHelpTopic = 1013;
}

TDLG_FileRename::TDLG_FileRename(QWidget* parent, const QString& fileName) : QDialog(parent)
{
    setObjectName(QStringLiteral("DLG_FileRename"));
    setWindowTitle(QStringLiteral("Datei umbenennen"));
    // The path is split at the last slash: "/a/b/report.v2.pdf" gives the folder "/a/b/" and the
    // old name "report.v2.pdf". A path without a slash gives slash -1, an empty folder and the
    // whole string as the name.
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    FFolder = fileName.left(slash + 1);
    FOldName = fileName.mid(slash + 1);
    // Only the last dot starts the extension, so "report.v2.pdf" is edited as "report.v2" beside
    // ".pdf". "README" has no extension, and ".bashrc" gives an empty stem, which keeps OK
    // disabled until a name is typed.
    const int dot = FOldName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? FOldName : FOldName.left(dot);
    const QString ext = dot < 0 ? QString() : FOldName.mid(dot);

    Edit_FileName = new QLineEdit(stem, this);
    Edit_FileName->setObjectName(QStringLiteral("Edit_FileName"));
    Edit_FileName->setMaxLength(255);
    Edit_FileName->setMinimumWidth(260);
    Edit_FileName->installEventFilter(new TNameKeyFilter(Edit_FileName));
    Edit_FileExt = new QLineEdit(ext, this);
    Edit_FileExt->setObjectName(QStringLiteral("Edit_FileExt"));
    Edit_FileExt->setReadOnly(true);
    Edit_FileExt->setFocusPolicy(Qt::NoFocus);
    Edit_FileExt->setMaximumWidth(80);
    QPalette grey = Edit_FileExt->palette();
    grey.setColor(QPalette::Base, QColor(230, 230, 230));
    Edit_FileExt->setPalette(grey);

    Button_Help = new QPushButton(QStringLiteral("?"), this);
    Button_Help->setToolTip(QStringLiteral("Hilfe"));
    Button_Help->setAutoDefault(false);
    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Bitte geben Sie den Dateinamen ein:"), this), 0, 0, 1, 2);
    grid->addWidget(Edit_FileName, 1, 0);
    grid->addWidget(Edit_FileExt, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(Button_Help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(Button_OK, &QPushButton::clicked, this, &TDLG_FileRename::OKClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The timer is parented to the dialog, so it ends with it; the direct call below sets the
    // button before the first tick.
    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_FileRename::UpdateButtons);
    Timer1->start();
    UpdateButtons();
    Edit_FileName->setFocus();
}

QString TDLG_FileRename::GetFileName() const
{
    return Edit_FileName->text() + Edit_FileExt->text();
}

void TDLG_FileRename::UpdateButtons()
{
    const QString name = Edit_FileName->text();
    Button_OK->setEnabled(!name.trimmed().isEmpty() && !name.contains(QLatin1Char('\\'))
                          && !name.contains(QLatin1Char('/')));
}

void TDLG_FileRename::OKClick()
{
    // Enter reaches the default button without waiting for the timer, so the button state is
    // refreshed here from the current text.
    UpdateButtons();
    if (!Button_OK->isEnabled())
        return;
    const QString newName = GetFileName();
    if (!zb::IsValidEntryName(newName)) {
        ShowErrorBox(QStringLiteral("Der Dateiname \"") + newName + QStringLiteral("\" ist nicht zulässig!"));
        return;
    }
    // The check runs in the same folder the file stays in. Every failure below keeps the dialog
    // open with the text unchanged.
    if (zb::EntryExistsIgnoringCase(FFolder, newName)) {
        ShowErrorBox(QStringLiteral("Die Datei \"") + newName + QStringLiteral("\" existiert bereits!"));
        return;
    }
    if (!QFile::rename(FFolder + FOldName, FFolder + newName)) {
        ShowErrorBox(QStringLiteral("Die Datei konnte nicht umbenannt werden!"));
        return;
    }
    accept();
}

} // namespace zb
