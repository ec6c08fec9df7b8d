// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/Learning.h"
#include "support/TestDir.h"

#include <QFile>
#include <QSet>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Objects that read well without an article, although the learning window's form check would
// suggest "a" or "an" for them. Only mass nouns belong here; everything else takes "a", "an" or
// "the", or is a plural.
const QStringList MassNouns = {
    u"beer"_s,      u"bread"_s,         u"broccoli"_s,  u"butter"_s,       u"cheese"_s,
    u"chocolate"_s, u"coffee"_s,        u"garlic"_s,    u"glue"_s,         u"hair"_s,
    u"honey"_s,     u"hot chocolate"_s, u"ice cream"_s, u"ivy"_s,          u"lemonade"_s,
    u"lightning"_s, u"milk"_s,          u"money"_s,     u"orange juice"_s, u"paper"_s,
    u"rain"_s,      u"rice"_s,          u"sand"_s,      u"snow"_s,         u"soap"_s,
    u"soup"_s,      u"spaghetti"_s,     u"tea"_s,       u"toothpaste"_s,   u"water"_s,
    u"wine"_s,
};

constexpr int MinObjects = 300;
constexpr int MaxQuestions = 14;
constexpr double MaxAverageQuestions = 10.0;

struct Guess
{
    QString object;
    int questions = 0; // asked before the guess
};

// The tree as the game walks it from position 1, with whatever keeps it from being one tree.
struct Walk
{
    std::vector<int> visits; // by position
    std::vector<Guess> guesses;
    QStringList faults;
};

Walk walk(const Module1& m)
{
    Walk w;
    w.visits.assign(std::size_t(m.PositionCount) + 1, 0);
    struct Step
    {
        qint16 position;
        int questions;
    };
    std::vector<Step> pending{{1, 1}};
    w.visits[1] = 1;
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        for (const QString* answer : {&m.YesAnswer[step.position], &m.NoAnswer[step.position]}) {
            if (!IsLink(*answer)) {
                w.guesses.push_back({*answer, step.questions});
                continue;
            }
            const qint16 target = LinkTarget(*answer);
            if (*answer != MakeLink(target)) {
                w.faults << u"position %1: link \"%2\" is not written as the program writes it"_s
                                .arg(step.position)
                                .arg(*answer);
            }
            if (target <= step.position || target > m.PositionCount) {
                w.faults << u"position %1: link to %2 does not lead to a later position"_s
                                .arg(step.position)
                                .arg(target);
                continue;
            }
            if (++w.visits[target] > 1) {
                w.faults << u"position %1 is reached more than once"_s.arg(target);
                continue;
            }
            pending.push_back({target, step.questions + 1});
        }
    }
    for (qint16 p = 1; p <= m.PositionCount; ++p) {
        if (w.visits[p] == 0)
            w.faults << u"position %1 cannot be reached from position 1"_s.arg(p);
    }
    return w;
}

} // namespace

class tst_ShippedKnowledge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void loadsAndSavesBackByteForByte();
    void isPlainAsciiInCrLfLines();
    void isOneTreeReachedFromPositionOne();
    void knowsEnoughObjectsEachOnce();
    void guessesWithinFewQuestions();
    void objectsAreInTheLearningWindowsForm();
    void textsShowAsTheyAreStored();

private:
    QByteArray bytes;
    std::unique_ptr<Module1> m;
    Walk tree;
};

void tst_ShippedKnowledge::initTestCase()
{
    QFile file(QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    bytes = file.readAll();
    m = std::make_unique<Module1>();
    const LoadResult loaded = LoadKnowledgeFile(*m, file.fileName());
    QVERIFY2(loaded.ok(), qPrintable(loaded.message()));
    tree = walk(*m);
}

void tst_ShippedKnowledge::loadsAndSavesBackByteForByte()
{
    TestDir dir;
    dir.write(KnowledgeFileName, bytes);
    auto reloaded = std::make_unique<Module1>();
    QVERIFY(LoadKnowledgeFile(*reloaded).ok());
    QCOMPARE(reloaded->PositionCount, m->PositionCount);
    QVERIFY(SaveKnowledgeFile(*reloaded).ok);
    QCOMPARE(dir.read(KnowledgeFileName), bytes);
}

void tst_ShippedKnowledge::isPlainAsciiInCrLfLines()
{
    QVERIFY(bytes.endsWith("\r\n"));
    qsizetype lines = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            QVERIFY2(i + 1 < bytes.size() && bytes[i + 1] == '\n',
                     qPrintable(u"CR without LF at byte %1"_s.arg(i)));
            ++lines;
            ++i;
            continue;
        }
        QVERIFY2(c >= 0x20 && c <= 0x7e, qPrintable(u"byte %1 is not plain ASCII text"_s.arg(i)));
    }
    QCOMPARE(lines, 3 * qsizetype(m->PositionCount));
}

void tst_ShippedKnowledge::isOneTreeReachedFromPositionOne()
{
    QVERIFY2(tree.faults.isEmpty(), qPrintable(tree.faults.join(u'\n')));
    // Every position is a question with two answers, so a tree of N objects has N - 1.
    QCOMPARE(qsizetype(tree.guesses.size()), qsizetype(m->PositionCount) + 1);
    for (qint16 p = 1; p <= m->PositionCount; ++p)
        QVERIFY2(!m->QuestionText[p].isEmpty(),
                 qPrintable(u"position %1 has no question"_s.arg(p)));
}

void tst_ShippedKnowledge::knowsEnoughObjectsEachOnce()
{
    QSet<QString> seen;
    for (const Guess& guess : tree.guesses) {
        QVERIFY2(!guess.object.isEmpty(), "an answer is empty");
        const QString key = guess.object.toLower();
        QVERIFY2(!seen.contains(key), qPrintable(u"\"%1\" is known twice"_s.arg(guess.object)));
        seen.insert(key);
    }
    QVERIFY2(seen.size() >= MinObjects, qPrintable(u"only %1 objects"_s.arg(seen.size())));
}

void tst_ShippedKnowledge::guessesWithinFewQuestions()
{
    QVERIFY(!tree.guesses.empty());
    int deepest = 0;
    long total = 0;
    for (const Guess& guess : tree.guesses) {
        QVERIFY2(guess.questions <= MaxQuestions,
                 qPrintable(u"\"%1\" takes %2 questions"_s.arg(guess.object).arg(guess.questions)));
        deepest = std::max(deepest, guess.questions);
        total += guess.questions;
    }
    const double average = double(total) / double(tree.guesses.size());
    qInfo("The shipped knowledge file knows %d objects in %d positions; a game asks %.2f "
          "questions on average before the guess, at most %d.",
          int(tree.guesses.size()), int(m->PositionCount), average, deepest);
    QVERIFY2(average <= MaxAverageQuestions, qPrintable(u"%1 questions on average"_s.arg(average)));
}

void tst_ShippedKnowledge::objectsAreInTheLearningWindowsForm()
{
    QSet<QString> massNounsUsed;
    for (const Guess& guess : tree.guesses) {
        const std::optional<QString> suggestion = Learning::suggestedEntry(guess.object);
        if (!suggestion)
            continue;
        QVERIFY2(MassNouns.contains(guess.object),
                 qPrintable(u"\"%1\" would be offered as \"%2\""_s.arg(guess.object, *suggestion)));
        massNounsUsed.insert(guess.object);
    }
    // An entry that no longer needs to be here makes the list less telling.
    for (const QString& noun : MassNouns)
        QVERIFY2(massNounsUsed.contains(noun),
                 qPrintable(u"\"%1\" is listed but unused"_s.arg(noun)));
}

void tst_ShippedKnowledge::textsShowAsTheyAreStored()
{
    // The game shows a question through QuestionCaption, which lowers every letter after the
    // first and adds the "?", and an object unchanged after "Is it "; texts already in that
    // form read the same in the game, the editor and the lists.
    for (qint16 p = 1; p <= m->PositionCount; ++p) {
        const QString& question = m->QuestionText[p];
        QVERIFY2(question.size() <= MaxQuestionLength, qPrintable(question));
        QVERIFY2(!question.endsWith(u'?'), qPrintable(question));
        QVERIFY2(Learning::trimSpaces(question) == question, qPrintable(question));
        QVERIFY2(QuestionCaption(question) == question + u'?', qPrintable(question));
    }
    for (const Guess& guess : tree.guesses) {
        const QString& object = guess.object;
        QVERIFY2(object.size() <= MaxObjectLength, qPrintable(object));
        QVERIFY2(Learning::trimSpaces(object) == object, qPrintable(object));
        QVERIFY2(object == object.toLower(), qPrintable(object));
    }
}

QTEST_GUILESS_MAIN(tst_ShippedKnowledge)
#include "tst_shippedknowledge.moc"
