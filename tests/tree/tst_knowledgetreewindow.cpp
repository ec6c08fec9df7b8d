// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/WindowFlow.h"
#include "editor/frmView.h"
#include "game/frmMain2.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "support/ModalWatcher.h"
#include "support/ReadOnlyFolder.h"
#include "support/Skips.h"
#include "support/TopLevelWindows.h"
#include "support/WindowFixture.h"
#include "tree/KnowledgeTreeWindow.h"
#include "tree/TreeOutlineModel.h"
#include "tree/TreePicture.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace Qt::StringLiterals;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

namespace {

// Four objects under three questions; position 3 is also reached from position 4, which
// nothing leads to.
const QStringList Animals{u"is it alive"_s, u"*2"_s,     u"a rock"_s,       u"does it bark"_s,
                          u"a dog"_s,       u"*3"_s,     u"does it purr"_s, u"a cat"_s,
                          u"a cheetah"_s,   u"unused"_s, u"*3"_s,           u"a cow"_s};

const QColor PathColour(0x6a, 0x1b, 0x9a);
const QColor HitFill(0xff, 0xee, 0x58);

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           40;
}

} // namespace

class tst_KnowledgeTreeWindow : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void f3FromAGameShowsItsPathAndEscGoesBack();
    void searchFiltersMarksAndSteps();
    void selectingInOneViewSelectsInTheOther();
    void enterOpensTheEditorThereAndTheChangeIsShown();
    void savePicture_data();
    void savePicture();
    void everyControlIsNamedAndTheCloseBoxCloses();

private:
    void load(const QStringList& lines);
    QPointer<KnowledgeTreeWindow> open();
    static QStringList shownRows(KnowledgeTreeWindow* window);
    static QString currentRow(KnowledgeTreeWindow* window);
    static TreePicture* picture(QWidget* window);
    static QTreeView* outline(QWidget* window);
    static QLineEdit* searchField(QWidget* window);
    static QString hitCount(QWidget* window);
    static QColor pictureColour(QWidget* window, QPoint at);

    QPointer<KnowledgeTreeWindow> window;
};

void tst_KnowledgeTreeWindow::init()
{
    start();
}

void tst_KnowledgeTreeWindow::cleanup()
{
    if (window)
        window->close();
    FINISH_FIXTURE();
}

void tst_KnowledgeTreeWindow::load(const QStringList& lines)
{
    dir->write(KnowledgeFileName, crlfLines(lines));
    QVERIFY(LoadKnowledgeFile(*m).ok());
}

QPointer<KnowledgeTreeWindow> tst_KnowledgeTreeWindow::open()
{
    window = WindowFlow::treeWindow(*m, *ui);
    window->show();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the tree window was not activated");
    return window;
}

TreePicture* tst_KnowledgeTreeWindow::picture(QWidget* w)
{
    return w->findChild<TreePicture*>(u"picture"_s);
}

QTreeView* tst_KnowledgeTreeWindow::outline(QWidget* w)
{
    return w->findChild<QTreeView*>(u"outline"_s);
}

QLineEdit* tst_KnowledgeTreeWindow::searchField(QWidget* w)
{
    return w->findChild<QLineEdit*>(u"searchField"_s);
}

QString tst_KnowledgeTreeWindow::hitCount(QWidget* w)
{
    return w->findChild<QLabel*>(u"hitCount"_s)->text();
}

// The rows of the outline as the player sees them, from the top, open branches included.
QStringList tst_KnowledgeTreeWindow::shownRows(KnowledgeTreeWindow* w)
{
    QTreeView* view = outline(w);
    QStringList rows;
    for (QModelIndex i = view->model()->index(0, 0); i.isValid(); i = view->indexBelow(i))
        rows << i.data().toString();
    return rows;
}

QString tst_KnowledgeTreeWindow::currentRow(KnowledgeTreeWindow* w)
{
    return outline(w)->currentIndex().data().toString();
}

QColor tst_KnowledgeTreeWindow::pictureColour(QWidget* w, QPoint at)
{
    TreePicture* p = picture(w);
    const QImage shot = p->viewport()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    return shot.pixelColor(QPoint(int(at.x() * ratio), int(at.y() * ratio)));
}

void tst_KnowledgeTreeWindow::f3FromAGameShowsItsPathAndEscGoesBack()
{
    load(Animals);
    QPointer<frmMain2> game = WindowFlow::gameWindow(*m, *ui);
    game->show();
    QVERIFY(QTest::qWaitForWindowActive(game));
    auto row = [&](int r) {
        return game->findChild<QLabel*>(u"Label1%1"_s.arg(r))->text();
    };
    QTest::mouseClick(game->findChild<QRadioButton*>(u"Yes1"_s), Qt::LeftButton);
    QTest::mouseClick(game->findChild<QRadioButton*>(u"No2"_s), Qt::LeftButton);
    QCOMPARE(row(3), u"Does it purr?"_s);

    bool modalOverTheGame = false;
    bool hourglassOverTheGame = false;
    QStringList rows;
    QString current;
    int pictureSelected = -2;
    int outlineSelected = -1;
    QColor pathBorder;
    QString figures;
    ModalWatcher watcher([&](QWidget* modal) {
        window = qobject_cast<KnowledgeTreeWindow*>(modal);
        if (!window)
            return;
        modalOverTheGame = modal->windowModality() == Qt::ApplicationModal &&
                           modal->parentWidget() == game && modal->isWindow();
        hourglassOverTheGame = game->cursor().shape() == Qt::WaitCursor;
        rows = shownRows(window);
        current = currentRow(window);
        pictureSelected = picture(window)->selected();
        outlineSelected = outline(window)->currentIndex().data(TreeOutlineModel::NodeRole).toInt();
        // The question the game has answered is drawn with the path's border.
        const QRect first = picture(window)->viewportRect(0);
        pathBorder = pictureColour(window, QPoint(first.left(), first.center().y()));
        figures = window->findChild<QLabel*>(u"figures"_s)->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(game, Qt::Key_F3); // returns once the tree window has closed
    QVERIFY(watcher.ran());
    QVERIFY(modalOverTheGame);
    QVERIFY(hourglassOverTheGame);
    QCOMPARE(rows, (QStringList{
                       u"1. Is it alive?  (this game: yes)"_s,
                       u"Yes: 2. Does it bark?  (this game: no)"_s,
                       u"Yes: A dog"_s,
                       u"No: 3. Does it purr?  (this game is here)"_s,
                       u"Yes: A cat"_s,
                       u"No: A cheetah"_s,
                       u"No: A rock"_s,
                   }));
    QCOMPARE(current, u"No: 3. Does it purr?  (this game is here)"_s);
    QCOMPARE(pictureSelected, outlineSelected);
    QVERIFY2(near(pathBorder, PathColour), qPrintable(pathBorder.name()));
    QCOMPARE(figures, u"4 objects and 3 questions; a guess after 2.25 questions on average, at "
                      "most 3; 996 of 1000 positions free; 1 position no answer leads to"_s);

    // Esc closed it; the ladder is as it was and the game goes on.
    QTRY_VERIFY(!window);
    QCOMPARE(game->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(row(3), u"Does it purr?"_s);
    QTest::mouseClick(game->findChild<QRadioButton*>(u"Yes3"_s), Qt::LeftButton);
    QCOMPARE(row(4), u"Is it a cat? "_s);
    game->close();
    QTRY_VERIFY(!game);
}

void tst_KnowledgeTreeWindow::searchFiltersMarksAndSteps()
{
    load(Animals);
    open();
    QCOMPARE(shownRows(window).size(), 7);
    QCOMPARE(hitCount(window), QString());

    // Typing filters to the hits and the questions that lead to them, whatever the capitals.
    QTest::keyClicks(searchField(window), u"A"_s);
    QTest::keyClicks(searchField(window), u" C"_s);
    QCOMPARE(shownRows(window),
             (QStringList{u"1. Is it alive?"_s, u"Yes: 2. Does it bark?"_s,
                          u"No: 3. Does it purr?"_s, u"Yes: A cat"_s, u"No: A cheetah"_s}));
    QCOMPARE(hitCount(window), u"2 found"_s);

    // Enter and F3 step on, Shift+F3 back, round the ends.
    QTest::keyClick(searchField(window), Qt::Key_Return);
    QCOMPARE(hitCount(window), u"1 of 2 found"_s);
    QCOMPARE(currentRow(window), u"Yes: A cat"_s);
    const int cat = picture(window)->selected();
    QCOMPARE(outline(window)->currentIndex().data(TreeOutlineModel::NodeRole).toInt(), cat);
    QTest::keyClick(searchField(window), Qt::Key_F3);
    QCOMPARE(currentRow(window), u"No: A cheetah"_s);
    QTest::keyClick(outline(window), Qt::Key_F3);
    QCOMPARE(hitCount(window), u"1 of 2 found"_s);
    QCOMPARE(currentRow(window), u"Yes: A cat"_s);
    QTest::keyClick(outline(window), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(hitCount(window), u"2 of 2 found"_s);
    QCOMPARE(currentRow(window), u"No: A cheetah"_s);

    // The picture shows every node, the hits filled.
    const int cheetah = picture(window)->selected();
    QVERIFY(cheetah != cat);
    const QRect box = picture(window)->viewportRect(cat);
    QVERIFY(picture(window)->viewport()->rect().contains(box));
    const QColor fill = pictureColour(window, box.center() + QPoint(box.width() / 2 - 4, 0));
    QVERIFY2(near(fill, HitFill), qPrintable(fill.name()));

    // Ctrl+F takes the player back to the search; nothing found, then the whole tree again.
    QTest::keyClick(outline(window), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(searchField(window)->hasFocus());
    QTest::keyClicks(searchField(window), u"zebra"_s);
    QCOMPARE(hitCount(window), u"Not found"_s);
    QCOMPARE(shownRows(window), QStringList{});
    QTest::keyClick(searchField(window), Qt::Key_Return); // no hit to go to
    searchField(window)->clear();
    QCOMPARE(shownRows(window).size(), 7);
    QCOMPARE(hitCount(window), QString());
    QCOMPARE(picture(window)->selected(), cheetah);
}

void tst_KnowledgeTreeWindow::selectingInOneViewSelectsInTheOther()
{
    // A chain long enough that neither view shows all of it at full size.
    QStringList lines;
    for (int p = 1; p <= 80; ++p)
        lines << u"question %1"_s.arg(p) << (p < 80 ? u"*%1"_s.arg(p + 1) : u"*1"_s)
              << u"object %1"_s.arg(p);
    load(lines);
    open();
    TreePicture* pic = picture(window);
    QTreeView* view = outline(window);

    // End in the outline: its last row, and the picture scrolls to it.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(currentRow(window), u"No: Object 1"_s);
    const int last = view->currentIndex().data(TreeOutlineModel::NodeRole).toInt();
    QCOMPARE(pic->selected(), last);
    QVERIFY(pic->viewport()->rect().contains(pic->viewportRect(last)));

    // A click on a box in the picture selects its row, and the outline scrolls to it.
    pic->zoomOut();
    const int target = last - 4;
    pic->ensureVisible(target);
    const QPoint at = pic->viewportRect(target).center();
    QVERIFY(pic->viewport()->rect().contains(at));
    QTest::mouseClick(pic->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(pic->selected(), target);
    QCOMPARE(view->currentIndex().data(TreeOutlineModel::NodeRole).toInt(), target);
    QVERIFY(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));

    // The keys walk the picture: Left goes up to the question, and its row follows.
    pic->setFocus();
    QTest::keyClick(pic, Qt::Key_Left);
    QCOMPARE(view->currentIndex().data(TreeOutlineModel::NodeRole).toInt(), pic->selected());

    // The loop's reference, found beside the last question, selects the full position when it
    // is opened. The selection stays when the search is cleared.
    QTest::keyClicks(searchField(window), u"question 80"_s);
    QTest::keyClick(searchField(window), Qt::Key_Return);
    searchField(window)->clear();
    QCOMPARE(currentRow(window), u"Yes: 80. Question 80?"_s);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(currentRow(window), u"Yes: Position no. 1, shown above"_s);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(currentRow(window), u"1. Question 1?"_s);
    QCOMPARE(pic->selected(), 0);
    QVERIFY(pic->viewport()->rect().contains(pic->viewportRect(0)));

    // Zooming: the buttons, the keys and fit to window.
    const qreal before = pic->zoom();
    QTest::mouseClick(window->findChild<QPushButton*>(u"zoomIn"_s), Qt::LeftButton);
    QVERIFY(pic->zoom() > before);
    QTest::keyClick(pic, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(pic->zoom(), before);
    // Enter presses the button that has the focus.
    auto* zoomIn = window->findChild<QPushButton*>(u"zoomIn"_s);
    zoomIn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(zoomIn, Qt::Key_Return);
    QVERIFY(pic->zoom() > before);
    QTest::keyClick(pic, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(pic->zoom(), before);
    QTest::keyClick(pic, Qt::Key_0, Qt::ControlModifier);
    const QSizeF whole = pic->pictureSize() * pic->zoom();
    QVERIFY(whole.width() <= pic->viewport()->width() + 1);
    QVERIFY(whole.height() <= pic->viewport()->height() + 1);
}

void tst_KnowledgeTreeWindow::enterOpensTheEditorThereAndTheChangeIsShown()
{
    load(Animals);
    open();
    QTreeView* view = outline(window);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down); // "Yes: 2. Does it bark?"
    QCOMPARE(currentRow(window), u"Yes: 2. Does it bark?"_s);

    ui->expectInput(u"Edit question number 2"_s, u"Enter in the new question."_s,
                    u"Does it bark?"_s, u"does it woof"_s);
    QString shownInTheEditor;
    bool overTheTree = false;
    ModalWatcher editor([&](QWidget* modal) {
        auto* view = qobject_cast<frmView*>(modal);
        if (!view)
            return;
        overTheTree = modal->parentWidget() == window && modal->isWindow();
        shownInTheEditor = view->findChild<QLabel*>(u"Label1"_s)->text() + u" / "_s +
                           view->findChild<QLabel*>(u"Label2"_s)->text();
        QTest::mouseClick(view->findChild<QPushButton*>(u"Command4"_s), Qt::LeftButton);
        QTest::mouseClick(view->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    });
    QTest::keyClick(view, Qt::Key_Return); // returns once the editor has closed
    QVERIFY(editor.ran());
    QVERIFY(overTheTree);
    QCOMPARE(shownInTheEditor, u"Position number: 2 / Does it bark?"_s);
    VERIFY_SCRIPT(*ui);

    // The editor saved as it closed; the tree shows the tables as they are now.
    QVERIFY(dir->read(KnowledgeFileName).contains("\r\ndoes it woof\r\n"));
    QCOMPARE(currentRow(window), u"Yes: 2. Does it woof?"_s);
    QVERIFY(picture(window)->accessibleDescription().contains(u"Does it woof?"_s));

    // A double click on an object in the picture opens the question it answers.
    auto* model = window->findChild<TreeOutlineModel*>();
    int cat = 0;
    while (model->indexOf(cat).isValid() && model->rowText(cat) != u"Yes: A cat"_s)
        ++cat;
    QVERIFY(model->indexOf(cat).isValid());
    TreePicture* pic = picture(window);
    pic->ensureVisible(cat);
    ModalWatcher second([&](QWidget* modal) {
        if (auto* view = qobject_cast<frmView*>(modal))
            shownInTheEditor = view->findChild<QLabel*>(u"Label1"_s)->text();
    });
    QTest::mouseDClick(pic->viewport(), Qt::LeftButton, {}, pic->viewportRect(cat).center());
    QVERIFY(second.ran());
    QCOMPARE(shownInTheEditor, u"Position number: 3"_s);
}

void tst_KnowledgeTreeWindow::savePicture_data()
{
    QTest::addColumn<QString>("chosen");  // in the test folder; empty for Cancel
    QTest::addColumn<QString>("filter");  // chosen in the box; empty for the first
    QTest::addColumn<QString>("written"); // the file that holds the picture afterwards
    QTest::addColumn<QString>("refused"); // what the box says, for a picture not saved
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("SVG") << u"tree.svg"_s << QString() << u"tree.svg"_s << QString() << false;
    QTest::newRow("PNG") << u"Tree.PNG"_s << QString() << u"Tree.PNG"_s << QString() << false;
    QTest::newRow("a name without an ending")
        << u"tree"_s << QString() << u"tree.svg"_s << QString() << false;
    QTest::newRow("a name without an ending, PNG chosen")
        << u"tree"_s << u"PNG picture (*.png)"_s << u"tree.png"_s << QString() << false;
    QTest::newRow("an ending other than the kind chosen")
        << u"tree.svg"_s << u"PNG picture (*.png)"_s << u"tree.svg"_s << QString() << false;
    QTest::newRow("cancelled") << QString() << QString() << QString() << QString() << false;
    // Never the knowledge file, whatever the player types.
    QTest::newRow("another ending")
        << u"objects.lst"_s << QString() << QString()
        << u"A picture is saved as SVG or PNG: let its name end in .svg or .png."_s << false;
    QTest::newRow("a folder that is not there") << u"missing/tree.svg"_s << QString() << QString()
                                                << u"No such file or directory"_s << false;
    QTest::newRow("a read-only folder")
        << u"ro/tree.svg"_s << QString() << QString() << QString() << true;
}

void tst_KnowledgeTreeWindow::savePicture()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QString, refused);
    QFETCH(bool, readOnly);
    load(Animals);
    const QByteArray knowledge = dir->read(KnowledgeFileName);
    std::unique_ptr<ReadOnlyFolder> folder;
    if (readOnly) {
        folder = std::make_unique<ReadOnlyFolder>(dir->filePath(u"ro"_s), ReadOnlyFolder::Files{});
        if (!folder->isReadOnly())
            SKIP_UNLESS_CAPABLE(ReadOnlyFolder::machineCanMakeOne(), folder->whyNot());
    }
    open();

    const QString path = chosen.isEmpty() ? QString() : dir->filePath(chosen);
    ui->expectSaveFile(u"Save picture"_s, path, filter);
    if (readOnly || !refused.isEmpty()) {
        const QString reason = readOnly ? u".+"_s : QRegularExpression::escape(refused);
        ui->expectMessageMatching(
            u"Save picture"_s,
            QRegularExpression(u"\\AThe picture could not be saved as "_s +
                               QRegularExpression::escape(QDir::toNativeSeparators(path)) +
                               u":\r\n"_s + reason + u"\\z"_s),
            Buttons::Ok, Icon::Exclamation);
    }
    QTest::mouseClick(window->findChild<QPushButton*>(u"savePicture"_s), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    QCOMPARE(ui->fileFilters.value(0), u"SVG picture (*.svg);;PNG picture (*.png)"_s);
    QVERIFY(ui->suggestedFiles.value(0).endsWith(u".svg"_s));

    QStringList files = QDir(dir->path()).entryList(QDir::Files);
    files.removeOne(KnowledgeFileName);
    QCOMPARE(files, written.isEmpty() ? QStringList{} : QStringList{written});
    QCOMPARE(dir->read(KnowledgeFileName), knowledge);
    if (readOnly)
        QVERIFY(QDir(dir->filePath(u"ro"_s)).entryList(QDir::Files).isEmpty());
    if (written.isEmpty())
        return;
    const QByteArray bytes = dir->read(written);
    if (written.endsWith(u".svg"_s)) {
        QVERIFY(bytes.startsWith("<?xml"));
        for (const char* text : {"1. Is it alive?", "A cheetah", ">yes<", ">no<"})
            QVERIFY2(bytes.contains(text), text);
    } else {
        const QImage image = QImage::fromData(bytes, "PNG");
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), picture(window)->pictureSize().toSize());
    }

    // The next save offers the same place; Ctrl+S saves too.
    ui->expectSaveFile(u"Save picture"_s, QString());
    QTest::keyClick(outline(window), Qt::Key_S, Qt::ControlModifier);
    VERIFY_SCRIPT(*ui);
    QCOMPARE(ui->suggestedFiles.value(1), dir->filePath(written));
}

void tst_KnowledgeTreeWindow::everyControlIsNamedAndTheCloseBoxCloses()
{
    load(Animals);
    open();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(window) ||
            control->window() != window)
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        QVERIFY(face);
        QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }
    // Tab goes round: search, outline, picture and the four buttons.
    QStringList order;
    QWidget* w = searchField(window);
    do {
        if (w->isVisibleTo(window) && (w->focusPolicy() & Qt::TabFocus))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != searchField(window));
    QCOMPARE(order, (QStringList{u"searchField"_s, u"outline"_s, u"picture"_s, u"zoomIn"_s,
                                 u"zoomOut"_s, u"fitToWindow"_s, u"savePicture"_s}));

    // Esc with the focus in the search field closes too, as does the close box.
    QTest::keyClicks(searchField(window), u"cat"_s);
    QTest::keyClick(searchField(window), Qt::Key_Escape);
    QTRY_VERIFY(!window);
    open();
    window->close();
    QTRY_VERIFY(!window);
}

QTEST_MAIN(tst_KnowledgeTreeWindow)
#include "tst_knowledgetreewindow.moc"
