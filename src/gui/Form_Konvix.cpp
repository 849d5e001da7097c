#include "gui/Form_Konvix.h"

#include "gui/dialogs/DLG_Config.h"
#include "gui/dialogs/DLG_Encrypted.h"
#include "gui/dialogs/DLG_Info.h"
#include "gui/dialogs/DLG_Passwortschutz.h"
#include "gui/HelpViewer.h"
#include "core/AppState.h"
#include "core/Folders.h"
#include "core/FormatSettings.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "core/Messages.h"
#include "core/NetworkShare.h"
#include "core/PrinterMessage.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/books/Frame_Verwaltung.h"
#include "core/store/DBCrypt.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QString headerDate()
{
    return ProgramLocale().toString(QDate::currentDate(), QStringLiteral("dddd, dd. MMMM yyyy"));
}

// Style icons come in different sizes; the toolbar shows them all at 24 pixels.
QIcon toolbarIcon(QStyle* style, QStyle::StandardPixmap which)
{
    QPixmap pm = style->standardIcon(which).pixmap(QSize(24, 24));
    if (pm.width() < 24 || pm.height() < 24)
        pm = pm.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QIcon(pm);
}

int helpTopicFor(TFrame* frame)
{
    return frame ? frame->HelpTopic() : 1000;
}
} // namespace

// ------------------------------------------------------------ registration

QMap<TPageKind, TForm_Konvix::PageFactory>& TForm_Konvix::Factories()
{
    static QMap<TPageKind, PageFactory> factories {
        {TPageKind::Verwaltung, [](QWidget* parent) -> TFrame* { return new TFrame_Verwaltung(parent); }},
    };
    return factories;
}

void TForm_Konvix::RegisterPage(TPageKind kind, PageFactory factory)
{
    Factories()[kind] = std::move(factory);
}

std::function<QString(QWidget*)>& TForm_Konvix::PasswordPrompt()
{
    static std::function<QString(QWidget*)> prompt = [](QWidget* parent) { return AskPassword(parent); };
    return prompt;
}

std::function<void(QWidget*)>& TForm_Konvix::ProtectionDialog()
{
    static std::function<void(QWidget*)> dialog = [](QWidget* parent) {
        TDLG_Passwortschutz dlg(parent);
        dlg.exec();
    };
    return dialog;
}

// ------------------------------------------------------------ construction

TForm_Konvix::TForm_Konvix(QWidget* parent)
    : QMainWindow(parent)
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
    layout->addWidget(Panel_Seite, 1);
    setCentralWidget(central);

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TForm_Konvix::UpdateStates);

    qApp->installEventFilter(this);
}

TForm_Konvix::~TForm_Konvix()
{
    qApp->removeEventFilter(this);
    Shutdown();
}

void TForm_Konvix::BuildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar_Konvix"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(24, 24));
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
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
        bar->addWidget(b);
        return b;
    };
    auto page = [this](TPageKind kind) {
        return [this, kind] {
            if (kind == TPageKind::Verwaltung || CheckBuchOpen(true))
                ShowFrame(kind);
        };
    };
    m_pageButtons[TPageKind::Verwaltung] = add("TB_Verwaltung", QStringLiteral("  &Verwalten  "),
        QStringLiteral("Zahlborde verwalten (Alt+V)"), QStyle::SP_DirHomeIcon, page(TPageKind::Verwaltung));
    m_pageButtons[TPageKind::Buchen] = add("TB_Buchen", QStringLiteral("  &Buchen  "),
        QStringLiteral("Buchungen vornehmen (Alt+B)"), QStyle::SP_FileDialogDetailedView, page(TPageKind::Buchen));
    m_pageButtons[TPageKind::Drucken] = add("TB_Drucken", QStringLiteral("  &Drucken  "),
        QStringLiteral("Protokolle und Auswertungen  (Alt+D)"), QStyle::SP_FileDialogContentsView,
        page(TPageKind::Drucken));
    m_pageButtons[TPageKind::Termine] = add("TB_Termine", QStringLiteral("  &Termine  "),
        QStringLiteral("Termine und Aufgaben (Alt+T)"), QStyle::SP_FileDialogInfoView, page(TPageKind::Termine));
    m_pageButtons[TPageKind::Dateien] = add("TB_Dateien", QStringLiteral("  Dat&eien  "),
        QStringLiteral("Dateimanagement (Alt+E)"), QStyle::SP_DirOpenIcon, page(TPageKind::Dateien));
    for (QToolButton* b : std::as_const(m_pageButtons))
        b->setCheckable(true);
    bar->addSeparator();
    QToolButton* backup = add("TB_Backup", QStringLiteral("  Backup  "),
        QStringLiteral("Daten sichern und wieder herstellen (F4)"), QStyle::SP_DriveHDIcon, [] {});
    // The backup dialog is not part of the program yet.
    backup->setEnabled(false);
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
         QKeySequence(Qt::Key_F3), nullptr);
    item(datei, "mDatei_DBPath", QStringLiteral("Daten&verzeichnis"),
         QStringLiteral("Verzeichnis zur Datenbankdatei ändern"), {}, nullptr);
    item(datei, "mDatei_ExploreDocPath", QStringLiteral("Verzeichnis der D&ateien"),
         QStringLiteral("Dokumente Ordner im Dateimanager öffnen"), {}, [this] { ExploreDocPath(); });
    item(datei, "mDatei_Backup", QStringLiteral("Daten&sicherung"), QStringLiteral("Daten sichern und wieder herstellen"),
         QKeySequence(Qt::Key_F4), nullptr);
    datei->addSeparator();
    item(datei, "mDatei_Passwortschutz", QStringLiteral("&Passwortschutz"),
         QStringLiteral("Datenbank durch Passwort schützen"), {}, [this] { OpenPasswortschutz(); });
    datei->addSeparator();
    item(datei, "mDatei_Beenden", QStringLiteral("&Beenden"), QStringLiteral("QVT Zahlbord beenden"), {},
         [this] { close(); });

    QMenu* stamm = menu("Menu_Stammdaten", QStringLiteral("&Stammdaten"));
    item(stamm, "mStammdaten_Unternehmen", QStringLiteral("&Unternehmen"), QStringLiteral("Angaben zur eigenen Firma"),
         QKeySequence(Qt::Key_F5), nullptr);
    stamm->addSeparator();
    item(stamm, "mStammdaten_Arbeitsamt", QStringLiteral("&Arbeitsamt"), QStringLiteral("Das zuständige Arbeitsamt"),
         QKeySequence(Qt::Key_F6), nullptr);
    item(stamm, "mStammdaten_Finanzamt", QStringLiteral("&Finanzamt"), QStringLiteral("Das zuständige Finanzamt"),
         QKeySequence(Qt::Key_F7), nullptr);
    item(stamm, "mStammdaten_Steuerberater", QStringLiteral("&Steuerberater"),
         QStringLiteral("Angaben zum Steuerberater"), QKeySequence(Qt::Key_F8), nullptr);

    QMenu* optionen = menu("Menu_Optionen", QStringLiteral("&Optionen"));
    item(optionen, "mOptionen_Einstellungen", QStringLiteral("&Einstellungen"), QStringLiteral("Programm konfigurieren"),
         QKeySequence(Qt::Key_F9), [this] { OpenConfig(); });
    optionen->addSeparator();
    item(optionen, "mOptionen_SteuerRechner", QStringLiteral("Steuer-&Rechner"),
         QStringLiteral("Mehrwert- bzw. Umsatzsteuer berechnen"), QKeySequence(Qt::Key_F10), nullptr);
    optionen->addSeparator();
    item(optionen, "mOptionen_Exportieren", QStringLiteral("E&xportieren"),
         QStringLiteral("Buchungen als CSV-Datei speichern"), {}, nullptr);
    item(optionen, "mOptionen_Importieren", QStringLiteral("&Importieren"),
         QStringLiteral("Buchungen aus CSV-Datei importieren"), {}, nullptr);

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
    return findChild<QAction*>(objectName);
}

QToolButton* TForm_Konvix::ToolButton(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

// ------------------------------------------------------------ start-up

bool TForm_Konvix::Startup()
{
    AppState& app = App();

    // 1. Process formats.
    SetupFormatSettings();

    // 3. Program folder and help file.
    app.programFolder = ProgramFolder();
    app.helpFile = app.programFolder + QStringLiteral("Konvix.chm");
    if (!QFileInfo::exists(app.helpFile))
        ShowErrorBox(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
    SetHelpFile(app.helpFile);

    // 4. Settings folder.
    app.settingsFolder = SettingsFolderPath();
    if (!QDir().mkpath(app.settingsFolder)) {
        ShowErrorBox(QStringLiteral("Verzeichnis für Einstellungen konnte nicht angelegt werden!"));
        return false;
    }

    // 5. Settings file.
    app.settingsFile = app.settingsFolder + QStringLiteral("Konvix.ini");
    LoadSettings();
    m_settingsRead = true;

    // 6. and 7. Data directory, on a network share if so chosen.
    if (!ResolveDataDirectory())
        return false;

    // 8. Documents root.
    app.documentsRoot = DocumentsRootPath();
    if (!QDir().mkpath(app.documentsRoot)) {
        ShowErrorBox(QStringLiteral("Verzeichnis für Dokumente konnte nicht angelegt werden!"));
        return false;
    }

    // 9. Database file.
    app.dbFile = app.dataDir + QStringLiteral("Konvix.dbs");
    app.DBPassword.clear();
    m_dbFileKnown = true;

    // 10. Unlock a protected database.
    if (QFileInfo::exists(app.dbFile)) {
        if (DBEncryptionState(app.dbFile) != QLatin1String(kDBStateUnencrypted)) {
            const QString password = PasswordPrompt()(this).trimmed();
            if (password.isEmpty())
                return false;
            if (!DBDecrypt(app.dbFile, password)) {
                ShowErrorBox(QStringLiteral("Fehler beim Entschlüsseln der Datenbank!"));
                return false;
            }
            app.DBPassword = password;
        } else {
            TIniFile ini(app.settingsFile);
            if (ReadProtectionWanted(ini)) {
                // The last run ended without its shutdown: the file was left
                // plain. Say so instead of dropping the protection silently.
                ShowInfoBox(QStringLiteral(
                    "Die Datenbank war beim letzten Programmende nicht durch das Passwort geschützt, "
                    "weil das Programm nicht regulär beendet wurde.\n\n"
                    "Bitte geben Sie das Passwort erneut an, damit die Datenbank beim Beenden wieder "
                    "verschlüsselt wird. Lassen Sie die Felder leer, wenn Sie keinen Passwortschutz "
                    "mehr wünschen."));
                ProtectionDialog()(this);
                WriteProtectionWanted(ini, !app.DBPassword.trimmed().isEmpty());
            }
        }
    }

    // 11. Store connection.
    try {
        Store().Open(app.dbFile);
    } catch (const EDatabaseError& e) {
        ShowErrorBox(QStringLiteral("Folgender Fehler ist aufgetreten:\r\n\r\n") + app.dbFile + QStringLiteral("\r\n")
                     + e.className() + QStringLiteral(":") + e.message() + QStringLiteral("\r\n")
                     + QStringLiteral("\r\n")
                     + QStringLiteral("Bitte senden Sie die Fehlermeldung an den Softwarehersteller, ")
                     + QStringLiteral("damit dieser eine Fehleranalyse durchzuführen kann."));
        return false;
    }

    // 12. Tables.
    if (!CreateTables()) {
        ShowErrorBox(QStringLiteral("Fehler beim Erstellen der Tabellen!\r\nDas Programm wird beendet."));
        return false;
    }

    // 13. Columns of later versions.
    try {
        UpgradeColumns();
    } catch (const EDatabaseError&) {
        ShowErrorBox(QStringLiteral("Fehler beim Hinzufügen neuer Datenbankfelder! Das Programm wird beendet."));
        return false;
    }
    try {
        CreateIndexes();
    } catch (const EDatabaseError&) {
        // Indexes only speed up queries; a file that cannot take them still works.
    }

    // 14. and 15.
    app.CurrentBuchID.clear();
    SetBuchName(QString());
    setWindowTitle(QStringLiteral("Zahlbord 3") + QStringLiteral(" (64-bit)"));
    FFirstStart = true;
    Timer1->start();
    return true;
}

bool TForm_Konvix::ResolveDataDirectory()
{
    AppState& app = App();
    app.dataDir = DataDirFor(app.dbPathDefault, app.dbPathOther);
    m_shareUnavailable = false;
    const QString other = app.dbPathOther.trimmed();
    if (!app.dbPathDefault && (other.startsWith(QLatin1String("\\\\")) || other.startsWith(QLatin1String("//")))) {
        const SharePath share = ParseSharePath(other);
        if (share.isValid())
            app.dataDir = ShareLocalPath(share);
        if (!ConnectShare(share)) {
            const TModalResult answer = ShowMessageDlg(
                QStringLiteral("Verbindung zum Netzwerkordner konnte nicht hergestellt werden!\r\n\r\n\"")
                    + WithSlash(other) + QStringLiteral("\"\r\n\r\n")
                    + QStringLiteral("Bitte prüfen Sie, ob das Netzwerk betriebsbereit ist und stellen Sie ")
                    + QStringLiteral("die Verbindung her."),
                TMsgDlgType::mtError, TMsgSound::msError, mbOK | mbCancel);
            if (answer != TModalResult::mrOK)
                return false;
            // Never create a local stand-in where the share should be.
            m_shareUnavailable = !share.isValid() || !QDir(ShareMountPoint(share)).exists();
        }
    }
    if (m_shareUnavailable || !QDir().mkpath(app.dataDir)) {
        ShowErrorBox(QStringLiteral("Verzeichnis für die Programmdaten konnte nicht angelegt werden!"));
        return false;
    }
    return true;
}

void TForm_Konvix::LoadSettings()
{
    AppState& app = App();
    TIniFile ini(app.settingsFile);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1920, 1080);
    const WindowBounds b = ReadWindowBounds(ini, QStringLiteral("WINDOW"), DefaultMainWindowBounds(screenSize));
    move(b.left, b.top);
    resize(b.width, b.height);
    if (b.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);

    ReadMainValues(ini, app);
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (!printers.isEmpty()) {
        app.printerIndex = ReadPrinterIndex(ini, int(printers.indexOf(QPrinterInfo::defaultPrinterName())));
    } else {
        CheckPrinterMessage();
        app.printerIndex = ReadPrinterIndex(ini, -1);
    }
}

void TForm_Konvix::SaveSettings()
{
    AppState& app = App();
    TIniFile ini(app.settingsFile);
    WindowBounds b;
    b.maximized = isMaximized();
    b.left = x();
    b.top = y();
    b.width = width();
    b.height = height();
    WriteWindowBounds(ini, QStringLiteral("WINDOW"), b);
    WriteMainValues(ini, app);
    if (m_dbFileKnown)
        WriteProtectionWanted(ini, !app.DBPassword.trimmed().isEmpty());
}

// ------------------------------------------------------------ shutdown

void TForm_Konvix::Shutdown()
{
    if (m_shutdownDone)
        return;
    m_shutdownDone = true;
    Timer1->stop();
    AppState& app = App();

    // 1. Release the active page (it writes its own settings).
    FreeActiveFrame();
    // 2. Main window settings.
    if (m_settingsRead)
        SaveSettings();
    if (!m_dbFileKnown)
        return;
    // The file is encrypted by path; no statement may run meanwhile.
    Store().Close();
    // 3. to 6. Protect the database again.
    if (!QFileInfo::exists(app.dbFile))
        return;
    if (DBEncryptionState(app.dbFile) != QLatin1String(kDBStateUnencrypted))
        return;
    if (app.DBPassword.trimmed().isEmpty())
        return;
    if (!DBEncrypt(app.dbFile, app.DBPassword.trimmed()))
        ShowErrorBox(QStringLiteral("Fehler beim Verschlüsseln der Datenbank!"));
}

// ------------------------------------------------------------ pages

bool TForm_Konvix::CheckBuchOpen(bool showMessage)
{
    if (!App().CurrentBuchID.trimmed().isEmpty())
        return true;
    if (showMessage)
        ShowInfoBox(QStringLiteral("Bitte öffnen Sie zuerst ein Zahlbord!"));
    return false;
}

void TForm_Konvix::SetBuchName(const QString& name)
{
    VGradPanel_BuchName->setCaption(name.trimmed().isEmpty() ? QStringLiteral("Kein Zahlbord geöffnet")
                                                             : QStringLiteral("Zahlbord: ") + name);
}

QString TForm_Konvix::HeaderText() const
{
    return VGradPanel_BuchName->caption();
}

void TForm_Konvix::FreeActiveFrame()
{
    if (!FActiveFrame)
        return;
    TFrame* frame = FActiveFrame;
    FActiveFrame = nullptr;
    frame->hide();
    Panel_Seite->layout()->removeWidget(frame);
    // A page that asked to be closed is still inside its own handler: it
    // goes once that handler has returned.
    if (m_inFrameClose)
        frame->deleteLater();
    else
        delete frame;
}

void TForm_Konvix::ShowFrame(TPageKind kind)
{
    if (!FActiveFrame || FActiveKind != kind) {
        FreeActiveFrame();
        const PageFactory factory = Factories().value(kind);
        TFrame* frame = nullptr;
        try {
            frame = factory ? factory(Panel_Seite) : nullptr;
        } catch (...) {
            frame = nullptr;
        }
        if (!frame) {
            ShowPlainMessage(QStringLiteral("Frame konnte nicht erzeugt werden!"));
            return;
        }
        FActiveFrame = frame;
        FActiveKind = kind;
        Panel_Seite->layout()->addWidget(frame);
        frame->show();
        frame->raise();
    }
    if (kind == TPageKind::Verwaltung) {
        auto* page = static_cast<TFrame_Verwaltung*>(FActiveFrame);
        connect(page, &TFrame_Verwaltung::OnCloseFrame, this, &TForm_Konvix::FrameClosed, Qt::UniqueConnection);
        if (page->ListBox()->isEnabled())
            page->ListBox()->setFocus();
    }
    UpdateStates();
}

void TForm_Konvix::FrameClosed(TFrameCloseMode mode)
{
    auto* page = FActiveKind == TPageKind::Verwaltung ? qobject_cast<TFrame_Verwaltung*>(FActiveFrame) : nullptr;
    if (page && mode == fcmOK) {
        SetBuchName(page->GetBuchName());
        if (page->GetBuchID() != App().CurrentBuchID)
            App().CurrentBuchID = page->GetBuchID();
    } else if (page && mode == fcmCancel) {
        SetBuchName(page->GetBuchName());
    }
    if (mode == fcmNone)
        return;
    m_inFrameClose = true;
    FreeActiveFrame();
    m_inFrameClose = false;
    if (CheckBuchOpen(true))
        ShowFrame(TPageKind::Buchen);
    UpdateStates();
}

void TForm_Konvix::SendFrameKey(TFrameKeyTyp key)
{
    if (FActiveFrame)
        FActiveFrame->OnKeyClicked(key);
}

void TForm_Konvix::UpdateStates()
{
    for (auto it = m_pageButtons.cbegin(); it != m_pageButtons.cend(); ++it)
        it.value()->setChecked(FActiveFrame && FActiveKind == it.key());
    // Export and import belong to the booking page; their commands are
    // connected once that page exists.
    const bool booking = FActiveFrame && FActiveKind == TPageKind::Buchen;
    for (const char* name : {"mOptionen_Exportieren", "mOptionen_Importieren"})
        MenuAction(QLatin1String(name))->setEnabled(booking);
}

// ------------------------------------------------------------ keyboard

bool TForm_Konvix::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Each key once, at the widget it is meant for, and only inside this
    // window while no modal dialog or pop-up is open.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (!widget || widget != target || widget->window() != this || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return QMainWindow::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();

    // Alt+letter of a page button wins over a menu title with the same
    // letter ("&Drucken" and "&Datei"), as the buttons' hints promise.
    if (mods == Qt::AltModifier) {
        static const QMap<int, TPageKind> pageKeys {
            {Qt::Key_V, TPageKind::Verwaltung}, {Qt::Key_B, TPageKind::Buchen}, {Qt::Key_D, TPageKind::Drucken},
            {Qt::Key_T, TPageKind::Termine}, {Qt::Key_E, TPageKind::Dateien},
        };
        const auto page = pageKeys.constFind(key->key());
        if (page == pageKeys.cend())
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // deliver it as a key press, not as a shortcut
            return true;
        }
        m_pageButtons.value(page.value())->click();
        return true;
    }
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
    if (mods & Qt::AltModifier)
        return false;
    static const QMap<int, TFrameKeyTyp> commands {
        {Qt::Key_N, fkNew}, {Qt::Key_H, fkAdd}, {Qt::Key_B, fkEdit}, {Qt::Key_C, fkCopy},
        {Qt::Key_U, fkRename}, {Qt::Key_S, fkSave}, {Qt::Key_O, fkOpen}, {Qt::Key_D, fkPrint},
        {Qt::Key_A, fkView}, {Qt::Key_P, fkPass},
    };
    const auto it = commands.constFind(key->key());
    if (it != commands.cend())
        SendFrameKey(it.value());
    // A Ctrl+letter never reaches the focused control as a character.
    return key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z;
}

void TForm_Konvix::closeEvent(QCloseEvent* event)
{
    if (FActiveFrame && FActiveKind == TPageKind::Buchen && !FActiveFrame->DatenChangeCheck()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm_Konvix::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!FActiveFrame && !m_shutdownDone && Store().IsOpen())
        ShowFrame(TPageKind::Verwaltung);
}

void TForm_Konvix::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FFirstStart = false;
    QMainWindow::changeEvent(event);
}

// ------------------------------------------------------------ menu commands

void TForm_Konvix::ShowHelpForActivePage()
{
    ShowHelpTopic(helpTopicFor(FActiveFrame));
}

void TForm_Konvix::OpenPasswortschutz()
{
    TDLG_Passwortschutz dlg(this);
    if (dlg.exec() == QDialog::Accepted) {
        TIniFile ini(App().settingsFile);
        WriteProtectionWanted(ini, !App().DBPassword.trimmed().isEmpty());
    }
}

void TForm_Konvix::OpenConfig()
{
    TDLG_Config dlg(this);
    dlg.exec();
}

void TForm_Konvix::OpenInfo()
{
    TDLG_Info dlg(this);
    dlg.exec();
}

void TForm_Konvix::ExploreDocPath()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(App().documentsRoot));
}
