// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeBase.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "knowledge/KnowledgeOutline.h"
#include "learn/Learning.h"
#include "support/TestDir.h"
#include "tree/KnowledgeTree.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Objects that read well without an article, although the learning window's form check would
// suggest "a" or "an" for them. Only mass nouns belong here, and plurals that do not end in "s"
// ("dice"); everything else takes "a", "an" or "the", or is a plural.
const QStringList MassNouns = {
    u"air"_s,           u"bacon"_s,      u"beer"_s,      u"blood"_s,    u"bread"_s,
    u"broccoli"_s,      u"butter"_s,     u"cardboard"_s, u"celery"_s,   u"cheese"_s,
    u"chewing gum"_s,   u"chocolate"_s,  u"coal"_s,      u"coffee"_s,   u"cola"_s,
    u"concrete"_s,      u"copper"_s,     u"corn"_s,      u"cotton"_s,   u"dice"_s,
    u"fear"_s,          u"fire"_s,       u"flour"_s,     u"fog"_s,      u"fur"_s,
    u"garlic"_s,        u"glue"_s,       u"gold"_s,      u"hair"_s,     u"honey"_s,
    u"hot chocolate"_s, u"ice"_s,        u"ice cream"_s, u"iron"_s,     u"ivy"_s,
    u"jam"_s,           u"ketchup"_s,    u"leather"_s,   u"lemonade"_s, u"lightning"_s,
    u"love"_s,          u"milk"_s,       u"money"_s,     u"mud"_s,      u"music"_s,
    u"orange juice"_s,  u"oxygen"_s,     u"paper"_s,     u"plastic"_s,  u"popcorn"_s,
    u"rain"_s,          u"rice"_s,       u"salt"_s,      u"sand"_s,     u"shampoo"_s,
    u"silk"_s,          u"silver"_s,     u"skin"_s,      u"smoke"_s,    u"snow"_s,
    u"soap"_s,          u"soup"_s,       u"spaghetti"_s, u"spinach"_s,  u"steel"_s,
    u"sugar"_s,         u"sushi"_s,      u"tea"_s,       u"thunder"_s,  u"toast"_s,
    u"toilet paper"_s,  u"toothpaste"_s, u"water"_s,     u"wine"_s,     u"wood"_s,
    u"wool"_s,          u"yoghurt"_s,
};

constexpr int MinObjects = 620;
// The player's own lessons need room: the file leaves at least 300 of the 1000 positions free.
constexpr int MaxShippedPositions = 700;
constexpr int MaxQuestions = 14;
// Over every place an object stands: a second place counts as much as a first.
constexpr double MaxAverageQuestions = 10.6;

struct Guess
{
    QString object;
    std::vector<qint16> path; // the positions asked before the guess, from position 1

    int questions() const { return int(path.size()); }
};

// The tree as the game walks it from position 1, with whatever keeps it from being one tree.
struct Walk
{
    KnowledgeTree tree;
    std::vector<Guess> guesses; // every object answer the walk reaches, in walk order
    QStringList faults;
};

Walk walk(const Module1& m)
{
    Walk w{KnowledgeTree::build(m), {}, {}};
    const KnowledgeTree& tree = w.tree;
    for (int i = 0; i < tree.size(); ++i) {
        const KnowledgeTree::Node& n = tree.node(i);
        if (n.kind == KnowledgeTree::Kind::Object) {
            w.guesses.push_back({tree.answerOf(m, i), tree.questionsAbove(i)});
            continue;
        }
        if (n.parent < 0)
            continue; // position 1, where the walk starts
        const qint16 position = tree.node(n.parent).position;
        const QString& link = tree.answerOf(m, i);
        const qint16 target = LinkTarget(link);
        if (link != MakeLink(target)) {
            w.faults << u"position %1: link \"%2\" is not written as the program writes it"_s
                            .arg(position)
                            .arg(link);
        }
        if (n.kind == KnowledgeTree::Kind::BrokenLink || !tree.linksForward(i)) {
            w.faults << u"position %1: link to %2 does not lead to a later position"_s.arg(position)
                            .arg(target);
            continue;
        }
        if (n.kind == KnowledgeTree::Kind::Reference)
            w.faults << u"position %1 is reached more than once"_s.arg(target);
    }
    for (qint16 p = 1; p <= m.PositionCount; ++p) {
        if (tree.fullNode(p) < 0)
            w.faults << u"position %1 cannot be reached from position 1"_s.arg(p);
    }
    return w;
}

// The positions whose question has places of one object on both its sides, in number order.
QList<qint16> partingPositions(const QList<const Guess*>& places)
{
    QList<qint16> parting;
    for (qsizetype i = 0; i < places.size(); ++i) {
        for (qsizetype j = i + 1; j < places.size(); ++j) {
            const std::vector<qint16>& a = places[i]->path;
            const std::vector<qint16>& b = places[j]->path;
            const qint16 p = *(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - 1);
            if (!parting.contains(p))
                parting << p;
        }
    }
    std::sort(parting.begin(), parting.end());
    return parting;
}

QString positionList(const QList<qint16>& positions)
{
    QStringList numbers;
    for (const qint16 p : positions)
        numbers << QString::number(p);
    return numbers.isEmpty() ? u"none"_s : numbers.join(u", ");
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
    void knowsEnoughObjectsTwiceOnlyWhereMarked();
    void leavesRoomForThePlayersLessons();
    void guessesWithinFewQuestions();
    void questionsAskOneThing();
    void askEachPropertyInOneWording();
    void objectsAreInTheLearningWindowsForm();
    void textsShowAsTheyAreStored();

private:
    QByteArray bytes;
    std::unique_ptr<Module1> m;
    Walk tree;
    QList<SecondPlace> marks; // the second places that the outline marks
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

    // The marks live in the outline only; the file itself cannot tell a second place.
    QFile outline(QStringLiteral(ASKALOT_SHIPPED_OUTLINE));
    QVERIFY2(outline.open(QIODevice::ReadOnly), qPrintable(outline.errorString()));
    auto outlineTables = std::make_unique<Module1>();
    const OutlineResult read = readOutline(outline.readAll(), *outlineTables);
    QVERIFY2(read.ok(), qPrintable(read.message()));
    marks = read.secondPlaces;
}

void tst_ShippedKnowledge::loadsAndSavesBackByteForByte()
{
    TestDir dir;
    dir.write(KnowledgeFileName, bytes);
    auto reloaded = std::make_unique<Module1>();
    QVERIFY(LoadKnowledgeFile(*reloaded).ok());
    QCOMPARE(reloaded->PositionCount, m->PositionCount);
    QVERIFY(SaveKnowledgeFile(*reloaded).ok());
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
    // The editor locks a text that reads "deleted" and the lists leave it out.
    const KnowledgeTree::Figures& f = tree.tree.figures();
    QVERIFY2(f.questions == f.reachedPositions, "a question is the deletion marker");
    QVERIFY2(f.retiredObjects == 0, "an object is the deletion marker");
}

void tst_ShippedKnowledge::knowsEnoughObjectsTwiceOnlyWhereMarked()
{
    QHash<QString, QList<const Guess*>> placesByObject;
    for (const Guess& guess : tree.guesses) {
        QVERIFY2(!guess.object.isEmpty(), "an answer is empty");
        placesByObject[guess.object.toLower()] << &guess;
    }
    QVERIFY2(placesByObject.size() >= MinObjects,
             qPrintable(u"only %1 objects"_s.arg(placesByObject.size())));

    // Each mark names the question that stands at its position in the shipped file.
    QHash<QString, QList<qint16>> markedByObject;
    for (const SecondPlace& mark : std::as_const(marks)) {
        QCOMPARE(m->QuestionText[mark.position] + u'?', mark.question);
        markedByObject[mark.object.toLower()] << mark.position;
    }
    // An object stands in more than one place only where the outline marks it, and its places
    // part at exactly the questions that its marks name.
    for (auto it = placesByObject.cbegin(); it != placesByObject.cend(); ++it) {
        QList<qint16> marked = markedByObject.take(it.key());
        std::sort(marked.begin(), marked.end());
        const QList<qint16> parting = partingPositions(it.value());
        QVERIFY2(parting == marked,
                 qPrintable(u"\"%1\" (places: %2) parts at positions %3, but the outline "
                            "marks positions %4"_s.arg(it.value().front()->object)
                                .arg(it.value().size())
                                .arg(positionList(parting), positionList(marked))));
    }
    QVERIFY2(markedByObject.isEmpty(),
             qPrintable(u"marked in the outline, but not in the file: "_s +
                        QStringList(markedByObject.keys()).join(u", ")));
}

void tst_ShippedKnowledge::leavesRoomForThePlayersLessons()
{
    QVERIFY2(m->PositionCount <= MaxShippedPositions,
             qPrintable(u"%1 positions leave only %2 of %3 for the player's lessons"_s
                            .arg(m->PositionCount)
                            .arg(Module1::MaxPositions - m->PositionCount)
                            .arg(Module1::MaxPositions)));
}

void tst_ShippedKnowledge::guessesWithinFewQuestions()
{
    QVERIFY(!tree.guesses.empty());
    for (const Guess& guess : tree.guesses) {
        QVERIFY2(
            guess.questions() <= MaxQuestions,
            qPrintable(u"\"%1\" takes %2 questions"_s.arg(guess.object).arg(guess.questions())));
    }
    // Over every place, as isOneTreeReachedFromPositionOne sees to it that none is retired.
    const KnowledgeTree::Figures& f = tree.tree.figures();
    QCOMPARE(qsizetype(f.places), qsizetype(tree.guesses.size()));
    qInfo("The shipped knowledge file knows %d objects in %d places, %d of them second places "
          "marked in the outline, and uses %d positions, leaving %d of %d for the player's "
          "lessons; a game asks %.2f questions on average before the guess, at most %d.",
          f.objects, f.places, int(marks.size()), int(m->PositionCount),
          Module1::MaxPositions - m->PositionCount, Module1::MaxPositions, f.averageQuestions,
          f.mostQuestions);
    QVERIFY2(f.averageQuestions <= MaxAverageQuestions,
             qPrintable(u"%1 questions on average"_s.arg(f.averageQuestions)));
}

void tst_ShippedKnowledge::questionsAskOneThing()
{
    // A question that asks two things at once splits the players, and one answered the other
    // way costs the game at any level: a keep-guessing game turns one row, not half of one.
    QStringList twoThings;
    for (int i = 0; i < tree.tree.size(); ++i) {
        const KnowledgeTree::Node& n = tree.tree.node(i);
        if (n.kind != KnowledgeTree::Kind::Question)
            continue;
        const QString& question = m->QuestionText[n.position];
        if (asksTwoThings(question + u'?'))
            twoThings
                << u"level %1, position %2: %3?"_s.arg(n.depth + 1).arg(n.position).arg(question);
    }
    QVERIFY2(twoThings.isEmpty(),
             qPrintable(u"questions that ask two things at once:\n"_s + twoThings.join(u'\n')));
}

void tst_ShippedKnowledge::askEachPropertyInOneWording()
{
    // A player answers "Does it use electricity?" and "Does it use electricity (batteries
    // too)?" about one object as two questions, and may answer them two ways.
    QStringList wordings;
    for (qint16 p = 1; p <= m->PositionCount; ++p) {
        const QString question = m->QuestionText[p] + u'?';
        if (!wordings.contains(question))
            wordings << question;
    }
    QStringList reworded;
    for (qsizetype i = 0; i < wordings.size(); ++i) {
        for (qsizetype j = i + 1; j < wordings.size(); ++j) {
            if (asksSamePropertyReworded(wordings[i], wordings[j]))
                reworded << u"\"%1\" and \"%2\""_s.arg(wordings[i], wordings[j]);
        }
    }
    QVERIFY2(reworded.isEmpty(),
             qPrintable(u"one property asked in two wordings:\n"_s + reworded.join(u'\n')));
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
