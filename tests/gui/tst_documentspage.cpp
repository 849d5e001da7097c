// The documents page and its controls on a small fixture folder: the folder
// tree (dot folders left out, name order, Enter toggles), the file list
// (hidden files, sizes, German type names, icons, oldest first, hints,
// opening through a faked opener), and the page's folder and file commands
// with every refusal and message.

#include "DocumentsFixture.h"
#include "Keys.h"
#include "RecordingPresenter.h"
#include "TestMain.h"

#include "core/AppState.h"
#include "core/IniFile.h"
#include "core/store/Schema.h"
#include "core/store/SqliteDb.h"
#include "gui/controls/FileOpener.h"
#include "gui/controls/QVTDirectoryTree.h"
#include "gui/controls/QVTFilesListViewEx.h"
#include "gui/controls/VGradPanel.h"
#include "gui/pages/documents/DLG_FileRename.h"
#include "gui/pages/documents/DLG_Ordner.h"
#include "gui/pages/documents/Frame_Dateien.h"
#include "gui/dialogs/scan/DLG_Scan.h"
#include "SaneTestConfig.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace zb;

namespace {

const QString kBuch = QStringLiteral("RB00000001");

// Returns the whole file, or the marker "<missing>" when it cannot be opened for reading; addFile
// compares against that marker to tell a target that was never written from one with content.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// All fixture times fall in January 2023, so the list shows them as "dd.01.2023 hh:mm"; the hour
// and minute arguments let two files share a day (the 4th at 9:00 and 9:30) and still sort in a
// fixed order.
QDateTime at(int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(2023, 1, day), QTime(hour, minute));
}

// Relative paths of all nodes, depth first, in tree order.
QStringList nodes(const TQVTDirectoryTree* tree)
{
    // The walk is a std::function because the lambda has to call itself; it emits a node before
    // its children, so "Belege/" comes before "Belege/2022/" in the result.
    QStringList out;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
        out << tree->RelativePath(n);
        for (int i = 0; i < n->childCount(); ++i)
            walk(n->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
    return out;
}

// Texts of the name column in row order, so comparing the result checks the sort order as well as
// the set of files.
QStringList names(const TQVTFilesListViewEx* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->Text(i, TQVTFilesListViewEx::colName);
    return out;
}

// Gives -1 when no row has that name; callers either verify the row is non-negative or pass the
// result straight to SelectRow or topLevelItem.
int rowOf(const TQVTFilesListViewEx* list, const QString& name)
{
    return int(names(list).indexOf(name));
}

// The folder dialog: types name (key by key), ticks "Neuer Hauptordner"
// when asked, saves; a refused name leaves the dialog open and is cancelled.
void answerOrdner(const QString& name, bool haupt = false, bool typed = true)
{
    // Callers register this before the page command that opens the folder dialog, so the handler
    // is in place when the dialog comes up.
    whenShown<TDLG_Ordner>([=](TDLG_Ordner* dlg) {
        // Typed input first clears the old text with selectAll and Backspace and then goes in key
        // by key, so the dialog's per-key filter sees every character; the setText branch skips
        // that filter, which is how the "pasted" refusal rows reach the check made on saving.
        dlg->NameEdit()->selectAll();
        if (typed) {
            Keys::Send(dlg->NameEdit(), Qt::Key_Backspace);
            Keys::Type(dlg->NameEdit(), name);
        } else {
            dlg->NameEdit()->setText(name);   // pasted
        }
        if (haupt)
            dlg->HauptOrdnerBox()->setChecked(true);
        dlg->SaveButton()->click();
        // Whether the dialog is still visible after the click is what separates an accepted name
        // from a refused one.
        if (dlg->isVisible())
            dlg->reject();
    });
}

} // namespace

// Private inheritance from DocumentsFixture supplies book(), root(), m_dir, the message recorder
// m_messages, the opened-file list m_opened, writeFile and Store used throughout the tests.
class TestDocumentsPage : public QObject, private DocumentsFixture {
    Q_OBJECT

    std::unique_ptr<TFrame_Dateien> m_page;

    // Belege/2022, Belege/2023, Verträge, a dot folder and files of several
    // kinds and sizes in Belege, each with its own time.
    void makeFixture()
    {
        // Parent folders are created by writeFile, which is where Belege/2023 comes from; the
        // sizes sit on unit edges (0, 1023, 1024, 1536 and 1048576 bytes) and the times fix the
        // oldest-first order .notiz, foto.png, gross.bin, scan.pdf, a.txt.
        writeFile(book() + "Belege/2023/jan.pdf", 10, at(2));
        QDir().mkpath(book() + "Belege/2022");
        QDir().mkpath(book() + "Verträge");
        // A dot folder with a child, so the tree tests can check that neither it nor anything
        // below it is shown.
        QDir().mkpath(book() + ".versteckt/innen");
        writeFile(book() + "Belege/a.txt", 0, at(5));
        writeFile(book() + "Belege/.notiz", 1023, at(1));
        writeFile(book() + "Belege/scan.pdf", 1024, at(4, 9, 30));
        writeFile(book() + "Belege/foto.png", 1536, at(3));
        writeFile(book() + "Belege/gross.bin", 1048576, at(4, 9, 0));
        // The only file directly in the book folder; it is what the page lists while no folder is
        // chosen.
        writeFile(book() + "oben.txt", 3, at(1));
    }

    // Builds a fresh page for each call and replaces any earlier one; it waits for activation
    // because the key tests need focus, but only warns if that does not happen, then calls
    // Activate, which sets up the tree and list.
    TFrame_Dateien* openPage()
    {
        m_page = std::make_unique<TFrame_Dateien>();
        m_page->resize(900, 500);
        m_page->show();
        m_page->activateWindow();
        if (!QTest::qWaitForWindowActive(m_page.get()))
            qWarning("page window not active");
        m_page->Activate();
        return m_page.get();
    }

    // QVERIFY2 returns from this helper only; the test is already marked failed, but the caller
    // keeps running with nothing selected.
    void select(const QString& relative)
    {
        TQVTDirectoryTree* tree = m_page->DirectoryTree();
        QTreeWidgetItem* node = tree->FindNode(relative);
        QVERIFY2(node, qPrintable(relative));
        tree->SelectNode(node);
    }

private slots:
    // Each test gets a fresh fixture for the book kBuch and the year "2023"; cleanup destroys the
    // page before closing the fixture so the page never outlives the folders and the database.
    void init() { openFixture(kBuch, QStringLiteral("2023")); }
    void cleanup()
    {
        m_page.reset();
        closeFixture();
    }

    // ---- folder tree

    void tree_leavesOutDotFoldersAndKeepsNameOrder()
    {
        makeFixture();
        TQVTDirectoryTree tree;
        // The path is passed without its trailing slash and GetDirectory hands it back with one;
        // the nodes are paths relative to the book folder, each ending in a slash.
        tree.SetDirectory(book().chopped(1));
        QCOMPARE(tree.GetDirectory(), book());
        QCOMPARE(nodes(&tree), (QStringList{"Belege/", "Belege/2022/", "Belege/2023/", "Verträge/"}));
        // Right after SetDirectory no node is selected, so the selected relative path is empty.
        QCOMPARE(tree.GetDirectorySelect(), QString());

        // Selecting a node emits OnChangeDirectory exactly once, carrying the node's relative
        // path.
        QSignalSpy changed(&tree, &TQVTDirectoryTree::OnChangeDirectory);
        tree.SelectNode(tree.FindNode(QStringLiteral("Belege/2023/")));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().value(0).toString(), QStringLiteral("Belege/2023/"));

        // A folder that does not exist gives an empty tree.
        tree.SetDirectory(book() + QStringLiteral("fehlt"));
        QCOMPARE(tree.topLevelItemCount(), 0);
        // Unlike the file list, the tree keeps a missing folder as its directory, with the slash
        // added.
        QCOMPARE(tree.GetDirectory(), book() + QStringLiteral("fehlt/"));
    }

    void tree_enterAndSpaceToggleANodeWithChildren_data()
    {
        // The key is stored as an int so QFETCH can carry it; the matching text " " or "\r" goes
        // with the key event.
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void tree_enterAndSpaceToggleANodeWithChildren()
    {
        QFETCH(int, key);
        makeFixture();
        TQVTDirectoryTree tree;
        tree.SetDirectory(book());
        QTreeWidgetItem* belege = tree.FindNode(QStringLiteral("Belege/"));
        tree.SelectNode(belege);
        QVERIFY(!belege->isExpanded());
        Keys::Send(&tree, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
        QVERIFY(belege->isExpanded());
        // The same key a second time collapses the node again, and the selection stays on it
        // throughout.
        Keys::Send(&tree, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
        QVERIFY(!belege->isExpanded());
        QCOMPARE(tree.GetDirectorySelect(), QStringLiteral("Belege/"));
    }

    // ---- file list

    void list_columns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("time");
        // An empty type means the row's type column is not compared, only its length; the hidden
        // file and the .bin file have no fixed type name here.
        QTest::newRow("empty text") << "a.txt" << "0 Byte" << "Einfaches Textdokument" << "05.01.2023 12:00";
        QTest::newRow("hidden file") << ".notiz" << "1023 Byte" << "" << "01.01.2023 12:00";
        // 1024 bytes is the first size shown in KB, while 1023 in the row above still shows as
        // bytes; 1536 gives 1.50 and 1048576 gives 1.00 MB.
        QTest::newRow("one KB") << "scan.pdf" << "1.00 KB" << "PDF-Dokument" << "04.01.2023 09:30";
        QTest::newRow("one and a half KB") << "foto.png" << "1.50 KB" << "PNG-Bild" << "03.01.2023 12:00";
        QTest::newRow("one MB") << "gross.bin" << "1.00 MB" << "" << "04.01.2023 09:00";
    }
    void list_columns()
    {
        QFETCH(QString, name);
        QFETCH(QString, size);
        QFETCH(QString, type);
        QFETCH(QString, time);
        makeFixture();
        // The decimal point stays a point in a locale with a decimal comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TQVTFilesListViewEx list;
        list.SetDirectory(book() + QStringLiteral("Belege"));
        QLocale::setDefault(QLocale::c());
        const int row = rowOf(&list, name);
        QVERIFY(row >= 0);
        QCOMPARE(list.Text(row, TQVTFilesListViewEx::colGroesse), size);
        if (!type.isEmpty())
            QCOMPARE(list.Text(row, TQVTFilesListViewEx::colTyp), type);
        // Whatever type name the system gives, the column holds at most 80 characters.
        QVERIFY(list.Text(row, TQVTFilesListViewEx::colTyp).size() <= 80);
        QCOMPARE(list.Text(row, TQVTFilesListViewEx::colGeaendert), time);
        // The hint joins the four column texts with German labels, one per line, in the order
        // name, size, type, changed.
        QCOMPARE(list.HintText(row), QStringLiteral("Name: %1\nGröße: %2\nTyp: %3\nGeändert: %4")
                                         .arg(name, size, list.Text(row, TQVTFilesListViewEx::colTyp), time));
    }

    void list_oldestFirstWithoutFolders()
    {
        makeFixture();
        TQVTFilesListViewEx list;
        // Given with a trailing slash this time; Directory keeps it. The subfolder 2023 in Belege
        // does not appear among the rows.
        list.SetDirectory(book() + QStringLiteral("Belege/"));
        QCOMPARE(list.Directory(), book() + QStringLiteral("Belege/"));
        QCOMPARE(names(&list), (QStringList{".notiz", "foto.png", "gross.bin", "scan.pdf", "a.txt"}));
        // Header texts are checked for column 0 and column 3, the name and the changed time.
        QCOMPARE(list.headerItem()->text(0), QStringLiteral("Name"));
        QCOMPARE(list.headerItem()->text(3), QStringLiteral("Geändert"));
        // Kinds of files are told apart by their icons.
        const QIcon text = list.topLevelItem(rowOf(&list, "a.txt"))->icon(0);
        const QIcon image = list.topLevelItem(rowOf(&list, "foto.png"))->icon(0);
        QVERIFY(!text.isNull());
        QVERIFY(!image.isNull());
        // Two icons count as different when either their theme name or their cache key differs;
        // the failure message shows the text icon's name.
        QVERIFY2(text.name() != image.name() || text.cacheKey() != image.cacheKey(), qPrintable(text.name()));
        QVERIFY(!text.name().isEmpty());

        // Nothing selected: no file name.
        QCOMPARE(list.GetFileName(), QString());
        // GetFileName returns the full path, built from the list's directory and the selected
        // row's name.
        list.SelectRow(rowOf(&list, "scan.pdf"));
        QCOMPARE(list.GetFileName(), book() + QStringLiteral("Belege/scan.pdf"));

        // A folder that does not exist: empty list and no directory.
        list.SetDirectory(book() + QStringLiteral("fehlt"));
        QCOMPARE(list.topLevelItemCount(), 0);
        QCOMPARE(list.Directory(), QString());
        QCOMPARE(list.GetFileName(), QString());
    }

    // The list is shown and exposed because the key and mouse events below need a visible widget;
    // m_opened records every path given to the faked opener.
    void list_opensTheSelectedFile()
    {
        makeFixture();
        TQVTFilesListViewEx list;
        list.resize(600, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.SetDirectory(book() + QStringLiteral("Belege"));
        // Return with no selected row opens nothing.
        Keys::Send(&list, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(m_opened, QStringList());   // nothing selected

        list.SelectRow(rowOf(&list, "scan.pdf"));
        Keys::Send(&list, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(m_opened, QStringList{book() + "Belege/scan.pdf"});

        // The row's rectangle must be valid, meaning the row is on screen, before clicks are sent
        // to its centre.
        const QRect rect = list.visualItemRect(list.topLevelItem(rowOf(&list, "foto.png")));
        QVERIFY(rect.isValid());
        // A double-click is a press and release followed by the double-click.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(m_opened, (QStringList{book() + "Belege/scan.pdf", book() + "Belege/foto.png"}));

        // A file that went away since the list was read is not opened.
        QVERIFY(QFile::remove(book() + QStringLiteral("Belege/a.txt")));
        list.SelectRow(rowOf(&list, "a.txt"));
        Keys::Send(&list, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(m_opened.size(), 2);
    }

    // ---- the page

    void page_createsTheBookFolderAndShowsIt()
    {
        // makeFixture is not called here, so the book folder first exists once the page is opened;
        // with no subfolders the tree is empty and the status line asks for a folder.
        TFrame_Dateien* page = openPage();
        QVERIFY(QFileInfo(book()).isDir());
        QCOMPARE(page->DirectoryTree()->GetDirectory(), book());
        QCOMPARE(page->DirectoryTree()->topLevelItemCount(), 0);
        QCOMPARE(page->StatusLine()->Caption(), QStringLiteral("Bitte wählen Sie einen Ordner..."));
        // Button states are checked only after an explicit UpdateButtons call; with no folder
        // chosen only the new-folder button is enabled.
        page->UpdateButtons();
        QVERIFY(page->Button("TB_Ordner_New")->isEnabled());
        for (const char* name : {"TB_Ordner_Edit", "TB_Ordner_Delete", "TB_Datei_Add", "TB_Datei_Scan", "TB_Datei_Edit",
                                 "TB_Datei_Delete"})
            QVERIFY2(!page->Button(QLatin1String(name))->isEnabled(), name);
        QCOMPARE(page->HelpTopic(), 1013);
    }

    void page_showsFilesOfTheChosenFolder()
    {
        makeFixture();
        TFrame_Dateien* page = openPage();
        QCOMPARE(nodes(page->DirectoryTree()), (QStringList{"Belege/", "Belege/2022/", "Belege/2023/", "Verträge/"}));
        // After opening, the Belege node, which has children, is expanded.
        QVERIFY(page->DirectoryTree()->FindNode(QStringLiteral("Belege/"))->isExpanded());
        // Without a chosen folder the files of the book folder itself.
        QCOMPARE(names(page->FileList()), QStringList{"oben.txt"});
        select(QStringLiteral("Belege/2023/"));
        // The status line shows the relative path of the chosen folder.
        QCOMPARE(page->StatusLine()->Caption(), QStringLiteral("Belege/2023/"));
        QCOMPARE(names(page->FileList()), QStringList{"jan.pdf"});
        page->UpdateButtons();
        QVERIFY(page->Button("TB_Datei_Add")->isEnabled());
        QVERIFY(page->Button("TB_Ordner_Delete")->isEnabled());
        QVERIFY(!page->Button("TB_Datei_Edit")->isEnabled());
        // Selecting a file row is what enables the file edit and delete buttons; adding only needs
        // a folder.
        page->FileList()->SelectRow(0);
        page->UpdateButtons();
        QVERIFY(page->Button("TB_Datei_Edit")->isEnabled());
        QVERIFY(page->Button("TB_Datei_Delete")->isEnabled());
        // The pop-up menu checks its entries when it opens.
        page->FilePopup()->popup(QPoint(10, 10));
        QVERIFY(page->findChild<QAction*>("PM_Datei_Edit")->isEnabled());
        page->FilePopup()->hide();
        // Clearing the tree selection is enough for the popup to disable both adding and editing
        // when it opens again.
        page->DirectoryTree()->SelectNode(nullptr);
        page->FilePopup()->popup(QPoint(10, 10));
        QVERIFY(!page->findChild<QAction*>("PM_Datei_Add")->isEnabled());
        QVERIFY(!page->findChild<QAction*>("PM_Datei_Edit")->isEnabled());
        page->FilePopup()->hide();
    }

    void page_bookNameThatIsNoFolderName_data()
    {
        QTest::addColumn<QString>("name");
        // Each name cannot serve as a folder name: a colon, the parent folder itself, a path
        // leading out of the documents root, and a backslash.
        QTest::newRow("colon") << "Handel: 2023";
        QTest::newRow("parent") << "..";
        QTest::newRow("path") << "../../ausserhalb";
        QTest::newRow("backslash") << "a\\b";
    }
    void page_bookNameThatIsNoFolderName()
    {
        QFETCH(QString, name);
        // The update has no WHERE clause and so sets the name of every book; the book folder under
        // root() is named after this column.
        Store().Exec(QStringLiteral("UPDATE tab_buecher SET Bezeichnung=:Name"), {{"Name", name}});
        // Expected before openPage because the error is raised while the page is being set up.
        m_messages.Expect(QStringLiteral("Verzeichnis für die Dokumente konnte nicht angelegt werden!"));
        TFrame_Dateien* page = openPage();
        QCOMPARE(m_messages.Last().type, TMsgDlgType::mtError);
        QCOMPARE(page->DirectoryTree()->topLevelItemCount(), 0);
        QCOMPARE(page->DirectoryTree()->GetDirectory(), QString());
        // Nothing was created, inside the documents root or beside it.
        QCOMPARE(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Dokumente"});
        page->UpdateButtons();
        QVERIFY(!page->Button("TB_Datei_Add")->isEnabled());
        // "Neu" for folders has no folder to work in.
        page->TB_Ordner_NewClick();
        QCOMPARE(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A name ending in dots or blanks gets its folder without them; the
    // stored name stays as typed.
    void page_bookNameWithTrailingDots_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        // Only trailing dots and blanks go: "Müller & Co." loses its final dot, "e.V." keeps its
        // inner one, and "Laden . " loses the dot and both blanks.
        QTest::newRow("company") << "Müller & Co." << "Müller & Co";
        QTest::newRow("association") << "Förderverein e.V." << "Förderverein e.V";
        QTest::newRow("dots and blanks") << "Laden . " << "Laden";
    }
    void page_bookNameWithTrailingDots()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        Store().Exec(QStringLiteral("UPDATE tab_buecher SET Bezeichnung=:Name"), {{"Name", name}});
        // The folder already exists under the stripped name with a file in it, so the page must
        // find it rather than create a second one.
        writeFile(root() + folder + "/Belege/rechnung.pdf", 5);
        TFrame_Dateien* page = openPage();
        QCOMPARE(page->DirectoryTree()->GetDirectory(), root() + folder + "/");
        QCOMPARE(nodes(page->DirectoryTree()), QStringList{"Belege/"});
        QCOMPARE(QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{folder});
        // The stored book name still ends in its dots or blanks.
        QCOMPARE(Store().Query("SELECT Bezeichnung FROM tab_buecher").Field(0, "Bezeichnung"), name);
    }

    // Folder links: each real folder is reached through a link at most
    // once, never one the link lies in (a loop) and never one outside the
    // book folder.
    void tree_folderLinksFollowedOnceAndOnlyInside_data()
    {
        QTest::addColumn<QStringList>("links");      // "link=target", target relative to the book folder
        QTest::addColumn<QStringList>("expected");
        // A link inside Belege/2023 back to Belege would form a loop, so only the real folders are
        // listed.
        QTest::newRow("link to the parent")
            << QStringList{"Belege/2023/hoch=Belege"} << QStringList{"Belege/", "Belege/2023/"};
        QTest::newRow("two links to the parent")
            << QStringList{"Belege/2023/hoch1=Belege", "Belege/2023/hoch2=Belege"}
            << QStringList{"Belege/", "Belege/2023/"};
        // "." points at the book folder itself, which contains the link.
        QTest::newRow("link to the book folder")
            << QStringList{"Belege/2023/oben=."} << QStringList{"Belege/", "Belege/2023/"};
        // The target "../Andere" is cleaned to the Andere folder written beside the book folder,
        // which lies outside it.
        QTest::newRow("outside the book folder")
            << QStringList{"Belege/fremd=../Andere"} << QStringList{"Belege/", "Belege/2023/"};
        // Of two links to one folder only "a" is listed, and the real Belege/2023 is still listed
        // under Belege.
        QTest::newRow("two links to one folder")
            << QStringList{"a=Belege/2023", "b=Belege/2023"}
            << QStringList{"a/", "Belege/", "Belege/2023/"};
    }
    void tree_folderLinksFollowedOnceAndOnlyInside()
    {
        QFETCH(QStringList, links);
        QFETCH(QStringList, expected);
        writeFile(book() + "Belege/2023/jan.pdf", 1);
        // The folder outside the book folder gets a file so it is a real, non-empty target.
        writeFile(root() + "Andere/geheim.txt", 1);
        for (const QString& link : links) {
            const QString at = book() + link.section('=', 0, 0);
            // cleanPath resolves "." and ".." textually, so the link gets a normalized path rather
            // than one with dots in it.
            const QString target = QDir::cleanPath(book() + link.section('=', 1));
            // QFile::link returns false when the link cannot be created, and the message names the
            // link's own path.
            QVERIFY2(QFile::link(target, at), qPrintable(at));
        }
        TQVTDirectoryTree tree;
        tree.SetDirectory(book());
        QCOMPARE(nodes(&tree), expected);
    }

    void newFolder_refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("message");
        // Three typed blanks count as no name at all.
        QTest::newRow("blank") << "   " << true
                               << "Folgende Angaben fehlen oder sind unvollständig:\n\nEs wurde kein Ordnername angegeben!\r\n";
        // Pasted text skips the key filter, so these names are refused only when saving, with the
        // invalid-characters message.
        QTest::newRow("pasted parent") << ".." << false
                                       << "Folgende Angaben fehlen oder sind unvollständig:\n\nDer Ordnername enthält unzulässige Zeichen!\r\n";
        QTest::newRow("pasted path") << "../../raus" << false
                                     << "Folgende Angaben fehlen oder sind unvollständig:\n\nDer Ordnername enthält unzulässige Zeichen!\r\n";
        QTest::newRow("pasted backslash") << "a\\b" << false
                                          << "Folgende Angaben fehlen oder sind unvollständig:\n\nDer Ordnername enthält unzulässige Zeichen!\r\n";
        // "belege" is refused because "Belege" exists, so the comparison with existing folders
        // ignores case.
        QTest::newRow("exists") << "belege" << true << "Der Ordner existiert bereits!";
    }
    void newFolder_refusals()
    {
        QFETCH(QString, name);
        QFETCH(bool, typed);
        QFETCH(QString, message);
        makeFixture();
        TFrame_Dateien* page = openPage();
        const QStringList before = nodes(page->DirectoryTree());
        m_messages.Expect(message);
        answerOrdner(name, false, typed);
        // With no folder chosen the new folder would go at the top level of the book folder.
        page->OnKeyClicked(fkNew);
        QVERIFY(m_messages.VerifyDone());
        QCOMPARE(nodes(page->DirectoryTree()), before);
        // After the refusal nothing was created anywhere: the temporary folder holds only
        // "Dokumente", no "raus" was made, and the book folder has only its two visible folders.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Dokumente"});
        QVERIFY(!QFileInfo::exists(root() + QStringLiteral("raus")));
        QCOMPARE(QDir(book()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"Belege", "Verträge"}));
    }

    // The scan button opens the scanning dialog on the selected folder.
    void scanButton_opensScanDialogOnSelectedFolder()
    {
        // The scanner setup must be in place before the page opens the scanning dialog.
        SaneTestConfig config;
        config.UseTestDevice();
        makeFixture();
        TFrame_Dateien* page = openPage();
        // The relative path is given without a trailing slash here; FindNode still finds the node.
        select(QStringLiteral("Belege"));
        QString folder;
        bool listed = false;
        // The click opens the dialog modally, so a zero timer is used; it fires inside the
        // dialog's own event loop and finds it among the visible top-level windows.
        QTimer::singleShot(0, this, [&] {
            TDLG_Scan* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TDLG_Scan*>(w); d && d->isVisible())
                    dialog = d;
            // No visible dialog leaves listed false, which fails the test below.
            if (!dialog)
                return;
            folder = dialog->OrdnerName();
            // The dialog is given up to 30 seconds to list its sources before Cancel closes it and
            // lets the click return.
            listed = QTest::qWaitFor([&] { return dialog->SourcesListed(); }, 30000);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Button_Cancel")), Qt::LeftButton);
        });
        page->findChild<QToolButton*>(QStringLiteral("TB_Datei_Scan"))->click();
        QVERIFY(listed);
        // Both sides go through cleanPath, so a trailing slash or doubled separator in the
        // dialog's folder does not matter.
        QCOMPARE(QDir::cleanPath(folder), QDir::cleanPath(book() + QStringLiteral("Belege")));
    }

    void newFolder_typedCharactersAreFilteredAndNodeIsSelected()
    {
        makeFixture();
        TFrame_Dateien* page = openPage();
        select(QStringLiteral("Belege/"));
        // Every refused character is dropped while typing, so "20*2.4/:|~\\" becomes "2024": the
        // star, the dot, both slashes, the colon, the bar and the tilde are all lost.
        answerOrdner(QStringLiteral("20*2.4/:|~\\"));
        page->OnKeyClicked(fkNew);
        QVERIFY(QFileInfo(book() + QStringLiteral("Belege/2024")).isDir());
        QCOMPARE(page->DirectoryTree()->GetDirectorySelect(), QStringLiteral("Belege/2024/"));
        QCOMPARE(page->StatusLine()->Caption(), QStringLiteral("Belege/2024/"));
        // Index 3 places the new node after Belege, 2022 and 2023, that is, in name order among
        // its siblings.
        QCOMPARE(nodes(page->DirectoryTree()).indexOf(QStringLiteral("Belege/2024/")), 3);

        // "Neuer Hauptordner" puts it at the top level whatever is selected.
        answerOrdner(QStringLiteral("Post"), true);
        page->TB_Ordner_NewClick();
        QVERIFY(QFileInfo(book() + QStringLiteral("Post")).isDir());
        QCOMPARE(page->DirectoryTree()->GetDirectorySelect(), QStringLiteral("Post/"));
        // Three top-level folders afterwards: Belege, Post and Verträge.
        QCOMPARE(page->DirectoryTree()->topLevelItemCount(), 3);
    }

    void newFolder_dialogForRenameShowsTheName()
    {
        // A name as second argument puts the dialog into rename mode, where a new main folder
        // cannot be chosen.
        TDLG_Ordner rename(nullptr, QStringLiteral("Belege"));
        QCOMPARE(rename.windowTitle(), QStringLiteral("Ordner umbenennen..."));
        QVERIFY(!rename.HauptOrdnerBox()->isEnabled());
        QCOMPARE(rename.NameEdit()->text(), QStringLiteral("Belege"));
        QCOMPARE(rename.NameEdit()->maxLength(), 255);
        // A name of blanks only counts as no name, so the dialog opens for a new folder with an
        // empty edit.
        TDLG_Ordner fresh(nullptr, QStringLiteral("  "));
        QCOMPARE(fresh.windowTitle(), QStringLiteral("Neuen Ordner erstellen..."));
        QVERIFY(fresh.HauptOrdnerBox()->isEnabled());
        QVERIFY(!fresh.HauptOrdnerBox()->isChecked());
        QCOMPARE(fresh.NameEdit()->text(), QString());
    }

    void renameFolder_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("folders");   // below the book folder afterwards
        // Changing only the case is accepted without a message, and the folder keeps its old
        // spelling.
        QTest::newRow("case only") << "BELEGE" << "" << QStringList{"Belege", "Verträge"};
        // The sibling check ignores case, so "verträge" clashes with "Verträge".
        QTest::newRow("sibling exists") << "verträge" << "Der Ordner existiert bereits!" << QStringList{"Belege", "Verträge"};
        QTest::newRow("renamed") << "Quittungen" << "" << QStringList{"Quittungen", "Verträge"};
    }
    void renameFolder()
    {
        QFETCH(QString, newName);
        QFETCH(QString, message);
        QFETCH(QStringList, folders);
        makeFixture();
        TFrame_Dateien* page = openPage();
        select(QStringLiteral("Belege/"));
        if (!message.isEmpty())
            m_messages.Expect(message);
        // The dialog opens prefilled with the current folder name; the new name is set directly,
        // skipping the key filter.
        whenShown<TDLG_Ordner>([=](TDLG_Ordner* dlg) {
            QCOMPARE(dlg->NameEdit()->text(), QStringLiteral("Belege"));
            dlg->NameEdit()->setText(newName);
            dlg->SaveButton()->click();
        });
        page->TB_Ordner_EditClick();
        QVERIFY(m_messages.VerifyDone());
        QCOMPARE(QDir(book()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), folders);
        // The tree's first top-level node shows the first folder left on disk, so the tree follows
        // the rename.
        QCOMPARE(page->DirectoryTree()->topLevelItem(0)->text(0), folders.first());
        if (folders.first() == QLatin1String("Quittungen")) {
            QCOMPARE(page->StatusLine()->Caption(), QStringLiteral("Quittungen/"));
            QCOMPARE(page->FileList()->Directory(), book() + QStringLiteral("Quittungen/"));
            // Five rows means all files of the old Belege moved along, the hidden .notiz included;
            // the child 2023 follows under the new name.
            QCOMPARE(page->FileList()->topLevelItemCount(), 5);
            QCOMPARE(page->DirectoryTree()->FindNode(QStringLiteral("Quittungen/2023/"))->text(0), QStringLiteral("2023"));
        }
    }

    void renameFolder_failureIsReported()
    {
        makeFixture();
        TFrame_Dateien* page = openPage();
        select(QStringLiteral("Verträge/"));
        QVERIFY(QDir(book() + QStringLiteral("Verträge")).removeRecursively());   // gone behind the page's back
        m_messages.Expect(QStringLiteral("Der Ordner konnte nicht umbenannt werden!"));
        answerOrdner(QStringLiteral("Neu"));
        page->TB_Ordner_EditClick();
        // After the failure the tree still selects the old relative path.
        QCOMPARE(page->DirectoryTree()->GetDirectorySelect(), QStringLiteral("Verträge/"));
    }

    void deleteFolder_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("removedBefore");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("gone");
        // removedBefore deletes Belege from disk after it was selected; error is the extra message
        // expected then, and gone says whether the node disappears.
        QTest::newRow("no") << int(TModalResult::mrNo) << false << "" << false;
        QTest::newRow("yes") << int(TModalResult::mrYes) << false << "" << true;
        QTest::newRow("missing") << int(TModalResult::mrYes) << true << "Der Ordner \"Belege\" existiert nicht!" << false;
    }
    void deleteFolder()
    {
        QFETCH(int, answer);
        QFETCH(bool, removedBefore);
        QFETCH(QString, error);
        QFETCH(bool, gone);
        makeFixture();
        TFrame_Dateien* page = openPage();
        select(QStringLiteral("Belege/"));
        if (removedBefore)
            QVERIFY(QDir(book() + QStringLiteral("Belege")).removeRecursively());
        // The question comes first; in the missing row the answer Yes leads to the second message
        // instead of a deletion.
        m_messages.Expect(QStringLiteral("Sind Sie sicher, dass der Ordner \"Belege\" gelöscht werden soll?"),
                          TModalResult(answer));
        if (!error.isEmpty())
            m_messages.Expect(error);
        // Del in the tree asks about the selected folder.
        Keys::Send(page->DirectoryTree(), Qt::Key_Delete);
        QVERIFY(m_messages.VerifyDone());
        // The delete question has No as its default button.
        QCOMPARE(m_messages.Messages().first().defaultButton, int(mbNo));
        QCOMPARE(page->DirectoryTree()->FindNode(QStringLiteral("Belege/")) == nullptr, gone);
        // The file check only makes sense when the folder existed before the question.
        if (!removedBefore)
            QCOMPARE(QFileInfo::exists(book() + QStringLiteral("Belege/2023/jan.pdf")), !gone);
        if (gone) {
            // After a deletion the status line shows the placeholder or, if the tree selected
            // another node, that node's relative path.
            QCOMPARE(page->StatusLine()->Caption(), page->DirectoryTree()->GetDirectorySelect().isEmpty()
                                                        ? QStringLiteral("Bitte wählen Sie einen Ordner...")
                                                        : page->DirectoryTree()->GetDirectorySelect());
            // The sibling folder is untouched by the deletion.
            QVERIFY(QFileInfo(book() + QStringLiteral("Verträge")).isDir());
        }
    }

    void addFile_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("answer");          // to the overwrite question; mrNone: no question
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("content");  // of Belege/2022/beleg.pdf afterwards
        QTest::newRow("new") << "new" << int(TModalResult::mrNone) << "" << QByteArray("neu");
        QTest::newRow("replace") << "exists" << int(TModalResult::mrYes) << "" << QByteArray("neu");
        QTest::newRow("keep") << "exists" << int(TModalResult::mrNo) << "" << QByteArray("alt");
        // Source and target are the same file here: the overwrite question is answered Yes, yet
        // the content stays "alt".
        QTest::newRow("the very file") << "same" << int(TModalResult::mrYes) << "" << QByteArray("alt");
        // A folder with a child stands at the target path, so the existing entry cannot be
        // removed.
        QTest::newRow("folder in the way") << "folder" << int(TModalResult::mrYes)
                                           << "Vorhandene Datei konnte nicht entfernt werden!" << QByteArray("<missing>");
        // The source is removed before the page opens, while the faked file dialog still returns
        // its path, so the copy fails.
        QTest::newRow("source gone") << "gone" << int(TModalResult::mrNone)
                                     << "Beim Kopieren der Datei sind Fehler aufgetreten!\n\nMögliche Ursachen:\n"
                                        "- Fehlende Zugriffsrechte\n- Vorhandener Schreibschutz"
                                     << QByteArray("<missing>");
    }
    void addFile()
    {
        QFETCH(QString, setup);
        QFETCH(int, answer);
        QFETCH(QString, error);
        QFETCH(QByteArray, content);
        makeFixture();
        const QString target = book() + QStringLiteral("Belege/2022/beleg.pdf");
        QString source = m_dir.path() + QStringLiteral("/Eingang/beleg.pdf");
        writeText(source, "neu");
        if (setup == QLatin1String("exists") || setup == QLatin1String("same"))
            writeText(target, "alt");
        if (setup == QLatin1String("same"))
            source = target;
        if (setup == QLatin1String("folder"))
            QDir().mkpath(target + QStringLiteral("/innen"));
        if (setup == QLatin1String("gone"))
            QVERIFY(QFile::remove(source));
        TFrame_Dateien* page = openPage();
        select(QStringLiteral("Belege/2022/"));
        // The faked file dialog answers with the source path.
        m_messages.ExpectFile(source);
        if (answer != int(TModalResult::mrNone))
            m_messages.Expect(QStringLiteral("Die Datei ist bereits im Ordner vorhanden! Soll die Datei überschrieben werden?"),
                              TModalResult(answer));
        if (!error.isEmpty())
            m_messages.Expect(error);
        page->OnKeyClicked(fkAdd);
        QVERIFY(m_messages.VerifyDone());
        // Only the first recorded request is checked: its title and the filter, written as pairs
        // "description|pattern" separated by bars.
        const FileDialogRequest& request = m_messages.FileRequests().first();
        QCOMPARE(request.title, QStringLiteral("Datei hinzufügen..."));
        QVERIFY(request.filter.endsWith(QStringLiteral("|Alle Dateien|*.*")));
        QCOMPARE(request.filterIndex, 7);   // "Alle Dateien" shown first
        QVERIFY(request.filter.startsWith(QStringLiteral("Textdatei (*.txt)|*.txt|Richtext-Format (*.rtf)|*.rtf|")));
        // In the folder row the target path is a directory and is not read.
        if (setup != QLatin1String("folder"))
            QCOMPARE(readFile(target), content);
        // The chosen file is never lost.
        if (setup != QLatin1String("gone"))
            QCOMPARE(readFile(source), setup == QLatin1String("same") ? QByteArray("alt") : QByteArray("neu"));
        // A row named beleg.pdf appears exactly when the target has content; in the folder row the
        // directory at that path is not listed as a file.
        QCOMPARE(names(page->FileList()).contains(QStringLiteral("beleg.pdf")), content != "<missing>");
    }

    void addFile_cancelledChangesNothing()
    {
        makeFixture();
        TFrame_Dateien* page = openPage();
        // Without a chosen folder the command is not available.
        page->OnKeyClicked(fkAdd);
        select(QStringLiteral("Verträge/"));
        // An empty answer stands for a cancelled file dialog.
        m_messages.ExpectFile(QString());
        page->TB_Datei_AddClick();
        QCOMPARE(page->FileList()->topLevelItemCount(), 0);
        // Hidden entries are listed too, so not even a hidden file was left behind.
        QCOMPARE(QDir(book() + QStringLiteral("Verträge")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void renameFile_dialog()
    {
        makeFixture();
        TDLG_FileRename dlg(nullptr, book() + QStringLiteral("Belege/scan.pdf"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Datei umbenennen"));
        // The dialog splits the path into the base name and the extension with its dot, and the
        // extension cannot be edited.
        QCOMPARE(dlg.NameEdit()->text(), QStringLiteral("scan"));
        QCOMPARE(dlg.ExtEdit()->text(), QStringLiteral(".pdf"));
        QVERIFY(dlg.ExtEdit()->isReadOnly());
        // A dot (and the other refused characters) cannot be typed.
        dlg.NameEdit()->end(false);
        Keys::Type(dlg.NameEdit(), QStringLiteral("-1.exe*?"));
        // The dot and the star are dropped while typing, while "-", "1", the letters and "?" are
        // kept.
        QCOMPARE(dlg.NameEdit()->text(), QStringLiteral("scan-1exe?"));
        QCOMPARE(dlg.GetFileName(), QStringLiteral("scan-1exe?.pdf"));
    }

    void renameFile_okNeedsAName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        // OK is enabled only for a name with non-blank text and without a slash or backslash; the
        // pasted rows skip the key filter.
        QTest::newRow("name") << "neu" << true;
        QTest::newRow("blank") << "  " << false;
        QTest::newRow("pasted backslash") << "a\\b" << false;
        QTest::newRow("pasted slash") << "../raus" << false;
    }
    void renameFile_okNeedsAName()
    {
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        makeFixture();
        TDLG_FileRename dlg(nullptr, book() + QStringLiteral("Belege/scan.pdf"));
        dlg.NameEdit()->setText(name);
        dlg.UpdateButtons();
        QCOMPARE(dlg.OKButton()->isEnabled(), enabled);
        dlg.OKButton()->click();   // a disabled button does nothing
        // When OK was enabled the click renamed scan.pdf, so it exists afterwards only in the
        // disabled rows.
        QCOMPARE(QFileInfo::exists(book() + QStringLiteral("Belege/scan.pdf")), !enabled);
        // The pasted "../raus" never produced a file in the book folder.
        QVERIFY(!QFileInfo::exists(book() + QStringLiteral("raus.pdf")));
    }

    void renameFile_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("rowName");
        QTest::newRow("renamed") << "Rechnung" << "" << "Rechnung.pdf";
        // Renaming to the same name is refused as an existing file.
        QTest::newRow("own name") << "scan" << "Die Datei \"scan.pdf\" existiert bereits!" << "scan.pdf";
        // The check ignores case, so "SCAN.pdf" clashes with scan.pdf itself.
        QTest::newRow("other case") << "SCAN" << "Die Datei \"SCAN.pdf\" existiert bereits!" << "scan.pdf";
        // "A.pdf" is allowed beside a.txt because the extension differs.
        QTest::newRow("other file") << "A" << "" << "A.pdf";
        // A device name is refused, and the file keeps its name.
        QTest::newRow("device name") << "con" << "Der Dateiname \"con.pdf\" ist nicht zulässig!" << "scan.pdf";
    }
    void renameFile()
    {
        QFETCH(QString, newName);
        QFETCH(QString, error);
        QFETCH(QString, rowName);
        makeFixture();
        TFrame_Dateien* page = openPage();
        select(QStringLiteral("Belege/"));
        const int row = rowOf(page->FileList(), QStringLiteral("scan.pdf"));
        page->FileList()->SelectRow(row);
        // With focus on the file list, the rename key acts on the selected file rather than the
        // folder.
        page->FileList()->setFocus();
        if (!error.isEmpty())
            m_messages.Expect(error);
        whenShown<TDLG_FileRename>([=](TDLG_FileRename* dlg) {
            dlg->NameEdit()->setText(newName);
            dlg->OKButton()->click();
            // After a refusal the dialog stays open.
            QCOMPARE(dlg->isVisible(), !error.isEmpty());
            if (dlg->isVisible())
                dlg->reject();
        });
        page->OnKeyClicked(fkRename);
        QVERIFY(m_messages.VerifyDone());
        // The same row index shows the new name afterwards, and the file count stays five.
        QCOMPARE(page->FileList()->Text(row, TQVTFilesListViewEx::colName), rowName);
        QVERIFY(QFileInfo(book() + QStringLiteral("Belege/") + rowName).isFile());
        QCOMPARE(QFileInfo::exists(book() + QStringLiteral("Belege/scan.pdf")), rowName == QLatin1String("scan.pdf"));
        QCOMPARE(page->FileList()->topLevelItemCount(), 5);
    }

    void renameFile_failureIsReported()
    {
        makeFixture();
        TFrame_Dateien* page = openPage();
        select(QStringLiteral("Belege/"));
        page->FileList()->SelectRow(rowOf(page->FileList(), QStringLiteral("a.txt")));
        // The file is removed after it was selected, so the rename on disk fails.
        QVERIFY(QFile::remove(book() + QStringLiteral("Belege/a.txt")));
        m_messages.Expect(QStringLiteral("Die Datei konnte nicht umbenannt werden!"));
        whenShown<TDLG_FileRename>([](TDLG_FileRename* dlg) {
            dlg->NameEdit()->setText(QStringLiteral("b"));
            dlg->OKButton()->click();
            QVERIFY(dlg->isVisible());
            dlg->reject();
        });
        page->TB_Datei_EditClick();
        // The row still carries its old name after the failure.
        QCOMPARE(page->FileList()->Text(rowOf(page->FileList(), QStringLiteral("a.txt")), TQVTFilesListViewEx::colName),
                 QStringLiteral("a.txt"));
    }

    void renameFolderWithCtrlU_needsTheTreeFocus()
    {
        makeFixture();
        TFrame_Dateien* page = openPage();
        select(QStringLiteral("Verträge/"));
        // Focus on the tree makes the rename key act on the selected folder instead of a file.
        page->DirectoryTree()->setFocus();
        QVERIFY(page->DirectoryTree()->hasFocus());
        answerOrdner(QStringLiteral("Mietverträge"));
        page->OnKeyClicked(fkRename);
        QVERIFY(QFileInfo(book() + QStringLiteral("Mietverträge")).isDir());
    }

    void deleteFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("gone");
        QTest::newRow("no") << int(TModalResult::mrNo) << false;
        QTest::newRow("yes") << int(TModalResult::mrYes) << true;
    }
    // The Delete key on the file list asks about the selected file; No is its default button, and
    // the row count drops from five to four only on Yes.
    void deleteFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, gone);
        makeFixture();
        TFrame_Dateien* page = openPage();
        select(QStringLiteral("Belege/"));
        page->FileList()->SelectRow(rowOf(page->FileList(), QStringLiteral("foto.png")));
        m_messages.Expect(QStringLiteral("Soll die gewählte Datei wirklich gelöscht werden?"), TModalResult(answer));
        Keys::Send(page->FileList(), Qt::Key_Delete);
        QVERIFY(m_messages.VerifyDone());
        QCOMPARE(m_messages.Last().defaultButton, int(mbNo));
        QCOMPARE(QFileInfo::exists(book() + QStringLiteral("Belege/foto.png")), !gone);
        QCOMPARE(names(page->FileList()).contains(QStringLiteral("foto.png")), !gone);
        QCOMPARE(page->FileList()->topLevelItemCount(), gone ? 4 : 5);
    }

    void splitterWidth_isReadAndWritten()
    {
        // The width is written to the settings file before the page opens, so the page reads 260
        // on start.
        TIniFile ini(App().settingsFile);
        QVERIFY(ini.WriteInteger(QStringLiteral("SPLITTER"), QStringLiteral("DATEIEN"), 260));
        TFrame_Dateien* page = openPage();
        QCOMPARE(page->SplitterWidth(), 260);
        auto* splitter = page->findChild<QSplitter*>(QStringLiteral("Splitter_Dateien"));
        // The first splitter pane's size is what SplitterWidth reports.
        splitter->setSizes({310, 590});
        QCOMPARE(page->SplitterWidth(), 310);
        // Destroying the page writes the current width back to the settings file.
        m_page.reset();
        QCOMPARE(ini.ReadInteger(QStringLiteral("SPLITTER"), QStringLiteral("DATEIEN"), 0), 310);
    }
};

// The moc include is needed because Q_OBJECT is declared in this source file.
ZB_GUI_TEST_MAIN(TestDocumentsPage)
#include "tst_documentspage.moc"
