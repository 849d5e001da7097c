/*
 * Turns message boxes and file choices into request objects and hands them to the presenter
 * installed with SetMessagePresenter; sounds go to the player set with SetSoundPlayer. Each Show
 * helper fills a MessageRequest with caption, buttons and sound and sends it through Present.
 * Without a presenter no box appears. Messages then answer with a default result, and file choices
 * return an empty path. The presenter and the player are plain pointers kept in file-scope state,
 * and nothing here deletes them.
 */
#include "gui/Messages.h"

#include "core/store/StoreError.h"

namespace zb {

namespace {
MessagePresenter* g_presenter = nullptr;
SoundPlayer* g_player = nullptr;

// The answer used when no presenter is set is the first of OK, No and Cancel found in the button
// mask, else mrNone. For example, mbYes | mbNo gives mrNo, so a question counts as declined.
TModalResult defaultAnswer(int buttons)
{
    if (buttons & mbOK)
        return TModalResult::mrOK;
    if (buttons & mbNo)
        return TModalResult::mrNo;
    if (buttons & mbCancel)
        return TModalResult::mrCancel;
    return TModalResult::mrNone;
}

TModalResult Present(const MessageRequest& request)
{
    if (g_presenter)
        return g_presenter->Present(request);
    return defaultAnswer(request.buttons);
}

// chosenFilterIndex is read after ChooseFile, so a presenter that updates it reports the filter
// the user picked. An empty path, whether cancelled or without a presenter, reports 0.
QString choose(FileDialogRequest request, int* chosenFilter = nullptr)
{
    const QString path = g_presenter ? g_presenter->ChooseFile(request) : QString();
    if (chosenFilter)
        *chosenFilter = path.isEmpty() ? 0 : request.chosenFilterIndex;
    return path;
}
} // namespace

void SetMessagePresenter(MessagePresenter* presenter) { g_presenter = presenter; }
MessagePresenter* GetMessagePresenter() { return g_presenter; }
void SetSoundPlayer(SoundPlayer* player) { g_player = player; }

void PlayMessageSound(TMsgSound sound)
{
    // msNone and a missing player both mean silence.
    if (sound != TMsgSound::msNone && g_player)
        g_player->Play(sound);
}

QString CaptionForType(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QStringLiteral("Warnung");
    case TMsgDlgType::mtError: return QStringLiteral("Fehler");
    case TMsgDlgType::mtInformation: return QStringLiteral("Informationen");
    case TMsgDlgType::mtConfirmation: return QStringLiteral("Bestätigen");
    case TMsgDlgType::mtCustom: break;
    }
    // mtCustom, and any value the switch does not return for, gets the program title as caption.
    return QString::fromLatin1(kApplicationTitle);
}

QString CaptionForIcon(TMsgBoxIcon icon)
{
    switch (icon) {
    case TMsgBoxIcon::mbiError: return QStringLiteral("Fehlermeldung");
    case TMsgBoxIcon::mbiQuestion: return QStringLiteral("Bestätigung");
    case TMsgBoxIcon::mbiWarning: return QStringLiteral("Hinweis");
    case TMsgBoxIcon::mbiInformation: return QStringLiteral("Information");
    case TMsgBoxIcon::mbiNone: break;
    }
    // mbiNone gives an empty caption.
    return QString();
}

TModalResult ShowMessageDlg(const QString& text, TMsgDlgType type, TMsgSound sound, int buttons,
                            int defaultButton)
{
    // The sound plays before the box is presented; the request carries it as well.
    if (sound != TMsgSound::msNone && g_player)
        g_player->Play(sound);
    MessageRequest r;
    r.kind = MessageRequest::Kind::Dialog;
    r.text = text;
    r.caption = CaptionForType(type);
    r.type = type;
    r.sound = sound;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return Present(r);
}

TModalResult ShowMessageBox(const QString& text, TMsgBoxIcon icon, int buttons)
{
    MessageRequest r;
    r.kind = MessageRequest::Kind::IconBox;
    r.text = text;
    r.caption = CaptionForIcon(icon);
    r.icon = icon;
    r.buttons = buttons;
    return Present(r);
}

void ShowPlainMessage(const QString& text)
{
    MessageRequest r;
    r.kind = MessageRequest::Kind::PlainBox;
    r.text = text;
    r.caption = QString::fromLatin1(kApplicationTitle);
    r.type = TMsgDlgType::mtCustom;
    // A plain box offers only OK, and its answer is dropped.
    r.buttons = mbOK;
    Present(r);
}

void ShowErrorBox(const QString& text)
{
    ShowMessageDlg(text, TMsgDlgType::mtError, TMsgSound::msError, mbOK);
}

void ShowInfoBox(const QString& text)
{
    ShowMessageDlg(text, TMsgDlgType::mtInformation, TMsgSound::msInformation, mbOK);
}

bool ShowQuestionBox(const QString& text)
{
    return ShowMessageDlg(text, TMsgDlgType::mtConfirmation, TMsgSound::msQuestion, mbYes | mbNo)
        == TModalResult::mrYes;
}

bool ShowQuestionBox(const QString& text, int defaultButton)
{
    // defaultButton is passed on; ShowDeleteQuestion uses mbNo to make No the default.
    return ShowMessageDlg(text, TMsgDlgType::mtConfirmation, TMsgSound::msQuestion, mbYes | mbNo, defaultButton)
        == TModalResult::mrYes;
}

bool ShowDeleteQuestion(const QString& text)
{
    return ShowQuestionBox(text, mbNo);
}

void ShowStoreError(const EStoreError& error, const QString& headline)
{
    // Without a headline, the error's full text is shown alone.
    QString text = error.FullText();
    if (!headline.isEmpty()) {
        text = headline;
        // Below the headline: an engine fault's German sentence, and the
        // text that names the refused field or the file and its reason.
        if (!zb::StoreFaultText(error.Fault()).isEmpty() || error.Fault() == TStoreFault::Invalid
            || error.Fault() == TStoreFault::FileError)
            text += QStringLiteral("\r\n\r\n") + error.FullText();
    }
    // Notices go to an info box with the information sound, and everything else to an error box.
    if (error.IsNotice())
        ShowInfoBox(text);
    else
        ShowErrorBox(text);
}

void ShowStoreFailure(const QString& headline, const EStoreError& error)
{
    // Unlike ShowStoreError, the full text always follows the headline, after two line breaks.
    const QString text = headline + QStringLiteral("\r\n\r\n") + error.FullText();
    if (error.IsNotice())
        ShowInfoBox(text);
    else
        ShowErrorBox(text);
}

void ShowErrorBoxSilent(const QString& text)
{
    // The same box as ShowErrorBox, without a sound.
    ShowMessageDlg(text, TMsgDlgType::mtError, TMsgSound::msNone, mbOK);
}

void ShowInfoBoxSilent(const QString& text)
{
    ShowMessageDlg(text, TMsgDlgType::mtInformation, TMsgSound::msNone, mbOK);
}

void ShowIncompleteInput(const QStringList& problems, const QString& lineEnd)
{
    ShowInfoBox(IncompleteInputText(problems, lineEnd));
}

QString ChooseOpenFile(const QString& title, const QString& startFolder, const QString& filter, int filterIndex)
{
    // Open passes no default name, and the filter the user picks is not reported back.
    return choose({FileDialogRequest::Kind::Open, title, startFolder, filter, QString(), filterIndex});
}

QString ChooseSaveFile(const QString& title, const QString& startFolder, const QString& filter,
                       const QString& defaultName, int* chosenFilter)
{
    // No filter index is given, so FileDialogRequest keeps its own initial value. The filter the
    // user picked comes back through chosenFilter.
    return choose({FileDialogRequest::Kind::Save, title, startFolder, filter, defaultName}, chosenFilter);
}

QString ChooseFolder(const QString& title, const QString& startFolder)
{
    // Folder requests carry no filter and no default name.
    return choose({FileDialogRequest::Kind::Folder, title, startFolder, QString(), QString()});
}

} // namespace zb
