#pragma once
// Every message box, question and file dialog of the program goes through
// this one place. The GUI installs a presenter that shows real dialogs; tests
// install one that records the exact text and answers from a script.

#include <QString>
#include <QStringList>

namespace zb {

class EStoreError;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgSound { msNone, msInformation, msQuestion, msWarning, msError };

// Button set flags (combine with |).
enum TMsgDlgBtn : int { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };

enum class TModalResult { mrNone, mrOK, mrCancel, mrYes, mrNo };

// Icons of the system message box (ShowMessageBox).
enum class TMsgBoxIcon { mbiNone, mbiError, mbiQuestion, mbiWarning, mbiInformation };

struct MessageRequest {
    enum class Kind { Dialog, IconBox, PlainBox };
    Kind kind = Kind::Dialog;
    QString text;
    QString caption;                 // as the user sees it
    TMsgDlgType type = TMsgDlgType::mtInformation;
    TMsgBoxIcon icon = TMsgBoxIcon::mbiNone;
    TMsgSound sound = TMsgSound::msNone;
    int buttons = mbOK;
    // The button Enter answers with (one TMsgDlgBtn flag); 0 means the
    // first button shown. Questions that delete records ask for mbNo.
    int defaultButton = 0;
};

struct FileDialogRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString title;
    QString startFolder;
    QString filter;                  // "Text (*.x)|*.x" form, as the program writes it
    QString defaultName;
    int filterIndex = 1;             // the filter shown first, counted from 1
    // Answer: the filter chosen when the dialog was closed with a file,
    // counted from 1; 0 when there is none or it is not known.
    int chosenFilterIndex = 0;
};

class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual TModalResult Present(const MessageRequest& request) = 0;
    // Returns the chosen path, or empty text when cancelled, and sets the
    // request's chosenFilterIndex.
    virtual QString ChooseFile(FileDialogRequest& request) = 0;
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Must never block.
    virtual void Play(TMsgSound sound) = 0;
};

// Installs the presenter / player; the caller keeps ownership. nullptr
// restores the defaults (answer "OK"/"Cancel" silently, no sound).
void SetMessagePresenter(MessagePresenter* presenter);
MessagePresenter* GetMessagePresenter();
void SetSoundPlayer(SoundPlayer* player);

// Plays a system sound without a box (e.g. the warning beep before the
// reminder dialog); msNone plays nothing.
void PlayMessageSound(TMsgSound sound);

QString CaptionForType(TMsgDlgType type);
QString CaptionForIcon(TMsgBoxIcon icon);

// Plays the sound first (unless msNone), then shows the message.
TModalResult ShowMessageDlg(const QString& text, TMsgDlgType type, TMsgSound sound, int buttons,
                            int defaultButton = 0);
TModalResult ShowMessageBox(const QString& text, TMsgBoxIcon icon, int buttons = mbOK);
// The platform's simplest box: caption is the application title, one OK button.
void ShowPlainMessage(const QString& text);

// The box kinds the program uses everywhere.
void ShowErrorBox(const QString& text);
void ShowInfoBox(const QString& text);
bool ShowQuestionBox(const QString& text);                 // true when Yes
bool ShowQuestionBox(const QString& text, int defaultButton);
// The question before records are deleted: Yes/No with "Nein" as the
// default button, so a reflexive Enter deletes nothing. True when Yes.
bool ShowDeleteQuestion(const QString& text);
void ShowErrorBoxSilent(const QString& text);              // no sound
void ShowInfoBoxSilent(const QString& text);               // no sound
// The collected input problems of a form, one per line, in one information
// box headed "Folgende Angaben fehlen oder sind unvollständig:".
void ShowIncompleteInput(const QStringList& problems, const QString& lineEnd = QStringLiteral("\r\n"));

// Shows a store error: an error box with its German text and the engine's
// text as a detail line (an information box for a notice such as a limit).
// With a headline, the box reads the headline and, for the engine faults
// that have a German sentence (disk full, read-only, locked, not a
// database), that sentence and the detail line below it.
void ShowStoreError(const zb::EStoreError& error, const QString& headline = QString());

// Shows that an action failed because of a store error: the headline (what
// was not done), then the error's German text and its detail line. An
// error box, or an information box for a notice.
void ShowStoreFailure(const QString& headline, const zb::EStoreError& error);

QString ChooseOpenFile(const QString& title, const QString& startFolder, const QString& filter,
                       int filterIndex = 1);
// chosenFilter (when given) gets the filter the user chose, counted from 1,
// or 0 when the dialog was cancelled or could not tell.
QString ChooseSaveFile(const QString& title, const QString& startFolder, const QString& filter,
                       const QString& defaultName = QString(), int* chosenFilter = nullptr);
QString ChooseFolder(const QString& title, const QString& startFolder);

// Application title used by the plain message box.
inline const char* const kApplicationTitle = "QVT Zahlbord";

} // namespace zb
