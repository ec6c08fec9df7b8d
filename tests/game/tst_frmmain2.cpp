// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "game/frmMain2.h"
#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"
#include "support/TopLevelWindows.h"
#include "support/ScriptedUi.h"
#include "support/Tables.h"
#include "support/TestDir.h"
#include "support/WindowFixture.h"
#include "ui/Design.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

namespace {

const QString AlreadyKnown = u"I already know that object.\r\nWhy not try another one."_s;

// Counts the key presses a widget receives itself.
class KeyCounter : public QObject
{
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

} // namespace

class tst_frmMain2 : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsDesigned();
    void opensWithOnlyRowOneInBold();
    void yesOnRowOneShowsTheNextQuestion();
    void changedAnswerCutsTheLadderBack();
    void replyOnRow22StartsANewPage();
    void yesToAGuessBeginsAFreshGame();
    void noToAGuessHandsOverToLearning();
    void keysAnswerTheCurrentRow_data();
    void keysAnswerTheCurrentRow();
    void keysAnswerAGuess();
    void otherKeysDoNothing();
    void tooLongAGameBeginsAgain();
    void exitEndsTheProgram_data();
    void exitEndsTheProgram();

private:
    void chain(qint16 count) { makeChain(*m, count); }
    void open();
    QRadioButton* yes(int row) const;
    QRadioButton* no(int row) const;
    QLabel* prompt(int row) const;
    bool shown(int row) const;
    // "", "Yes" or "No"
    QString choice(int row) const;
    void press(QChar key, QWidget* focus = nullptr);

    QPointer<frmMain2> window;
};

void tst_frmMain2::init()
{
    start();
    makeAnimalTree(*m);
}

void tst_frmMain2::cleanup()
{
    FINISH_FIXTURE(true); // some tests leave a window open on purpose
}

void tst_frmMain2::open()
{
    window = new frmMain2(*m, *ui);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

QRadioButton* tst_frmMain2::yes(int row) const
{
    return window->findChild<QRadioButton*>(u"Yes%1"_s.arg(row));
}

QRadioButton* tst_frmMain2::no(int row) const
{
    return window->findChild<QRadioButton*>(u"No%1"_s.arg(row));
}

QLabel* tst_frmMain2::prompt(int row) const
{
    return window->findChild<QLabel*>(u"Label1%1"_s.arg(row));
}

bool tst_frmMain2::shown(int row) const
{
    return window->findChild<QFrame*>(u"Frame1%1"_s.arg(row))->isVisible();
}

QString tst_frmMain2::choice(int row) const
{
    if (yes(row)->isChecked())
        return no(row)->isChecked() ? u"both"_s : u"Yes"_s;
    return no(row)->isChecked() ? u"No"_s : QString();
}

void tst_frmMain2::press(QChar key, QWidget* focus)
{
    QWidget* target = focus ? focus : window.data();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    const Qt::KeyboardModifiers modifiers = key.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(target, key.toLatin1(), modifiers);
}

void tst_frmMain2::looksAsDesigned()
{
    open();
    QCOMPARE(window->windowTitle(), u"Askalot"_s);
    QCOMPARE(window->centralWidget()->size(), Design::twipsSize(7800, 6135));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));

    for (int r : {1, 22}) {
        // As designed, but as high as the option buttons need, and never into the next row.
        const int height = yes(r)->height();
        QVERIFY(height >= Design::twips(195) && height < Design::twips(270));
        const auto designed = [height](QRect rect) {
            rect.setHeight(height);
            return rect;
        };
        QCOMPARE(window->findChild<QFrame*>(u"Frame1%1"_s.arg(r))->geometry(),
                 designed(Design::twipsRect(90, 180 + 270 * (r - 1), 7485, 195)));
        QCOMPARE(yes(r)->geometry(), designed(Design::twipsRect(0, 0, 645, 195)));
        QCOMPARE(no(r)->geometry(), designed(Design::twipsRect(630, 0, 735, 195)));
        QCOMPARE(prompt(r)->geometry(), designed(Design::twipsRect(1350, 0, 6295, 195)));
        QCOMPARE(yes(r)->text(), u"Yes"_s);
        QCOMPARE(no(r)->text(), u"No"_s);
    }
    QVERIFY(!yes(23));

    const QList<QAction*> menus = window->menuBar()->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus[0]->text(), u"&Menu"_s);
    const QList<QAction*> items = menus[0]->menu()->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->text(), u"&Edit the Objects / Questions"_s);
    QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(items[1]->text(), u"&Show all Objects / Questions"_s);
    QCOMPARE(items[1]->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(items[2]->text(), u"E&xit"_s);
    QVERIFY(items[2]->shortcut().isEmpty());
    window->close();
}

void tst_frmMain2::opensWithOnlyRowOneInBold()
{
    open();
    QVERIFY(shown(1));
    for (int r = 2; r <= 22; ++r)
        QVERIFY2(!shown(r), qPrintable(QString::number(r)));
    QCOMPARE(prompt(1)->text(), u"Is it alive?"_s);
    QVERIFY(prompt(1)->font().bold());
    QCOMPARE(choice(1), QString());
    QCOMPARE(int(m->PageBase), 1);
    QCOMPARE(int(m->CurrentRow), 1);
    QCOMPARE(int(m->CurrentPosition), 1);
    window->close();
}

void tst_frmMain2::yesOnRowOneShowsTheNextQuestion()
{
    open();
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QCOMPARE(choice(1), u"Yes"_s);
    QVERIFY(!prompt(1)->font().bold());
    QCOMPARE(prompt(1)->text(), u"Is it alive?"_s);
    QVERIFY(shown(2));
    QCOMPARE(prompt(2)->text(), u"Does it bark?"_s);
    QVERIFY(prompt(2)->font().bold());
    QCOMPARE(choice(2), QString());
    QVERIFY(!shown(3));
    window->close();
}

void tst_frmMain2::changedAnswerCutsTheLadderBack()
{
    chain(30);
    open();
    for (int r = 1; r <= 5; ++r)
        QTest::mouseClick(yes(r), Qt::LeftButton);
    QCOMPARE(int(m->CurrentRow), 6);
    QVERIFY(shown(6));

    QTest::mouseClick(no(3), Qt::LeftButton);
    for (int r = 1; r <= 4; ++r)
        QVERIFY(shown(r));
    QCOMPARE(choice(1), u"Yes"_s);
    QCOMPARE(choice(2), u"Yes"_s);
    QCOMPARE(choice(3), u"No"_s);
    QCOMPARE(choice(4), QString());
    QCOMPARE(prompt(4)->text(), u"Is it object 3? "_s);
    QVERIFY(prompt(4)->font().bold());
    QVERIFY(!prompt(3)->font().bold());
    for (int r = 5; r <= 22; ++r) {
        QVERIFY(!shown(r));
        QCOMPARE(choice(r), QString());
    }
    window->close();
}

void tst_frmMain2::replyOnRow22StartsANewPage()
{
    chain(40);
    open();
    for (int r = 1; r <= 22; ++r)
        QTest::mouseClick(yes(r), Qt::LeftButton);
    QVERIFY(shown(1));
    for (int r = 2; r <= 22; ++r)
        QVERIFY(!shown(r));
    QCOMPARE(prompt(1)->text(), u"Question 23?"_s);
    QVERIFY(prompt(1)->font().bold());
    for (int r = 1; r <= 22; ++r)
        QCOMPARE(choice(r), QString());
    QCOMPARE(int(m->PageBase), 23);

    // Replies go on from the new page, and an answer there can still be changed.
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QTest::mouseClick(no(1), Qt::LeftButton);
    QCOMPARE(prompt(2)->text(), u"Is it object 23? "_s);
    window->close();
}

void tst_frmMain2::yesToAGuessBeginsAFreshGame()
{
    open();
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QTest::mouseClick(yes(2), Qt::LeftButton);
    QCOMPARE(prompt(3)->text(), u"Is it a Dog? "_s);
    bool guessStillShown = false;
    ui->expectMessage(u"Narf"_s, AlreadyKnown, Buttons::Ok, Icon::Exclamation,
                      UiServices::Answer::Ok, [&] { guessStillShown = shown(3); });
    QTest::mouseClick(yes(3), Qt::LeftButton);
    VERIFY_SCRIPT(*ui);
    QVERIFY(guessStillShown);
    QCOMPARE(ui->owners.value(0), window.data());

    // Exactly as the first game looked.
    QVERIFY(window->isVisible());
    QVERIFY(shown(1));
    for (int r = 2; r <= 22; ++r)
        QVERIFY(!shown(r));
    QCOMPARE(prompt(1)->text(), u"Is it alive?"_s);
    QVERIFY(prompt(1)->font().bold());
    QCOMPARE(choice(1), QString());
    QVERIFY(!prompt(3)->font().bold());
    QCOMPARE(int(m->CurrentRow), 1);
    QCOMPARE(int(m->PageBase), 1);
    QCOMPARE(int(m->CurrentPosition), 1);
    window->close();
}

void tst_frmMain2::noToAGuessHandsOverToLearning()
{
    open();
    QTest::mouseClick(no(1), Qt::LeftButton);
    QTest::mouseClick(no(2), Qt::LeftButton);
    QCOMPARE(prompt(3)->text(), u"Is it a cup? "_s);
    QTest::mouseClick(no(3), Qt::LeftButton);
    QTRY_VERIFY(!window);
    QWidget* learning = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"frmAdd"_s && w->isVisible())
            learning = w;
    }
    QVERIFY(learning);
    QCOMPARE(int(m->CurrentPosition), 3);
    QCOMPARE(int(m->LastBranch), -1);
    QCOMPARE(m->PendingAnswer, u"a cup"_s);
    QCOMPARE(takeLeftoverWindows(), QStringList{u"frmAdd"_s});
}

void tst_frmMain2::keysAnswerTheCurrentRow_data()
{
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("focus"); // object name of the focused control, or none
    QTest::addColumn<QString>("answer");
    QTest::newRow("y, no focus") << QChar(u'y') << QString() << u"Yes"_s;
    QTest::newRow("Y with shift") << QChar(u'Y') << QString() << u"Yes"_s;
    QTest::newRow("n, no focus") << QChar(u'n') << QString() << u"No"_s;
    QTest::newRow("N with shift") << QChar(u'N') << QString() << u"No"_s;
    QTest::newRow("y, focus on an earlier row") << QChar(u'y') << u"No1"_s << u"Yes"_s;
    QTest::newRow("n, focus on the current row") << QChar(u'n') << u"Yes2"_s << u"No"_s;
}

void tst_frmMain2::keysAnswerTheCurrentRow()
{
    QFETCH(QChar, key);
    QFETCH(QString, focus);
    QFETCH(QString, answer);
    open();
    QTest::mouseClick(yes(1), Qt::LeftButton);
    QCOMPARE(int(m->CurrentRow), 2);

    QWidget* focused = focus.isEmpty() ? nullptr : window->findChild<QWidget*>(focus);
    if (focus.isEmpty() && QApplication::focusWidget())
        QApplication::focusWidget()->clearFocus();
    KeyCounter counter;
    if (focused)
        focused->installEventFilter(&counter);
    press(key, focused);

    QCOMPARE(choice(2), answer);
    QCOMPARE(choice(1), u"Yes"_s); // the earlier row is untouched
    QCOMPARE(int(m->CurrentRow), 3);
    QCOMPARE(prompt(3)->text(), answer == u"Yes"_s ? u"Is it a Dog? "_s : u"Is it a cat? "_s);
    if (focused)
        QCOMPARE(counter.presses, 1); // the key still reached the control, once
    window->close();
}

void tst_frmMain2::keysAnswerAGuess()
{
    open();
    press(u'y');
    press(u'n');
    QCOMPARE(prompt(3)->text(), u"Is it a cat? "_s);
    ui->expectMessage(u"Narf"_s, AlreadyKnown, Buttons::Ok, Icon::Exclamation);
    press(u'Y');
    VERIFY_SCRIPT(*ui);
    QCOMPARE(prompt(1)->text(), u"Is it alive?"_s);
    QVERIFY(!shown(2));
    window->close();
}

void tst_frmMain2::otherKeysDoNothing()
{
    open();
    for (QChar key : {u'x', u'1', u' ', u'z'})
        press(key);
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(int(m->CurrentRow), 1);
    QCOMPARE(choice(1), QString());
    window->close();
}

void tst_frmMain2::tooLongAGameBeginsAgain()
{
    chain(300);
    m->YesAnswer[7] = u"*3"_s; // a loop the editor could make
    open();
    for (int reply = 1; reply < 200; ++reply)
        press(u'y');
    QCOMPARE(int(m->PageBase), 199);
    ui->expectMessage(u"Askalot"_s,
                      u"This game is too long to go on: it has taken 200 answers without "
                      "reaching a guess.\r\nA new game begins."_s,
                      Buttons::Ok, Icon::Exclamation);
    press(u'y');
    VERIFY_SCRIPT(*ui);
    QCOMPARE(int(m->PageBase), 1);
    QCOMPARE(prompt(1)->text(), u"Question 1?"_s);
    QVERIFY(!shown(2));
    window->close();
}

void tst_frmMain2::exitEndsTheProgram_data()
{
    QTest::addColumn<bool>("menu");
    QTest::newRow("Exit in the menu") << true;
    QTest::newRow("the close box") << false;
}

void tst_frmMain2::exitEndsTheProgram()
{
    QFETCH(bool, menu);
    open();
    if (menu)
        window->findChild<QAction*>(u"mnuExit"_s)->trigger();
    else
        window->close();
    QTRY_VERIFY(!window);
    QCOMPARE(takeLeftoverWindows(), QStringList());
    QVERIFY(!dir->exists(u"objects.lst"_s)); // nothing is written at exit
}

QTEST_MAIN(tst_frmMain2)
#include "tst_frmmain2.moc"
