// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/Learning.h"
#include "support/Tables.h"
#include "support/TestDir.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace Learning;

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

    void whatMayBeUndone_data();
    void whatMayBeUndone();
    void undoThatCannotBeSavedIsPutBack();
    void undoTexts();
};

void tst_Learning::trimsSpacesOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("both ends") << u"  a dog  "_s << u"a dog"_s;
    QTest::newRow("inner spaces stay") << u" a  big dog "_s << u"a  big dog"_s;
    QTest::newRow("only spaces") << u"     "_s << QString();
    QTest::newRow("tabs stay") << u"\ta dog\t"_s << u"\ta dog\t"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_Learning::trimsSpacesOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(trimSpaces(text), trimmed);
}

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
    QTest::newRow("article without space") << u"apple"_s << u"an apple"_s;
    QTest::newRow("an alone") << u"an"_s << u"an an"_s;
    QTest::newRow("accented vowel is no vowel") << u"été"_s << u"a été"_s;
}

void tst_Learning::formCheck()
{
    QFETCH(QString, object);
    QFETCH(QString, suggestion);
    QCOMPARE(suggestedEntry(object).value_or(QString()), suggestion);
}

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
    QCOMPARE(stripTrailingQuestionMark(question), removed);
    QCOMPARE(question, stripped);
}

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
    QTest::newRow("first it, which starts its")
        << u"Does its owner walk it"_s << u"a dog"_s << following + u"Does a dogs owner walk it?"_s;
    QTest::newRow("its alone does not count")
        << u"Does its tail wag"_s << u"a dog"_s
        << u"Does its tail wag?\r\n\r\nPlease answer this question for a dog."_s;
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
    const Module1 before = *m;

    const auto result = insertPosition(*m, u"Does it purr"_s, u"a cat"_s, objectIsYes);
    const auto* lesson = std::get_if<Lesson>(&result);
    QVERIFY(lesson);
    QCOMPARE(int(m->PositionCount), 3);
    const auto g = std::size_t(guessedAt);
    QCOMPARE((QStringList{m->QuestionText[g], m->YesAnswer[g], m->NoAnswer[g]}), linking);
    QCOMPARE(m->QuestionText[3], u"Does it purr"_s);
    QCOMPARE(m->YesAnswer[3], newYes);
    QCOMPARE(m->NoAnswer[3], newNo);
    const std::size_t other = 3 - g; // every other position as it was
    QCOMPARE(m->QuestionText[other], before.QuestionText[other]);
    QCOMPARE(m->YesAnswer[other], before.YesAnswer[other]);
    QCOMPARE(m->NoAnswer[other], before.NoAnswer[other]);

    // The record says what was done, so that the lesson can be told and taken back.
    QCOMPARE(int(lesson->newPosition), 3);
    QCOMPARE(int(lesson->linkPosition), guessedAt);
    QCOMPARE(lesson->linkOnYes, branch > 0);
    QCOMPARE(lesson->replacedText, branch > 0 ? before.YesAnswer[g] : before.NoAnswer[g]);
    QCOMPARE(lesson->question, u"Does it purr"_s);
    QCOMPARE(lesson->yesAnswer, newYes);
    QCOMPARE(lesson->noAnswer, newNo);
}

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
    QVERIFY(SaveKnowledgeFile(*m).ok);
    QCOMPARE(dir.read(KnowledgeFileName),
             "Is it an animal\r\n*2\r\na car\r\nDoes it purr\r\na cat\r\na dog\r\n"_ba);
}

void tst_Learning::fullMemoryRefusesTheLesson()
{
    auto m = std::make_unique<Module1>();
    m->PositionCount = Module1::MaxPositions;
    m->YesAnswer[7] = u"a dog"_s;
    m->CurrentPosition = 7;
    m->LastBranch = 1;
    QCOMPARE(std::get<Refusal>(insertPosition(*m, u"Does it purr"_s, u"a cat"_s, true)),
             Refusal::MemoryFull);
    QCOMPARE(int(m->PositionCount), 1000);
    QCOMPARE(m->YesAnswer[7], u"a dog"_s);

    // The last free position is still taken.
    m->PositionCount = 999;
    QCOMPARE(std::get<Lesson>(insertPosition(*m, u"Does it purr"_s, u"a cat"_s, true)).newPosition,
             1000);
    QCOMPARE(m->YesAnswer[7], u"*1000"_s);
    QCOMPARE(m->QuestionText[1000], u"Does it purr"_s);
}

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
    QVERIFY(m->QuestionText == before.QuestionText);
    QVERIFY(m->YesAnswer == before.YesAnswer);
    QVERIFY(m->NoAnswer == before.NoAnswer);
}

void tst_Learning::fullMemoryTellsTheTruth()
{
    // The editor cannot make room (learning always appends), so the message must not say so;
    // it may point to the one thing that does: taking the last lesson back.
    auto m = std::make_unique<Module1>();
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
    QTest::newRow("link retyped") << u"2y=*3.0"_s << changed;
    QTest::newRow("link made an object") << u"2y=a cat"_s << changed;
    QTest::newRow("retyped as it was") << u"3q=Does it purr,2y=*3"_s << mayUndo;
    QTest::newRow("other position edited") << u"1q=Is it a pet,2n=a fish"_s << mayUndo;
    // The editor's own link to the lesson stays, leading outside the file again, as links the
    // editor makes may.
    QTest::newRow("another link to it") << u"1n=*3"_s << mayUndo;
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
    const auto beforeLesson = std::make_unique<Module1>(*m);
    QVERIFY(
        std::holds_alternative<Lesson>(insertPosition(*m, u"Does it purr"_s, u"a cat"_s, true)));
    QCOMPARE(m->lastLesson->newPosition, 3);
    QCOMPARE(m->lastLesson->learntObject(), u"a cat"_s);
    QCOMPARE(m->NoAnswer[3], u"a dog"_s);
    auto expected = std::make_unique<Module1>(*beforeLesson); // the tables after the undo

    if (after == u"restart"_s) {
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
            if (p < 3 && !(p == 2 && edit[1] == u'y'))
                (edit[1] == u'q'   ? expected->QuestionText
                 : edit[1] == u'y' ? expected->YesAnswer
                                   : expected->NoAnswer)[p] = text;
        }
    }

    const auto why = undoRefusal(*m);
    QCOMPARE(why ? int(*why) : -1, refusal);
    const auto before = std::make_unique<Module1>(*m);
    const auto undone = undoLesson(*m);
    if (why) {
        QCOMPARE(int(std::get<UndoRefusal>(undone)), refusal);
        QVERIFY(m->QuestionText == before->QuestionText && m->YesAnswer == before->YesAnswer &&
                m->NoAnswer == before->NoAnswer);
        QCOMPARE(m->PositionCount, before->PositionCount);
        return;
    }
    QCOMPARE(std::get<Lesson>(undone).newPosition, before->PositionCount);
    QCOMPARE(m->PositionCount, expected->PositionCount);
    // The tables as before the lesson, every other edit kept, and nothing left past the count.
    QVERIFY(m->QuestionText == expected->QuestionText);
    QVERIFY(m->YesAnswer == expected->YesAnswer);
    QVERIFY(m->NoAnswer == expected->NoAnswer);
    QCOMPARE(undoRefusal(*m), UndoRefusal::NoLesson);
}

void tst_Learning::undoThatCannotBeSavedIsPutBack()
{
    TestDir dir;
    auto m = std::make_unique<Module1>();
    makeAnimalTree(*m);
    QVERIFY(SaveKnowledgeFile(*m).ok);
    const QByteArray beforeLesson = dir.read(KnowledgeFileName);
    m->CurrentPosition = 3;
    m->LastBranch = -1;
    const auto lesson =
        std::get<Lesson>(insertPosition(*m, u"Can you drink from it"_s, u"a glass"_s, false));
    QCOMPARE(lesson.learntObject(), u"a glass"_s);
    const auto afterLesson = std::make_unique<Module1>(*m);
    QVERIFY(SaveKnowledgeFile(*m).ok);

    const auto undone = std::get<Lesson>(undoLesson(*m));
    QVERIFY(SaveKnowledgeFile(*m).ok);
    QCOMPARE(dir.read(KnowledgeFileName), beforeLesson);

    // Had the save failed, the lesson goes back in as it was, and may be taken back again.
    QVERIFY(redoLesson(*m, undone));
    QVERIFY(m->QuestionText == afterLesson->QuestionText);
    QVERIFY(m->YesAnswer == afterLesson->YesAnswer);
    QVERIFY(m->NoAnswer == afterLesson->NoAnswer);
    QCOMPARE(m->PositionCount, afterLesson->PositionCount);
    QVERIFY(!undoRefusal(*m));

    // Not over tables that have moved on since.
    QVERIFY(std::holds_alternative<Lesson>(undoLesson(*m)));
    m->NoAnswer[3] = u"a mug"_s;
    QVERIFY(!redoLesson(*m, undone));
    QCOMPARE(int(m->PositionCount), 3);
    QVERIFY(m->QuestionText[4].isEmpty());
    QVERIFY(!redoLesson(*m, Lesson{}));
}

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

QTEST_GUILESS_MAIN(tst_Learning)
#include "tst_learning.moc"
