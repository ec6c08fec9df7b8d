// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/Learning.h"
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

QTEST_GUILESS_MAIN(tst_Learning)
#include "tst_learning.moc"
