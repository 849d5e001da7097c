/*
 * Builds the about box. It has a large bold title, a word-wrapped text that names the application
 * version and the Qt and SQLite versions found at run time, and one OK button that accepts the
 * dialog.
 */
#include "gui/dialogs/DLG_Info.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <sqlite3.h>

namespace zb {

TDLG_Info::TDLG_Info(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Information"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Zahlbord 3"), this);
    QFont f = title->font();
    // The title is set 6 points above the label's default size.
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("Label_Info"));
    // One arg() call fills %1 to %3. qVersion() gives the Qt runtime version and
    // sqlite3_libversion() the version of the linked SQLite library.
    text->setText(QStringLiteral("Einnahmen und Ausgaben erfassen, Einnahme-/Überschuss-Rechnung (EÜR) erstellen.\n\n"
                                 "Version %1\n\nQt %2 · SQLite %3\n\n"
                                 "Ortsverzeichnis:\n"
                                 "Quelle: Statistisches Bundesamt (Destatis), "
                                 "Gemeindeverzeichnis, Gebietsstand 30.11.2025")
                      .arg(QStringLiteral("3.0"), QString::fromLatin1(qVersion()),
                           QString::fromLatin1(sqlite3_libversion())));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The label is set explicitly, so the button reads "OK" whatever the platform text is.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace zb
