/*
 * Turns message and file requests into modal Qt dialogs, each parented to the active modal widget
 * or, failing that, the active window. Present derives the title, icon and buttons from the
 * request, builds German buttons in a fixed order, picks the default and escape buttons, and maps
 * the clicked button back to a TModalResult. ChooseFile sets up a QFileDialog for the request kind
 * and converts the request's filter to Qt's form. It preselects the requested filter and keeps the
 * save dialog's default suffix in step with the filter shown. Finally it writes the chosen
 * filter's 1-based index back into the request.
 */
#include "gui/DialogPresenter.h"

#include "core/FileFilter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QWidget>

namespace zb {

QWidget* DialogPresenter::DialogParent()
{
    // A dialog opened from inside another dialog gets that dialog as its parent, so it stacks
    // above it; otherwise it gets the active window, which may be null.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon DialogPresenter::IconFor(const MessageRequest& request)
{
    // PlainBox never has an icon. IconBox reads the icon field and Dialog reads the type field;
    // mbiNone and mtCustom fall through to no icon.
    switch (request.kind) {
    case MessageRequest::Kind::PlainBox:
        return QMessageBox::NoIcon;
    case MessageRequest::Kind::IconBox:
        switch (request.icon) {
        case TMsgBoxIcon::mbiError: return QMessageBox::Critical;
        case TMsgBoxIcon::mbiQuestion: return QMessageBox::Question;
        case TMsgBoxIcon::mbiWarning: return QMessageBox::Warning;
        case TMsgBoxIcon::mbiInformation: return QMessageBox::Information;
        case TMsgBoxIcon::mbiNone: break;
        }
        return QMessageBox::NoIcon;
    case MessageRequest::Kind::Dialog:
        switch (request.type) {
        case TMsgDlgType::mtError: return QMessageBox::Critical;
        case TMsgDlgType::mtInformation: return QMessageBox::Information;
        case TMsgDlgType::mtWarning: return QMessageBox::Warning;
        case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
        case TMsgDlgType::mtCustom: break;
        }
        return QMessageBox::NoIcon;
    }
    // This is reached only for a kind value outside the three cases above.
    return QMessageBox::NoIcon;
}

TModalResult DialogPresenter::Present(const MessageRequest& request)
{
    QMessageBox box(DialogParent());
    const bool plain = request.kind == MessageRequest::Kind::PlainBox;
    // A plain box always carries the program title and ignores the request's caption.
    box.setWindowTitle(plain ? QString::fromLatin1(kApplicationTitle) : request.caption);
    box.setIcon(IconFor(request));
    // Plain text shows markup characters in a message exactly as they were written.
    box.setTextFormat(Qt::PlainText);
    QString text = request.text;
    // "\r\n" pairs are reduced to "\n", so each line break counts only once.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);

    // Buttons in the order the program always shows them; every caption set
    // explicitly so no platform translation gets in the way.
    const int buttons = plain || request.buttons == 0 ? int(mbOK) : request.buttons;
    struct ButtonDef {
        int flag;
        QMessageBox::StandardButton standard;
        const char* caption;
        TModalResult result;
    };
    // The table order is the display order: Yes, No, OK, Cancel, whatever order the flags are
    // combined in.
    static const ButtonDef defs[] = {
        {mbYes, QMessageBox::Yes, "&Ja", TModalResult::mrYes},
        {mbNo, QMessageBox::No, "&Nein", TModalResult::mrNo},
        {mbOK, QMessageBox::Ok, "OK", TModalResult::mrOK},
        {mbCancel, QMessageBox::Cancel, "Abbrechen", TModalResult::mrCancel},
    };
    QList<QPair<QAbstractButton*, TModalResult>> made;
    QAbstractButton* escape = nullptr;
    TModalResult escapeResult = TModalResult::mrCancel;
    for (const ButtonDef& d : defs) {
        if (!(buttons & d.flag))
            continue;
        // addButton with a standard button keeps Qt's role for that button; only its caption is
        // replaced.
        QPushButton* b = box.addButton(d.standard);
        b->setText(QString::fromUtf8(d.caption));
        // Each button is paired with its result, so the click can be looked up after exec.
        made.append({b, d.result});
        // The requested default button; without one (or when it is not
        // shown) the first button.
        if (made.size() == 1 || (request.defaultButton == d.flag && !plain))
            box.setDefaultButton(b);
        // Esc and the window's close button answer Cancel, else No, else OK.
        if (d.flag == mbCancel || (d.flag == mbNo && !(buttons & mbCancel))
            || (d.flag == mbOK && !(buttons & (mbCancel | mbNo)))) {
            // For example, mbYes|mbNo makes No the escape button, mbOK|mbCancel makes Cancel, and
            // mbOK alone makes OK.
            escape = b;
            escapeResult = d.result;
        }
    }
    if (escape)
        box.setEscapeButton(escape);

    box.exec();
    // When the user presses Esc or closes the window, clickedButton reports the escape button if
    // one was set.
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& m : made)
        if (m.first == clicked)
            return m.second;
    // With nothing matched (for example Yes alone, where no escape button exists), the result is
    // the escape result or Cancel.
    return escape ? escapeResult : TModalResult::mrCancel;
}

QString DialogPresenter::ChooseFile(FileDialogRequest& request)
{
    // The index is reset first, so a cancelled dialog leaves 0, meaning no filter was chosen.
    request.chosenFilterIndex = 0;
    QFileDialog dialog(DialogParent());
    // Every label is set explicitly in German, like the message buttons.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));

    QString title = request.title;
    switch (request.kind) {
    case FileDialogRequest::Kind::Open:
        if (title.isEmpty())
            title = QStringLiteral("Öffnen");
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Öffnen"));
        break;
    case FileDialogRequest::Kind::Save:
        if (title.isEmpty())
            title = QStringLiteral("Speichern unter");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The program adds the extension of the chosen format and then asks
        // itself about the file it will really write; the dialog's own
        // question would be a second one, and about another name.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Speichern"));
        break;
    case FileDialogRequest::Kind::Folder:
        if (title.isEmpty())
            title = QStringLiteral("Ordner auswählen");
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Auswählen"));
        dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Ordner:"));
        break;
    }
    dialog.setWindowTitle(title);
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    QStringList filters;
    if (request.kind != FileDialogRequest::Kind::Folder) {
        // The request's filter is converted to Qt's ";;"-separated form and split into one entry
        // per filter.
        const QString filter = ToQtFileFilter(request.filter);
        if (!filter.isEmpty()) {
            filters = filter.split(QStringLiteral(";;"));
            dialog.setNameFilters(filters);
            // filterIndex is 1-based: 2 selects filters.at(1). Values outside the range keep the
            // dialog's first filter.
            if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
                dialog.selectNameFilter(filters.at(request.filterIndex - 1));
        }
    }
    if (request.kind == FileDialogRequest::Kind::Save) {
        // A name typed without extension gets the one of the filter shown,
        // at first the preselected one, then the one the user picks.
        const QStringList fields = request.filter.split(QLatin1Char('|'));
        auto suffixOf = [fields](qsizetype index) {
            const qsizetype field = 2 * index + 1;
            if (index < 0 || field >= fields.size())
                return QString();
            // For example, the fields "CSV|*.csv;*.txt" at index 0 give "*.csv;*.txt", then
            // "*.csv", then "csv"; a pattern such as "*.*" gives no suffix.
            const QString first = fields.at(field).split(QLatin1Char(';')).first().trimmed();
            if (first.startsWith(QLatin1String("*.")) && !first.mid(2).contains(QLatin1Char('*')))
                return first.mid(2);
            return QString();
        };
        const bool preselected = request.filterIndex >= 1 && request.filterIndex <= filters.size();
        // Without a valid preselection, the first filter's suffix is used.
        dialog.setDefaultSuffix(suffixOf(preselected ? request.filterIndex - 1 : 0));
        // The lambda holds filters by reference; the signal can only fire during exec, while
        // filters still exists.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &filters, suffixOf](const QString& f) {
                             // The position of the shown filter text in filters is the same
                             // 0-based index that suffixOf expects.
                             const qsizetype index = filters.indexOf(f);
                             if (index >= 0)
                                 dialog.setDefaultSuffix(suffixOf(index));
                         });
        if (!request.defaultName.isEmpty())
            dialog.selectFile(request.defaultName);
    }

    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return QString();
    // The 0-based position plus one gives the 1-based index. A filter that is not in the list, as
    // in every folder dialog where filters is empty, gives -1 + 1 = 0.
    request.chosenFilterIndex = int(filters.indexOf(dialog.selectedNameFilter()) + 1);
    // The path is returned with the platform's native separators.
    return QDir::toNativeSeparators(chosen.first());
}

} // namespace zb
