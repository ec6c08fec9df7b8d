// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/KnownObject.h"
#include "learn/Learning.h"
#include "support/Tables.h"
#include "support/TestDir.h"

#include <QTest>

#include <cstdlib>

#include <memory>

using namespace Qt::StringLiterals;
using namespace Learning;

// Checks the rules by which a wrong guess becomes a new position: tidying the typed text, wording
// the prompts, splitting an answer into a question with two objects, finding an object that is
// already known, and taking a lesson back. Qt Test runs each slot by itself, calling the slot of
// the same name with _data first where there is one and then the test once per row. The slots
// share no fixture; where tables are needed, a test fills a Module1 of its own, in which a
// position is a question with a yes and a no answer, and an answer is either an object or a link
// such as "*3".
class tst_Learning : public QObject
{
    Q_OBJECT

private slots:
    void trimsSpacesOnly_data();
    void trimsSpacesOnly();
    void distinguishingPromptNamesBothObjects_data();
    void distinguishingPromptNamesBothObjects();
    void formCheck_data();
    void formCheck();
    void recommendationReadsAsWritten();
    void oneTrailingQuestionMarkIsRemoved_data();
    void oneTrailingQuestionMarkIsRemoved();
    void confirmationPhrasing_data();
    void confirmationPhrasing();
    void insertionPutsEachObjectOnItsSide_data();
    void insertionPutsEachObjectOnItsSide();
    void insertionMovesTheAnswerAsItStandsNow();
    void catThatPurrsGivesTheTwoPositionFile();
    void fullMemoryRefusesTheLesson();
    void guessOutsideTheFileIsNotLearnt_data();
    void guessOutsideTheFileIsNotLearnt();
    void fullMemoryTellsTheTruth();

    void comparableObjects_data();
    void comparableObjects();
    void pathFromTheRoot_data();
    void pathFromTheRoot();
    void gamePathFollowsTheRepliesAcrossPages();
    void firstParting_data();
    void firstParting();
    void knownObjectCheck_data();
    void knownObjectCheck();
    void knownObjectMessages_data();
    void knownObjectMessages();

    void whatMayBeUndone_data();
    void whatMayBeUndone();
    void undoThatCannotBeSavedIsPutBack();
    void undoTexts();
};

namespace {

// The guitar tree: the player thinks of a guitar, says it is not alive, that it is plugged in
// and that it can be carried, and is wrongly offered the radio. Position 5 is linked from
// nowhere, and position 6 only from itself.
void makeGuitarTree(Module1& m)
{
    m.PositionCount = 6;
    // The texts run flat, three to a position: question, yes answer, no answer. Their order is
    // what links them to a position, so a text added or dropped in the middle shifts those after
    // it into the wrong table.
    const QStringList texts = {
        u"Is it alive"_s,
        u"*2"_s,
        u"*3"_s,
        u"Does it bark"_s,
        u"a dog"_s,
        u"a cat"_s,
        u"Do you plug it in or put batteries in it"_s,
        u"*4"_s,
        u"a guitar"_s,
        u"Can you carry it"_s,
        u"a radio"_s,
        u"a fridge"_s,
        u"Is it old"_s,
        u"The Moon"_s,
        u"DELETED"_s,
        u"Is it a loop"_s,
        u"*6"_s,
        u"a spider"_s,
    };
    // Positions count from 1 and the list from 0, hence the offsets: position 4 takes texts 9, 10
    // and 11, which are "Can you carry it", "a radio" and "a fridge".
    for (int p = 1; p <= 6; ++p) {
        m.QuestionText[p] = texts[3 * p - 3];
        m.YesAnswer[p] = texts[3 * p - 2];
        m.NoAnswer[p] = texts[3 * p - 1];
    }
}

// The game state after the replies given, with No to the guess that the last one led to.
void playToTheGuess(Module1& m, const QList<bool>& replies)
{
    // Walks the tables as the replies direct, so the tree must be filled in first. With {false,
    // true, true} on the guitar tree it goes 1, 3, 4 and stops with CurrentPosition 4, LastBranch
    // 1 and PendingAnswer "a radio".
    qint16 at = 1;
    for (int k = 0; k < replies.size(); ++k) {
        m.YesReplies[std::size_t(k + 1)] = replies[k];
        m.CurrentPosition = at;
        m.LastBranch = replies[k] ? 1 : -1;
        m.PendingAnswer = replies[k] ? m.YesAnswer[at] : m.NoAnswer[at];
        // After the last reply the pending answer is an object and not a link; the value computed
        // here is then not used, because the loop ends.
        at = LinkTarget(m.PendingAnswer);
    }
    // The reply to the guess takes the slot after the replies to the questions. Three replies put
    // the No in slot 4 and CurrentRow at 4, so a reader of this state has to leave that last one
    // out of the way through the tree.
    m.YesReplies[std::size_t(replies.size() + 1)] = false;
    m.PageBase = 1;
    m.CurrentRow = qint16(replies.size() + 1);
}

// Writes a path as the data rows do, for instance "1n 3y". "none" stands for no path at all, while
// the path to the root gives an empty string, so the two results stay apart in a comparison.
QString describe(const std::optional<Path>& path)
{
    if (!path)
        return u"none"_s;
    QStringList parts;
    for (const Step& step : *path)
        parts << u"%1%2"_s.arg(step.position).arg(step.yes ? u"y"_s : u"n"_s);
    return parts.join(u' ');
}

} // namespace

void tst_Learning::trimsSpacesOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("both ends") << u"  a dog  "_s << u"a dog"_s;
    QTest::newRow("inner spaces stay") << u" a  big dog "_s << u"a  big dog"_s;
    QTest::newRow("only spaces") << u"     "_s << QString();
    // Only the space character is trimmed. QString::trimmed() would take the tabs as well, so it
    // can't stand in for trimSpaces().
    QTest::newRow("tabs stay") << u"\ta dog\t"_s << u"\ta dog\t"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_Learning::trimsSpacesOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(trimSpaces(text), trimmed);
}

// The short prompt depends on the text as typed being empty, before any trimming. Three spaces are
// therefore not empty: they take the long form, and the trimmed name leaves two spaces in a row
// after "distinguish".
void tst_Learning::distinguishingPromptNamesBothObjects_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("object typed")
        << u"a cat"_s << u"Please type in a question that would distinguish a cat from a dog."_s;
    QTest::newRow("spaces around are left out")
        << u"  a cat "_s << u"Please type in a question that would distinguish a cat from a dog."_s;
    QTest::newRow("empty") << QString() << u"Please type in a question."_s;
    QTest::newRow("spaces only") << u"   "_s
                                 << u"Please type in a question that would distinguish  from a "
                                    "dog."_s;
}

void tst_Learning::distinguishingPromptNamesBothObjects()
{
    QFETCH(QString, typed);
    QFETCH(QString, prompt);
    QCOMPARE(distinguishingPrompt(typed, u"a dog"), prompt);
}

// An entry passes with a leading article and a space, with a final s in either case, or when it is
// empty. Anything else gets a suggestion, chosen by the first letter as spelt and not as spoken:
// "hour" becomes "a hour".
void tst_Learning::formCheck_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("suggestion"); // empty: accepted
    QTest::newRow("a") << u"a dog"_s << QString();
    QTest::newRow("an, capitals") << u"AN OWL"_s << QString();
    QTest::newRow("the") << u"The moon"_s << QString();
    QTest::newRow("plural") << u"shoes"_s << QString();
    QTest::newRow("ends in s") << u"grass"_s << QString();
    QTest::newRow("capital S") << u"BOXES"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("consonant keeps its case") << u"Cat"_s << u"a Cat"_s;
    QTest::newRow("vowel") << u"elephant"_s << u"an elephant"_s;
    QTest::newRow("capital vowel") << u"Umbrella"_s << u"an Umbrella"_s;
    QTest::newRow("y is no vowel") << u"yak"_s << u"a yak"_s;
    QTest::newRow("no rule for sounds") << u"hour"_s << u"a hour"_s;
    QTest::newRow("mass noun") << u"water"_s << u"a water"_s;
    // The article has to be followed by a space to count. The a of "apple" is just a letter, and
    // "an" with nothing after it is treated as a noun, which gives "an an".
    QTest::newRow("article without space") << u"apple"_s << u"an apple"_s;
    QTest::newRow("an alone") << u"an"_s << u"an an"_s;
    QTest::newRow("accented vowel is no vowel") << u"été"_s << u"a été"_s;
}

// Acceptance is an empty optional. value_or() turns it into the empty string that the rows use for
// "accepted", so a suggestion that was itself empty would look the same here.
void tst_Learning::formCheck()
{
    QFETCH(QString, object);
    QFETCH(QString, suggestion);
    QCOMPARE(suggestedEntry(object).value_or(QString()), suggestion);
}

// Pins the whole text, including the CRLF line ends and the double spaces between some sentences.
// The function puts in the two strings it is handed and is tested apart from the check that
// produces the suggestion.
void tst_Learning::recommendationReadsAsWritten()
{
    QCOMPARE(recommendationText(u"Cat", u"a Cat"),
             u"The object you entered does not appear to be in the correct form.\r\n"
             "You must enter things in the following form: \"a house\", \"an elephant\", "
             "\"a flower\".  Entering \"house\", \"elephant\", or \"flower\" is not "
             "acceptable.\r\n\r\n"
             "However, some things are okay without the word 'a' or 'an' in front of them, for "
             "example words with s on the end, such as \"shoes\", or \"boxes\".  Also, words such "
             "as \"coffee\", \"water\", or \"grass\" are acceptable because they still make "
             "sense without the words 'a' or 'an' in front of them.\r\n\r\n"
             "If the following recommendation makes sense, you should click yes.  Otherwise "
             "click no.\r\n\r\n"
             "Recommendation: Change \"Cat\" to \"a Cat\"."_s);
}

void tst_Learning::oneTrailingQuestionMarkIsRemoved_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("stripped");
    QTest::addColumn<bool>("removed");
    QTest::newRow("one") << u"Does it purr?"_s << u"Does it purr"_s << true;
    QTest::newRow("two keep one") << u"Does it purr??"_s << u"Does it purr?"_s << true;
    QTest::newRow("none") << u"Does it purr"_s << u"Does it purr"_s << false;
    QTest::newRow("mark alone") << u"?"_s << QString() << true;
    QTest::newRow("mark then space") << u"Is it? "_s << u"Is it? "_s << false;
}

void tst_Learning::oneTrailingQuestionMarkIsRemoved()
{
    QFETCH(QString, question);
    QFETCH(QString, stripped);
    QFETCH(bool, removed);
    // The question is edited in place and the return value says whether a mark was taken off. This
    // call must therefore come before the comparison of the text below it.
    QCOMPARE(stripTrailingQuestionMark(question), removed);
    QCOMPARE(question, stripped);
}

// The object replaces a lower-case "it" or, failing that, "them", when the word stands alone with
// a space before it. Without such a word the question is shown as it is and the object is named in
// a sentence after it.
void tst_Learning::confirmationPhrasing_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("text");
    const QString following = u"Please answer the following question:\r\n\r\n"_s;
    QTest::newRow("it inside") << u"Does it purr"_s << u"a cat"_s
                               << following + u"Does a cat purr?"_s;
    QTest::newRow("it at the end")
        << u"Can you ride it"_s << u"a horse"_s << following + u"Can you ride a horse?"_s;
    // The search looks at the question as typed, so the capital "It" is not found, although the
    // text shown has it in lower case.
    QTest::newRow("capital It is plain")
        << u"Is It alive"_s << u"a cat"_s
        << u"Is it alive?\r\n\r\nPlease answer this question for a cat."_s;
    QTest::newRow("it at the start is plain")
        << u"It is alive"_s << u"a cat"_s
        << u"It is alive?\r\n\r\nPlease answer this question for a cat."_s;
    QTest::newRow("it form wins over them")
        << u"Is it bigger than them"_s << u"a cat"_s << following + u"Is a cat bigger than them?"_s;
    QTest::newRow("them") << u"Do people wear them"_s << u"shoes"_s
                          << following + u"Do people wear shoes?"_s;
    QTest::newRow("them inside") << u"Do you put them on"_s << u"gloves"_s
                                 << following + u"Do you put gloves on?"_s;
    // Deciding on the form and replacing the word are separate steps. The final "it" selects the
    // form, but the first " it" found is the start of " its", so "Does its owner walk it" turns
    // into "Does a dogs owner walk it?".
    QTest::newRow("first it, which starts its")
        << u"Does its owner walk it"_s << u"a dog"_s << following + u"Does a dogs owner walk it?"_s;
    QTest::newRow("its alone does not count")
        << u"Does its tail wag"_s << u"a dog"_s
        << u"Does its tail wag?\r\n\r\nPlease answer this question for a dog."_s;
    // Letters after the first are put in lower case, abbreviations included, so "TV" comes out as
    // "tv".
    QTest::newRow("case lowered after the first letter")
        << u"Is it bigger than a TV"_s << u"a cat"_s << following + u"Is a cat bigger than a tv?"_s;
    QTest::newRow("empty question")
        << QString() << u"a cat"_s << u"?\r\n\r\nPlease answer this question for a cat."_s;
    QTest::newRow("empty object, plain")
        << u"Is alive"_s << QString() << u"Is alive?\r\n\r\nPlease answer this question for ."_s;
    QTest::newRow("question keeps a second mark")
        << u"Does it purr?"_s << u"a cat"_s << following + u"Does a cat purr?"_s;
}

void tst_Learning::confirmationPhrasing()
{
    QFETCH(QString, question);
    QFETCH(QString, object);
    QFETCH(QString, text);
    QCOMPARE(confirmationText(question, object), text);
}

// The rows cross the side the new object belongs on with the side the guess came from. The answer
// that was guessed moves to the new position, on the side opposite the new object, and a link
// takes its old place. In the first row "a dog" leaves the yes side of position 2, "*3" replaces
// it, and position 3 gets yes "a cat" and no "a dog".
void tst_Learning::insertionPutsEachObjectOnItsSide_data()
{
    QTest::addColumn<bool>("objectIsYes");
    QTest::addColumn<int>("guessedAt");
    QTest::addColumn<int>("branch");
    QTest::addColumn<QStringList>("linking"); // the question, yes and no of guessedAt after
    QTest::addColumn<QString>("newYes");
    QTest::addColumn<QString>("newNo");
    const QString big = u"Is it big"_s;
    const QString alive = u"Is it alive"_s;
    QTest::newRow("yes, guessed on yes side")
        << true << 2 << 1 << QStringList{alive, u"*3"_s, u"a car"_s} << u"a cat"_s << u"a dog"_s;
    QTest::newRow("no, guessed on yes side")
        << false << 2 << 1 << QStringList{alive, u"*3"_s, u"a car"_s} << u"a dog"_s << u"a cat"_s;
    QTest::newRow("yes, guessed on no side")
        << true << 2 << -1 << QStringList{alive, u"a dog"_s, u"*3"_s} << u"a cat"_s << u"a car"_s;
    QTest::newRow("no, guessed on no side")
        << false << 2 << -1 << QStringList{alive, u"a dog"_s, u"*3"_s} << u"a car"_s << u"a cat"_s;
    // The guess not at the last position: the link names the new last position, not the one
    // after the guessed one.
    QTest::newRow("guessed at position 1 of 2")
        << true << 1 << -1 << QStringList{big, u"*2"_s, u"*3"_s} << u"a cat"_s << u"a pin"_s;
}

// Inserts one lesson into a file of two positions, then compares the linking position, the new one
// and the untouched one, and finally the Lesson record that the undo and its texts rely on.
void tst_Learning::insertionPutsEachObjectOnItsSide()
{
    QFETCH(bool, objectIsYes);
    QFETCH(int, guessedAt);
    QFETCH(int, branch);
    QFETCH(QStringList, linking);
    QFETCH(QString, newYes);
    QFETCH(QString, newNo);
    auto m = std::make_unique<Module1>();
    m->PositionCount = 2;
    m->QuestionText[1] = u"Is it big"_s;
    m->YesAnswer[1] = u"*2"_s;
    m->NoAnswer[1] = u"a pin"_s;
    m->QuestionText[2] = u"Is it alive"_s;
    m->YesAnswer[2] = u"a dog"_s;
    m->NoAnswer[2] = u"a car"_s;
    m->CurrentPosition = qint16(guessedAt);
    m->LastBranch = qint16(branch);
    // The copy has to be taken before the insertion, which overwrites the guessed answer; later
    // checks need that old text and the position that should not change.
    const Module1 before = *m;

    const auto result = insertPosition(*m, u"Does it purr"_s, u"a cat"_s, objectIsYes);
    const auto* lesson = std::get_if<Lesson>(&result);
    // A refusal would leave this pointer null. QVERIFY returns from the test at that point, so the
    // pointer is not followed further down.
    QVERIFY(lesson);
    QCOMPARE(int(m->PositionCount), 3);
    const auto g = std::size_t(guessedAt);
    QCOMPARE((QStringList{m->QuestionText[g], m->YesAnswer[g], m->NoAnswer[g]}), linking);
    QCOMPARE(m->QuestionText[3], u"Does it purr"_s);
    QCOMPARE(m->YesAnswer[3], newYes);
    QCOMPARE(m->NoAnswer[3], newNo);
    // With just positions 1 and 2 before the lesson, 3 minus the guessed one is the other one.
    const std::size_t other = 3 - g; // every other position as it was
    QCOMPARE(m->QuestionText[other], before.QuestionText[other]);
    QCOMPARE(m->YesAnswer[other], before.YesAnswer[other]);
    QCOMPARE(m->NoAnswer[other], before.NoAnswer[other]);

    // The record says what was done, so that the lesson can be told and taken back.
    QCOMPARE(int(lesson->newPosition), 3);
    QCOMPARE(int(lesson->linkPosition), guessedAt);
    QCOMPARE(lesson->linkOnYes, branch > 0);
    // The displaced answer is kept in the record because the link has overwritten it in the
    // tables; the undo needs it to restore the guessed position.
    QCOMPARE(lesson->replacedText, branch > 0 ? before.YesAnswer[g] : before.NoAnswer[g]);
    QCOMPARE(lesson->question, u"Does it purr"_s);
    QCOMPARE(lesson->yesAnswer, newYes);
    QCOMPARE(lesson->noAnswer, newNo);
}

// PendingAnswer still holds the guess as it was made, "a dog", while the table now says "a
// goldfish". The insertion has to move the table's text; using PendingAnswer would bring back the
// old answer and lose the edit.
void tst_Learning::insertionMovesTheAnswerAsItStandsNow()
{
    auto m = std::make_unique<Module1>();
    m->PositionCount = 1;
    m->QuestionText[1] = u"Is it alive"_s;
    m->YesAnswer[1] = u"a goldfish"_s; // the editor changed it after the guess
    m->NoAnswer[1] = u"a rock"_s;
    m->CurrentPosition = 1;
    m->LastBranch = 1;
    m->PendingAnswer = u"a dog"_s;
    const auto result = insertPosition(*m, u"Can it fly"_s, u"a bird"_s, true);
    QVERIFY(std::holds_alternative<Lesson>(result));
    QCOMPARE(m->NoAnswer[2], u"a goldfish"_s);
    QCOMPARE(std::get<Lesson>(result).replacedText, u"a goldfish"_s);
}

// Follows one lesson from the typed question to the bytes on disk. The file holds three CRLF lines
// per position in order, without question marks, so the mark has to be stripped before the
// question is inserted.
void tst_Learning::catThatPurrsGivesTheTwoPositionFile()
{
    TestDir dir;
    auto m = std::make_unique<Module1>();
    m->PositionCount = 1;
    m->QuestionText[1] = u"Is it an animal"_s;
    m->YesAnswer[1] = u"a dog"_s;
    m->NoAnswer[1] = u"a car"_s;
    m->CurrentPosition = 1;
    m->LastBranch = 1;

    QString question = u"Does it purr?"_s;
    QVERIFY(stripTrailingQuestionMark(question));
    QCOMPARE(confirmationText(question, u"a cat"),
             u"Please answer the following question:\r\n\r\nDoes a cat purr?"_s);
    QVERIFY(std::holds_alternative<Lesson>(insertPosition(*m, question, u"a cat"_s, true)));
    QVERIFY(SaveKnowledgeFile(*m).ok());
    QCOMPARE(dir.read(KnowledgeFileName),
             "Is it an animal\r\n*2\r\na car\r\nDoes it purr\r\na cat\r\na dog\r\n"_ba);
}

// PositionCount may reach 1000 but not pass it. A refusal must leave both the count and the
// guessed answer alone, since a link written without a new position behind it would lose "a dog".
void tst_Learning::fullMemoryRefusesTheLesson()
{
    auto m = std::make_unique<Module1>();
    m->PositionCount = Module1::MaxPositions;
    m->YesAnswer[7] = u"a dog"_s;
    m->CurrentPosition = 7;
    m->LastBranch = 1;
    // std::get throws when the variant holds the other alternative, so a lesson returned where a
    // refusal is due fails the test here as well.
    QCOMPARE(std::get<Refusal>(insertPosition(*m, u"Does it purr"_s, u"a cat"_s, true)),
             Refusal::MemoryFull);
    QCOMPARE(int(m->PositionCount), 1000);
    QCOMPARE(m->YesAnswer[7], u"a dog"_s);

    // The last free position is still taken.
    m->PositionCount = 999;
    // At 999 there is room for exactly one more: the lesson goes into 1000 and the guessed answer
    // becomes "*1000".
    QCOMPARE(std::get<Lesson>(insertPosition(*m, u"Does it purr"_s, u"a cat"_s, true)).newPosition,
             1000);
    QCOMPARE(m->YesAnswer[7], u"*1000"_s);
    QCOMPARE(m->QuestionText[1000], u"Does it purr"_s);
}

// With two positions in the file, valid guesses come from 1 and 2. The rows take the index below
// that range, the first one above it and the last one the tables can hold.
void tst_Learning::guessOutsideTheFileIsNotLearnt_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("index 0, by a link to 0") << 0;
    QTest::newRow("just past PositionCount") << 3;
    QTest::newRow("last of the tables") << 1000;
}

void tst_Learning::guessOutsideTheFileIsNotLearnt()
{
    // A link typed in the editor can lead the game to a record that the file does not hold.
    // A link to the new position written there would vanish with the next start, leaving the
    // lesson unreachable; the record past PositionCount would also be overwritten once the
    // tables grow to it.
    QFETCH(int, position);
    auto m = std::make_unique<Module1>();
    m->PositionCount = 2;
    m->QuestionText[1] = u"Is it big"_s;
    m->YesAnswer[1] = u"*%1"_s.arg(position);
    m->NoAnswer[1] = u"a pin"_s;
    m->QuestionText[2] = u"Is it alive"_s;
    m->CurrentPosition = qint16(position);
    m->LastBranch = -1;
    const Module1 before = *m;

    QCOMPARE(std::get<Refusal>(insertPosition(*m, u"Does it purr"_s, u"a cat"_s, true)),
             Refusal::OutsideTheFile);
    QCOMPARE(int(m->PositionCount), 2);
    // Whole tables are compared, not just the record guessed at, so a write to any other index
    // would show up too.
    QVERIFY(m->QuestionText == before.QuestionText);
    QVERIFY(m->YesAnswer == before.YesAnswer);
    QVERIFY(m->NoAnswer == before.NoAnswer);
}

void tst_Learning::fullMemoryTellsTheTruth()
{
    // The editor cannot make room (learning always appends), so the message must not say so;
    // it may point to the one thing that does: taking the last lesson back.
    auto m = std::make_unique<Module1>();
    // Filling 999 positions leaves room for one lesson. That gives both cases in turn: the message
    // with no lesson to take back, and then the one shown when the last free position was used by
    // a lesson that can still be undone.
    makeChain(*m, 999);
    m->CurrentPosition = 999;
    m->LastBranch = -1;
    const QString full = u"The game's memory is full: it holds 1000 positions, the most it can, "
                         "so it cannot learn this object.\r\nThe knowledge file is unchanged."_s;
    QCOMPARE(refusalMessage(Refusal::MemoryFull, *m), full);

    QVERIFY(std::holds_alternative<Lesson>(insertPosition(*m, u"Is it red"_s, u"a fox"_s, true)));
    QCOMPARE(std::get<Refusal>(insertPosition(*m, u"Is it big"_s, u"a cow"_s, true)),
             Refusal::MemoryFull);
    QCOMPARE(refusalMessage(Refusal::MemoryFull, *m),
             full + u"\r\n\r\nTo make room, the last lesson (a fox) can still be taken back: "
                    "\"Undo last lesson\" (Ctrl+Z) in the game window's menu. A new game "
                    "begins."_s);

    // Once the lesson can no longer be taken back, the message does not offer it.
    m->QuestionText[1000] = u"Is it a red fox"_s;
    QCOMPARE(refusalMessage(Refusal::MemoryFull, *m), full);
    QVERIFY(!refusalMessage(Refusal::MemoryFull, *m).contains(u"editor"_s));
}

// Spaces at the ends, one leading article and the spaces after it are dropped, and the rest is put
// in lower case. An article goes only if a word follows it, so "the " gives "the" and not an empty
// string, and "a the guitar" loses only the first one.
void tst_Learning::comparableObjects_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("comparable");
    QTest::newRow("a") << u"a guitar"_s << u"guitar"_s;
    QTest::newRow("an, capitals") << u"AN Owl"_s << u"owl"_s;
    QTest::newRow("the") << u"The Moon"_s << u"moon"_s;
    QTest::newRow("spaces around and after the article") << u"  a   guitar  "_s << u"guitar"_s;
    QTest::newRow("only one article") << u"a the guitar"_s << u"the guitar"_s;
    QTest::newRow("article glued to the word stays") << u"apple"_s << u"apple"_s;
    QTest::newRow("other words stay") << u"some water"_s << u"some water"_s;
    QTest::newRow("accented capitals") << u"a CAFÉ"_s << u"café"_s;
    QTest::newRow("article alone") << u"the "_s << u"the"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_Learning::comparableObjects()
{
    QFETCH(QString, object);
    QFETCH(QString, comparable);
    QCOMPARE(comparableObject(object), comparable);
}

// A change is written as position digit, y or n, "=" and the new answer; commas separate several.
// "none" is expected where no walk from position 1 gets to the target, be it out of range or
// merely not linked.
void tst_Learning::pathFromTheRoot_data()
{
    QTest::addColumn<QString>("change"); // to the guitar tree
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("path");
    QTest::newRow("the root") << QString() << 1 << QString();
    QTest::newRow("one step") << QString() << 2 << u"1y"_s;
    QTest::newRow("two steps") << QString() << 4 << u"1n 3y"_s;
    QTest::newRow("linked from nowhere") << QString() << 5 << u"none"_s;
    QTest::newRow("linked only from itself") << QString() << 6 << u"none"_s;
    QTest::newRow("index 0") << QString() << 0 << u"none"_s;
    QTest::newRow("past the file") << QString() << 7 << u"none"_s;
    QTest::newRow("beyond the tables") << QString() << 1001 << u"none"_s;
    QTest::newRow("negative") << QString() << -3 << u"none"_s;
    QTest::newRow("the shortest of two ways") << u"4y=*5"_s << 5 << u"1n 3y 4y"_s;
    QTest::newRow("shorter way found") << u"1y=*5"_s << 5 << u"1y"_s;
    // Both answers of position 2 lead to 5 in two steps. The yes side is tried first, which keeps
    // the result the same from one call to the next.
    QTest::newRow("yes before no") << u"2y=*5,2n=*5"_s << 5 << u"1y 2y"_s;
    // The game reads " 4.4" after the star as position 4, and so does the walk.
    QTest::newRow("a link as the game reads it") << u"2n=* 4.4"_s << 4 << u"1y 2n"_s;
    // The way back to position 1 must not keep the walk going round, and it must not alter the
    // path already found to 4.
    QTest::newRow("loop back to the root") << u"4n=*1"_s << 4 << u"1n 3y"_s;
    // A link to a position the file does not hold leads nowhere, not to the empty record.
    QTest::newRow("link past the file ends the way") << u"2n=*7"_s << 7 << u"none"_s;
    QTest::newRow("link to 0 ends the way") << u"2n=*0"_s << 0 << u"none"_s;
    QTest::newRow("root cut off") << u"1y=a bird,1n=a stone"_s << 4 << u"none"_s;
}

void tst_Learning::pathFromTheRoot()
{
    QFETCH(QString, change);
    QFETCH(int, position);
    QFETCH(QString, path);
    auto m = std::make_unique<Module1>();
    makeGuitarTree(*m);
    for (const QString& edit : change.split(u',', Qt::SkipEmptyParts)) {
        // One character is read for the position, so these changes can name positions 1 to 9 only.
        // The text starts at index 3, after the "=".
        const qint16 p = qint16(edit.left(1).toInt());
        (edit[1] == u'y' ? m->YesAnswer : m->NoAnswer)[p] = edit.mid(3);
    }
    QCOMPARE(describe(pathTo(*m, qint16(position))), path.isEmpty() ? QString() : path);
}

// The number of steps is PageBase + CurrentRow - 2: one because both count from 1, and one for the
// reply to the guess. Here that is 23 + 3 - 2 = 24, so slot 25, the No to the guess, and the
// leftover Yes in slot 26 are not read.
void tst_Learning::gamePathFollowsTheRepliesAcrossPages()
{
    auto m = std::make_unique<Module1>();
    makeChain(*m, 30);
    // 24 yes replies, the last on row 2 of the second page, and a no on row 3 to the guess of
    // "object 25"... as the game records them, with the page base moved on.
    for (int k = 1; k <= 24; ++k)
        m->YesReplies[k] = true;
    m->YesReplies[25] = false;
    m->YesReplies[26] = true; // left from an earlier game: not part of this one
    m->PageBase = 23;
    m->CurrentRow = 3;
    const Path path = gamePath(*m);
    QCOMPARE(path.size(), std::size_t(24));
    QCOMPARE(path.front(), (Step{1, true}));
    QCOMPARE(path.back(), (Step{24, true}));

    // A walk that leaves the file ends where it leaves: position 3 now leads to 0.
    m->YesAnswer[3] = u"*0"_s;
    QCOMPARE(describe(gamePath(*m)), u"1y 2y 3y"_s);

    // Before any reply the game has no way yet.
    m->PageBase = 1;
    m->CurrentRow = 1;
    QVERIFY(gamePath(*m).empty());
    // Past the game's 200 replies nothing is read.
    m->PageBase = 199;
    m->CurrentRow = 22;
    // The chain is rebuilt longer than the cap, which also replaces the "*0" put into position 3.
    // Otherwise the walk would end at the broken link after three steps, or at the end of the 30
    // positions, and the cap would not be reached.
    makeChain(*m, 300);
    for (int k = 1; k <= 200; ++k)
        m->YesReplies[k] = true;
    QCOMPARE(gamePath(*m).size(), std::size_t(200));
}

// The result is the index, from 0, of the first step where both paths stand at the same question
// and answer it differently. One path being the start of the other is no parting, nor is a step
// where the questions themselves differ.
void tst_Learning::firstParting_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("parting"); // -1: none
    QTest::newRow("at the root") << u"1n 3y"_s << u"1y"_s << 0;
    QTest::newRow("further down") << u"1n 3y 4y"_s << u"1n 3n"_s << 1;
    QTest::newRow("at the last step") << u"1n 3y 4y"_s << u"1n 3y 4n"_s << 2;
    QTest::newRow("the same way") << u"1n 3y"_s << u"1n 3y"_s << -1;
    QTest::newRow("one ends first") << u"1n"_s << u"1n 3y"_s << -1;
    QTest::newRow("empty") << QString() << u"1n"_s << -1;
    QTest::newRow("different questions") << u"1n 3y"_s << u"1n 5n"_s << -1;
}

void tst_Learning::firstParting()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, parting);
    auto parse = [](const QString& text) {
        Path path;
        for (const QString& step : text.split(u' ', Qt::SkipEmptyParts))
            path.push_back({qint16(step.chopped(1).toInt()), step.endsWith(u'y')});
        return path;
    };
    // The Learning:: is needed, since the bare name would find this test slot first. The call is
    // made in both orders because the result must not depend on which path is given first.
    const auto found = Learning::firstParting(parse(a), parse(b));
    QCOMPARE(found ? int(*found) : -1, parting);
    const auto back = Learning::firstParting(parse(b), parse(a));
    QCOMPARE(back ? int(*back) : -1, parting);
}

// The player's way is "1n 3y 4y" in each row, ending at "a radio". The way to the guitar is "1n
// 3n", so the two part at position 3, where the player said yes: the row expects place "3n" and
// parting "3y".
void tst_Learning::knownObjectCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("change"); // to the guitar tree: "<position><y|n>=<answer>"
    QTest::addColumn<QString>("place");  // "<position><y|n>", or empty for none
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("parting"); // the question and the player's answer there
    const int parted = int(KnownObject::Way::Parted);
    const int guessed = int(KnownObject::Way::Guessed);
    const int unreachable = int(KnownObject::Way::Unreachable);
    const int none = -1;
    QTest::newRow("as stored") << u"a guitar"_s << QString() << u"3n"_s << parted << u"3y"_s;
    QTest::newRow("without the article")
        << u"guitar"_s << QString() << u"3n"_s << parted << u"3y"_s;
    QTest::newRow("another article, capitals, spaces")
        << u"  THE Guitar "_s << QString() << u"3n"_s << parted << u"3y"_s;
    QTest::newRow("article stored, none typed")
        << u"Moon"_s << QString() << u"5y"_s << unreachable << QString();
    QTest::newRow("parting at the root") << u"a dog"_s << QString() << u"2y"_s << parted << u"1n"_s;
    QTest::newRow("other side of the guessed question")
        << u"a fridge"_s << QString() << u"4n"_s << parted << u"4y"_s;
    QTest::newRow("the object just guessed")
        << u"a Radio"_s << QString() << u"4y"_s << guessed << QString();
    QTest::newRow("linked from nowhere")
        << u"the moon"_s << QString() << u"5y"_s << unreachable << QString();
    QTest::newRow("in a loop of its own")
        << u"a spider"_s << QString() << u"6n"_s << unreachable << QString();
    // Position 5 holds "DELETED" as its no answer. Such an entry is not an object, whatever its
    // capitals or the spaces around it, so typing the word finds nothing.
    QTest::newRow("deletion marker") << u"deleted"_s << QString() << QString() << none << QString();
    QTest::newRow("deletion marker with spaces")
        << u"deleted"_s << u"2n= Deleted "_s << QString() << none << QString();
    QTest::newRow("contained in an object is no match")
        << u"a radi"_s << QString() << QString() << none << QString();
    QTest::newRow("containing an object is no match")
        << u"a guitar case"_s << QString() << QString() << none << QString();
    QTest::newRow("unknown") << u"a cow"_s << QString() << QString() << none << QString();
    QTest::newRow("empty") << QString() << QString() << QString() << none << QString();
    QTest::newRow("a question is no object")
        << u"is it alive"_s << QString() << QString() << none << QString();
    QTest::newRow("a link is no object") << u"*4"_s << QString() << QString() << none << QString();
    // Known in several places: the one nearest to the player's way is named.
    QTest::newRow("nearest of two reachable places")
        << u"a guitar"_s << u"2n=a guitar"_s << u"3n"_s << parted << u"3y"_s;
    QTest::newRow("deeper place wins")
        << u"a guitar"_s << u"2n=a cat,4n=A guitar"_s << u"4n"_s << parted << u"4y"_s;
    QTest::newRow("reachable before unreachable")
        << u"a spider"_s << u"2n=a Spider"_s << u"2n"_s << parted << u"1n"_s;
    // The object just guessed goes first, although the copy at 2y is also reachable and is stored
    // earlier in the tables.
    QTest::newRow("the guess before any other")
        << u"a radio"_s << u"2y=a radio"_s << u"4y"_s << guessed << QString();
}

void tst_Learning::knownObjectCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, change);
    QFETCH(QString, place);
    QFETCH(int, way);
    QFETCH(QString, parting);
    auto m = std::make_unique<Module1>();
    makeGuitarTree(*m);
    for (const QString& edit : change.split(u',', Qt::SkipEmptyParts)) {
        const qint16 p = qint16(edit.left(1).toInt());
        (edit[1] == u'y' ? m->YesAnswer : m->NoAnswer)[p] = edit.mid(3);
    }
    playToTheGuess(*m, {false, true, true}); // not alive, plugged in, carried: "a radio"
    // Guards the setup: the expected places and partings hold only if the replies really end at
    // this guess.
    QCOMPARE(m->PendingAnswer, u"a radio"_s);

    const auto known = knownObject(*m, typed);
    QCOMPARE(bool(known), !place.isEmpty());
    if (!known)
        return;
    QCOMPARE(u"%1%2"_s.arg(known->place.position).arg(known->place.yes ? u"y"_s : u"n"_s), place);
    // The result carries the object as the tables spell it, not as it was typed, so typing "THE
    // Guitar" still yields "a guitar".
    QCOMPARE(known->object, known->place.yes ? m->YesAnswer[known->place.position]
                                             : m->NoAnswer[known->place.position]);
    QCOMPARE(int(known->way), way);
    // A parting exists only for an object on a reachable way other than the guess; for the other
    // kinds the rows leave it empty and the field is not looked at.
    if (!parting.isEmpty()) {
        QCOMPARE(u"%1%2"_s.arg(known->parting.position).arg(known->parting.yes ? u"y"_s : u"n"_s),
                 parting);
    }
}

// The wording names who gave the answer at the parting: the player, or the game itself when the
// player was not sure or when it went on guessing. The texts use the object as stored, so "moon"
// is answered with "The Moon".
void tst_Learning::knownObjectMessages_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("byGame"); // the reply the game took itself, 0 for none
    QTest::addColumn<QString>("text");
    const QString teach = u"\r\n\r\nTeach it here as well?"_s;
    const QString guitar = u"Askalot already knows a guitar: it is the 'no' answer of position "
                           "3.\r\nOn the way to it, the game asks \"Do you plug it in or put "
                           "batteries in it?\": "_s;
    const QString dog = u"Askalot already knows a dog: it is the 'yes' answer of position 2.\r\n"
                        "On the way to it, the game asks \"Is it alive?\": "_s;
    QTest::newRow("parted") << u"guitar"_s << 0
                            << guitar + u"you answered Yes; the way to a guitar is No."_s + teach;
    QTest::newRow("parted on no") << u"a dog"_s << 0
                                  << dog + u"you answered No; the way to a dog is Yes."_s + teach;
    QTest::newRow("parted where the game was not sure")
        << u"guitar"_s << 2
        << guitar + u"Askalot chose Yes there itself; the way to a guitar is No."_s + teach;
    // The number is that of the reply, not of the position. Reply 2 was given at position 3, where
    // the way to the guitar parts; reply 1 was given at position 1, where the way to the dog does.
    QTest::newRow("parted where the game kept guessing")
        << u"a dog"_s << -1
        << dog + u"Askalot chose No there itself; the way to a dog is Yes."_s + teach;
    // Reply 3 was given at position 4, which the way to the dog does not touch. The parting is at
    // reply 1, the player's own, so the text says "you answered".
    QTest::newRow("the game's choice elsewhere")
        << u"a dog"_s << 3 << dog + u"you answered No; the way to a dog is Yes."_s + teach;
    QTest::newRow("guessed")
        << u"radio"_s << 0
        << u"Askalot already knows a radio: it is the 'yes' answer of position 4, the object it "
           "has just guessed."_s +
               teach;
    QTest::newRow("unreachable")
        << u"moon"_s << 0
        << u"Askalot already knows The Moon: it is the 'yes' answer of position 5, which no game "
           "reaches from the first question."_s +
               teach;
}

void tst_Learning::knownObjectMessages()
{
    QFETCH(QString, typed);
    QFETCH(int, byGame);
    QFETCH(QString, text);
    auto m = std::make_unique<Module1>();
    makeGuitarTree(*m);
    playToTheGuess(*m, {false, true, true});
    // A positive number: answered "not sure"; a negative one: turned as the game kept guessing.
    if (byGame)
        m->ReplyKinds[std::size_t(std::abs(byGame))] =
            byGame > 0 ? Module1::ReplyKind::NotSure : Module1::ReplyKind::TurnedByGame;
    const auto known = knownObject(*m, typed);
    QVERIFY(known);
    QCOMPARE(knownObjectMessage(*m, *known), text);
}

// The undo is allowed only while the lesson's question, both its answers and the link to it read
// exactly as they were written, and its position is still the last one. Edits are written as in
// the tree changes, with q for the question.
void tst_Learning::whatMayBeUndone_data()
{
    QTest::addColumn<QString>("after"); // what happens between the lesson and the undo
    QTest::addColumn<int>("refusal");   // -1: it may be undone
    const int mayUndo = -1;
    const int noLesson = int(UndoRefusal::NoLesson);
    const int changed = int(UndoRefusal::Changed);
    QTest::newRow("right after the lesson") << QString() << mayUndo;
    QTest::newRow("no lesson in this run") << u"restart"_s << noLesson;
    QTest::newRow("taken back already") << u"undo"_s << noLesson;
    QTest::newRow("question retyped") << u"3q=Does it miaow"_s << changed;
    QTest::newRow("question in other capitals") << u"3q=does it purr"_s << changed;
    QTest::newRow("new object retyped") << u"3y=A cat"_s << changed;
    QTest::newRow("moved object retyped") << u"3n=a wolf"_s << changed;
    // "*3.0" differs from "*3" as text, and that is enough to refuse: the comparison is of the
    // text and not of the position the link leads to.
    QTest::newRow("link retyped") << u"2y=*3.0"_s << changed;
    QTest::newRow("link made an object") << u"2y=a cat"_s << changed;
    // What counts is the content, not whether an edit took place, so typing the same text again
    // leaves the undo open.
    QTest::newRow("retyped as it was") << u"3q=Does it purr,2y=*3"_s << mayUndo;
    QTest::newRow("other position edited") << u"1q=Is it a pet,2n=a fish"_s << mayUndo;
    // The editor's own link to the lesson stays, leading outside the file again, as links the
    // editor makes may.
    QTest::newRow("another link to it") << u"1n=*3"_s << mayUndo;
    // The same link that is harmless at position 1 is refused here, because it replaces the object
    // the lesson moved, "a dog".
    QTest::newRow("a link to it from itself") << u"3n=*3"_s << changed;
    QTest::newRow("more positions") << u"more"_s << int(UndoRefusal::MorePositions);
    QTest::newRow("a second lesson") << u"lesson"_s << mayUndo;
}

void tst_Learning::whatMayBeUndone()
{
    QFETCH(QString, after);
    QFETCH(int, refusal);
    // Is it a pet? yes: Does it bark? (a dog, a fish); no: a stone. The game guessed "a dog";
    // the player taught "a cat" that purrs.
    auto m = std::make_unique<Module1>();
    m->PositionCount = 2;
    m->QuestionText[1] = u"Is it an animal"_s;
    m->YesAnswer[1] = u"*2"_s;
    m->NoAnswer[1] = u"a stone"_s;
    m->QuestionText[2] = u"Does it bark"_s;
    m->YesAnswer[2] = u"a dog"_s;
    m->NoAnswer[2] = u"a fish"_s;
    m->CurrentPosition = 2;
    m->LastBranch = 1;
    QCOMPARE(undoRefusal(*m), UndoRefusal::NoLesson);
    // Copied before the lesson so that the tables after the undo can be compared with what really
    // stood there. Rows that may be undone start from this copy and add only the edits that should
    // survive.
    const auto beforeLesson = std::make_unique<Module1>(*m);
    QVERIFY(
        std::holds_alternative<Lesson>(insertPosition(*m, u"Does it purr"_s, u"a cat"_s, true)));
    QCOMPARE(m->lastLesson->newPosition, 3);
    QCOMPARE(m->lastLesson->learntObject(), u"a cat"_s);
    QCOMPARE(m->NoAnswer[3], u"a dog"_s);
    auto expected = std::make_unique<Module1>(*beforeLesson); // the tables after the undo

    if (after == u"restart"_s) {
        // Clearing the record is enough to close the undo, even though the tables still hold the
        // lesson.
        m->lastLesson.reset(); // what a fresh load holds
    } else if (after == u"undo"_s) {
        QVERIFY(std::holds_alternative<Lesson>(undoLesson(*m)));
    } else if (after == u"more"_s) {
        m->PositionCount = 4;
        m->QuestionText[4] = u"Is it wet"_s;
    } else if (after == u"lesson"_s) {
        // Only the last lesson is taken back; the one before stays.
        m->CurrentPosition = 3;
        m->LastBranch = 1;
        QVERIFY(
            std::holds_alternative<Lesson>(insertPosition(*m, u"Is it big"_s, u"a lion"_s, true)));
        *expected = *m;
        // The second lesson moved "a cat" from the yes side of position 3 to position 4 and left
        // "*4" there. Its undo should put the cat back, blank the three texts of position 4 and
        // lower the count to 3, with the first lesson still in place.
        expected->YesAnswer[3] = u"a cat"_s;
        expected->QuestionText[4].clear();
        expected->YesAnswer[4].clear();
        expected->NoAnswer[4].clear();
        expected->PositionCount = 3;
    } else {
        for (const QString& edit : after.split(u',', Qt::SkipEmptyParts)) {
            const qint16 p = qint16(edit.left(1).toInt());
            const QString text = edit.mid(3);
            auto& table = edit[1] == u'q'   ? m->QuestionText
                          : edit[1] == u'y' ? m->YesAnswer
                                            : m->NoAnswer;
            table[p] = text;
            // Edits to positions 1 and 2 should outlive the undo, so they go into the expected
            // tables too. Left out are position 3, which the undo empties, and the yes answer of
            // 2, which it sets back to "a dog".
            if (p < 3 && !(p == 2 && edit[1] == u'y'))
                (edit[1] == u'q'   ? expected->QuestionText
                 : edit[1] == u'y' ? expected->YesAnswer
                                   : expected->NoAnswer)[p] = text;
        }
    }

    // undoRefusal() only asks, and undoLesson() acts. They have to agree, so the reason found here
    // is compared with what the attempt returns below.
    const auto why = undoRefusal(*m);
    QCOMPARE(why ? int(*why) : -1, refusal);
    const auto before = std::make_unique<Module1>(*m);
    const auto undone = undoLesson(*m);
    if (why) {
        QCOMPARE(int(std::get<UndoRefusal>(undone)), refusal);
        // A refused undo must change nothing; a partial one would leave a link without its
        // position or a position without its link.
        QVERIFY(m->QuestionText == before->QuestionText && m->YesAnswer == before->YesAnswer &&
                m->NoAnswer == before->NoAnswer);
        QCOMPARE(m->PositionCount, before->PositionCount);
        return;
    }
    // The position taken back is the last one, so its number equals the count before the undo: 3
    // after one lesson, 4 after two.
    QCOMPARE(std::get<Lesson>(undone).newPosition, before->PositionCount);
    QCOMPARE(m->PositionCount, expected->PositionCount);
    // The tables as before the lesson, every other edit kept, and nothing left past the count.
    QVERIFY(m->QuestionText == expected->QuestionText);
    QVERIFY(m->YesAnswer == expected->YesAnswer);
    QVERIFY(m->NoAnswer == expected->NoAnswer);
    // Only one lesson is remembered. After the second lesson is taken back the first stays in the
    // tables, but it can't be undone any more.
    QCOMPARE(undoRefusal(*m), UndoRefusal::NoLesson);
}

// Runs lesson, undo and redo in turn, saving after the lesson and after the undo. The undone
// Lesson is all that redoLesson() gets to rebuild the position, so the record must hold its full
// text.
void tst_Learning::undoThatCannotBeSavedIsPutBack()
{
    TestDir dir;
    auto m = std::make_unique<Module1>();
    makeAnimalTree(*m);
    QVERIFY(SaveKnowledgeFile(*m).ok());
    const QByteArray beforeLesson = dir.read(KnowledgeFileName);
    m->CurrentPosition = 3;
    m->LastBranch = -1;
    const auto lesson =
        std::get<Lesson>(insertPosition(*m, u"Can you drink from it"_s, u"a glass"_s, false));
    QCOMPARE(lesson.learntObject(), u"a glass"_s);
    const auto afterLesson = std::make_unique<Module1>(*m);
    QVERIFY(SaveKnowledgeFile(*m).ok());

    const auto undone = std::get<Lesson>(undoLesson(*m));
    QVERIFY(SaveKnowledgeFile(*m).ok());
    // Comparing bytes shows that the rewritten file carries no trace of the lesson, not even blank
    // lines for the emptied position.
    QCOMPARE(dir.read(KnowledgeFileName), beforeLesson);

    // Had the save failed, the lesson goes back in as it was, and may be taken back again.
    QVERIFY(redoLesson(*m, undone));
    QVERIFY(m->QuestionText == afterLesson->QuestionText);
    QVERIFY(m->YesAnswer == afterLesson->YesAnswer);
    QVERIFY(m->NoAnswer == afterLesson->NoAnswer);
    QCOMPARE(m->PositionCount, afterLesson->PositionCount);
    // Putting the lesson back must also restore the record of it, or the player could not try the
    // undo again.
    QVERIFY(!undoRefusal(*m));

    // Not over tables that have moved on since.
    QVERIFY(std::holds_alternative<Lesson>(undoLesson(*m)));
    // The redo would replace this answer with a link and bring back the older text from the
    // record, losing "a mug". It therefore refuses when the answer is no longer the one the lesson
    // had displaced, and writes nothing.
    m->NoAnswer[3] = u"a mug"_s;
    QVERIFY(!redoLesson(*m, undone));
    QCOMPARE(int(m->PositionCount), 3);
    QVERIFY(m->QuestionText[4].isEmpty());
    // An empty record names no position and must be turned down as well.
    QVERIFY(!redoLesson(*m, Lesson{}));
}

// The record is filled by hand, without tables: these texts are built from the Lesson alone. The
// replaced text equals the yes answer, so the learnt object is the one on the no side. The
// question is stored bare and gets its capital and its mark only for display.
void tst_Learning::undoTexts()
{
    Lesson lesson;
    lesson.newPosition = 3;
    lesson.linkPosition = 2;
    lesson.replacedText = u"a dog"_s;
    lesson.question = u"does it purr"_s;
    lesson.yesAnswer = u"a dog"_s;
    lesson.noAnswer = u"a cat"_s;
    QCOMPARE(lesson.learntObject(), u"a cat"_s);
    QCOMPARE(undoQuestion(lesson),
             u"Take back the last lesson?\r\n\r\nAskalot will forget a cat and the question "
             "\"Does it purr?\", and guess a dog there again as before. The knowledge file is "
             "rewritten without the lesson, and a new game begins."_s);
    QCOMPARE(undoDescription(lesson),
             u"Takes back the last lesson: a cat and the question \"Does it purr?\"."_s);
    // The object and the question are put in once: a "%1" they hold stays as typed.
    lesson.noAnswer = u"a %2 coin"_s;
    lesson.question = u"is it worth %1"_s;
    QCOMPARE(undoDescription(lesson),
             u"Takes back the last lesson: a %2 coin and the question \"Is it worth %1?\"."_s);
}

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Learning)
#include "tst_learning.moc"
