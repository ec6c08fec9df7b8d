// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/WindowFlow.h"
#include "editor/frmView.h"
#include "game/frmMain2.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "support/Hangs.h"
#include "support/ModalWatcher.h"
#include "support/ReadOnlyFolder.h"
#include "support/Skips.h"
#include "support/TinyDisk.h"
#include "support/TopLevelWindows.h"
#include "support/WindowFixture.h"
#include "tree/KnowledgeTree.h"
#include "tree/KnowledgeTreeWindow.h"
#include "tree/TreeOutlineDelegate.h"
#include "tree/TreeOutlineModel.h"
#include "tree/TreePicture.h"

#include <QAbstractItemModelTester>
#include <QAbstractProxyModel>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <QWheelEvent>

#include <sys/stat.h>

#include <memory>

using namespace Qt::StringLiterals;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;
using Answer = UiServices::Answer;

namespace {

// Four objects under three questions; position 3 is also reached from position 4, which
// nothing leads to.
const QStringList Animals{u"is it alive"_s, u"*2"_s,     u"a rock"_s,       u"does it bark"_s,
                          u"a dog"_s,       u"*3"_s,     u"does it purr"_s, u"a cat"_s,
                          u"a cheetah"_s,   u"unused"_s, u"*3"_s,           u"a cow"_s};

const QString FoldedChoice = u"Save the tree as it is &folded now, not the whole tree"_s;
const QString PathChoice = u"Mark the &way of the game in progress"_s;

const QColor PathColour(0x6a, 0x1b, 0x9a);
const QColor HitFill(0xff, 0xee, 0x58);

// A full tree of count positions: position p asks "question p", its answers lead to positions
// 2p and 2p + 1 where there are such, else to objects.
QStringList balanced(int count)
{
    QStringList lines;
    for (int p = 1; p <= count; ++p)
        lines << u"question %1"_s.arg(p)
              << (2 * p <= count ? u"*%1"_s.arg(2 * p) : u"object %1 yes"_s.arg(p))
              << (2 * p + 1 <= count ? u"*%1"_s.arg(2 * p + 1) : u"object %1 no"_s.arg(p));
    return lines;
}

// Position p's question leads on to p + 1 on yes, up to the last, whose yes leads back to 1.
QStringList chain(int count)
{
    QStringList lines;
    for (int p = 1; p <= count; ++p)
        lines << u"question %1"_s.arg(p) << (p < count ? u"*%1"_s.arg(p + 1) : u"*1"_s)
              << u"object %1"_s.arg(p);
    return lines;
}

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
    void aLessonShowsInTheTreeBesideTheNextGame();
    void anEditFromTheGameShowsInTheTreeBesideIt();
    void searchFiltersMarksAndSteps();
    void selectingInOneViewSelectsInTheOther();
    void enterOpensTheEditorThereAndTheChangeIsShown();
    void savePicture_data();
    void savePicture();
    void everyControlIsNamedAndTheCloseBoxCloses();

    void opensAtTheGamesPositionWithWhatLiesNear();
    void foldingFromTheKeyboard_data();
    void foldingFromTheKeyboard();
    void aClickOnTheFoldMarkFoldsInBothViews();
    void zoomStaysWithTheSelectionAndThePointer();
    void searchHitsFarAwayComeWhollyIntoView();
    void fitToWindowNeedsNoScrollBar_data();
    void fitToWindowNeedsNoScrollBar();
    void outlineCutsLongTextsShowsThemWholeAndFollowsAcross();
    void outlineWidthIsKeptBetweenOpenings();
    void outlineModelHoldsWhileSearchingAndFolding();
    void savedPictureIsWhatWasAskedFor_data();
    void savedPictureIsWhatWasAskedFor();
    void pictureTargetThatIsNoPlainFileIsRefused_data();
    void pictureTargetThatIsNoPlainFileIsRefused();
    void fullDiskIsNamedForEitherKind_data();
    void fullDiskIsNamedForEitherKind();
    void pictureOfTheShippedKnowledgeHasNoEdgeUnderABox();
    void everyBoxTellsWhatItIsAtEveryZoom();
    void pictureShowsItsFocusAndTheDesktopsColours();
    void savedPictureHoldsWholeTexts();

private:
    void load(const QStringList& lines);
    QPointer<KnowledgeTreeWindow> open();
    static QStringList shownRows(KnowledgeTreeWindow* window);
    static QString currentRow(KnowledgeTreeWindow* window);
    // The outline's row of node as the view has it; invalid where the search leaves it out.
    QModelIndex outlineRow(int node) const;
    static TreePicture* picture(QWidget* window);
    static QTreeView* outline(QWidget* window);
    static QLineEdit* searchField(QWidget* window);
    static QString hitCount(QWidget* window);
    static QColor pictureColour(QWidget* window, QPoint at);
    // Both views show the same nodes: a row is open in the outline where the picture shows
    // the question's answers.
    void viewsAgree(const KnowledgeTree& tree);
    int nodeOf(int position) const { return KnowledgeTree::build(*m).fullNode(qint16(position)); }
    int selectedPosition() const;
    void startGame(const std::vector<bool>& replies);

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

QModelIndex tst_KnowledgeTreeWindow::outlineRow(int node) const
{
    auto* model = window->findChild<TreeOutlineModel*>();
    const QModelIndex source = model->indexOf(node);
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(outline(window)->model());
    return proxy ? proxy->mapFromSource(source) : source;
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

    // F3 opens the tree beside the game.
    QTest::keyClick(game, Qt::Key_F3); // returns at once: the tree is not modal
    window = game->findChild<KnowledgeTreeWindow*>();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!window->isModal());
    QVERIFY(window->isWindow());
    QCOMPARE(window->parentWidget(), game.data());
    QCOMPARE(game->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(shownRows(window), (QStringList{
                                    u"1. Is it alive?  (this game: yes)"_s,
                                    u"Yes: 2. Does it bark?  (this game: no)"_s,
                                    u"Yes: A dog"_s,
                                    u"No: 3. Does it purr?  (this game is here)"_s,
                                    u"Yes: A cat"_s,
                                    u"No: A cheetah"_s,
                                    u"No: A rock"_s,
                                }));
    QCOMPARE(currentRow(window), u"No: 3. Does it purr?  (this game is here)"_s);
    QCOMPARE(picture(window)->selected(),
             outline(window)->currentIndex().data(TreeOutlineModel::NodeRole).toInt());
    // The question the game has answered is drawn with the path's border (the view scrolled
    // to it, as a player would, where the window is too narrow to show it beside the game's
    // position).
    picture(window)->horizontalScrollBar()->setValue(
        picture(window)->horizontalScrollBar()->minimum());
    picture(window)->verticalScrollBar()->setValue(picture(window)->verticalScrollBar()->minimum());
    const QRect first = picture(window)->viewportRect(0);
    QColor pathBorder = pictureColour(window, QPoint(first.left(), first.center().y()));
    QVERIFY2(near(pathBorder, PathColour), qPrintable(pathBorder.name()));
    QCOMPARE(window->findChild<QLabel*>(u"figures"_s)->text(),
             u"4 objects and 3 questions; a guess after 2.25 questions on average, at "
             "most 3; 996 of 1000 positions free; 1 position no answer leads to"_s);

    // The player answers in the game while the tree is open, and the tree follows: the row
    // answered...
    QTest::mouseClick(game->findChild<QRadioButton*>(u"Yes3"_s), Qt::LeftButton);
    QCOMPARE(row(4), u"Is it a cat? "_s);
    QCOMPARE(currentRow(window), u"Yes: A cat  (this game is here)"_s);
    // ...an answer changed...
    QTest::mouseClick(game->findChild<QRadioButton*>(u"No1"_s), Qt::LeftButton);
    QCOMPARE(row(2), u"Is it a rock? "_s);
    QCOMPARE(currentRow(window), u"No: A rock  (this game is here)"_s);
    QVERIFY(shownRows(window).contains(u"1. Is it alive?  (this game: no)"_s));

    // A second F3 brings the open tree to the front instead of opening another.
    game->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game));
    QTest::keyClick(game, Qt::Key_F3);
    QCOMPARE(game->findChildren<KnowledgeTreeWindow*>().size(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), window.data());

    // A selection the player moved stays where they put it as the game goes on.
    QTreeView* view = outline(window);
    view->setFocus();
    int dog = 0;
    auto* model = window->findChild<TreeOutlineModel*>();
    while (model->indexOf(dog).isValid() && model->rowText(dog) != u"Yes: A dog"_s)
        ++dog;
    QVERIFY(model->indexOf(dog).isValid());
    view->setCurrentIndex(outlineRow(dog));
    QTest::mouseClick(game->findChild<QRadioButton*>(u"Yes1"_s), Qt::LeftButton);
    QCOMPARE(row(2), u"Does it bark?"_s);
    QCOMPARE(currentRow(window), u"Yes: A dog"_s);
    QCOMPARE(picture(window)->selected(), dog);

    // A new game (Ctrl+N): a fresh ladder, and the tree's way of the game is gone.
    game->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), game.data());
    const QByteArray before = dir->read(KnowledgeFileName);
    QTest::keyClick(game, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!game->findChild<QFrame*>(u"Frame12"_s)->isVisible());
    QCOMPARE(row(1), u"Is it alive?"_s);
    QVERIFY(shownRows(window).contains(u"1. Is it alive?  (this game is here)"_s));
    QCOMPARE(dir->read(KnowledgeFileName), before);

    // Esc (or Ctrl+W) closes the tree; the game goes on.
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window.data());
    QTest::keyClick(outline(window), Qt::Key_Escape);
    QTRY_VERIFY(!window);
    QTest::mouseClick(game->findChild<QRadioButton*>(u"No1"_s), Qt::LeftButton);
    QCOMPARE(row(2), u"Is it a rock? "_s);
    game->close();
    QTRY_VERIFY(!game);
}

// The editor opened from the game's menu while the tree is open: the tree shows the edit once the
// editor has closed, and the ladder stays as it was.
void tst_KnowledgeTreeWindow::anEditFromTheGameShowsInTheTreeBesideIt()
{
    load(Animals);
    QPointer<frmMain2> game = WindowFlow::gameWindow(*m, *ui);
    game->show();
    QVERIFY(QTest::qWaitForWindowActive(game));
    QTest::keyClick(game, Qt::Key_F3);
    window = game->findChild<KnowledgeTreeWindow*>();
    QVERIFY(window);
    game->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), game.data());
    QTest::keyClick(game, Qt::Key_Y);
    ui->expectInput(u"Edit question number 2"_s, u"Enter in the new question."_s,
                    u"Does it bark?"_s, u"does it woof"_s);
    ModalWatcher editor([&](QWidget* modal) {
        QTest::mouseClick(modal->findChild<QPushButton*>(u"Command7"_s), Qt::LeftButton);
        QTest::mouseClick(modal->findChild<QPushButton*>(u"Command4"_s), Qt::LeftButton);
        QTest::mouseClick(modal->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    });
    editor.skip(window);
    QTest::keyClick(game, Qt::Key_F1); // returns once the editor has closed
    QVERIFY(editor.ran());
    VERIFY_SCRIPT(*ui);
    QCOMPARE(game->findChild<QLabel*>(u"Label12"_s)->text(), u"Does it bark?"_s);
    QCOMPARE(currentRow(window), u"Yes: 2. Does it woof?  (this game is here)"_s);
    game->close();
    QTRY_VERIFY(!game);
    QTRY_VERIFY(!window);
}

// The tree open beside the game through a lesson: it closes with the game window as the
// learning window takes over, and comes back beside the next game with the new object in it.
void tst_KnowledgeTreeWindow::aLessonShowsInTheTreeBesideTheNextGame()
{
    load(Animals);
    QPointer<frmMain2> game = WindowFlow::gameWindow(*m, *ui);
    game->show();
    QVERIFY(QTest::qWaitForWindowActive(game));
    QTest::keyClick(game, Qt::Key_F3);
    window = game->findChild<KnowledgeTreeWindow*>();
    QVERIFY(window);
    game->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game));
    for (Qt::Key key : {Qt::Key_Y, Qt::Key_N, Qt::Key_N})
        QTest::keyClick(game, key);
    QCOMPARE(currentRow(window), u"No: A cheetah  (this game is here)"_s);
    QTest::keyClick(game, Qt::Key_N); // not a cheetah
    QTRY_VERIFY(!game);
    QTRY_VERIFY(!window);

    QWidget* learning = nullptr;
    QTRY_VERIFY((learning = openWindow(u"frmAdd"_s)));
    QVERIFY(QTest::qWaitForWindowActive(learning));
    QTest::keyClicks(learning->findChild<QLineEdit*>(u"Text1"_s), u"a lion"_s);
    QTest::keyClick(learning->findChild<QLineEdit*>(u"Text1"_s), Qt::Key_Tab);
    QTest::keyClicks(learning->findChild<QLineEdit*>(u"Text2"_s), u"Does it have a mane?"_s);
    ui->expectMessageMatching(u"Add - Step 2"_s, QRegularExpression(u"a lion"_s),
                              UiServices::Buttons::YesNoCancel, UiServices::Icon::Question,
                              UiServices::Answer::Yes);
    QTest::mouseClick(learning->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);

    QTRY_VERIFY((game = qobject_cast<frmMain2*>(openWindow(u"frmMain2"_s))));
    QTRY_VERIFY((window = game->findChild<KnowledgeTreeWindow*>()));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!window->isModal());
    QVERIFY(window->findChild<QLabel*>(u"figures"_s)->text().startsWith(u"5 objects"_s));
    QVERIFY(shownRows(window).contains(u"1. Is it alive?  (this game is here)"_s));
    // The new game says what was learnt, until its first answer.
    auto* note = game->findChild<QLabel*>(u"note"_s);
    QCOMPARE(note->text(), u"Askalot now knows a lion."_s);
    QTest::keyClick(game, Qt::Key_Y);
    QCOMPARE(note->text(), QString());
    QCOMPARE(currentRow(window), u"Yes: 2. Does it bark?  (this game is here)"_s);
    game->close();
    QTRY_VERIFY(!game);
    QTRY_VERIFY(!window);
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

    // Esc in the search field clears the search first, and the whole tree shows again; a second
    // Esc closes the window, as does the close box.
    QTest::keyClicks(searchField(window), u"cat"_s);
    QCOMPARE(shownRows(window).size(), 4);
    QTest::keyClick(searchField(window), Qt::Key_Escape);
    QCOMPARE(searchField(window)->text(), QString());
    QCOMPARE(shownRows(window).size(), 7);
    QTest::qWait(50);
    QVERIFY(window && window->isVisible());
    QTest::keyClick(searchField(window), Qt::Key_Escape);
    QTRY_VERIFY(!window);
    // Ctrl+W closes it as Esc does.
    open();
    QTest::keyClick(outline(window), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!window);
    open();
    window->close();
    QTRY_VERIFY(!window);
}

void tst_KnowledgeTreeWindow::viewsAgree(const KnowledgeTree& tree)
{
    auto* model = window->findChild<TreeOutlineModel*>();
    QTreeView* view = outline(window);
    TreePicture* pic = picture(window);
    for (int i = 0; i < tree.size(); ++i) {
        bool inOutline = outlineRow(i).isValid();
        for (int up = tree.node(i).parent; inOutline && up >= 0; up = tree.node(up).parent)
            inOutline = view->isExpanded(outlineRow(up));
        QVERIFY2(inOutline == pic->isShown(i), qPrintable(model->rowText(i)));
    }
}

void tst_KnowledgeTreeWindow::startGame(const std::vector<bool>& replies)
{
    m->PageBase = 1;
    m->CurrentRow = qint16(replies.size() + 1);
    for (std::size_t k = 0; k < replies.size(); ++k)
        m->YesReplies[k + 1] = replies[k];
}

void tst_KnowledgeTreeWindow::opensAtTheGamesPositionWithWhatLiesNear()
{
    load(balanced(511));
    // Yes, no, yes, no, yes: from position 1 by 2, 5, 10 and 21 to 42.
    startGame({true, false, true, false, true});
    open();
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    TreePicture* pic = picture(window);
    const int here = tree.fullNode(42);
    QCOMPARE(pic->selected(), here);
    QCOMPARE(currentRow(window), u"Yes: 42. Question 42?  (this game is here)"_s);

    // At the normal size of the desktop's text, the box whole in the view with room round it.
    QCOMPARE(pic->zoom(), 1.0);
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QVERIFY(pic->textHeight() >= QFontMetricsF(desktop).height() - 0.01);
    QVERIFY(pic->viewport()->rect().adjusted(4, 4, -4, -4).contains(pic->viewportRect(here)));

    // The way there and three levels below it unfolded, everything else folded, telling what
    // lies below.
    auto* model = window->findChild<TreeOutlineModel*>();
    for (int p : {1, 2, 5, 10, 21, 42, 84, 85, 168, 171})
        QVERIFY2(outline(window)->isExpanded(outlineRow(tree.fullNode(p))),
                 qPrintable(u"%1"_s.arg(p)));
    const std::vector<std::pair<int, QString>> folded{
        {3, u"No: 3. Question 3?  (256 objects)"_s},
        {43, u"No: 43. Question 43?  (16 objects)"_s},
        {336, u"Yes: 336. Question 336?  (2 objects)"_s},
    };
    for (const auto& [position, row] : folded) {
        const int node = tree.fullNode(qint16(position));
        QVERIFY(!outline(window)->isExpanded(outlineRow(node)));
        QVERIFY(!pic->isShown(tree.node(node).yes));
        QCOMPARE(model->rowText(node), row);
    }
    viewsAgree(tree);
}

void tst_KnowledgeTreeWindow::foldingFromTheKeyboard_data()
{
    QTest::addColumn<bool>("inPicture");
    QTest::newRow("in the outline") << false;
    QTest::newRow("in the picture") << true;
}

void tst_KnowledgeTreeWindow::foldingFromTheKeyboard()
{
    QFETCH(bool, inPicture);
    load(balanced(511));
    open(); // at position 1, the questions of the first three levels unfolded
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    QWidget* keys = inPicture ? static_cast<QWidget*>(picture(window)) : outline(window);
    keys->setFocus();
    auto isOpen = [&](int position) {
        return outline(window)->isExpanded(outlineRow(tree.fullNode(qint16(position))));
    };

    struct Step
    {
        Qt::Key key;
        QString row;           // the current row afterwards, the same in both views
        std::vector<int> open; // questions unfolded afterwards
        std::vector<int> shut; // and folded
    };
    const QString eight = u"Yes: 8. Question 8?"_s;
    const QString eightFolded = u"Yes: 8. Question 8?  (64 objects)"_s;
    const std::vector<Step> steps{
        {Qt::Key_Down, u"Yes: 2. Question 2?"_s, {1, 2}, {}},
        {Qt::Key_Down, u"Yes: 4. Question 4?"_s, {4}, {}},
        {Qt::Key_Down, eightFolded, {}, {8}},
        {Qt::Key_Right, eight, {8}, {16}},
        {Qt::Key_Right, u"Yes: 16. Question 16?  (32 objects)"_s, {8}, {16}},
        {Qt::Key_Left, eight, {8}, {16}},
        {Qt::Key_Left, eightFolded, {}, {8}},
        {Qt::Key_Plus, eight, {8}, {}},
        {Qt::Key_Minus, eightFolded, {}, {8}},
        {Qt::Key_Asterisk, eight, {8, 16, 32, 64, 128, 143, 256, 287}, {}},
        {Qt::Key_Slash, eightFolded, {}, {8, 16, 256}},
        {Qt::Key_Right, eight, {8}, {16, 17}},
        {Qt::Key_Left, eightFolded, {}, {8}},
        {Qt::Key_Left, u"Yes: 4. Question 4?"_s, {4}, {8}},
        {Qt::Key_Up, u"Yes: 2. Question 2?"_s, {2}, {}},
        {Qt::Key_End, u"No: 15. Question 15?  (64 objects)"_s, {3, 7}, {15}},
        {Qt::Key_Home, u"1. Question 1?"_s, {1}, {}},
    };
    for (const Step& step : steps) {
        const int before = picture(window)->selected();
        const QPoint stood = picture(window)->viewportRect(before).topLeft();
        QTest::keyClick(keys, step.key);
        // Folding and unfolding leave the question where it stands across the picture, and up
        // and down too where the picture is higher than the view (a lower one stands in the
        // middle).
        if (picture(window)->selected() == before) {
            const QPoint now = picture(window)->viewportRect(before).topLeft();
            QCOMPARE(now.x(), stood.x());
            if (picture(window)->verticalScrollBar()->maximum() > 0)
                QCOMPARE(now.y(), stood.y());
        }
        QCOMPARE(currentRow(window), step.row);
        QCOMPARE(picture(window)->selected(),
                 outline(window)->currentIndex().data(TreeOutlineModel::NodeRole).toInt());
        for (int p : step.open)
            QVERIFY2(isOpen(p), qPrintable(u"%1 after %2"_s.arg(p).arg(step.row)));
        for (int p : step.shut)
            QVERIFY2(!isOpen(p), qPrintable(u"%1 after %2"_s.arg(p).arg(step.row)));
        viewsAgree(tree);
        // The target of every move stands whole in the picture.
        TreePicture* pic = picture(window);
        QVERIFY(pic->viewport()->rect().contains(pic->viewportRect(pic->selected())));
    }
}

void tst_KnowledgeTreeWindow::aClickOnTheFoldMarkFoldsInBothViews()
{
    load(balanced(511));
    open();
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    TreePicture* pic = picture(window);
    const int eight = tree.fullNode(8);
    pic->ensureVisible(eight);
    QTest::mouseClick(pic->viewport(), Qt::LeftButton, {}, pic->foldMarkRect(eight).center());
    QVERIFY(outline(window)->isExpanded(outlineRow(eight)));
    QVERIFY(pic->isShown(tree.node(eight).yes));
    QCOMPARE(currentRow(window), u"Yes: 8. Question 8?"_s);
    QTest::mouseClick(pic->viewport(), Qt::LeftButton, {}, pic->foldMarkRect(eight).center());
    QVERIFY(!outline(window)->isExpanded(outlineRow(eight)));
    viewsAgree(tree);

    // The outline's own fold mark, left of the row, folds the picture.
    QTreeView* view = outline(window);
    const QModelIndex two = outlineRow(tree.fullNode(2));
    const QRect row = view->visualRect(two);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - view->indentation() / 2, row.center().y()));
    QVERIFY(!view->isExpanded(two));
    QVERIFY(!pic->isShown(tree.node(tree.fullNode(2)).yes));
    viewsAgree(tree);
}

void tst_KnowledgeTreeWindow::zoomStaysWithTheSelectionAndThePointer()
{
    load(balanced(511));
    open();
    TreePicture* pic = picture(window);
    pic->setFocus();
    QTest::keyClick(pic, Qt::Key_End); // a box at the bottom of the view
    const int chosen = pic->selected();
    const QRect room = pic->viewport()->rect();
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(pic, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY2(room.contains(pic->viewportRect(chosen)), qPrintable(u"in %1"_s.arg(i)));
    }
    for (int i = 0; i < 12; ++i) {
        QTest::mouseClick(window->findChild<QPushButton*>(u"zoomOut"_s), Qt::LeftButton);
        QVERIFY2(room.contains(pic->viewportRect(chosen)), qPrintable(u"out %1"_s.arg(i)));
    }
    QTest::keyClick(pic, Qt::Key_0, Qt::ControlModifier);
    QVERIFY(room.contains(pic->viewportRect(chosen)));

    // The wheel zooms about the pointer: over the selected box, the box stays under it.
    auto wheel = [&](QPoint at, int delta) {
        QWheelEvent event(at, pic->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pic->viewport(), &event);
    };
    // With the selection out of view, the wheel zooms about the pointer: the box under it
    // stays under it.
    QTest::keyClick(pic, Qt::Key_Home);
    QTest::keyClick(pic, Qt::Key_Asterisk); // larger than the view: a smaller picture is centred
    pic->verticalScrollBar()->setValue(pic->verticalScrollBar()->maximum() / 3);
    pic->horizontalScrollBar()->setValue(pic->horizontalScrollBar()->maximum());
    QVERIFY(!room.intersects(pic->viewportRect(0)));
    auto boxInView = [&] {
        for (int i = 0; i < 2 * 511 + 1; ++i) {
            if (pic->isShown(i) && room.adjusted(40, 40, -40, -40).contains(pic->viewportRect(i)))
                return i;
        }
        return -1;
    };
    const int under = boxInView();
    QVERIFY(under >= 0);
    for (int i = 0; i < 2; ++i) {
        const QPoint at = pic->viewportRect(under).center();
        const qreal before = pic->zoom();
        wheel(at, 120);
        QVERIFY(pic->zoom() > before);
        QVERIFY2((pic->viewportRect(under).center() - at).manhattanLength() <= 3,
                 qPrintable(u"wheel %1"_s.arg(i)));
    }
    // Chosen, it stays in view however the wheel zooms, far from it too.
    QTest::mouseClick(pic->viewport(), Qt::LeftButton, {}, pic->viewportRect(under).center());
    QCOMPARE(pic->selected(), under);
    for (int i = 0; i < 3; ++i) {
        wheel(QPoint(2, 2), 120);
        QVERIFY2(room.contains(pic->viewportRect(under)), qPrintable(u"corner %1"_s.arg(i)));
    }
    for (int i = 0; i < 12; ++i) {
        wheel(QPoint(2, 2), -120);
        QVERIFY2(room.contains(pic->viewportRect(under)), qPrintable(u"out %1"_s.arg(i)));
    }
}

void tst_KnowledgeTreeWindow::searchHitsFarAwayComeWhollyIntoView()
{
    load(balanced(511));
    open();
    TreePicture* pic = picture(window);
    QTreeView* view = outline(window);
    QTest::keyClicks(searchField(window), u"object 4"_s);
    QCOMPARE(hitCount(window), u"200 found"_s);
    const QRect room = pic->viewport()->rect().adjusted(8, 8, -8, -8);
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(searchField(window), i % 2 ? Qt::Key_F3 : Qt::Key_Return);
        const QRect box = pic->viewportRect(pic->selected());
        QVERIFY2(room.contains(box), qPrintable(currentRow(window)));
        const QRect row = view->visualRect(view->currentIndex());
        QVERIFY2(row.left() - view->indentation() >= 0 && row.left() < view->viewport()->width(),
                 qPrintable(currentRow(window)));
        // Far steps: on to a hit some way down the tree.
        for (int skip = 0; skip < 4; ++skip)
            QTest::keyClick(searchField(window), Qt::Key_F3);
    }
    // Back from the last to the first.
    QTest::keyClick(searchField(window), Qt::Key_F3, Qt::ShiftModifier);
    QVERIFY(room.contains(pic->viewportRect(pic->selected())));
}

void tst_KnowledgeTreeWindow::fitToWindowNeedsNoScrollBar_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("unfoldAll");
    QTest::newRow("as it opens") << balanced(511) << false;
    QTest::newRow("a full tree unfolded") << balanced(511) << true;
    QTest::newRow("a chain unfolded") << chain(80) << true;
    QTest::newRow("four objects") << Animals << false;
}

void tst_KnowledgeTreeWindow::fitToWindowNeedsNoScrollBar()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, unfoldAll);
    load(lines);
    open();
    TreePicture* pic = picture(window);
    pic->setFocus();
    if (unfoldAll) {
        QTest::keyClick(pic, Qt::Key_Home);
        QTest::keyClick(pic, Qt::Key_Asterisk);
    }
    QTest::mouseClick(window->findChild<QPushButton*>(u"fitToWindow"_s), Qt::LeftButton);
    // The scroll bars go on the next turn of the event loop.
    QTRY_VERIFY(!pic->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(!pic->verticalScrollBar()->isVisible());
    const QSizeF whole = pic->pictureSize() * pic->zoom();
    QVERIFY(whole.width() <= pic->viewport()->width());
    QVERIFY(whole.height() <= pic->viewport()->height());
    // Zoomed out so far, the largest branches still carry their names.
    if (unfoldAll && lines.size() > 1000) {
        const QImage shot = pic->viewport()->grab().toImage();
        const QRect first = pic->viewportRect(0);
        int dark = 0;
        for (int x = first.left(); x < std::min(shot.width(), first.left() + 80); ++x) {
            for (int y = std::max(0, first.center().y() - 6); y < first.center().y() + 6; ++y)
                dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
        }
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
    }
}

void tst_KnowledgeTreeWindow::outlineCutsLongTextsShowsThemWholeAndFollowsAcross()
{
    const QString longQuestion =
        u"does it live in the sea, in a river, in a lake or in a pond, and does it swim "
        "with fins rather than with legs"_s;
    load({u"is it alive"_s, u"*2"_s, u"a rock"_s, longQuestion, u"a fish"_s, u"a frog"_s});
    open();
    QTreeView* view = outline(window);
    auto* model = window->findChild<TreeOutlineModel*>();
    const QModelIndex row = outlineRow(nodeOf(2));
    const QString text = model->rowText(nodeOf(2));
    QVERIFY(text.endsWith(u"rather than with legs?"_s));
    // At least as wide as the view, but not as wide as the text, which ends in an ellipsis;
    // the tool tip has it whole.
    QVERIFY(view->header()->sectionSize(0) >= view->viewport()->width());
    QVERIFY(view->fontMetrics().horizontalAdvance(text) > view->visualRect(row).width());
    QVERIFY(row.data(Qt::ToolTipRole).toString().startsWith(text + u"\n"_s));
    // Cut where the view's visible part ends, after a whole letter, whatever the scroll across:
    // the start of the text, then the ellipsis.
    auto* rows = qobject_cast<TreeOutlineDelegate*>(view->itemDelegate());
    QVERIFY(rows);
    const QString ellipsis(QChar(0x2026));
    view->header()->resizeSection(0, view->viewport()->width() * 3);
    QScrollBar* across = view->horizontalScrollBar();
    QVERIFY(across->maximum() > 0);
    for (int value : {0, across->maximum() / 3, across->maximum()}) {
        across->setValue(value);
        const TreeOutlineDelegate::Shown shown = rows->shown(row);
        const QString at = u"scrolled to %1: %2"_s.arg(value).arg(shown.text);
        QVERIFY2(shown.text.endsWith(ellipsis), qPrintable(at));
        QVERIFY2(text.startsWith(shown.text.chopped(1)), qPrintable(at));
        const int right =
            view->visualRect(row).left() + view->fontMetrics().horizontalAdvance(shown.text);
        QVERIFY2(right <= view->viewport()->width(), qPrintable(at));
    }
    across->setValue(0);

    // A hit beyond the cut: the row shows the part that matches, marked.
    QTest::keyClicks(searchField(window), u"FINS"_s);
    const QModelIndex hit = outlineRow(nodeOf(2));
    QVERIFY(hit.isValid());
    const TreeOutlineDelegate::Shown found = rows->shown(hit);
    QVERIFY2(found.markFrom >= 0, qPrintable(found.text));
    QCOMPARE(found.text.mid(found.markFrom, found.markLength), u"fins"_s);
    QVERIFY2(
        found.text.startsWith(u"Yes: 2. Does"_s),
        qPrintable(
            u"%1 %2 %3"_s.arg(found.text).arg(found.markFrom).arg(view->visualRect(hit).width())));
    const QString shortHit = rows->shown(outlineRow(nodeOf(1))).text;
    QCOMPARE(rows->shown(outlineRow(nodeOf(1))).markFrom, -1); // a question that leads there
    QCOMPARE(shortHit, u"1. Is it alive?"_s);
    searchField(window)->clear();

    // Deep rows: the view scrolls across to the selected row's start and back.
    load(chain(80));
    window->close();
    QTRY_VERIFY(!window);
    open();
    view = outline(window);
    QTest::keyClicks(searchField(window), u"question 80"_s);
    QTest::keyClick(searchField(window), Qt::Key_Return);
    searchField(window)->clear();
    QCOMPARE(currentRow(window), u"Yes: 80. Question 80?"_s);
    QRect current = view->visualRect(view->currentIndex());
    QVERIFY(view->horizontalScrollBar()->value() > 0);
    QVERIFY2(current.left() - view->indentation() >= 0 &&
                 current.left() < view->viewport()->width() / 2,
             qPrintable(u"%1"_s.arg(current.left())));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home);
    current = view->visualRect(view->currentIndex());
    QCOMPARE(currentRow(window), u"1. Question 1?"_s);
    QVERIFY(current.left() - view->indentation() >= 0);
    QCOMPARE(view->horizontalScrollBar()->value(), 0);
}

void tst_KnowledgeTreeWindow::outlineWidthIsKeptBetweenOpenings()
{
    load(Animals);
    // The width alone, as earlier versions kept it, is what the player had last.
    ui->saveSetting(u"Askalot"_s, u"Knowledge tree"_s, u"Outline width"_s, u"260"_s);
    open();
    QCOMPARE(outline(window)->width(), 260);
    auto* splitter = window->findChild<QSplitter*>(u"splitter"_s);
    QWidget* handle = splitter->handle(1);
    const int before = outline(window)->width();
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    for (int dx = 10; dx <= 90; dx += 10)
        QTest::mouseMove(handle, from + QPoint(dx, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(90, 0));
    const int moved = outline(window)->width();
    QVERIFY2(moved > before + 40, qPrintable(u"%1 -> %2"_s.arg(before).arg(moved)));
    window->close();
    QTRY_VERIFY(!window);
    open();
    QCOMPARE(outline(window)->width(), moved);
}

void tst_KnowledgeTreeWindow::outlineModelHoldsWhileSearchingAndFolding()
{
    load(balanced(255));
    startGame({false, true});
    open();
    auto* model = window->findChild<TreeOutlineModel*>();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTreeView* view = outline(window);
    TreePicture* pic = picture(window);

    // Searching, a letter at a time, down to nothing found and back.
    QTest::keyClicks(searchField(window), u"object 1x"_s);
    QCOMPARE(hitCount(window), u"Not found"_s);
    QTest::keyClick(searchField(window), Qt::Key_Backspace);
    QTest::keyClick(searchField(window), Qt::Key_Return);
    // Folding under the filter, in both views.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Asterisk);
    QTest::keyClick(view, Qt::Key_Slash);
    searchField(window)->clear();
    // And folding without it.
    for (QWidget* keys : {static_cast<QWidget*>(view), static_cast<QWidget*>(pic)}) {
        keys->setFocus();
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_Asterisk, Qt::Key_Down, Qt::Key_Down,
                            Qt::Key_Left, Qt::Key_Right, Qt::Key_Slash, Qt::Key_Minus, Qt::Key_Plus,
                            Qt::Key_End, Qt::Key_Left, Qt::Key_Home, Qt::Key_Slash})
            QTest::keyClick(keys, key);
    }
    QTest::keyClicks(searchField(window), u"question 2"_s);
    searchField(window)->clear();
    viewsAgree(KnowledgeTree::build(*m));
}

void tst_KnowledgeTreeWindow::savedPictureIsWhatWasAskedFor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inGame");
    QTest::addColumn<bool>("asFolded"); // else the whole tree
    QTest::addColumn<bool>("withPath");
    QTest::newRow("PNG as folded, with the game's way") << u"tree.png"_s << true << true << true;
    QTest::newRow("PNG of the whole tree, without the way")
        << u"tree.png"_s << true << false << false;
    QTest::newRow("SVG as folded") << u"tree.svg"_s << false << true << false;
    QTest::newRow("SVG of the whole tree") << u"tree.svg"_s << false << false << false;
    QTest::newRow("cancelled") << QString() << true << true << true;
}

void tst_KnowledgeTreeWindow::savedPictureIsWhatWasAskedFor()
{
    QFETCH(QString, name);
    QFETCH(bool, inGame);
    QFETCH(bool, asFolded);
    QFETCH(bool, withPath);
    load(balanced(127));
    if (inGame)
        startGame({true, true}); // at position 4
    open();
    TreePicture* pic = picture(window);
    // The search's marks and the selection are the window's, not the picture's.
    QTest::keyClicks(searchField(window), u"object"_s);
    QTest::keyClick(searchField(window), Qt::Key_Return);

    const QString path = name.isEmpty() ? QString() : dir->filePath(name);
    // One box: the name, and what to draw where there is a choice, as folded and with the
    // game's way unless the player says otherwise.
    QList<UiServices::SaveChoice> choices{{FoldedChoice, asFolded}};
    if (inGame)
        choices.append({PathChoice, withPath});
    ui->expectSaveFile(u"Save picture"_s, path, QString(), choices);
    QTest::mouseClick(window->findChild<QPushButton*>(u"savePicture"_s), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    for (const UiServices::SaveChoice& offered : ui->offeredChoices.value(0))
        QVERIFY(offered.checked);
    if (name.isEmpty()) {
        QVERIFY(QDir(dir->path()).entryList({u"*.png"_s, u"*.svg"_s}, QDir::Files).isEmpty());
        return;
    }

    const bool whole = !asFolded;
    QVERIFY(pic->renderSize(true).height() > pic->renderSize(false).height());
    const QByteArray bytes = dir->read(name);
    if (name.endsWith(u".png"_s)) {
        const QImage image = QImage::fromData(bytes, "PNG");
        QCOMPARE(image.size(), (pic->renderSize(whole) * pic->devicePixelRatioF()).toSize());
        int hit = 0, way = 0, chosen = 0;
        const QColor highlight = pic->palette().color(QPalette::Highlight);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                hit += c == HitFill ? 1 : 0;
                way += c == PathColour ? 1 : 0;
                chosen += c == highlight ? 1 : 0;
            }
        }
        QCOMPARE(hit, 0);
        QCOMPARE(chosen, 0);
        QCOMPARE(way > 0, withPath);
    } else {
        // The window's own family, which the system has, and the texts as texts.
        const QString family = QFontInfo(pic->pictureFont()).family();
        QVERIFY2(bytes.contains(QByteArray("font-family=\"" + family.toUtf8() + "\"")),
                 qPrintable(family));
        QCOMPARE(bytes.count("font-family=\""),
                 bytes.count(QByteArray("font-family=\"" + family.toUtf8() + "\"")));
        QVERIFY(!bytes.contains("MS Sans Serif"));
        QVERIFY(bytes.contains(">1. Question 1?<"));
        // Folded, position 8 tells of the 16 objects below it; whole, they are all drawn.
        QCOMPARE(bytes.contains(">16 objects<"), !whole);
        QCOMPARE(bytes.contains(">127. Question 127?<"), whole);
    }
}

namespace {

// A file system of the kernel's mounted on a folder for as long as it lives: a bpf one, which
// holds no files, and whose every mount is a new one, empty and of no other program's.
struct KernelFileSystem
{
    explicit KernelFileSystem(const QString& folder)
        : folder(folder)
    {
        mounted =
            QDir().mkpath(folder) && runCommand(u"mount"_s, {u"-t"_s, u"bpf"_s, u"bpf"_s, folder});
    }
    ~KernelFileSystem()
    {
        if (mounted)
            runCommand(u"umount"_s, {folder});
    }
    KernelFileSystem(const KernelFileSystem&) = delete;
    KernelFileSystem& operator=(const KernelFileSystem&) = delete;

    QString folder;
    bool mounted = false;
};

} // namespace

void tst_KnowledgeTreeWindow::pictureTargetThatIsNoPlainFileIsRefused_data()
{
    QTest::addColumn<QString>("target"); // in the test folder
    QTest::addColumn<QString>("kind");   // what stands at it in the test folder
    QTest::addColumn<QString>("refused");
    const QString system =
        u"Its folder belongs to the system and holds no files; choose another folder."_s;
    const QString notPlain = u"It is not a plain file; choose a new name."_s;
    // Such as /proc and /sys, which take writes as commands: one of the kernel's file systems,
    // empty and the test's own, mounted in the test folder.
    QTest::newRow("a new name in a file system of the kernel's")
        << u"kernel/tree.svg"_s << u"kernel"_s << system;
    QTest::newRow("a new PNG in a file system of the kernel's")
        << u"kernel/tree.png"_s << u"kernel"_s << system;
    QTest::newRow("a named pipe") << u"pipe.svg"_s << u"pipe"_s << notPlain;
    QTest::newRow("a folder") << u"folder.png"_s << u"folder"_s << notPlain;
    QTest::newRow("a link to a device") << u"null.svg"_s << u"link"_s << notPlain;
}

void tst_KnowledgeTreeWindow::pictureTargetThatIsNoPlainFileIsRefused()
{
    QFETCH(QString, target);
    QFETCH(QString, kind);
    QFETCH(QString, refused);
    load(Animals);
    const QString path = dir->filePath(target);
    std::unique_ptr<FifoGuard> pipe;
    std::unique_ptr<KernelFileSystem> kernel;
    if (kind == u"pipe"_s) {
        pipe = std::make_unique<FifoGuard>(path);
        QVERIFY(pipe->isValid());
    } else if (kind == u"folder"_s) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"link"_s) {
        QString why;
        if (!makeDeviceFile(dir->filePath(u"null"_s), &why))
            SKIP_UNLESS_CAPABLE(false, why);
        QVERIFY(QFile::link(dir->filePath(u"null"_s), path));
    } else if (kind == u"kernel"_s) {
        kernel = std::make_unique<KernelFileSystem>(dir->filePath(kind));
        if (!kernel->mounted)
            SKIP_UNLESS_CAPABLE(TinyDisk::machineCanMount(),
                                u"no file system of the kernel's can be mounted"_s);
    }
    open();
    Deadline deadline(20000, u"saving a picture as "_s + path);
    ui->expectSaveFile(u"Save picture"_s, path);
    // A name without an ending is given the first kind's.
    const QString saved = QFileInfo(path).suffix().isEmpty() ? path + u".svg"_s : path;
    ui->expectMessage(u"Save picture"_s,
                      u"The picture could not be saved as %1:\r\n%2"_s.arg(saved, refused),
                      Buttons::Ok, Icon::Exclamation);
    QTest::mouseClick(window->findChild<QPushButton*>(u"savePicture"_s), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    if (pipe)
        QVERIFY(!pipe->wasOpened());
    QCOMPARE(QFileInfo(path).isSymLink(), kind == u"link"_s);
}

void tst_KnowledgeTreeWindow::fullDiskIsNamedForEitherKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("SVG") << u"tree.svg"_s;
    QTest::newRow("PNG") << u"tree.png"_s;
}

void tst_KnowledgeTreeWindow::fullDiskIsNamedForEitherKind()
{
    QFETCH(QString, name);
    TinyDisk disk(dir->filePath(u"disk"_s), 256 * 1024);
    if (!disk.isMounted())
        SKIP_UNLESS_CAPABLE(TinyDisk::machineCanMount(),
                            u"no full disk to save onto: "_s + disk.whyNot());
    {
        // All the room there is taken.
        QFile filler(disk.filePath(u"filler"_s));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    load(balanced(255));
    open();
    const QString path = disk.filePath(name);
    ui->expectSaveFile(u"Save picture"_s, path, QString(), {{FoldedChoice, false}});
    ui->expectMessage(
        u"Save picture"_s,
        u"The picture could not be saved as %1:\r\nNo space left on device"_s.arg(path),
        Buttons::Ok, Icon::Exclamation);
    QTest::mouseClick(window->findChild<QPushButton*>(u"savePicture"_s), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"filler"_s});
}

void tst_KnowledgeTreeWindow::pictureOfTheShippedKnowledgeHasNoEdgeUnderABox()
{
    QVERIFY(LoadKnowledgeFile(*m, QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE)).ok());
    open();
    TreePicture* pic = picture(window);
    pic->setFocus();
    QTest::keyClick(pic, Qt::Key_Home);
    QTest::keyClick(pic, Qt::Key_Asterisk); // every question unfolded
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    QVERIFY(tree.size() > 1000);
    std::vector<int> shown;
    for (int i = 0; i < tree.size(); ++i) {
        if (pic->isShown(i))
            shown.push_back(i);
    }
    QCOMPARE(int(shown.size()), tree.size());
    auto name = [&](int node) {
        return window->findChild<TreeOutlineModel*>()->rowText(node);
    };
    // Every stretch of every edge, a pen's width either side, and every label.
    std::vector<std::pair<int, QRectF>> lines, labels;
    for (int i : shown) {
        const QPolygonF edge = pic->edgePath(i);
        if (i == 0) {
            QVERIFY(edge.isEmpty());
            continue;
        }
        QVERIFY2(edge.size() >= 2, qPrintable(name(i)));
        for (qsizetype k = 1; k < edge.size(); ++k)
            lines.emplace_back(i, QRectF(edge[k - 1], edge[k]).normalized().adjusted(-1, -1, 1, 1));
        labels.emplace_back(i, pic->edgeLabelRect(i));
    }
    for (const auto& [node, line] : lines) {
        const int from = tree.node(node).parent;
        for (int other : shown) {
            if (other == node || other == from)
                continue;
            if (line.intersects(pic->boxRect(other)))
                QFAIL(qPrintable(u"the edge to %1 passes under %2"_s.arg(name(node), name(other))));
        }
        // Into its own boxes only at their sides.
        QVERIFY(!line.adjusted(1, 1, -1, -1).intersects(pic->boxRect(node).adjusted(1, 0, 0, 0)));
        QVERIFY(!line.adjusted(1, 1, -1, -1).intersects(pic->boxRect(from).adjusted(0, 0, -1, 0)));
    }
    // Each "yes" and "no" clear of every box, every edge and every other label.
    const QFontMetricsF small(pic->pictureFont());
    for (const auto& [node, label] : labels) {
        QVERIFY2(label.width() >= 1 && label.height() >= small.height() * 0.6,
                 qPrintable(name(node)));
        for (int other : shown) {
            if (label.intersects(pic->boxRect(other)))
                QFAIL(qPrintable(u"the label of %1 under %2"_s.arg(name(node), name(other))));
        }
        for (const auto& [owner, line] : lines) {
            if (label.intersects(line))
                QFAIL(qPrintable(
                    u"the label of %1 crossed by the edge to %2"_s.arg(name(node), name(owner))));
        }
    }
    std::vector<QRectF> sorted;
    for (const auto& entry : labels)
        sorted.push_back(entry.second);
    std::sort(sorted.begin(), sorted.end(),
              [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    for (std::size_t a = 0; a < sorted.size(); ++a) {
        for (std::size_t b = a + 1; b < sorted.size() && sorted[b].left() <= sorted[a].right(); ++b)
            QVERIFY(!sorted[a].intersects(sorted[b]));
    }

    // Fit to window shows the whole picture, across and down.
    QTest::keyClick(pic, Qt::Key_0, Qt::ControlModifier);
    QTRY_VERIFY(!pic->horizontalScrollBar()->isVisible() && !pic->verticalScrollBar()->isVisible());
    for (int i : {shown.front(), shown.back(), int(shown.size() / 2)})
        QVERIFY(pic->viewport()->rect().contains(pic->viewportRect(i)));
}

void tst_KnowledgeTreeWindow::everyBoxTellsWhatItIsAtEveryZoom()
{
    const QString longQuestion =
        u"does it live in the sea, in a river, in a lake or in a pond, and does it swim "
        "with fins rather than with legs"_s;
    load({u"is it alive"_s, u"*2"_s, u"a rock"_s, longQuestion, u"a fish"_s, u"a frog"_s});
    open();
    TreePicture* pic = picture(window);
    const KnowledgeTree tree = KnowledgeTree::build(*m);
    const int rock = tree.node(nodeOf(1)).no;
    QCOMPARE(tree.shownText(*m, rock), u"A rock"_s);
    const int two = nodeOf(2);
    auto tipOf = [&](int node) {
        return pic->toolTipAt(pic->viewportRect(node).center());
    };
    // At the normal size: the cut question tells its whole text, a whole one nothing more.
    QCOMPARE(pic->zoom(), 1.0);
    QCOMPARE(tipOf(two), u"2. Does it live in the sea, in a river, in a lake or in a pond, and "
                         "does it swim with fins rather than with legs?"_s);
    QCOMPARE(tipOf(rock), QString());
    QCOMPARE(pic->toolTipAt(QPoint(1, 1)), QString());
    // The event itself shows it.
    QHelpEvent help(QEvent::ToolTip, pic->viewportRect(two).center(),
                    pic->viewport()->mapToGlobal(pic->viewportRect(two).center()));
    QApplication::sendEvent(pic->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), tipOf(two));
    QToolTip::hideText();

    // Zoomed out below reading size, every box tells in its tool tip, and shows its number
    // while it is high enough for one.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(window->findChild<QPushButton*>(u"zoomOut"_s), Qt::LeftButton);
    QVERIFY(pic->textHeight() < QFontMetricsF(pic->pictureFont()).height() * 0.7);
    QCOMPARE(tipOf(rock), u"A rock"_s);
    QVERIFY(tipOf(two).startsWith(u"2. Does it live"_s));
    const QRect box = pic->viewportRect(two);
    QVERIFY2(box.height() >= 8, qPrintable(QString::number(box.height())));
    const QImage shot = pic->viewport()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    int dark = 0;
    for (int x = box.left() + 1; x < box.right(); ++x) {
        for (int y = box.top() + 1; y < box.bottom(); ++y)
            dark += qGray(shot.pixel(int(x * ratio), int(y * ratio))) < 110 ? 1 : 0;
    }
    QVERIFY2(dark > 4, qPrintable(QString::number(dark))); // the "2" in it
}

void tst_KnowledgeTreeWindow::pictureShowsItsFocusAndTheDesktopsColours()
{
    load(Animals);
    open();
    TreePicture* pic = picture(window);
    auto corner = [&] {
        return pictureColour(window, QPoint(1, pic->viewport()->height() / 2));
    };
    searchField(window)->setFocus();
    const QColor without = corner();
    pic->setFocus();
    QTRY_VERIFY(pic->hasFocus());
    const QColor with = corner();
    QVERIFY2(near(with, pic->palette().color(QPalette::Highlight)), qPrintable(with.name()));
    QVERIFY(!near(without, with));

    // A dark theme: the boxes and texts in its colours.
    QPalette dark = window->palette();
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x24));
    dark.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x30));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x34));
    window->setPalette(dark);
    QTest::keyClick(pic, Qt::Key_End); // an object, "No: A rock"
    searchField(window)->setFocus();
    const QRect rock = pic->viewportRect(pic->selected());
    const QImage shot = pic->viewport()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QColor fill =
        shot.pixelColor(QPoint(int((rock.right() - 3) * ratio), int((rock.top() + 3) * ratio)));
    QVERIFY2(qGray(fill.rgb()) < 80, qPrintable(fill.name()));
    int light = 0;
    for (int x = rock.left() + 2; x < rock.right() - 2; ++x) {
        for (int y = rock.top() + 2; y < rock.bottom() - 2; ++y)
            light += qGray(shot.pixel(int(x * ratio), int(y * ratio))) > 180 ? 1 : 0;
    }
    QVERIFY2(light > 10, qPrintable(QString::number(light)));
}

void tst_KnowledgeTreeWindow::savedPictureHoldsWholeTexts()
{
    const QString longQuestion =
        u"does it live in the sea, in a river, in a lake or in a pond, and does it swim "
        "with fins rather than with legs"_s;
    load({u"is it alive"_s, u"*2"_s, u"a rock"_s, longQuestion, u"a fish"_s, u"a frog"_s});
    open();
    const QString path = dir->filePath(u"whole.svg"_s);
    ui->expectSaveFile(u"Save picture"_s, path);
    QTest::mouseClick(window->findChild<QPushButton*>(u"savePicture"_s), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    const QString svg = QString::fromUtf8(dir->read(u"whole.svg"_s));
    QVERIFY(!svg.contains(QChar(0x2026)));
    QVERIFY(!svg.contains(u"..."_s));
    // Every word of the question, in order, across the lines it is wrapped on.
    QStringList texts;
    static const QRegularExpression text(u">([^<>]+)</text>"_s);
    for (auto it = text.globalMatch(svg); it.hasNext();)
        texts << it.next().captured(1).trimmed();
    const QString all = texts.join(u' ');
    QVERIFY2(all.contains(u"2. Does it live in the sea, in a river, in a lake or in a pond, and "
                          "does it swim with fins rather than with legs?"_s),
             qPrintable(all));
}

QTEST_MAIN(tst_KnowledgeTreeWindow)
#include "tst_knowledgetreewindow.moc"
