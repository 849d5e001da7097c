/*
 * Opens help topics from the help file named by SetHelpFile in one reusable help window. Each
 * lookup opens the file afresh through ChmFile and maps the topic to a page with resolveTopic.
 * ShowHelpTopic then hands the opened file to the window, which passes it on to its HelpBrowser.
 * The browser serves every chm: URL from that file through loadResource and hands links with other
 * schemes to the desktop. The file path and the window pointer are file-scope state shared by all
 * calls.
 */
#include "gui/HelpViewer.h"

#include "gui/Messages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace zb {

namespace {

// Each lookup reopens this path, so a new path set here takes effect on the next call.
QString g_helpFile;
// QPointer clears itself when the window is deleted, on close through WA_DeleteOnClose or at quit.
// Instance then returns nullptr and ShowHelpTopic builds a new window.
QPointer<HelpWindow> g_window;

// Scheme of the URLs served from the help file; any other scheme is left to QTextBrowser or the
// desktop.
const QString kScheme = QStringLiteral("chm");

QString decodePage(const QByteArray& bytes)
{
    // Honours the page's meta charset (UTF-8 or Windows-1252); without one
    // the pages are taken as UTF-8, the form our help pages are written in.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

QString pageTitle(const QString& html)
{
    // Static so the pattern is built once. The lazy (.*?) stops at the first closing tag, and
    // DotMatchesEverything lets a title span lines.
    static const QRegularExpression title(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(html);
    if (!m.hasMatch())
        return QString();
    // Entities and spacing as the reader sees them.
    QTextDocument doc;
    // For example, "<title> Konten\n &amp; Buchungen</title>" becomes "Konten & Buchungen".
    doc.setHtml(m.captured(1));
    return doc.toPlainText().simplified();
}

// The page of the topic in this file, falling back to the general page.
QString resolveTopic(const ChmFile& chm, int topic)
{
    // An empty name and a name the file does not hold both count as missing. A topic without an
    // entry falls back to kHelpTopicGeneral (1000). If that page is missing too, the result is
    // empty.
    QString page = chm.TopicPage(topic);
    if (page.isEmpty() || !chm.Contains(page))
        page = chm.TopicPage(kHelpTopicGeneral);
    if (page.isEmpty() || !chm.Contains(page))
        return QString();
    // Drops the first character of the normalised path, giving the same form that CurrentPage
    // returns for a URL built by PageUrl.
    return ChmFile::NormalizedPath(page).mid(1);
}

} // namespace

void SetHelpFile(const QString& path)
{
    g_helpFile = path;
}

QString HelpFile()
{
    return g_helpFile;
}

QString HelpTopicPage(int topic)
{
    ChmFile chm;
    // Empty both when the file cannot be opened and when no topic page exists.
    if (!chm.Open(g_helpFile))
        return QString();
    return resolveTopic(chm, topic);
}

QString HelpTopicTitle(int topic)
{
    ChmFile chm;
    if (!chm.Open(g_helpFile))
        return QString();
    const QString page = resolveTopic(chm, topic);
    if (page.isEmpty())
        return QString();
    // The page is read and decoded only to take its title; a page without a title gives an empty
    // string.
    return pageTitle(decodePage(chm.Read(page)));
}

void ShowHelpTopic(int topic)
{
    ChmFile chm;
    QString page;
    // A file that cannot be opened leaves page empty, so a missing file and a missing page end in
    // the same error box.
    if (chm.Open(g_helpFile))
        page = resolveTopic(chm, topic);
    if (page.isEmpty()) {
        ShowErrorBox(QStringLiteral("Die Hilfedatei wurde nicht gefunden!"));
        return;
    }

    HelpWindow* window = HelpWindow::Instance();
    if (!window) {
        // The window has no parent and deletes itself on close; g_window tracks it so later calls
        // reuse it while it lives.
        window = new HelpWindow;
        g_window = window;
    }
    // The newly opened file replaces the window's file on every call; the browser clears its cache
    // only when the file name differs.
    window->SetHelpFile(std::move(chm));
    window->ShowPage(page);
    // showNormal restores a minimised window; raise and activateWindow bring an already open
    // window to the front.
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

// ---------------------------------------------------------------------------

HelpBrowser::HelpBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    // Links are followed here: pages inside the help file, everything with
    // a scheme of its own (web, mail) goes to the desktop.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::OnAnchorClicked);
}

void HelpBrowser::SetHelpFile(ChmFile file)
{
    // Compared before the move, while FChm still holds the old file.
    const bool changed = file.FileName() != FChm.FileName();
    FChm = std::move(file);
    if (changed) {
        // Cached images and style sheets of another file must not be reused.
        document()->clear();
        // History entries point into the old file, so back and forward are reset with it.
        clearHistory();
    }
}

QUrl HelpBrowser::PageUrl(const QString& page)
{
    QUrl url;
    url.setScheme(kScheme);
    // Gives URLs such as chm:/page.htm, so relative links in a page resolve against it.
    url.setPath(ChmFile::NormalizedPath(page));
    return url;
}

QString HelpBrowser::CurrentPage() const
{
    const QUrl s = source();
    // Empty while the source is not a chm: URL, for example before any page was shown.
    if (s.scheme() != kScheme)
        return QString();
    return s.path().mid(1);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    QUrl url = name;
    // Images and style sheets named relatively resolve against the page shown: "bild.png" on
    // chm:/a/b.htm reads chm:/a/bild.png.
    if (url.isRelative())
        url = source().resolved(url);
    if (url.scheme() != kScheme)
        return QTextBrowser::loadResource(type, name);

    const QByteArray bytes = FChm.Read(url.path());
    // An entry that is missing or empty gives an empty QVariant.
    if (bytes.isEmpty())
        return QVariant();
    switch (type) {
    // Pages are decoded by their charset and style sheets as UTF-8. An unreadable image gives
    // nothing, and any other resource type gets the raw bytes.
    case QTextDocument::HtmlResource:
        return decodePage(bytes);
    case QTextDocument::StyleSheetResource:
        return QString::fromUtf8(bytes);
    case QTextDocument::ImageResource: {
        QImage image;
        if (image.loadFromData(bytes))
            return image;
        return QVariant();
    }
    default:
        return bytes;
    }
}

void HelpBrowser::OnAnchorClicked(const QUrl& link)
{
    const QUrl url = link.isRelative() ? source().resolved(link) : link;
    if (url.scheme() == kScheme) {
        // A link to an anchor on the page shown only scrolls there; any other help page is loaded
        // and enters the history.
        if (url.path() == source().path() && url.hasFragment())
            scrollToAnchor(url.fragment());
        else
            setSource(url);
        return;
    }
    // Web, mail and other schemes open in the desktop's handler.
    QDesktopServices::openUrl(url);
}

// ---------------------------------------------------------------------------

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Hilfe - Zahlbord 3"));
    setAttribute(Qt::WA_DeleteOnClose);
    // An open help window alone does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(640, 560);

    auto makeButton = [this](QStyle::StandardPixmap icon, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setIcon(style()->standardIcon(icon));
        b->setText(text);
        b->setToolTip(tip);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        return b;
    };
    FBack = makeButton(QStyle::SP_ArrowBack, QStringLiteral("Zurück"), QStringLiteral("Vorherige Seite"));
    FForward = makeButton(QStyle::SP_ArrowForward, QStringLiteral("Vor"), QStringLiteral("Nächste Seite"));
    FHome = makeButton(QStyle::SP_DirHomeIcon, QStringLiteral("Übersicht"),
                        QStringLiteral("Zur Übersicht der Hilfe"));
    // Disabled until the browser reports history through backwardAvailable and forwardAvailable,
    // which are connected below.
    FBack->setEnabled(false);
    FForward->setEnabled(false);

    FBrowser = new HelpBrowser(this);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 0);
    bar->addWidget(FBack);
    bar->addWidget(FForward);
    bar->addWidget(FHome);
    bar->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(bar);
    layout->addWidget(FBrowser, 1);

    connect(FBack, &QToolButton::clicked, FBrowser, &QTextBrowser::backward);
    connect(FForward, &QToolButton::clicked, FBrowser, &QTextBrowser::forward);
    connect(FHome, &QToolButton::clicked, this, &HelpWindow::ShowHome);
    connect(FBrowser, &QTextBrowser::backwardAvailable, FBack, &QWidget::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, FForward, &QWidget::setEnabled);
    // Parentless window: make sure it goes with the program.
    if (qApp)
        connect(qApp, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
}

HelpWindow* HelpWindow::Instance()
{
    return g_window.data();
}

void HelpWindow::SetHelpFile(ChmFile file)
{
    FBrowser->SetHelpFile(std::move(file));
}

bool HelpWindow::ShowPage(const QString& page)
{
    // Checked first, so an unknown page leaves the current page and the history untouched.
    if (!FBrowser->Chm().Contains(page))
        return false;
    const QUrl url = HelpBrowser::PageUrl(page);
    // A page already shown is reloaded from the file just set instead of being set again.
    if (FBrowser->source() == url)
        FBrowser->reload();
    else
        FBrowser->setSource(url);
    return true;
}

void HelpWindow::ShowHome()
{
    // Home is the general topic's page; nothing happens when the file lacks it.
    const QString page = resolveTopic(FBrowser->Chm(), kHelpTopicGeneral);
    if (!page.isEmpty())
        ShowPage(page);
}

} // namespace zb
