/*
 * The main window. It builds a toolbar with one checkable button per registered page plus Backup,
 * Help and Quit, and a German menu bar, and it shows one page frame at a time inside Panel_Seite.
 * FSession is built with this window and brackets its life through Startup and Shutdown. The
 * window supplies prompts, screen and printer data, window bounds and page release as its own
 * methods. Page changes go through ShowFrame, which asks the current frame about unsaved input
 * before freeing it; a frame's OnCloseFrame signal comes back to FrameClosed. An application-wide
 * event filter turns keys into frame commands, and Timer1 keeps button checks and page-bound menu
 * entries in step with the active page through UpdateStates.
 */
#include "gui/Form_Konvix.h"

#include "gui/dialogs/DLG_Config.h"
#include "gui/dialogs/masterdata/Stammdaten.h"
#include "gui/dialogs/DLG_Encrypted.h"
#include "gui/dialogs/DLG_Info.h"
#include "gui/dialogs/DLG_Passwortschutz.h"
#include "gui/dialogs/maintenance/CsvKommandos.h"
#include "gui/dialogs/maintenance/DLG_Backup.h"
#include "gui/dialogs/maintenance/DLG_DBInfos.h"
#include "gui/dialogs/maintenance/DLG_DBPath.h"
#include "gui/dialogs/maintenance/DLG_SteuerRechner.h"
#include "gui/dialogs/tax/SteuerKommandos.h"
#include "gui/HelpViewer.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/FormatSettings.h"
#include "gui/Messages.h"
#include "gui/controls/VGradPanel.h"
#include "core/store/SqliteDb.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zb {

namespace {
QString headerDate()
{
    // The weekday and month are written out in the program's locale, based on the program clock's
    // current day.
    return ProgramLocale().toString(zb::Clock::Today(), QStringLiteral("dddd, dd. MMMM yyyy"));
}

// Style icons come in different sizes; the toolbar shows them all at 24 pixels.
QIcon toolbarIcon(QStyle* style, QStyle::StandardPixmap which)
{
    // Icons that come out smaller than 24 pixels are scaled up with their aspect ratio kept;
    // larger ones are left as they are.
    QPixmap pm = style->standardIcon(which).pixmap(QSize(24, 24));
    if (pm.width() < 24 || pm.height() < 24)
        pm = pm.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QIcon(pm);
}

// Help topic while no page is shown.
constexpr int kNoPageHelpTopic = 1000;
} // namespace

// ------------------------------------------------------------ start-up prompts

TForm_Konvix::PasswordPromptFn& TForm_Konvix::PasswordPrompt()
{
    // A function-local static whose reference is returned, so other code can replace the prompt by
    // assigning to it.
    static PasswordPromptFn prompt = [](QWidget* parent) { return zb::AskPassword(parent); };
    return prompt;
}

TForm_Konvix::ProtectionDialogFn& TForm_Konvix::ProtectionDialog()
{
    // Returns nullopt when the dialog is cancelled, so a cancel can be told apart from an accepted
    // empty password.
    static ProtectionDialogFn dialog = [](QWidget* parent, const QString& current) -> std::optional<QString> {
        TDLG_Passwortschutz dlg(current, parent);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Password();
    };
    return dialog;
}

// ------------------------------------------------------------ construction

TForm_Konvix::TForm_Konvix(QWidget* parent)
    : QMainWindow(parent), FSession(*this)
{
    setObjectName(QStringLiteral("Form_Konvix"));
    setMinimumSize(900, 600);
    resize(1000, 710);

    BuildToolBar();
    BuildMenu();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    VGradPanel_BuchName = new TVGradPanel(central);
    VGradPanel_BuchName->setObjectName(QStringLiteral("VGradPanel_BuchName"));
    VGradPanel_BuchName->setRightTextSource(headerDate, 1000);
    layout->addWidget(VGradPanel_BuchName);
    Panel_Seite = new QWidget(central);
    Panel_Seite->setObjectName(QStringLiteral("Panel_Seite"));
    auto* pageLayout = new QVBoxLayout(Panel_Seite);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the page panel all the height the header panel leaves.
    layout->addWidget(Panel_Seite, 1);
    setCentralWidget(central);

    Timer1 = new QTimer(this);
    // Every 300 ms the timer reruns UpdateStates. It starts only after a successful Startup and
    // stops in ReleasePages.
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TForm_Konvix::UpdateStates);

    // The filter is installed on the whole application, so every key passes through eventFilter
    // first. The destructor removes it before FSession.Shutdown runs.
    qApp->installEventFilter(this);
}

TForm_Konvix::~TForm_Konvix()
{
    qApp->removeEventFilter(this);
    // The session's shutdown runs from the destructor, which EndProgram relies on.
    FSession.Shutdown();
}

void TForm_Konvix::BuildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar_Konvix"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(24, 24));
    // This suppresses the right-click menu that would otherwise let the user hide the toolbar.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, bar);

    auto add = [&](const char* name, const QString& caption, const QString& hint, QStyle::StandardPixmap icon,
                   std::function<void()> action) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(toolbarIcon(style(), icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumHeight(44);
        // NoFocus keeps a toolbar click from taking keyboard focus away from the page's fields.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
        bar->addWidget(b);
        return b;
    };
    // One button is created per registry row, in registry order; each button's lambda captures its
    // own kind.
    for (const TPageInfo& row : TPageRegistry::Pages()) {
        const TPageKind kind = row.kind;
        QToolButton* b = add(row.ButtonName().toLatin1().constData(), row.caption, row.hint, row.icon,
                             [this, kind] { PageButtonClicked(kind); });
        // The buttons are checkable so that UpdateStates can mark the active page; the check a
        // click toggles is reset by UpdateStates.
        b->setCheckable(true);
        // UpdateStates and the Alt-key handling look the buttons up by kind in FPageButtons.
        FPageButtons[kind] = b;
    }
    bar->addSeparator();
    add("TB_Backup", QStringLiteral("  Backup  "), QStringLiteral("Daten sichern und wieder herstellen (F4)"),
        QStyle::SP_DriveHDIcon, [this] { OpenBackup(); });
    bar->addSeparator();
    add("TB_Help", QStringLiteral("  Hilfe  "), QStringLiteral("Hilfethemen (F1)"), QStyle::SP_DialogHelpButton,
        [this] { ShowHelpForActivePage(); });
    bar->addSeparator();
    add("TB_Beenden", QStringLiteral("  Beenden  "), QStringLiteral("Programm beenden"),
        QStyle::SP_DialogCloseButton, [this] { close(); });
}

void TForm_Konvix::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu_Konvix"));
    auto menu = [&](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        m->setToolTipsVisible(true);
        return m;
    };
    auto item = [&](QMenu* m, const char* name, const QString& caption, const QString& hint,
                    const QKeySequence& key, std::function<void()> action) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        if (!key.isEmpty())
            a->setShortcut(key);
        if (action)
            connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
        else
            a->setEnabled(false);   // its dialog is not part of the program yet
        return a;
    };

    QMenu* datei = menu("Menu_Datei", QStringLiteral("&Datei"));
    item(datei, "mDatei_Datenbank", QStringLiteral("&Datenbank"), QStringLiteral("Eigenschaften und Optimierung"),
         QKeySequence(Qt::Key_F3), [this] { OpenDBInfos(); });
    item(datei, "mDatei_DBPath", QStringLiteral("Daten&verzeichnis"),
         QStringLiteral("Verzeichnis zur Datenbankdatei ändern"), {}, [this] { OpenDBPath(); });
    item(datei, "mDatei_ExploreDocPath", QStringLiteral("Verzeichnis der D&ateien"),
         QStringLiteral("Dokumente Ordner im Dateimanager öffnen"), {}, [this] { ExploreDocPath(); });
    item(datei, "mDatei_Backup", QStringLiteral("Daten&sicherung"), QStringLiteral("Daten sichern und wieder herstellen"),
         QKeySequence(Qt::Key_F4), [this] { OpenBackup(); });
    datei->addSeparator();
    item(datei, "mDatei_Passwortschutz", QStringLiteral("&Passwortschutz"),
         QStringLiteral("Datenbank durch Passwort schützen"), {}, [this] { OpenPasswortschutz(); });
    datei->addSeparator();
    item(datei, "mDatei_Beenden", QStringLiteral("&Beenden"), QStringLiteral("QVT Zahlbord beenden"), {},
         [this] { close(); });

    QMenu* stamm = menu("Menu_Stammdaten", QStringLiteral("&Stammdaten"));
    item(stamm, "mStammdaten_Unternehmen", QStringLiteral("&Unternehmen"), QStringLiteral("Angaben zur eigenen Firma"),
         QKeySequence(Qt::Key_F5), [this] { OpenStammdaten(zb::TFirmaTyp::ftUnternehmen); });
    stamm->addSeparator();
    item(stamm, "mStammdaten_Arbeitsamt", QStringLiteral("&Arbeitsamt"), QStringLiteral("Das zuständige Arbeitsamt"),
         QKeySequence(Qt::Key_F6), [this] { OpenStammdaten(zb::TFirmaTyp::ftArbeitsamt); });
    item(stamm, "mStammdaten_Finanzamt", QStringLiteral("&Finanzamt"), QStringLiteral("Das zuständige Finanzamt"),
         QKeySequence(Qt::Key_F7), [this] { OpenStammdaten(zb::TFirmaTyp::ftFinanzamt); });
    item(stamm, "mStammdaten_Steuerberater", QStringLiteral("&Steuerberater"),
         QStringLiteral("Angaben zum Steuerberater"), QKeySequence(Qt::Key_F8),
         [this] { OpenStammdaten(zb::TFirmaTyp::ftSteuerberater); });

    QMenu* optionen = menu("Menu_Optionen", QStringLiteral("&Optionen"));
    item(optionen, "mOptionen_Einstellungen", QStringLiteral("&Einstellungen"), QStringLiteral("Programm konfigurieren"),
         QKeySequence(Qt::Key_F9), [this] { OpenConfig(); });
    optionen->addSeparator();
    item(optionen, "mOptionen_SteuerRechner", QStringLiteral("Steuer-&Rechner"),
         QStringLiteral("Mehrwert- bzw. Umsatzsteuer berechnen"), QKeySequence(Qt::Key_F10), [this] {
             TDLG_SteuerRechner dlg(this);
             dlg.exec();
         });
    optionen->addSeparator();
    item(optionen, "mOptionen_Exportieren", QStringLiteral("E&xportieren"),
         QStringLiteral("Buchungen als CSV-Datei speichern"), {}, [this] {
             // Export acts only while the booking page is shown; on any other page the entry does
             // nothing.
             if (ActivePageKind() == TPageKind::Buchen)
                 ExportiereBuchungen(FActiveFrame);
         });
    item(optionen, "mOptionen_Importieren", QStringLiteral("&Importieren"),
         QStringLiteral("Buchungen aus CSV-Datei importieren"), {},
         [this] { ImportiereBuchungen(FActiveFrame, Store(), App().CurrentBuchID); });

    QMenu* steuern = menu("Menu_Steuern", QStringLiteral("Ste&uern"));
    item(steuern, "mSteuern_Kategorien", QStringLiteral("&Kategorien zuordnen..."),
         QStringLiteral("Kategorien und Steuereinstellungen des Zahlbords"), {},
         [this] { ShowKategorienZuordnen(this, App().CurrentBuchID); });
    item(steuern, "mSteuern_Termine", QStringLiteral("Umsatzsteuer-&Fälligkeiten eintragen"),
         QStringLiteral("Die Abgabetermine der Voranmeldungen dieses Jahres in die Termine eintragen"), {},
         [] { UStVATermineEintragenKommando(App().CurrentBuchID); });

    QMenu* hilfe = menu("Menu_Hilfe", QStringLiteral("&Hilfe"));
    item(hilfe, "mHilfe_Themen", QStringLiteral("&Hilfethemen"), QStringLiteral("Hilfe zum Programm"),
         QKeySequence(Qt::Key_F1), [this] { ShowHelpForActivePage(); });
    item(hilfe, "mHilfe_Steps", QStringLiteral("&Erste Schritte"), QStringLiteral("Einstieg in das Programm"), {},
         [] { ShowHelpTopic(1001); });
    hilfe->addSeparator();
    item(hilfe, "mHilfe_Info", QStringLiteral("&Information"), QStringLiteral("Über dieses Programm"),
         QKeySequence(Qt::Key_F2), [this] { OpenInfo(); });
}

QAction* TForm_Konvix::MenuAction(const QString& objectName) const
{
    // findChild searches recursively by object name and returns null when no child matches;
    // UpdateStates skips such names.
    return findChild<QAction*>(objectName);
}

QToolButton* TForm_Konvix::ToolButton(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

// ------------------------------------------------------------ start-up

bool TForm_Konvix::Startup()
{
    // When the session start fails, none of the window's start state below is set and the caller
    // gets false.
    if (!FSession.Startup())
        return false;
    // 14. and 15.
    SetBuchName(QString());
    setWindowTitle(QStringLiteral("Zahlbord 3") + QStringLiteral(" (64-bit)"));
    // FFirstStart stays true until the window is first activated (see changeEvent).
    FFirstStart = true;
    // The timer starts only after the session has started successfully.
    Timer1->start();
    return true;
}

QString TForm_Konvix::AskPassword()
{
    // The prompt goes through the replaceable PasswordPrompt function.
    return PasswordPrompt()(this);
}

std::optional<QString> TForm_Konvix::ChooseProtection(const QString& current)
{
    return ProtectionDialog()(this, current);
}

void TForm_Konvix::UseHelpFile(const QString& path)
{
    SetHelpFile(path);
}

zb::ScreenInfo TForm_Konvix::Screen() const
{
    zb::ScreenInfo info;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        info.size = screen->size();
        // availableVirtualGeometry spans all screens, minus areas such as panels; both fields keep
        // their defaults when there is no primary screen.
        info.available = screen->availableVirtualGeometry();
    }
    return info;
}

zb::PrinterList TForm_Konvix::Printers() const
{
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

void TForm_Konvix::ApplyWindowBounds(const WindowBounds& b)
{
    // Position and size are set first and maximizing comes last, so the normal bounds stay
    // available for un-maximizing.
    move(b.left, b.top);
    resize(b.width, b.height);
    if (b.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

WindowBounds TForm_Konvix::CurrentWindowBounds() const
{
    WindowBounds b;
    // x() and y() give the position including the frame, and width() and height() give the client
    // area, the same pair that move and resize take in ApplyWindowBounds.
    b.maximized = isMaximized();
    b.left = x();
    b.top = y();
    b.width = width();
    b.height = height();
    return b;
}

void TForm_Konvix::ReleasePages()
{
    // The periodic UpdateStates is stopped before the page goes.
    Timer1->stop();
    FreeActiveFrame();
}

bool TForm_Konvix::ConfirmLockTakeOver(const QString& question)
{
    // No is the default button, so Enter alone does not take the lock over.
    return ShowQuestionBox(question + QStringLiteral("\n\nSperre übernehmen?"), mbNo);
}

// ------------------------------------------------------------ pages

bool TForm_Konvix::CheckBuchOpen(bool showMessage)
{
    // An ID of only spaces counts as no book open.
    if (!App().CurrentBuchID.trimmed().isEmpty())
        return true;
    if (showMessage)
        ShowInfoBox(QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!"));
    return false;
}

void TForm_Konvix::SetBuchName(const QString& name)
{
    VGradPanel_BuchName->SetCaption(name.trimmed().isEmpty() ? QStringLiteral("Kein Zahlbord geöffnet")
                                                             : QStringLiteral("Zahlbord: ") + name);
}

QString TForm_Konvix::HeaderText() const
{
    return VGradPanel_BuchName->Caption();
}

std::optional<TPageKind> TForm_Konvix::ActivePageKind() const
{
    if (!FActiveFrame || !FActivePage)
        return std::nullopt;
    return FActivePage->kind;
}

void TForm_Konvix::FreeActiveFrame()
{
    if (!FActiveFrame)
        return;
    // Both pointers are cleared before the frame goes, so the UpdateStates at the end sees no
    // page.
    TFrame* frame = FActiveFrame;
    FActiveFrame = nullptr;
    FActivePage = nullptr;
    frame->hide();
    Panel_Seite->layout()->removeWidget(frame);
    // A page that asked to be closed is still inside its own handler: it
    // goes once that handler has returned.
    if (FInFrameClose)
        frame->deleteLater();
    else
        delete frame;
    UpdateStates();
}

void TForm_Konvix::PageButtonClicked(TPageKind kind)
{
    const TPageInfo* row = TPageRegistry::Find(kind);
    // A page that needs a book first checks that one is open and otherwise shows the message; a
    // refused click runs UpdateStates to undo the check the click toggled.
    if (row && (!row->needsBuch || CheckBuchOpen(true)))
        ShowFrame(kind);
    else
        UpdateStates(); // a refused click leaves the buttons as they were
}

bool TForm_Konvix::ShowFrame(TPageKind kind)
{
    const TPageInfo* row = TPageRegistry::Find(kind);
    if (!row)
        return false;
    // Clicking the page already shown skips creating it again and only activates it.
    if (!FActiveFrame || FActivePage != row) {
        // The page shown may keep unsaved input.
        if (FActiveFrame && !FActiveFrame->DatenChangeCheck()) {
            UpdateStates();
            return false;
        }
        FreeActiveFrame();
        TFrame* frame = nullptr;
        try {
            // A factory that throws and a factory that returns null both end in the same message.
            frame = row->factory ? row->factory(Panel_Seite) : nullptr;
        } catch (...) {
            frame = nullptr;
        }
        if (!frame) {
            ShowPlainMessage(QStringLiteral("Frame konnte nicht erzeugt werden!"));
            UpdateStates();
            return false;
        }
        // A frame that already named itself keeps its name; otherwise the registry's name is used.
        if (frame->objectName().isEmpty())
            frame->setObjectName(row->objectName);
        frame->SetHelpTopic(row->helpTopic);
        // The frame's close request comes back to FrameClosed.
        connect(frame, &TFrame::OnCloseFrame, this, &TForm_Konvix::FrameClosed);
        FActiveFrame = frame;
        FActivePage = row;
        Panel_Seite->layout()->addWidget(frame);
        frame->show();
        frame->raise();
    }
    FActiveFrame->Activate();
    UpdateStates();
    return true;
}

void TForm_Konvix::FrameClosed(TFrameCloseMode mode)
{
    // Signals from any frame other than the active one are ignored, for example from a frame still
    // waiting for deleteLater.
    if (!FActiveFrame || sender() != FActiveFrame)
        return;
    // A page that chooses books reports the one chosen.
    const std::optional<TBuchChoice> chosen = FActiveFrame->ChosenBuch();
    // OK makes the chosen book current, while Cancel only refreshes the header with the chosen
    // name.
    if (chosen && mode == fcmOK) {
        SetBuchName(chosen->name);
        if (chosen->buchId != App().CurrentBuchID)
            App().CurrentBuchID = chosen->buchId;
    } else if (chosen && mode == fcmCancel) {
        SetBuchName(chosen->name);
    }
    // fcmNone reports a choice without closing the page.
    if (mode == fcmNone)
        return;
    // The flag makes FreeActiveFrame use deleteLater, because the frame's own signal is still on
    // the call stack.
    FInFrameClose = true;
    FreeActiveFrame();
    FInFrameClose = false;
    // After closing, the registry may name a page to open next; that goes through the same book
    // check as a click.
    if (const TPageInfo* next = TPageRegistry::AfterOpenPage())
        PageButtonClicked(next->kind);
    UpdateStates();
}

void TForm_Konvix::SendFrameKey(TFrameKeyTyp key)
{
    if (FActiveFrame)
        FActiveFrame->OnKeyClicked(key);
}

void TForm_Konvix::UpdateStates()
{
    const std::optional<TPageKind> active = ActivePageKind();
    // Only the active page's button stays checked; with no page shown, every button is unchecked.
    for (auto it = FPageButtons.cbegin(); it != FPageButtons.cend(); ++it)
        it.value()->setChecked(active == it.key());
    // Menu entries that belong to a page are enabled only on that page.
    for (const TPageInfo& row : TPageRegistry::Pages())
        for (const QString& name : row.menuActions)
            if (QAction* action = MenuAction(name))
                action->setEnabled(active == row.kind);
}

// ------------------------------------------------------------ keyboard

namespace {
// A field the user types text into (an editable drop-down included).
bool IsTextField(const QWidget* w)
{
    // A drop-down that cannot be edited is not treated as a text field, so editing keys become
    // page commands there.
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}
} // namespace

bool TForm_Konvix::eventFilter(QObject* watched, QEvent* event)
{
    // ShortcutOverride is handled as well, so Alt combinations can win over menu mnemonics before
    // Qt treats them as shortcuts.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Each key once, at the widget it is meant for, and only inside this
    // window while no modal dialog or pop-up is open.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    // An event filter sees a key at every object it passes; comparing with the focus widget (or
    // the window, when nothing has focus) handles each key only once.
    if (!widget || widget != target || widget->window() != this || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return QMainWindow::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();

    // Alt+letter of a page button wins over a menu title with the same
    // letter ("&Drucken" and "&Datei"), as the buttons' hints promise.
    if (mods == Qt::AltModifier) {
        // If two rows share an Alt key, the last one wins.
        const TPageInfo* page = nullptr;
        for (const TPageInfo& row : TPageRegistry::Pages())
            if (row.altKey == key->key())
                page = &row;
        // Any other Alt+key passes on, so menu mnemonics work as usual.
        if (!page)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // deliver it as a key press, not as a shortcut
            return true;
        }
        // The click runs PageButtonClicked just as a mouse click would, book check included.
        FPageButtons.value(page->kind)->click();
        return true;
    }
    // Beyond the Alt case, only real key presses are handled.
    if (event->type() != QEvent::KeyPress)
        return false;
    const bool ctrl = mods & Qt::ControlModifier;
    if (!ctrl) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: SendFrameKey(fkEnter); break;
        case Qt::Key_Escape: SendFrameKey(fkEscape); break;
        case Qt::Key_Delete: SendFrameKey(fkDelete); break;
        default: break;
        }
        return false; // the focused control still gets the key
    }
    // Ctrl+Alt combinations, which some layouts use for typed characters, are left to the widget.
    if (mods & Qt::AltModifier)
        return false;
    static const QMap<int, TFrameKeyTyp> commands {
        {Qt::Key_N, fkNew}, {Qt::Key_H, fkAdd}, {Qt::Key_B, fkEdit}, {Qt::Key_C, fkCopy},
        {Qt::Key_U, fkRename}, {Qt::Key_S, fkSave}, {Qt::Key_O, fkOpen}, {Qt::Key_D, fkPrint},
        {Qt::Key_A, fkView}, {Qt::Key_P, fkPass},
    };
    const auto it = commands.constFind(key->key());
    // In a text field the editing keys edit the field, unless the page acts
    // on that combination itself (Ctrl+A, Ctrl+C).
    static const QList<int> editKeys {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z};
    // For example, Ctrl+C in a line edit copies text unless the page reports UsesKey(fkCopy);
    // Ctrl+V, Ctrl+X and Ctrl+Z have no command and always edit.
    if (editKeys.contains(key->key()) && IsTextField(widget)
        && !(it != commands.cend() && FActiveFrame && FActiveFrame->UsesKey(it.value())))
        return false;
    // Besides sending any command, the filter consumes every Ctrl+A to Ctrl+Z, including letters
    // without a command; other Ctrl keys pass on.
    if (it != commands.cend())
        SendFrameKey(it.value());
    // A Ctrl+letter never reaches the focused control as a character.
    return key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z;
}

void TForm_Konvix::closeEvent(QCloseEvent* event)
{
    // Unsaved input that the page does not let go cancels the close; EndProgram depends on this
    // result.
    if (FActiveFrame && !FActiveFrame->DatenChangeCheck()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm_Konvix::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    const TPageInfo* start = TPageRegistry::StartPage();
    // The start page opens only when no page is shown, the session has started and the store is
    // open.
    if (!FActiveFrame && start && FSession.IsStarted() && Store().IsOpen())
        ShowFrame(start->kind);
}

void TForm_Konvix::changeEvent(QEvent* event)
{
    // Only the first activation matters; after it FFirstStart stays false.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FFirstStart = false;
    QMainWindow::changeEvent(event);
}

// ------------------------------------------------------------ menu commands

void TForm_Konvix::ShowHelpForActivePage()
{
    // Shows the active page's topic, or kNoPageHelpTopic when no page is shown.
    ShowHelpTopic(FActiveFrame ? FActiveFrame->HelpTopic() : kNoPageHelpTopic);
}

void TForm_Konvix::OpenPasswortschutz()
{
    TDLG_Passwortschutz dlg(App().DBPassword, this);
    // Only an accepted dialog passes its choice on to the session.
    if (dlg.exec() == QDialog::Accepted)
        FSession.ApplyProtectionChoice(dlg.Password());
}

void TForm_Konvix::OpenConfig()
{
    TDLG_Config dlg(App().waehrung, this);
    if (dlg.exec() == QDialog::Accepted)
        App().waehrung = dlg.Waehrung();
}

void TForm_Konvix::OpenStammdaten(zb::TFirmaTyp typ)
{
    ShowStammdaten(this, typ, App().CurrentBuchID);
}

void TForm_Konvix::OpenInfo()
{
    TDLG_Info dlg(this);
    dlg.exec();
}

void TForm_Konvix::ExploreDocPath()
{
    // openUrl returns false when the desktop cannot open the folder.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(App().documentsRoot)))
        ShowErrorBox(QStringLiteral("Der Ordner \"") + QDir::toNativeSeparators(App().documentsRoot)
                     + QStringLiteral("\" konnte nicht geöffnet werden."));
}

void TForm_Konvix::OpenDBInfos()
{
    TDLG_DBInfos dlg(Store(), App().dbFile, this);
    dlg.exec();
}

void TForm_Konvix::OpenDBPath()
{
    TDLG_DBPath dlg(App(), this);
    dlg.exec();
    // The dialog may ask for the program to end, for example after changing the data folder.
    if (dlg.ProgrammBeenden())
        EndProgram();
}

void TForm_Konvix::OpenBackup()
{
    // The booking page may save its input first; its answer does not stop
    // the backup.
    if (ActivePageKind() == TPageKind::Buchen && FActiveFrame)
        FActiveFrame->DatenChangeCheck();
    // This callback frees the page and closes the store before a restore, and returns whether the
    // store is really closed.
    TDLG_Backup dlg(App(), [this] {
        // A restore replaces the file: nothing may use the store afterwards.
        FreeActiveFrame();
        Store().Close();
        return !Store().IsOpen();
    }, this);
    // A restore drops the page and its input: input still unsaved (the
    // answer above was "Abbrechen", or its save failed) is asked about
    // again, and unless it is then saved or dropped nothing is restored.
    dlg.SetRestoreCheck([this] {
        // With no booking page shown, a restore may go ahead; otherwise the page's answer decides.
        return !(ActivePageKind() == TPageKind::Buchen && FActiveFrame) || FActiveFrame->DatenChangeCheck();
    });
    dlg.exec();
    if (dlg.ProgrammBeenden())
        EndProgram();
}

// close() returns false when closeEvent refuses because of unsaved input; the program then keeps
// running.
void TForm_Konvix::EndProgram()
{
    // The window's destruction runs the shutdown (settings, encryption).
    if (close())
        QCoreApplication::quit();
}

void TForm_Konvix::ShowError(const QString& text)
{
    ShowErrorBox(text);
}

void TForm_Konvix::ShowInfo(const QString& text)
{
    ShowInfoBox(text);
}

bool TForm_Konvix::AskContinueWithoutShare(const QString& text)
{
    // Only OK continues. Cancel and Esc both give mrCancel and stop.
    return ShowMessageDlg(text, TMsgDlgType::mtError, TMsgSound::msError, mbOK | mbCancel) == TModalResult::mrOK;
}

} // namespace zb
