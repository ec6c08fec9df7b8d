// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/frmStart.h"
#include "app/WindowFlow.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "support/ScriptedUi.h"
#include "support/TestDir.h"
#include "support/TopLevelWindows.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Answer = UiServices::Answer;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

// A player's whole run, from START to teaching the program a new object and being asked about
// it in the next game, through the real windows.
class tst_WholeGame : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void teachAnObjectAndMeetItInTheNextGame();

private:
    // Finds a visible window without a parent by its object name, or gives nullptr, which lets the
    // waits below test for windows that have come or gone.
    static QWidget* window(const QString& name);
    // The text of one question row. The named window must be open and have that row.
    static QString prompt(const QString& gameWindow, int row);
};

void tst_WholeGame::init()
{
    // The fixture supplies the dir, ui and m that the test uses.
    start();
}

void tst_WholeGame::cleanup()
{
    FINISH_FIXTURE(true); // some tests leave a window open on purpose
}

QWidget* tst_WholeGame::window(const QString& name)
{
    // Hidden windows are passed over, so a window that was closed but not yet deleted counts as
    // gone.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible() && !w->parentWidget())
            return w;
    }
    return nullptr;
}

QString tst_WholeGame::prompt(const QString& gameWindow, int row)
{
    // The row number is put after the name's own 1: row 2 reads Label12.
    return window(gameWindow)->findChild<QLabel*>(u"Label1%1"_s.arg(row))->text();
}

void tst_WholeGame::teachAnObjectAndMeetItInTheNextGame()
{
    // One question with its yes object and its no object, written before the start window is made.
    dir->write(KnowledgeFileName, "Is it an animal\r\na dog\r\na car\r\n"_ba);
    ui->expectMessage(u"Welcome"_s,
                      u"Hi!  Since this is the first running of this program, it is really "
                      "important that you please read the Readme file.  Please take the time to "
                      "open it and read it."_s,
                      Buttons::Ok, Icon::Exclamation)
        .expectMessage(u"Askalot"_s,
                       u"Think of an object.\r\nThen answer the questions that follow."_s,
                       Buttons::Ok, Icon::Information);
    auto* start = WindowFlow::startWindow(*m, *ui);
    start->show();
    QTest::mouseClick(start->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    // Waits for both halves of the change, the new window shown and the old one gone, as they may
    // need the event loop to run.
    QTRY_VERIFY(window(u"frmMain2"_s) && !window(u"frmStart"_s));
    QWidget* game = window(u"frmMain2"_s);
    QVERIFY(QTest::qWaitForWindowActive(game));
    QCOMPARE(prompt(u"frmMain2"_s, 1), u"Is it an animal?"_s);

    // Thinking of a cat: yes, it is an animal; no, it is not a dog.
    QTest::keyClick(game, Qt::Key_Y);
    // The yes branch holds an object and not a question, so row 2 is a guess, with a space after
    // its question mark.
    QCOMPARE(prompt(u"frmMain2"_s, 2), u"Is it a dog? "_s);
    QTest::mouseClick(game->findChild<QRadioButton*>(u"No2"_s), Qt::LeftButton);
    QTRY_VERIFY(window(u"frmAdd"_s) && !window(u"frmMain2"_s));

    QWidget* learning = window(u"frmAdd"_s);
    // Key focus needs an active window; without it the Tab and hasFocus() checks below could not
    // be relied on.
    QVERIFY(QTest::qWaitForWindowActive(learning));
    auto* object = learning->findChild<QLineEdit*>(u"Text1"_s);
    auto* question = learning->findChild<QLineEdit*>(u"Text2"_s);
    QTest::keyClicks(object, u"cat"_s);
    // The recommendation's whole text is checked in the learning window's own tests.
    ui->expectMessageMatching(u"Change entry"_s,
                              QRegularExpression(u"Recommendation: Change \"cat\" to \"a "
                                                 "cat\"\\.$"_s),
                              Buttons::YesNo, Icon::Exclamation, Answer::Yes);
    // Leaving the field raises the recommendation, so the box had to be scripted before this key.
    // The scripted Yes puts the article into the field.
    QTest::keyClick(object, Qt::Key_Tab);
    QCOMPARE(object->text(), u"a cat"_s);
    QVERIFY(question->hasFocus());
    QTest::keyClicks(question, u"Does it purr?"_s);
    // The typed question is asked back with the object in place of "it". Yes puts the cat on the
    // new question's yes side.
    ui->expectMessage(u"Add - Step 2"_s,
                      u"Please answer the following question:\r\n\r\nDoes a cat purr?"_s,
                      Buttons::YesNoCancel, Icon::Question, Answer::Yes);
    QTest::mouseClick(learning->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(window(u"frmMain2"_s) && !window(u"frmAdd"_s));
    // The file grows from one group of three lines to two. "*2" takes the place of "a dog" and
    // leads to the second group, which holds the new question, the cat for yes and the dog for no.
    QCOMPARE(dir->read(KnowledgeFileName),
             "Is it an animal\r\n*2\r\na car\r\nDoes it purr\r\na cat\r\na dog\r\n"_ba);

    // The next game asks the new question and guesses the cat.
    game = window(u"frmMain2"_s);
    QVERIFY(QTest::qWaitForWindowActive(game));
    QCOMPARE(prompt(u"frmMain2"_s, 1), u"Is it an animal?"_s);
    QTest::keyClick(game, Qt::Key_Y);
    QCOMPARE(prompt(u"frmMain2"_s, 2), u"Does it purr?"_s);
    QTest::keyClick(game, Qt::Key_Y);
    // The lesson made the yes path one question longer, so the guess now comes in row 3.
    QCOMPARE(prompt(u"frmMain2"_s, 3), u"Is it a cat? "_s);
    ui->expectMessage(u"Narf"_s, u"I already know that object.\r\nWhy not try another one."_s,
                      Buttons::Ok, Icon::Exclamation);
    QTest::keyClick(game, Qt::Key_Y);
    // Checked at once, so that the box is known to belong to this guess and not to a later step.
    VERIFY_SCRIPT(*ui);
    // After the box the same window is back at the first question.
    QCOMPARE(prompt(u"frmMain2"_s, 1), u"Is it an animal?"_s);

    // Exit ends the program; the file stays as the lesson left it.
    game->findChild<QAction*>(u"mnuExit"_s)->trigger();
    // An empty list shows that Exit closed the game and left no other window behind.
    QCOMPARE(takeLeftoverWindows(), QStringList());
    // Six line ends are the two groups of three lines: the won game and the exit added nothing.
    QCOMPARE(dir->read(KnowledgeFileName).count("\r\n"), qsizetype(6));
}

QTEST_MAIN(tst_WholeGame)
#include "tst_wholegame.moc"
