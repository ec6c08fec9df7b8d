// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "players/ScriptedPlayer.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"
#include "learn/KnownObject.h"
#include "learn/Learning.h"
#include "merge/KnowledgeMerge.h"

#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Simulates a player whose answers stay the same, so that a knowledge tree can be grown by lessons
// and then checked by replaying games. Object names pair the two word tables below, and questions
// are built from the same words, so a name alone settles those answers. Other answers come from
// one store per object, filled from a tree or by random draws. Teaching walks the tree with these
// answers to a wrong guess and adds a question there, which a later game meets on the same walk.
const std::array<QString, 24> Features = {
    u"striped"_s,    u"dotted"_s,      u"checked"_s, u"glittery"_s, u"tartan"_s,     u"folding"_s,
    u"inflatable"_s, u"clockwork"_s,   u"wind-up"_s, u"magnetic"_s, u"waterproof"_s, u"musical"_s,
    u"glowing"_s,    u"see-through"_s, u"fluffy"_s,  u"rusty"_s,    u"giant"_s,      u"tiny"_s,
    u"two-headed"_s, u"solar"_s,       u"singing"_s, u"spotted"_s,  u"squeaky"_s,    u"jumbo"_s};
// The two table sizes must multiply to NameCount, and the entries must be distinct and without
// spaces, because names are taken apart again at their spaces.
const std::array<QString, 30> Kinds = {
    u"kite"_s,      u"teapot"_s,       u"lantern"_s,    u"robot"_s,   u"yo-yo"_s,
    u"gong"_s,      u"bucket"_s,       u"scarf"_s,      u"sled"_s,    u"whistle"_s,
    u"kazoo"_s,     u"abacus"_s,       u"compass"_s,    u"thimble"_s, u"hammock"_s,
    u"pinwheel"_s,  u"harmonica"_s,    u"tambourine"_s, u"goblet"_s,  u"satchel"_s,
    u"periscope"_s, u"sundial"_s,      u"trowel"_s,     u"ladle"_s,   u"mitten"_s,
    u"hourglass"_s, u"kaleidoscope"_s, u"xylophone"_s,  u"zither"_s,  u"monocle"_s};

QString featureQuestion(const QString& feature)
{
    return u"Is it "_s + feature;
}

QString kindQuestion(const QString& kind)
{
    return u"Is it a kind of "_s + kind;
}

// The feature and kind a made-up object's name gives; empty for another object.
std::pair<QString, QString> parts(const QString& object)
{
    const QStringList words = object.split(u' ');
    if (words.size() != 3)
        return {};
    return {words[1], words[2]};
}

} // namespace

ScriptedPlayer::ScriptedPlayer(quint32 seed)
    : rng(seed)
{}

QString ScriptedPlayer::objectName(int i)
{
    const QString& feature = Features[std::size_t(i % int(Features.size()))];
    // The feature changes fastest and the kind moves on after every 24 names: 30 gives feature 6
    // and kind 1, "an inflatable teapot". From 720 on the names repeat.
    const QString& kind = Kinds[std::size_t(i / int(Features.size()) % int(Kinds.size()))];
    const QString article = feature.front() == u'a' || feature.front() == u'i' ||
                                    feature.front() == u'o' || feature.front() == u'u' ||
                                    feature.front() == u'e'
                                ? u"an "_s
                                : u"a "_s;
    return article + feature + u' ' + kind;
}

void ScriptedPlayer::learnTree(const Module1& m)
{
    for (qint16 p = 1; p <= m.PositionCount; ++p) {
        const auto way = Learning::pathTo(m, p);
        if (!way)
            continue;
        for (const bool yes : {true, false}) {
            const QString& answer = yes ? m.YesAnswer[p] : m.NoAnswer[p];
            if (IsLink(answer))
                continue;
            // An object met at several places shares one set of answers, so where its places part,
            // the one visited last overwrites the earlier answer.
            auto& answers = known[Learning::comparableObject(answer)];
            for (const Learning::Step& step : *way)
                answers.insert(KnowledgeMerge::comparableQuestion(m.QuestionText[step.position]),
                               step.yes);
            answers.insert(KnowledgeMerge::comparableQuestion(m.QuestionText[p]), yes);
        }
    }
}

bool ScriptedPlayer::answer(const QString& question, const QString& object)
{
    const QString q = KnowledgeMerge::comparableQuestion(question);
    const auto [feature, kind] = parts(object);
    // Table questions are settled by the name before the store is looked at, so an object without
    // the feature says no whatever a tree taught.
    for (const QString& f : Features) {
        if (q == KnowledgeMerge::comparableQuestion(featureQuestion(f)))
            return f == feature;
    }
    for (const QString& k : Kinds) {
        if (q == KnowledgeMerge::comparableQuestion(kindQuestion(k)))
            return k == kind;
    }
    auto& answers = known[Learning::comparableObject(object)];
    if (const auto found = answers.constFind(q); found != answers.cend())
        return *found;
    // Storing the draw keeps later walks on the same branch. Draws are used up in the order new
    // questions come, so repeating a run needs the same calls as well as the same seed.
    const bool drawn = rng.bounded(2) == 0;
    answers.insert(q, drawn);
    return drawn;
}

bool ScriptedPlayer::teach(Module1& m, const QString& object)
{
    // Marks visited positions, so that links leading back end the walk with false instead of
    // looping.
    std::vector<bool> seen(std::size_t(Module1::MaxPositions) + 1, false);
    qint16 p = 1;
    while (p >= 1 && p <= m.PositionCount && !seen[std::size_t(p)]) {
        seen[std::size_t(p)] = true;
        const bool yes = answer(m.QuestionText[p], object);
        const QString& reached = yes ? m.YesAnswer[p] : m.NoAnswer[p];
        if (IsLink(reached)) {
            p = linkedPosition(reached);
            continue;
        }
        if (Learning::comparableObject(reached) == Learning::comparableObject(object))
            return false;
        const auto [feature, kind] = parts(object);
        // The question must be yes for the object and no for the guess. For "a striped kite"
        // against "a striped teapot" the feature fails, so the kind is asked.
        QString question;
        if (!feature.isEmpty() && !answer(featureQuestion(feature), reached))
            question = featureQuestion(feature);
        else if (!kind.isEmpty() && !answer(kindQuestion(kind), reached))
            question = kindQuestion(kind);
        else
            return false;
        m.CurrentPosition = p;
        m.LastBranch = yes ? 1 : -1;
        return std::holds_alternative<Lesson>(Learning::insertPosition(m, question, object, true));
    }
    return false;
}

bool ScriptedPlayer::isGuessed(const Module1& m, const QString& object)
{
    qint16 p = 1;
    // The step limit ends the game if links form a loop.
    for (int steps = 0; steps <= Module1::MaxPositions && p >= 1 && p <= m.PositionCount; ++steps) {
        const QString& reached = answer(m.QuestionText[p], object) ? m.YesAnswer[p] : m.NoAnswer[p];
        if (!IsLink(reached))
            return Learning::comparableObject(reached) == Learning::comparableObject(object);
        p = linkedPosition(reached);
    }
    return false;
}
