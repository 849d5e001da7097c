#pragma once
// The main window: toolbar, header bar, menu and the page area. Startup()
// runs the start-up sequence (core/Session.h); destroying the window runs
// the shutdown. Pages come from the page table (gui/pages/PageRegistry.h).

#include "core/Session.h"
#include "core/masterdata/Firmen.h"
#include "gui/Frame.h"
#include "gui/pages/PageRegistry.h"

#include <QMainWindow>
#include <QMap>
#include <functional>
#include <optional>

class QAction;
class QIcon;
class QTimer;
class QToolButton;

namespace zb {

class TVGradPanel;

class TForm_Konvix : public QMainWindow, private zb::SessionUi {
    Q_OBJECT
public:
    explicit TForm_Konvix(QWidget* parent = nullptr);
    ~TForm_Konvix() override;

    // Runs the start-up steps; false when the program must end (the message,
    // if any, has been shown). The shutdown runs when the window is destroyed.
    bool Startup();
    // Protects the database when the program must end abnormally (no window
    // work, no box); see zb::Session::EmergencyShutdown.
    void EmergencyShutdown() { FSession.EmergencyShutdown(); }

    bool CheckBuchOpen(bool showMessage);
    void SetBuchName(const QString& name);
    // Switches to the page of that kind; the page shown is asked first
    // (DatenChangeCheck). False when the page could not be shown.
    bool ShowFrame(TPageKind kind);
    void FreeActiveFrame();
    void SendFrameKey(TFrameKeyTyp key);

    TFrame* ActiveFrame() const { return FActiveFrame; }
    // Kind of the active page; empty when none is shown.
    std::optional<TPageKind> ActivePageKind() const;
    QString HeaderText() const;
    QAction* MenuAction(const QString& objectName) const;
    QToolButton* ToolButton(const QString& objectName) const;

    // Start-up prompts, replaceable in tests: the password prompt (empty
    // when cancelled) and the protection dialog (the confirmed password, or
    // nothing when cancelled), given the password in force.
    using PasswordPromptFn = std::function<QString(QWidget*)>;
    using ProtectionDialogFn = std::function<std::optional<QString>(QWidget*, const QString& current)>;
    static PasswordPromptFn& PasswordPrompt();
    static ProtectionDialogFn& ProtectionDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // zb::SessionUi
    QString AskPassword() override;
    std::optional<QString> ChooseProtection(const QString& current) override;
    void UseHelpFile(const QString& path) override;
    zb::ScreenInfo Screen() const override;
    zb::PrinterList Printers() const override;
    void ApplyWindowBounds(const zb::WindowBounds& bounds) override;
    zb::WindowBounds CurrentWindowBounds() const override;
    void ReleasePages() override;
    bool ConfirmLockTakeOver(const QString& question) override;
    void ShowError(const QString& text) override;
    void ShowInfo(const QString& text) override;
    bool AskContinueWithoutShare(const QString& text) override;

    void BuildToolBar();
    void BuildMenu();
    void PageButtonClicked(TPageKind kind);
    void FrameClosed(TFrameCloseMode mode);
    // The button states and page-bound menu entries; run on every page
    // change and by the 300 ms timer.
    void UpdateStates();
    void ShowHelpForActivePage();
    void OpenPasswortschutz();
    void OpenConfig();
    void OpenStammdaten(zb::TFirmaTyp typ);
    void OpenInfo();
    void ExploreDocPath();
    void OpenDBInfos();
    void OpenDBPath();
    void OpenBackup();
    // Ends the program as closing the window does.
    void EndProgram();

    zb::Session FSession;
    TFrame* FActiveFrame = nullptr;
    const TPageInfo* FActivePage = nullptr;
    bool FFirstStart = false;
    bool FInFrameClose = false;

    QWidget* Panel_Seite = nullptr;
    TVGradPanel* VGradPanel_BuchName = nullptr;
    QTimer* Timer1 = nullptr;
    QMap<TPageKind, QToolButton*> FPageButtons;
};

// The program's icon in every size it comes in.
QIcon ProgramIcon();
// Sets up the application object: names, window icon, German Qt texts.
void ConfigureApplication();
// The program once the application object and the message presenter exist:
// instance lock, main window, event loop. Returns the exit code.
int RunProgram();
// Builds the application around the main window: application object,
// message presenter, sounds, signal handling. Returns the exit code.
int RunZahlbord(int argc, char** argv);

} // namespace zb
