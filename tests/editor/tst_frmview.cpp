// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/WindowFlow.h"
#include "editor/frmView.h"
#include "game/frmMain2.h"
#include "kb/Charset.h"
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "support/CursorLog.h"
#include "support/ModalWatcher.h"
#include "support/PlayerKeys.h"
#include "support/ReadOnlyFolder.h"
#include "support/SaveTexts.h"
#include "support/ScriptedUi.h"
#include "support/Skips.h"
#include "support/TestDir.h"
#include "support/TopLevelWindows.h"
#include "support/WindowFixture.h"
#include "ui/Design.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Answer = UiServices::Answer;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

namespace {

// The expected texts are written out here and not taken from Browser, so a change of wording in
// the editor shows up as a failing test.
const QString SelectTitle = u"New position number"_s;
const QString SelectPrompt = u"Enter the position number to go to."_s;
const QString QuestionPrompt = u"Enter in the new question."_s;
const QString YesPrompt =
    u"Enter in the object for if the user chooses yes.\r\nIf you wish to type in a position "
    "number, type a *, then the number, e.g. *450 to go to position 450."_s;
const QString NoPrompt =
    u"Enter in the object for if the user chooses no.\r\nIf you wish to type in a position "
    "number, type a *, then the number, e.g. *511 to go to position 511."_s;
const QString TryAgain = u"Try again"_s;
const QString QuestionTooLong = u"That question is too long."_s;
const QString ObjectTooLong = u"That object is too long."_s;
const QString OutOfRange = u"Out of range."_s;
// Only the start of the message: the reason and what becomes of the changes are appended where the
// box is expected.
const QString NotWritten = u"The knowledge file, Objects.lst, could not be saved: "_s;

// Lines of a knowledge file: count positions asking "question <p>" with a cow and a rock as
// answers, then the changes given as {line number from 1, text}.
QStringList knowledgeLines(int count, const QList<QPair<int, QString>>& changes = {})
{
    QStringList lines;
    for (int p = 1; p <= count; ++p)
        lines << u"question %1"_s.arg(p) << u"a cow"_s << u"a rock"_s;
    for (const auto& [line, text] : changes)
        lines[line - 1] = text;
    return lines;
}

// The file's bytes for lines, each ending in CR LF, in the file's character set.
QByteArray fileBytes(const QStringList& lines)
{
    QByteArray bytes;
    // value() needs a line that can be encoded, so the lines given here may hold only characters
    // that the knowledge file can store.
    for (const QString& line : lines)
        bytes += Charset::encode(line).value() + "\r\n";
    return bytes;
}

// The line of a position's text in the file.
int questionLine(int p)
{
    return 3 * p - 2;
}

int yesLine(int p)
{
    return 3 * p - 1;
}

int noLine(int p)
{
    return 3 * p;
}

QStyleOptionSlider sliderOption(const QSlider* slider)
{
    // QSlider fills such an option in a protected method, so the test copies the fields itself.
    // The style needs them to tell where the handle and the groove are drawn.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider->orientation();
    option.maximum = slider->maximum();
    option.minimum = slider->minimum();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    // Right for a slider that runs from left to right and is not inverted; together with the fixed
    // State_Horizontal below, this helper fits horizontal sliders only.
    option.upsideDown = false;
    option.direction = slider->layoutDirection();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.state |= QStyle::State_Horizontal;
    return option;
}

} // namespace

// Drives the editor window as a user would and checks what it shows, what it changes in the tables
// and what it writes to the file. A test usually calls load, which writes a knowledge file and
// reads it into the tables, then open, then queues the expected boxes with their replies on ui and
// clicks. The window works on the same tables as the test, so edits are visible in m at once,
// while the file is compared again after closing.
class tst_frmView : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsDesigned();
    void opensAtPositionOne();
    void stepsToBothEnds();
    void singlePositionDisablesBothSteps();
    void accessKeysPressTheButtons();
    void followsYesAndNoLinksAndComesBack();
    void displayFormsAndEnabledStates_data();
    void displayFormsAndEnabledStates();
    void backSearchCaptions_data();
    void backSearchCaptions();
    void sliderSettings_data();
    void sliderSettings();
    void draggingRewritesOnlyThePositionLabel();
    void keysOnTheSliderSettleAtOnce();
    void showPositionShowsTheWaitCursorThenTheArrow();
    void editQuestion_data();
    void editQuestion();
    void editAnswer_data();
    void editAnswer();
    void reselectPosition_data();
    void reselectPosition();
    void linkToAMissingPositionIsNotFollowed_data();
    void linkToAMissingPositionIsNotFollowed();
    void closingRewritesTheFile_data();
    void closingRewritesTheFile();
    void failedRewriteIsToldAndKeepsTheOldFile_data();
    void failedRewriteIsToldAndKeepsTheOldFile();
    void closingOverAFileAnotherProgramChangedAsksFirst_data();
    void closingOverAFileAnotherProgramChangedAsksFirst();
    void everyOpeningStartsAtPositionOne();
    void f1OpensTheEditorOverTheGameAndTheGameGoesOnWithTheEdits();

private:
    void load(const QStringList& lines);
    QPointer<frmView> open();
    void closeWithButton();
    QPushButton* button(const char* name) const;
    QString text(const char* label) const;
    QSlider* slider() const;
    void click(const char* name);
    void expectShown(int position);
    void goTo(int position);

    // Turns null by itself when the window is destroyed, which is how the tests see that closing
    // is complete. The F1 test sets it to the editor that the game opened, so that the helpers
    // work there too.
    QPointer<frmView> window;
};

void tst_frmView::init()
{
    // QtTest calls init and cleanup around each data row, not once for a test function, so a row
    // does not inherit the window or the script of the one before.
    start();
}

void tst_frmView::cleanup()
{
    FINISH_FIXTURE();
}

void tst_frmView::load(const QStringList& lines)
{
    // The tables are filled by the program's own reader and not set directly, so the editor starts
    // from what a real file gives it. The file is written with CR LF line ends.
    dir->write(KnowledgeFileName, fileBytes(lines));
    // A failing QVERIFY returns from this helper only. The test is marked as failed, but its
    // function goes on after the call.
    QVERIFY(LoadKnowledgeFile(*m).ok());
}

QPointer<frmView> tst_frmView::open()
{
    // The window gets no parent and is not deleted by the tests: it frees itself when it closes.
    // The pointer is kept in the member because the other helpers look up their widgets through
    // it.
    window = new frmView(*m, *ui);
    window->show();
    // This function returns a value, and QVERIFY returns without one on failure, so a window that
    // does not appear gives a warning here and the checks that follow have to fail.
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the editor was not exposed");
    return window;
}

void tst_frmView::closeWithButton()
{
    click("Command1");
    // The window may be destroyed some time after the click, once events are processed, so this
    // waits for the pointer to turn null. Reading the file after this call finds what closing
    // wrote.
    QTRY_VERIFY(!window);
}

QPushButton* tst_frmView::button(const char* name) const
{
    auto* found = window->findChild<QPushButton*>(QString::fromLatin1(name));
    // A missing widget ends the whole run, because the callers use the result without a test for
    // null.
    if (!found)
        qFatal("no button %s", name);
    return found;
}

QString tst_frmView::text(const char* label) const
{
    // findChild looks through all levels, so Label2 to Label4 are found inside their group boxes
    // as well.
    auto* found = window->findChild<QLabel*>(QString::fromLatin1(label));
    if (!found)
        qFatal("no label %s", label);
    return found->text();
}

QSlider* tst_frmView::slider() const
{
    return window->findChild<QSlider*>(u"Slider1"_s);
}

void tst_frmView::click(const char* name)
{
    // The click goes through mouse events and not through click(), and a disabled button ignores
    // it as it would a user's.
    QTest::mouseClick(button(name), Qt::LeftButton);
}

void tst_frmView::expectShown(int position)
{
    // Label, slider and question must agree on the position. The question is compared with the
    // caption of what the tables hold now, so this also works after an edit. A failure is reported
    // at these lines and not at the caller's.
    QCOMPARE(text("Label1"), u"Position number: "_s + QString::number(position));
    QCOMPARE(slider()->value(), position);
    QCOMPARE(text("Label2"), QuestionCaption(m->QuestionText[std::size_t(position)]));
}

void tst_frmView::goTo(int position)
{
    // "Position number: " has 17 characters, so "Position number: 12" leaves "12", the text that
    // the input box must offer as its default. The box is queued before the click, as it opens
    // while the click is being handled.
    ui->expectInput(SelectTitle, SelectPrompt, text("Label1").mid(17), QString::number(position));
    click("Command9");
}

void tst_frmView::looksAsDesigned()
{
    load(knowledgeLines(3));
    open();
    QCOMPARE(window->windowTitle(), u"Edit the list"_s);
    QCOMPARE(window->size(), Design::twipsSize(5640, 5490));
    // Equal limits mean that the window cannot be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);

    struct Placed
    {
        const char* name;
        QString caption;
        int left, top;
    };
    // The positions are in twips: two columns at 90 and 2880, and rows 450 apart from 2790 to
    // 5040. One size, 2625 by 375, fits the whole table. Command12 has the caption of position 1,
    // since its text changes with the position shown.
    const QList<Placed> buttons{
        {"Command1", u"&Return to the program"_s, 90, 2790},
        {"Command2", u"Go &to 'yes' position"_s, 90, 3240},
        {"Command3", u"&Go to 'no' position"_s, 90, 3690},
        {"Command4", u"&Edit question"_s, 90, 4140},
        {"Command5", u"Edit '&yes' answer"_s, 90, 4590},
        {"Command6", u"Edit '&no' answer"_s, 90, 5040},
        {"Command7", u"&Up one position"_s, 2880, 2790},
        {"Command8", u"&Down one position"_s, 2880, 3240},
        {"Command9", u"Re-select &position"_s, 2880, 3690},
        {"Command10", u"&Find feature not implemented yet"_s, 2880, 4140},
        {"Command11", u"&Search again"_s, 2880, 4590},
        {"Command12", u"Cannot go back"_s, 2880, 5040},
    };
    for (const Placed& d : buttons) {
        QCOMPARE(button(d.name)->text(), d.caption);
        QCOMPARE(button(d.name)->geometry(), Design::twipsRect(d.left, d.top, 2625, 375));
    }

    auto* label1 = window->findChild<QLabel*>(u"Label1"_s);
    QVERIFY(label1->font().bold());
    // Only the corner is fixed. The width may exceed the designed 1590 twips, because the bold
    // text can need more room, so the next checks ask for a minimum.
    QCOMPARE(label1->pos(), Design::twipsRect(90, 90, 0, 0).topLeft());
    QVERIFY(label1->width() >= Design::twips(1590));
    QVERIFY(label1->width() >= label1->sizeHint().width()); // grown to its text
    QCOMPARE(slider()->geometry(), Design::twipsRect(2070, 90, 3435, 375));
    QCOMPARE(slider()->orientation(), Qt::Horizontal);

    const QList<std::tuple<const char*, const char*, QString, int>> frames{
        {"Frame1", "Label2", u"Question:"_s, 540},
        {"Frame2", "Label3", u"Yes Answer"_s, 1260},
        {"Frame3", "Label4", u"No Answer"_s, 1980},
    };
    for (const auto& [frameName, labelName, caption, top] : frames) {
        auto* frame = window->findChild<QGroupBox*>(QString::fromLatin1(frameName));
        QVERIFY(frame);
        QCOMPARE(frame->title(), caption);
        QVERIFY(frame->font().bold());
        QCOMPARE(frame->geometry(), Design::twipsRect(90, top, 5415, 645));
        auto* label = frame->findChild<QLabel*>(QString::fromLatin1(labelName));
        QVERIFY2(label, labelName);
        QCOMPARE(label->parentWidget(), frame);
        // The geometry of a child is relative to its parent, so the same rectangle fits the labels
        // of all three frames.
        QCOMPARE(label->geometry(), Design::twipsRect(180, 270, 5055, 195));
        // A child widget takes over the bold font of its group box unless it is given its own, so
        // this would fail if the label's font were left alone.
        QVERIFY(!label->font().bold());
    }
    closeWithButton();
}

void tst_frmView::opensAtPositionOne()
{
    load(knowledgeLines(5, {{yesLine(1), u"*2"_s}}));
    open();
    expectShown(1);
    QCOMPARE(text("Label3"), u"Position no. 2"_s);
    QCOMPARE(text("Label4"), u"A rock"_s);
    QCOMPARE(slider()->minimum(), 1);
    QCOMPARE(slider()->maximum(), 5);
    QVERIFY(!button("Command8")->isEnabled());
    QVERIFY(!button("Command12")->isEnabled());
    QCOMPARE(button("Command12")->text(), u"Cannot go back"_s);
    // Command2 is enabled because the yes answer of position 1 is a link, and Command3 below is
    // not because "a rock" is an object. Command7 can go up, as there are five positions.
    for (const char* enabled :
         {"Command1", "Command2", "Command4", "Command5", "Command6", "Command7", "Command9"})
        QVERIFY2(button(enabled)->isEnabled(), enabled);
    for (const char* disabled : {"Command3", "Command10", "Command11"})
        QVERIFY2(!button(disabled)->isEnabled(), disabled);
    closeWithButton();
}

void tst_frmView::stepsToBothEnds()
{
    load(knowledgeLines(4));
    open();
    // "Up" raises the position number, so Command7 reaches its end at the last position and
    // Command8 at the first.
    for (int p = 2; p <= 4; ++p) {
        click("Command7");
        expectShown(p);
        QVERIFY(button("Command8")->isEnabled());
    }
    QVERIFY(!button("Command7")->isEnabled());
    click("Command7"); // disabled: nothing happens
    expectShown(4);

    for (int p = 3; p >= 1; --p) {
        click("Command8");
        expectShown(p);
        QVERIFY(button("Command7")->isEnabled());
    }
    QVERIFY(!button("Command8")->isEnabled());
    closeWithButton();
}

void tst_frmView::singlePositionDisablesBothSteps()
{
    load(knowledgeLines(1));
    open();
    expectShown(1);
    // With one position both ends meet: neither step is possible, and the slider's range shrinks
    // to 1 to 1.
    QVERIFY(!button("Command7")->isEnabled());
    QVERIFY(!button("Command8")->isEnabled());
    QCOMPARE(slider()->minimum(), 1);
    QCOMPARE(slider()->maximum(), 1);
    closeWithButton();
}

void tst_frmView::accessKeysPressTheButtons()
{
    load(knowledgeLines(3, {{yesLine(2), u"*3"_s}, {noLine(2), u"*1"_s}}));
    open();
    // Access keys reach the buttons only while their window is the active one.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // An access key presses its button visibly, so the click comes a moment later.
    auto alt = [&](Qt::Key key) {
        QTest::keyClick(window, key, Qt::AltModifier);
    };
    // Each key starts from where the last one led: up to 2, its yes link to 3, back to 2, which
    // links there, its no link to 1, up to 2 and down to 1.
    const QList<QPair<Qt::Key, int>> steps{
        {Qt::Key_U, 2}, {Qt::Key_T, 3}, {Qt::Key_B, 2},
        {Qt::Key_G, 1}, {Qt::Key_U, 2}, {Qt::Key_D, 1},
    };
    for (const auto& [key, position] : steps) {
        alt(key);
        QTRY_COMPARE(text("Label1"), u"Position number: "_s + QString::number(position));
        expectShown(position);
    }

    ui->expectInput(SelectTitle, SelectPrompt, u"1"_s, u"3"_s);
    alt(Qt::Key_P);
    QTRY_COMPARE(text("Label1"), u"Position number: 3"_s);
    // The three edits are queued together and answered with an empty reply, so the tables stay as
    // they are. The position box was the first one shown, so the counts awaited below run from 2
    // to 4; waiting for each keeps the next key from arriving while a press is still going on.
    ui->expectInput(u"Edit question number 3"_s, QuestionPrompt, u"Question 3?"_s, QString())
        .expectInput(u"Edit YES answer, number 3"_s, YesPrompt, u"A cow"_s, QString())
        .expectInput(u"Edit NO answer, number 3"_s, NoPrompt, u"A rock"_s, QString());
    alt(Qt::Key_E);
    QTRY_COMPARE(ui->shownCount(), 2);
    alt(Qt::Key_Y);
    QTRY_COMPARE(ui->shownCount(), 3);
    alt(Qt::Key_N);
    QTRY_COMPARE(ui->shownCount(), 4);
    VERIFY_SCRIPT(*ui);

    alt(Qt::Key_R);
    QTRY_VERIFY(!window);
}

void tst_frmView::followsYesAndNoLinksAndComesBack()
{
    // 1 -> yes 2, no 3; 3 -> no 12.
    load(knowledgeLines(12, {{yesLine(1), u"*2"_s},
                             {noLine(1), u"*3"_s},
                             {questionLine(3), u"is it RED"_s},
                             {noLine(3), u"*12"_s}}));
    open();

    click("Command2");
    expectShown(2);
    // Position 1 is the nearest one from 2 downwards that links to 2.
    QCOMPARE(button("Command12")->text(), u"&Back in thread (No. 1)"_s);
    QVERIFY(button("Command12")->isEnabled());
    QVERIFY(!button("Command2")->isEnabled()); // 'a cow' is no link
    click("Command12");
    expectShown(1);

    click("Command3");
    expectShown(3);
    // The question is stored as "is it RED"; the caption puts it in sentence case and adds the
    // question mark.
    QCOMPARE(text("Label2"), u"Is it red?"_s);
    QCOMPARE(text("Label4"), u"Position no. 12"_s);
    QVERIFY(button("Command3")->isEnabled());
    click("Command3");
    expectShown(12);
    QCOMPARE(button("Command12")->text(), u"&Back in thread (No. 3)"_s);
    QVERIFY(!button("Command7")->isEnabled());
    click("Command12");
    expectShown(3);
    // Two steps back retrace the path through the links: 12 is the no answer of 3, and 3 is the no
    // answer of 1.
    click("Command12");
    expectShown(1);
    QCOMPARE(button("Command12")->text(), u"Cannot go back"_s);
    closeWithButton();
}

void tst_frmView::displayFormsAndEnabledStates_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QStringList>("shown"); // Label2, Label3, Label4
    // Enabled: Go to yes, Go to no, Edit question, Edit yes, Edit no.
    QTest::addColumn<QList<bool>>("enabled");

    QTest::newRow("plain") << u"is it red"_s << u"a Blue whale"_s << u"an Owl"_s
                           << QStringList{u"Is it red?"_s, u"A blue whale"_s, u"An owl"_s}
                           << QList<bool>{false, false, true, true, true};
    // A question mark that is already there is not doubled, and both links can be followed.
    QTest::newRow("question mark kept")
        << u"Is it red?"_s << u"*12"_s << u"*2"_s
        << QStringList{u"Is it red?"_s, u"Position no. 12"_s, u"Position no. 2"_s}
        << QList<bool>{true, true, true, true, true};
    QTest::newRow("empty texts") << QString() << QString() << QString()
                                 << QStringList{u"?"_s, QString(), QString()}
                                 << QList<bool>{false, false, true, true, true};
    // The buttons for following look only at the star. A number that leads nowhere, such as that
    // of the lone star, is found out when the button is clicked.
    QTest::newRow("lone star and fraction")
        << u"q"_s << u"*"_s << u"*2.5"_s
        << QStringList{u"Q?"_s, u"Position no. 0"_s, u"Position no. 2.5"_s}
        << QList<bool>{true, true, true, true, true};
    // The labels must return the tags and the ampersand unchanged, so nothing may be escaped or
    // dropped on the way to them.
    QTest::newRow("markup stays text")
        << u"is it <b>bold</b>"_s << u"a &cat"_s << u"a rock"_s
        << QStringList{u"Is it <b>bold</b>?"_s, u"A &cat"_s, u"A rock"_s}
        << QList<bool>{false, false, true, true, true};
    QTest::newRow("marker in capitals") << u"DELETED"_s << u"DELETED"_s << u"DELETED"_s
                                        << QStringList{u"Deleted?"_s, u"Deleted"_s, u"Deleted"_s}
                                        << QList<bool>{false, false, false, false, false};
    // The marker locks only the text that holds it: question and yes answer cannot be edited here,
    // while the no answer can.
    QTest::newRow("marker in small letters")
        << u"deleted"_s << u"deleted"_s << u"a rock"_s
        << QStringList{u"Deleted?"_s, u"Deleted"_s, u"A rock"_s}
        << QList<bool>{false, false, false, false, true};
    QTest::newRow("marker in sentence case") << u"Deleted"_s << u"a cow"_s << u"Deleted"_s
                                             << QStringList{u"Deleted?"_s, u"A cow"_s, u"Deleted"_s}
                                             << QList<bool>{false, false, false, true, false};
    // This question is shown just like a marked one, "Deleted?", yet stays editable, so the lock
    // has to be decided on the stored text and not on the caption.
    QTest::newRow("marker with a question mark is no marker")
        << u"DELETED?"_s << u"a cow"_s << u"a rock"_s
        << QStringList{u"Deleted?"_s, u"A cow"_s, u"A rock"_s}
        << QList<bool>{false, false, true, true, true};
}

void tst_frmView::displayFormsAndEnabledStates()
{
    QFETCH(QString, question);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QFETCH(QStringList, shown);
    QFETCH(QList<bool>, enabled);

    // Shown at position 2, reached with a step, of 12 positions.
    load(knowledgeLines(12, {{questionLine(2), question}, {yesLine(2), yes}, {noLine(2), no}}));
    open();
    click("Command7");
    QCOMPARE(text("Label1"), u"Position number: 2"_s);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    QCOMPARE((QStringList{text("Label2"), text("Label3"), text("Label4")}), shown);
    // The order has to match that of the enabled column, as the two lists are compared as a whole.
    const QList<bool> actual{button("Command2")->isEnabled(), button("Command3")->isEnabled(),
                             button("Command4")->isEnabled(), button("Command5")->isEnabled(),
                             button("Command6")->isEnabled()};
    QCOMPARE(actual, enabled);
    // The navigation works for a marked position as for any other.
    QVERIFY(button("Command7")->isEnabled());
    QVERIFY(button("Command8")->isEnabled());
    closeWithButton();
}

void tst_frmView::backSearchCaptions_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<QPair<int, QString>>>("changes");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("back"); // 0: disabled

    const QString none = u"Cannot go back - no position found"_s;
    QTest::newRow("no link from 7") << 12 << QList<QPair<int, QString>>{{noLine(7), u"*9"_s}} << 9
                                    << u"&Back in thread (No. 7)"_s << 7;
    QTest::newRow("3 and 7 link: 7 is named")
        << 12 << QList<QPair<int, QString>>{{yesLine(3), u"*9"_s}, {noLine(7), u"*9"_s}} << 9
        << u"&Back in thread (No. 7)"_s << 7;
    QTest::newRow("linked only from above")
        << 12 << QList<QPair<int, QString>>{{yesLine(11), u"*9"_s}} << 9 << none << 0;
    QTest::newRow("self link") << 12 << QList<QPair<int, QString>>{{yesLine(5), u"*5"_s}} << 5
                               << u"&Back in thread (No. 5)"_s << 5;
    // 750 positions make 747 one that can be shown, so the answer is passed over for want of a
    // star.
    QTest::newRow("object with digits is no link")
        << 750 << QList<QPair<int, QString>>{{yesLine(5), u"a 747"_s}} << 747 << none << 0;
    // Position 1 is linked from itself and from 4, and still gets the plain caption and a disabled
    // button.
    QTest::newRow("position 1 never goes back")
        << 12 << QList<QPair<int, QString>>{{yesLine(1), u"*1"_s}, {noLine(4), u"*1"_s}} << 1
        << u"Cannot go back"_s << 0;
}

void tst_frmView::backSearchCaptions()
{
    QFETCH(int, count);
    using Changes = QList<QPair<int, QString>>;
    // The alias keeps the comma of the type out of the QFETCH macro; it has to name the same type
    // as the column was added with.
    QFETCH(Changes, changes);
    QFETCH(int, view);
    QFETCH(QString, caption);
    QFETCH(int, back);

    load(knowledgeLines(count, changes));
    open();
    // A new window already stands at position 1, so that case is checked as opened, without going
    // through the input box.
    if (view != 1)
        goTo(view);
    expectShown(view);
    QCOMPARE(button("Command12")->text(), caption);
    QCOMPARE(button("Command12")->isEnabled(), back != 0);
    // A named position is also visited, so caption and target cannot drift apart.
    if (back != 0) {
        click("Command12");
        expectShown(back);
    }
    closeWithButton();
}

void tst_frmView::sliderSettings_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("spacing");
    QTest::newRow("13 positions: no ticks") << 13 << 0;
    QTest::newRow("14 positions") << 14 << 1;
    QTest::newRow("500 positions") << 500 << 35;
}

void tst_frmView::sliderSettings()
{
    QFETCH(int, count);
    QFETCH(int, spacing);
    load(knowledgeLines(count));
    open();
    QCOMPARE(slider()->minimum(), 1);
    QCOMPARE(slider()->maximum(), count);
    QCOMPARE(slider()->tickInterval(), spacing);
    // To QSlider an interval of 0 means that it chooses one itself, not that there are no ticks.
    // With 13 positions the ticks therefore have to be switched off by their position.
    QCOMPARE(slider()->tickPosition(), spacing ? QSlider::TicksBelow : QSlider::NoTicks);
    QCOMPARE(slider()->pageStep(), 3);
    QCOMPARE(slider()->singleStep(), 1);
    closeWithButton();
}

void tst_frmView::draggingRewritesOnlyThePositionLabel()
{
    load(knowledgeLines(20));
    open();
    QSlider* s = slider();
    const QStyleOptionSlider option = sliderOption(s);
    // The style decides where the handle is drawn, so the test asks it and does not assume pixels.
    const QRect handle =
        s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
    const QRect groove =
        s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, s);
    const QPoint grab = handle.center();
    auto pointFor = [&](int value) {
        // The handle's left edge travels over the groove's width less its own. Value 1 puts it at
        // the groove's start and 20 at the far end. The point returned adds the offset at which
        // the handle was grabbed, as the slider keeps that offset while dragging.
        const int left =
            groove.x() + QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), value,
                                                         groove.width() - handle.width());
        return QPoint(left + (grab.x() - handle.x()), grab.y());
    };

    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(s, pointFor(8));
    QCOMPARE(text("Label1"), u"Position number: 8"_s);
    QCOMPARE(text("Label2"), u"Question 1?"_s); // nothing else changes yet
    // During the drag the handle moves but value() stays at 1, and with it the question and the
    // disabled step down. The label has to follow the handle's position, not the value.
    QCOMPARE(s->value(), 1);
    QVERIFY(!button("Command8")->isEnabled());
    QTest::mouseMove(s, pointFor(14));
    QCOMPARE(text("Label1"), u"Position number: 14"_s);
    QCOMPARE(text("Label2"), u"Question 1?"_s);

    // Letting go makes the value catch up, and the window then shows position 14 in full.
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, pointFor(14));
    expectShown(14);
    QVERIFY(button("Command8")->isEnabled());
    closeWithButton();
}

void tst_frmView::keysOnTheSliderSettleAtOnce()
{
    load(knowledgeLines(20));
    open();
    slider()->setFocus();
    // Key presses have no release to wait for, so each has to show the new position in full at
    // once: right goes from 1 to 2, and the page from 2 to 5.
    QTest::keyClick(slider(), Qt::Key_Right);
    expectShown(2);
    QTest::keyClick(slider(), Qt::Key_PageUp); // a page is three positions
    expectShown(5);
    QTest::keyClick(slider(), Qt::Key_End);
    expectShown(20);
    QVERIFY(!button("Command7")->isEnabled());
    QTest::keyClick(slider(), Qt::Key_Home);
    expectShown(1);
    QCOMPARE(button("Command12")->text(), u"Cannot go back"_s);
    closeWithButton();
}

void tst_frmView::showPositionShowsTheWaitCursorThenTheArrow()
{
    load(knowledgeLines(3));
    open();
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    // The log starts after the window is open, so it holds the cursor changes of the one step
    // below and not those of the first display.
    CursorLog log(window);
    click("Command7");
    // Without this check an empty log would pass, as its size is even and the loop does not run.
    QVERIFY(!log.shapes.isEmpty());
    // Every display begins with the hourglass and ends with the arrow.
    QCOMPARE(log.shapes.size() % 2, 0);
    for (qsizetype i = 0; i < log.shapes.size(); i += 2) {
        QCOMPARE(log.shapes[i], Qt::WaitCursor);
        QCOMPARE(log.shapes[i + 1], Qt::ArrowCursor);
    }
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    closeWithButton();
}

void tst_frmView::editQuestion_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QStringList>("replies");
    // This list runs parallel to replies and must be as long. A reply with a refusal brings up a
    // message and then the input box again; the last reply ends the exchange.
    QTest::addColumn<QStringList>("refusals"); // after each reply; empty: none
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<bool>("editable");

    // 74 letters and a question mark make 75 characters, the longest question that is stored.
    const QString q75 = QString(74, u'q') + u'?';
    const QString q76 = QString(76, u'q');
    const QString pi = u"is it \u03C0"_s;
    QTest::newRow("75 characters are stored")
        << u"is it red"_s << u"Is it red?"_s << QStringList{q75} << QStringList{QString()} << q75
        << true;
    QTest::newRow("76 characters are refused, then 75 stored")
        << u"is it red"_s << u"Is it red?"_s << QStringList{q76, q75}
        << QStringList{QuestionTooLong, QString()} << q75 << true;
    // There is no limit of two tries: the box comes back after each refusal until a reply is
    // stored or empty.
    QTest::newRow("twice too long, then cancelled")
        << u"is it red"_s << u"Is it red?"_s << QStringList{q76, q76 + u'x', QString()}
        << QStringList{QuestionTooLong, QuestionTooLong, QString()} << u"is it red"_s << true;
    // The default is the caption, so accepting it does change the table: "is it red" becomes "Is
    // it red?".
    QTest::newRow("the default unchanged stores the displayed form")
        << u"is it red"_s << u"Is it red?"_s << QStringList{u"Is it red?"_s}
        << QStringList{QString()} << u"Is it red?"_s << true;
    // The stored "is it RED" differs from the default shown, so this would reveal an empty reply
    // that stored the default.
    QTest::newRow("empty reply changes nothing")
        << u"is it RED"_s << u"Is it red?"_s << QStringList{QString()} << QStringList{QString()}
        << u"is it RED"_s << true;
    QTest::newRow("stored exactly as typed")
        << u"is it red"_s << u"Is it red?"_s << QStringList{u"  does it FLY  "_s}
        << QStringList{QString()} << u"  does it FLY  "_s << true;
    QTest::newRow("the marker locks the question")
        << u"is it red"_s << u"Is it red?"_s << QStringList{u"deleted"_s} << QStringList{QString()}
        << u"deleted"_s << false;
    QTest::newRow("a line break is refused")
        << u"is it red"_s << u"Is it red?"_s << QStringList{u"is it\r\nred"_s, u"is it pink"_s}
        << QStringList{unstorableReason(u"\r\n"), QString()} << u"is it pink"_s << true;
    QTest::newRow("a character the file cannot store is refused")
        << u"is it red"_s << u"Is it red?"_s << QStringList{pi, QString()}
        << QStringList{unstorableReason(pi), QString()} << u"is it red"_s << true;
    QTest::newRow("windows-1252 letters are stored")
        << u"is it red"_s << u"Is it red?"_s << QStringList{u"\u00C7a co\u00FBte \u20AC"_s}
        << QStringList{QString()} << u"\u00C7a co\u00FBte \u20AC"_s << true;
}

void tst_frmView::editQuestion()
{
    QFETCH(QString, stored);
    QFETCH(QString, defaultText);
    QFETCH(QStringList, replies);
    QFETCH(QStringList, refusals);
    QFETCH(QString, storedAfter);
    QFETCH(bool, editable);

    // The lines are kept because they are needed twice: as they are for the file before closing,
    // and with the edit put in for the file after it.
    QStringList lines = knowledgeLines(4, {{questionLine(3), stored}});
    load(lines);
    open();
    click("Command7");
    click("Command7");
    // The whole exchange is queued first, since one click on Command4 runs through all of its
    // boxes before it returns.
    for (qsizetype i = 0; i < replies.size(); ++i) {
        // The default is the question as shown, never a refused reply.
        ui->expectInput(u"Edit question number 3"_s, QuestionPrompt, defaultText, replies[i]);
        if (!refusals[i].isEmpty())
            ui->expectMessage(TryAgain, refusals[i], Buttons::Ok, Icon::Exclamation);
    }
    click("Command4");
    VERIFY_SCRIPT(*ui);

    QCOMPARE(m->QuestionText[3], storedAfter);
    QCOMPARE(text("Label2"), QuestionCaption(storedAfter));
    QCOMPARE(text("Label1"), u"Position number: 3"_s);
    // The button follows the new text at once: after "deleted" is stored, the question cannot be
    // edited again.
    QCOMPARE(button("Command4")->isEnabled(), editable);
    QCOMPARE(dir->read(KnowledgeFileName), fileBytes(lines)); // written on close

    closeWithButton();
    lines[questionLine(3) - 1] = storedAfter;
    QCOMPARE(dir->read(KnowledgeFileName), fileBytes(lines));
}

void tst_frmView::editAnswer_data()
{
    QTest::addColumn<bool>("yesSide");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QStringList>("refusals");
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("followable");
    QTest::addColumn<bool>("editable");

    // "a " and 58 letters make the 60 characters that an answer may have; one more letter is
    // refused.
    const QString a60 = u"a "_s + QString(58, u'b');
    const QString a61 = a60 + u'c';
    const QString pi = u"a \u03C0 pie"_s;
    // The same rows are made for both answers, and the tag's prefix tells them apart in the test
    // log.
    for (const bool yes : {true, false}) {
        const char* side = yes ? "yes: " : "no: ";
        auto row = [&](const char* tag) {
            // addRow returns a reference to a row that cannot be copied, and a lambda with a
            // deduced return type would try to copy it. It therefore returns the address, and the
            // rows dereference it.
            return &QTest::addRow("%s%s", side, tag);
        };
        *row("60 characters are stored")
            << yes << u"a cow"_s << u"A cow"_s << QStringList{a60} << QStringList{QString()} << a60
            << SentenceCase(a60) << false << true;
        *row("61 characters are refused, the default stays")
            << yes << u"a COW"_s << u"A cow"_s << QStringList{a61, u"a pig"_s}
            << QStringList{ObjectTooLong, QString()} << u"a pig"_s << u"A pig"_s << false << true;
        *row("too long, then cancelled")
            << yes << u"a cow"_s << u"A cow"_s << QStringList{a61, QString()}
            << QStringList{ObjectTooLong, QString()} << u"a cow"_s << u"A cow"_s << false << true;
        *row("the default of an object stores its sentence case")
            << yes << u"a Blue whale"_s << u"A blue whale"_s << QStringList{u"A blue whale"_s}
            << QStringList{QString()} << u"A blue whale"_s << u"A blue whale"_s << false << true;
        *row("the default of a link is stored unchanged")
            << yes << u"*2"_s << u"*2"_s << QStringList{u"*2"_s} << QStringList{QString()}
            << u"*2"_s << u"Position no. 2"_s << true << true;
        *row("a link beyond the positions in use")
            << yes << u"a cow"_s << u"A cow"_s << QStringList{u"*450"_s} << QStringList{QString()}
            << u"*450"_s << u"Position no. 450"_s << true << true;
        *row("no form checks, blanks kept")
            << yes << u"a cow"_s << u"A cow"_s << QStringList{u" cow "_s} << QStringList{QString()}
            << u" cow "_s << u" cow "_s << false << true;
        *row("empty reply changes nothing")
            << yes << u"a cow"_s << u"A cow"_s << QStringList{QString()} << QStringList{QString()}
            << u"a cow"_s << u"A cow"_s << false << true;
        *row("the marker locks the answer")
            << yes << u"a cow"_s << u"A cow"_s << QStringList{u"DELETED"_s}
            << QStringList{QString()} << u"DELETED"_s << u"Deleted"_s << false << false;
        *row("a line break is refused")
            << yes << u"a cow"_s << u"A cow"_s << QStringList{u"a\ncow"_s, QString()}
            << QStringList{unstorableReason(u"\n"), QString()} << u"a cow"_s << u"A cow"_s << false
            << true;
        *row("a character the file cannot store is refused")
            << yes << u"a cow"_s << u"A cow"_s << QStringList{pi, u"a pie"_s}
            << QStringList{unstorableReason(pi), QString()} << u"a pie"_s << u"A pie"_s << false
            << true;
    }
}

void tst_frmView::editAnswer()
{
    QFETCH(bool, yesSide);
    QFETCH(QString, stored);
    QFETCH(QString, defaultText);
    QFETCH(QStringList, replies);
    QFETCH(QStringList, refusals);
    QFETCH(QString, storedAfter);
    QFETCH(QString, shown);
    QFETCH(bool, followable);
    QFETCH(bool, editable);

    // One line of the file belongs to the edited answer. It is used to put the stored text in and
    // again for the expected file.
    const int line = yesSide ? yesLine(3) : noLine(3);
    QStringList lines = knowledgeLines(4, {{line, stored}});
    load(lines);
    open();
    // This queues and uses up an input box of its own, so it has to come before the boxes of the
    // edit.
    goTo(3);
    const QString title =
        (yesSide ? u"Edit YES answer, number 3"_s : u"Edit NO answer, number 3"_s);
    for (qsizetype i = 0; i < replies.size(); ++i) {
        ui->expectInput(title, yesSide ? YesPrompt : NoPrompt, defaultText, replies[i]);
        if (!refusals[i].isEmpty())
            ui->expectMessage(TryAgain, refusals[i], Buttons::Ok, Icon::Exclamation);
    }
    click(yesSide ? "Command5" : "Command6");
    VERIFY_SCRIPT(*ui);

    QCOMPARE((yesSide ? m->YesAnswer : m->NoAnswer)[3], storedAfter);
    QCOMPARE(text(yesSide ? "Label3" : "Label4"), shown);
    // Whether the link button is enabled follows from the edited text: "*450" enables it although
    // there are only four positions, and an object disables it.
    QCOMPARE(button(yesSide ? "Command2" : "Command3")->isEnabled(), followable);
    QCOMPARE(button(yesSide ? "Command5" : "Command6")->isEnabled(), editable);
    // The other answer keeps its default, which shows that the edit went to the right table and
    // label.
    QCOMPARE(text(yesSide ? "Label4" : "Label3"), yesSide ? u"A rock"_s : u"A cow"_s);

    closeWithButton();
    lines[line - 1] = storedAfter;
    QCOMPARE(dir->read(KnowledgeFileName), fileBytes(lines));
}

void tst_frmView::reselectPosition_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("refused");
    // 12 positions, starting from position 5.
    QTest::newRow("0") << u"0"_s << 5 << true;
    QTest::newRow("PositionCount + 1") << u"13"_s << 5 << true;
    QTest::newRow("PositionCount") << u"12"_s << 12 << false;
    QTest::newRow("1") << u"1"_s << 1 << false;
    QTest::newRow("2.5 goes to 2") << u"2.5"_s << 2 << false;
    QTest::newRow("3.5 goes to 4") << u"3.5"_s << 4 << false;
    // The reply is tested before rounding, so 0.7 does not become position 1, nor 12.4 position
    // 12.
    QTest::newRow("0.7 is out of range") << u"0.7"_s << 5 << true;
    QTest::newRow("12.4 is out of range") << u"12.4"_s << 5 << true;
    QTest::newRow("blanks around") << u" 7 "_s << 7 << false;
    QTest::newRow("exponent") << u"1e1"_s << 10 << false;
    QTest::newRow("not a number") << u"seven"_s << 5 << true;
    QTest::newRow("trailing text") << u"7th"_s << 5 << true;
    QTest::newRow("the same position") << u"5"_s << 5 << false;
    // A cancelled box gives an empty reply, which stays at position 5 without a message, unlike
    // "seven" or "0".
    QTest::newRow("cancel") << QString() << 5 << false;
}

void tst_frmView::reselectPosition()
{
    QFETCH(QString, reply);
    QFETCH(int, shown);
    QFETCH(bool, refused);

    // The link from 3 gives position 5 a way back, so the caption can be checked for the rows that
    // stay there.
    load(knowledgeLines(12, {{noLine(3), u"*5"_s}}));
    open();
    // Four steps up from position 1 lead to 5, which is also the default that the input box must
    // offer.
    for (int i = 0; i < 4; ++i)
        click("Command7");
    ui->expectInput(SelectTitle, SelectPrompt, u"5"_s, reply);
    if (refused)
        ui->expectMessage(TryAgain, OutOfRange, Buttons::Ok, Icon::Exclamation);
    click("Command9");
    VERIFY_SCRIPT(*ui); // no second input box after a refusal
    expectShown(shown);
    // Position 5 was reached with steps, yet its caption names 3: the way back is taken from the
    // links in the tables and not from the positions visited.
    QCOMPARE(button("Command12")->text(), shown == 5   ? u"&Back in thread (No. 3)"_s
                                          : shown == 1 ? u"Cannot go back"_s
                                                       : u"Cannot go back - no position found"_s);
    QCOMPARE(button("Command7")->isEnabled(), shown != 12);
    closeWithButton();
}

void tst_frmView::linkToAMissingPositionIsNotFollowed_data()
{
    QTest::addColumn<bool>("yesSide");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("message"); // empty: followed
    QTest::addColumn<int>("shown");

    // The caption of the link goes in front of this, so the message shows the number as written,
    // such as 12.7, and not the rounded 13 that was refused.
    const QString range = u" does not exist.\r\nThe positions go from 1 to 12."_s;
    for (const bool yes : {true, false}) {
        const char* side = yes ? "yes: " : "no: ";
        QTest::addRow("%sone past the end", side)
            << yes << u"*13"_s << u"Position no. 13"_s + range << 2;
        QTest::addRow("%sin the tables, not in use", side)
            << yes << u"*450"_s << u"Position no. 450"_s + range << 2;
        QTest::addRow("%sbeyond the tables", side)
            << yes << u"*1001"_s << u"Position no. 1001"_s + range << 2;
        QTest::addRow("%sbeyond 16 bits", side)
            << yes << u"*70000"_s << u"Position no. 70000"_s + range << 2;
        QTest::addRow("%szero", side) << yes << u"*0"_s << u"Position no. 0"_s + range << 2;
        QTest::addRow("%slone star", side) << yes << u"*"_s << u"Position no. 0"_s + range << 2;
        QTest::addRow("%snegative", side) << yes << u"*-4"_s << u"Position no. -4"_s + range << 2;
        QTest::addRow("%srounds past the end", side)
            << yes << u"*12.7"_s << u"Position no. 12.7"_s + range << 2;
        // Half rounds to even, so 12.5 becomes 12 and is followed, and 0.6 becomes 1. The empty
        // message tells the test to expect no box.
        QTest::addRow("%srounds to the last", side) << yes << u"*12.5"_s << QString() << 12;
        QTest::addRow("%srounds to the first", side) << yes << u"*0.6"_s << QString() << 1;
    }
}

void tst_frmView::linkToAMissingPositionIsNotFollowed()
{
    QFETCH(bool, yesSide);
    QFETCH(QString, link);
    QFETCH(QString, message);
    QFETCH(int, shown);

    load(knowledgeLines(12, {{yesSide ? yesLine(2) : noLine(2), link}}));
    open();
    click("Command7");
    // A link that leads nowhere still has an enabled button; the refusal comes with the click.
    QVERIFY(button(yesSide ? "Command2" : "Command3")->isEnabled());
    if (!message.isEmpty())
        ui->expectMessage(u"Askalot"_s, message, Buttons::Ok, Icon::Exclamation);
    click(yesSide ? "Command2" : "Command3");
    VERIFY_SCRIPT(*ui);
    // A refused link leaves the window at position 2, with its label, slider and question still in
    // step.
    expectShown(shown);
    // The slider's range must not be stretched to a refused target such as 450.
    QCOMPARE(slider()->maximum(), 12);
    QCOMPARE(slider()->minimum(), 1);
    closeWithButton();
}

void tst_frmView::closingRewritesTheFile_data()
{
    // 0: the button, 1: its access key, 2: the close box, 3: Esc, 4: Return on the button
    // that has the focus, 5: Enter on the keypad there, 6: Ctrl+W
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("edit");
    QTest::newRow("button, no edit") << 0 << false;
    QTest::newRow("access key, no edit") << 1 << false;
    QTest::newRow("close box, no edit") << 2 << false;
    QTest::newRow("Esc, no edit") << 3 << false;
    QTest::newRow("Return on the button, no edit") << 4 << false;
    QTest::newRow("keypad Enter on the button, no edit") << 5 << false;
    QTest::newRow("button, after an edit") << 0 << true;
    QTest::newRow("close box, after an edit") << 2 << true;
    QTest::newRow("Esc, after an edit") << 3 << true;
    QTest::newRow("Ctrl+W, after an edit") << 6 << true;
}

void tst_frmView::closingRewritesTheFile()
{
    QFETCH(int, how);
    QFETCH(bool, edit);

    // A file without the last line end and with LF line ends: only a rewrite makes it CR LF.
    QStringList lines = knowledgeLines(3, {{yesLine(1), u" spaced  "_s}, {noLine(2), QString()}});
    // join puts no line feed after the last line. The texts are plain ASCII, so toLatin1 gives the
    // bytes of the file.
    QByteArray original = lines.join(u'\n').toLatin1();
    // Written directly and not with load(), which would write the file with CR LF and so hide
    // whether closing rewrote it.
    dir->write(KnowledgeFileName, original);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    open();
    if (edit) {
        ui->expectInput(u"Edit NO answer, number 1"_s, NoPrompt, u"A rock"_s, u"*3"_s);
        click("Command6");
        lines[noLine(1) - 1] = u"*3"_s;
    }
    // Neither opening nor editing touches the file; the change from LF to CR LF has to come from
    // closing.
    QCOMPARE(dir->read(KnowledgeFileName), original);

    switch (how) {
    case 0:
        click("Command1");
        break;
    case 1:
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_R, Qt::AltModifier);
        break;
    case 2:
        window->close();
        break;
    case 6:
        window->activateWindow();
        QVERIFY(PlayerKeys::waitForKeyboard(window));
        QVERIFY(PlayerKeys::type(Qt::Key_W, Qt::ControlModifier));
        break;
    default:
        window->activateWindow();
        QVERIFY(PlayerKeys::waitForKeyboard(window));
        // Return and Enter press the button that has the focus, so it is moved to Command1 first.
        // Esc is typed with the focus where the window put it.
        if (how != 3)
            window->findChild<QWidget*>(u"Command1"_s)->setFocus(Qt::TabFocusReason);
        QVERIFY(PlayerKeys::type(how == 3   ? Qt::Key_Escape
                                 : how == 4 ? Qt::Key_Return
                                            : Qt::Key_Enter,
                                 how == 5 ? Qt::KeypadModifier : Qt::NoModifier));
        break;
    }
    QTRY_VERIFY(!window);
    // The expected lines include an answer with blanks around it and an empty one, so the rewrite
    // must neither trim nor drop lines.
    QCOMPARE(dir->read(KnowledgeFileName), fileBytes(lines));
    // The input box of the edit is the only box allowed; closing itself must not ask or tell
    // anything here.
    QCOMPARE(ui->shownCount(), edit ? 1 : 0);
}

namespace {

// The ways in which the test makes the rewrite fail: by the folder, by the file itself, or by a
// text that has no form in the file.
enum class Unwritable { ReadOnlyFolder, WriteProtectedFile, UnstorableText };

} // namespace

void tst_frmView::failedRewriteIsToldAndKeepsTheOldFile_data()
{
    QTest::addColumn<int>("unwritable");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("kept");
    const QString changesKept =
        u"The file keeps what it held before. The changes since it was last saved stay in the "
        "game until it ends, and are saved at the next lesson or the next closing of the "
        "editor, if the file can be written by then."_s;
    // Without an edit the box said that "the changes since are kept": there were none.
    const QString nothingLost = u"The file keeps what it held before, which is all that the game "
                                "knows: nothing is lost."_s;
    // Root is not held back by the permissions of a folder, so the expected reason is then a
    // read-only disk.
    const QString readOnly = runningAsRoot() ? u"the disk it is on is read-only."_s
                                             : u"you have no permission to write in its folder."_s;
    QTest::newRow("read-only folder, an edit")
        << int(Unwritable::ReadOnlyFolder) << true << readOnly << changesKept;
    QTest::newRow("read-only folder, no edit")
        << int(Unwritable::ReadOnlyFolder) << false << readOnly << nothingLost;
    // Qt's own words were "Existing file objects.lst is not writable", under another name.
    QTest::newRow("write-protected file, no edit")
        << int(Unwritable::WriteProtectedFile) << false
        << u"it is write-protected: you have no permission to change it."_s << nothingLost;
    QTest::newRow("text the file cannot store")
        << int(Unwritable::UnstorableText) << true
        << u"position 2 holds the character \"\u03C0\", which the knowledge file cannot store."_s
        << changesKept;
}

void tst_frmView::failedRewriteIsToldAndKeepsTheOldFile()
{
    QFETCH(int, unwritable);
    QFETCH(bool, edit);
    QFETCH(QString, reason);
    QFETCH(QString, kept);
    const QByteArray original = fileBytes(knowledgeLines(3));

    // Declared outside the switch so that the folder stays read-only until the window has tried to
    // write.
    std::unique_ptr<ReadOnlyFolder> folder;
    bool immutable = false;
    switch (Unwritable(unwritable)) {
    case Unwritable::ReadOnlyFolder:
        folder = std::make_unique<ReadOnlyFolder>(
            dir->filePath(u"ro"_s), ReadOnlyFolder::Files{{KnowledgeFileName, original}});
        if (!folder->isReadOnly())
            SKIP_UNLESS_CAPABLE(ReadOnlyFolder::machineCanMakeOne(), folder->whyNot());
        // The knowledge file is looked for by its bare name in the current folder, so moving there
        // makes both the reader and the editor use the read-only copy.
        QDir::setCurrent(dir->filePath(u"ro"_s));
        break;
    case Unwritable::WriteProtectedFile:
        dir->write(KnowledgeFileName, original);
        if (runningAsRoot()) {
            // Root may write to a file whatever its permission bits say, but the immutable flag
            // stops root as well. Other users cannot set that flag, so for them the bits are used
            // below.
            immutable = setImmutable(dir->filePath(KnowledgeFileName), true);
            if (!immutable)
                SKIP_UNLESS_CAPABLE(false, u"the file system takes no immutable flag"_s);
        } else {
            QVERIFY(QFile::setPermissions(dir->filePath(KnowledgeFileName), QFile::ReadOwner));
        }
        break;
    case Unwritable::UnstorableText:
        dir->write(KnowledgeFileName, original);
        break;
    }
    QVERIFY(LoadKnowledgeFile(*m).ok());
    // The editor would refuse this character, so it is put straight into the table, after loading.
    // The row also edits question 1, yet the message has to name position 2, where the character
    // is.
    if (Unwritable(unwritable) == Unwritable::UnstorableText)
        m->YesAnswer[2] = u"a \u03C0 pie"_s; // came in by another way than the editor

    open();
    if (edit) {
        ui->expectInput(u"Edit question number 1"_s, QuestionPrompt, u"Question 1?"_s,
                        u"is it big"_s);
        click("Command4");
    }
    ui->expectMessage(u"Not saved"_s, NotWritten + reason + u"\r\n\r\n"_s + kept, Buttons::Ok,
                      Icon::Exclamation);
    click("Command1");
    QTRY_VERIFY(!window); // closes as usual
    VERIFY_SCRIPT(*ui);
    // An immutable file cannot be deleted either, so the flag has to go before the test folder can
    // be cleared away.
    if (immutable)
        QVERIFY(setImmutable(dir->filePath(KnowledgeFileName), false));

    // Opened by its bare name, since in the read-only case the file is in the folder "ro" and not
    // directly in dir.
    QFile file(KnowledgeFileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), original);
    file.close();
    if (edit)
        QCOMPARE(m->QuestionText[1], u"is it big"_s); // the edit stays for this run
    // Leaves the folder that the read-only case moved into, so that the current folder is the test
    // folder again.
    QDir::setCurrent(dir->path());
}

void tst_frmView::closingOverAFileAnotherProgramChangedAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("replaced") << int(Answer::Yes);
    QTest::newRow("kept") << int(Answer::No);
}

void tst_frmView::closingOverAFileAnotherProgramChangedAsksFirst()
{
    // Another copy of the game learnt a lesson meanwhile; closing this editor, even without an
    // edit, wrote it away without a word.
    QFETCH(int, answer);
    load(knowledgeLines(2));
    // The tables were loaded from two positions and the file now holds three, so the bytes show
    // which of the two versions closing left behind.
    const QByteArray other = fileBytes(knowledgeLines(3));
    dir->write(KnowledgeFileName, other);

    open();
    ui->expectMessage(u"File changed"_s, FileChangedQuestion, Buttons::YesNo, Icon::Question,
                      Answer(answer));
    closeWithButton();
    VERIFY_SCRIPT(*ui);
    // Yes writes the two positions of the tables over the other file, and No leaves its three
    // alone. In both cases the window closes.
    QCOMPARE(dir->read(KnowledgeFileName),
             Answer(answer) == Answer::Yes ? fileBytes(knowledgeLines(2)) : other);
    // The count is still 2: refusing to replace the file does not load its contents into the
    // tables.
    QCOMPARE(int(m->PositionCount), 2);
}

void tst_frmView::everyOpeningStartsAtPositionOne()
{
    load(knowledgeLines(5));
    open();
    goTo(4);
    expectShown(4);
    closeWithButton();
    // This makes a new window on the same tables. Position 4 belonged to the closed one, so
    // nothing of it may show up here.
    open();
    expectShown(1);
    QCOMPARE(button("Command12")->text(), u"Cannot go back"_s);
    closeWithButton();
}

void tst_frmView::f1OpensTheEditorOverTheGameAndTheGameGoesOnWithTheEdits()
{
    // Three positions, of which the first leads to the second by its yes. No link leads to
    // position 3 yet; the edit made below adds it.
    QStringList lines{u"is it alive"_s,  u"*2"_s,    u"a rock"_s,
                      u"does it bark"_s, u"a dog"_s, u"a cat"_s,
                      u"does it purr"_s, u"a cat"_s, u"a lion"_s};
    load(lines);
    QPointer<frmMain2> game = WindowFlow::gameWindow(*m, *ui);
    game->show();
    QVERIFY(QTest::qWaitForWindowActive(game));
    auto row = [&](int r) {
        // The labels are numbered by row after "Label1", so row 2 is Label12.
        return game->findChild<QLabel*>(u"Label1%1"_s.arg(r));
    };
    QTest::mouseClick(game->findChild<QRadioButton*>(u"Yes1"_s), Qt::LeftButton);
    QCOMPARE(row(2)->text(), u"Does it bark?"_s);

    // In the editor: position 2 asks another question, and its yes now leads to position 3.
    ui->expectInput(u"Edit question number 2"_s, QuestionPrompt, u"Does it bark?"_s,
                    u"does it woof"_s)
        .expectInput(u"Edit YES answer, number 2"_s, YesPrompt, u"A dog"_s, u"*3"_s);
    // The results are collected in flags and checked after the editor has closed. A failing
    // QVERIFY inside the callback would return from it before the click on Command1, and the modal
    // editor would stay open with the key press still waiting for it.
    bool modal = false;
    bool overTheGame = false;
    bool gameBlocked = false;
    bool atPositionOne = false;
    bool boxesOverTheEditor = false;
    // Set up before F1 is pressed, because that call does not return until the editor closes, and
    // the work in the editor has to be done meanwhile.
    ModalWatcher watcher([&](QWidget* editor) {
        // Setting the member lets text() and click() act on this editor. For another kind of
        // window the cast gives null, and the callback leaves it alone.
        window = qobject_cast<frmView*>(editor);
        if (!window)
            return;
        modal = editor->windowModality() == Qt::ApplicationModal && editor->isVisible();
        overTheGame = editor->parentWidget() == game && editor->isWindow();
        gameBlocked = QApplication::activeModalWidget() == editor;
        atPositionOne = text("Label1") == u"Position number: 1"_s;
        // One step up leads to position 2, and the two clicks after it use up the two queued input
        // boxes in their order.
        click("Command7");
        click("Command4");
        click("Command5");
        // Both input boxes must have been opened with the editor as their owner, not the game
        // underneath it.
        boxesOverTheEditor =
            ui->owners.size() == 2 && ui->owners[0] == editor && ui->owners[1] == editor;
        click("Command1");
    });
    QTest::keyClick(game, Qt::Key_F1); // returns once the editor has closed
    // Without this, an F1 that opened nothing would only show up as flags that are still false.
    QVERIFY(watcher.ran());
    QVERIFY(modal);
    QVERIFY(overTheGame);
    QVERIFY(gameBlocked);
    QVERIFY(atPositionOne);
    QTRY_VERIFY(!window);
    VERIFY_SCRIPT(*ui);
    QVERIFY(boxesOverTheEditor);

    // The file holds the edits; the ladder was not redrawn.
    lines[questionLine(2) - 1] = u"does it woof"_s;
    lines[yesLine(2) - 1] = u"*3"_s;
    QCOMPARE(dir->read(KnowledgeFileName), fileBytes(lines));
    QCOMPARE(row(1)->text(), u"Is it alive?"_s);
    // Row 2 keeps the old question although the table now asks "does it woof": rows already
    // answered or shown are left as they were when the editor closes.
    QCOMPARE(row(2)->text(), u"Does it bark?"_s);
    QVERIFY(game->isVisible());

    // The next reply replays through the edited tables: yes on row 2 now leads to position 3.
    QTest::mouseClick(game->findChild<QRadioButton*>(u"Yes2"_s), Qt::LeftButton);
    // Before the edit the yes answer of position 2 was the object "a dog"; that position 3 is
    // asked instead proves that the game reads the edited table.
    QCOMPARE(row(3)->text(), u"Does it purr?"_s);
    QCOMPARE(int(m->CurrentPosition), 3);
    game->close();
    QTRY_VERIFY(!game);
}

// Windows need a QApplication, which this main creates, so this test cannot use the variant
// without a GUI.
QTEST_MAIN(tst_frmView)
#include "tst_frmview.moc"
