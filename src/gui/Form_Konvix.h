#pragma once
// The main window: toolbar, header bar, menu and the page area. Creating it
// (Startup) runs the start-up sequence; destroying it runs the shutdown.

#include "gui/Frame.h"

#include <QMainWindow>
#include <QMap>
#include <functional>

class QAction;
class QTimer;
class QToolButton;
class TVGradPanel;

enum class TPageKind { Verwaltung, Buchen, Drucken, Termine, Dateien };

class TForm_Konvix : public QMainWindow {
    Q_OBJECT
public:
    using PageFactory = std::function<TFrame*(QWidget* parent)>;

    explicit TForm_Konvix(QWidget* parent = nullptr);
    ~TForm_Konvix() override;

    // Runs the start-up steps; false when the program must end (the message,
    // if any, has been shown). The shutdown runs when the window is destroyed.
    bool Startup();

    bool CheckBuchOpen(bool showMessage);
    void SetBuchName(const QString& name);
    void ShowFrame(TPageKind kind);
    void FreeActiveFrame();
    void SendFrameKey(TFrameKeyTyp key);

    TFrame* ActiveFrame() const { return FActiveFrame; }
    TPageKind ActivePageKind() const { return FActiveKind; }
    QString HeaderText() const;
    QAction* MenuAction(const QString& objectName) const;
    QToolButton* ToolButton(const QString& objectName) const;

    // Pages are registered by kind; a kind without factory cannot be shown.
    static void RegisterPage(TPageKind kind, PageFactory factory);
    // Start-up prompts, replaceable in tests.
    static std::function<QString(QWidget*)>& PasswordPrompt();
    static std::function<void(QWidget*)>& ProtectionDialog();

public slots:
    void UpdateStates();   // the 300 ms timer's work

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildToolBar();
    void BuildMenu();
    void LoadSettings();
    void SaveSettings();
    void Shutdown();
    bool ResolveDataDirectory();
    void FrameClosed(TFrameCloseMode mode);
    void ShowHelpForActivePage();
    void OpenPasswortschutz();
    void OpenConfig();
    void OpenInfo();
    void ExploreDocPath();
    static QMap<TPageKind, PageFactory>& Factories();

    TFrame* FActiveFrame = nullptr;
    TPageKind FActiveKind = TPageKind::Verwaltung;
    bool FFirstStart = false;

    QWidget* Panel_Seite = nullptr;
    TVGradPanel* VGradPanel_BuchName = nullptr;
    QTimer* Timer1 = nullptr;
    QMap<TPageKind, QToolButton*> m_pageButtons;

    // How far the start-up got; the shutdown undoes only what was done.
    bool m_settingsRead = false;
    bool m_dbFileKnown = false;
    bool m_shutdownDone = false;
    bool m_shareUnavailable = false;
    bool m_inFrameClose = false;
};

// Builds the application around the main window: instance lock, message
// presenter, sounds, translations, signal handling. Returns the exit code.
int RunZahlbord(int argc, char** argv);
