#pragma once
// The program's help: topic numbers opened in a small help window of our own
// that shows the pages of the help file Konvix.chm.

#include "gui/ChmFile.h"

#include <QString>
#include <QTextBrowser>
#include <QWidget>

class QToolButton;

namespace zb {

// The help file used by ShowHelpTopic (set at start-up: program folder +
// "Konvix.chm").
void SetHelpFile(const QString& path);
QString HelpFile();

// Shows the page of the topic in the help window, creating the window on
// first use and reusing it afterwards. An unknown topic shows the general
// page (topic 1000). When the help file is missing or unreadable an error box
// "Die Hilfedatei wurde nicht gefunden!" is shown instead.
void ShowHelpTopic(int topic);

// The page a topic opens (after the fall-back to topic 1000), and the title
// of that page; empty when the help file cannot be read.
QString HelpTopicPage(int topic);
QString HelpTopicTitle(int topic);

inline constexpr int kHelpTopicGeneral = 1000;

// Browser that reads pages, style sheets and images from the help file.
// Pages are addressed as "chm:/page.htm"; relative links resolve from there.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);
    void SetHelpFile(ChmFile file);
    const ChmFile& Chm() const { return FChm; }
    // The page shown, relative to the root of the help file.
    QString CurrentPage() const;

    static QUrl PageUrl(const QString& page);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void OnAnchorClicked(const QUrl& link);
    ChmFile FChm;
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void SetHelpFile(ChmFile file);
    // Shows the page; false when the help file does not hold it.
    bool ShowPage(const QString& page);
    HelpBrowser* Browser() const { return FBrowser; }

    // The open help window, or nullptr while none is open.
    static HelpWindow* Instance();

private:
    void ShowHome();
    HelpBrowser* FBrowser = nullptr;
    QToolButton* FBack = nullptr;
    QToolButton* FForward = nullptr;
    QToolButton* FHome = nullptr;
};

} // namespace zb
