// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

struct Module1;

// Whether the object the player typed in the learning window is one the tables know already,
// and where the player's answers of this game left the way to it.
namespace Learning {

// One step of a walk down the tree: the position whose question is asked, and the side taken.
struct Step
{
    qint16 position = 0;
    bool yes = true;

    friend bool operator==(const Step&, const Step&) = default;
};
using Path = std::vector<Step>;

// For every position, the step that leads to it on the shortest walk from position 1 within
// the file, following links as the game does, yes taken before no; position 1 has the step from
// position 0, and a position no such walk reaches has none.
std::vector<std::optional<Step>> shortestSteps(const Module1& m);

// The walk from position 1 to position as a game takes it, following links as the game does;
// empty for position 1 itself. Nothing when no walk within the file leads there: a link that
// leads outside the file, or back to a position already on the way, ends a walk. Where several
// walks lead there, the shortest, with yes taken before no.
std::optional<Path> pathTo(const Module1& m, qint16 position);

// The replies of the game in progress before its guess, each with the position it answered, as
// far as the walk stays within the file.
Path gamePath(const Module1& m);

// The first step at which two walks answer the same question differently; nothing when they do
// not part so (one ends first, or they come to different questions).
std::optional<std::size_t> firstParting(const Path& a, const Path& b);

// An object as it is compared with the objects of the tables: surrounding spaces left out, one
// leading "a ", "an " or "the " left out, in small letters.
QString comparableObject(QStringView object);

// A place where the tables know the typed object, and how the game in progress relates to it.
struct KnownObject
{
    enum class Way {
        Parted,      // the player's answers left the way to it at a question
        Guessed,     // it is the object the game has just guessed
        NoParting,   // it can be reached, but not by leaving the player's way at a question
        Unreachable, // no walk from position 1 leads to it
    };
    Step place;     // the position and the side of the answer
    QString object; // as the tables hold it
    Way way = Way::Unreachable;
    Step parting; // for Parted: the question where the ways part, and the game's answer there
    // For Parted: that answer was the game's own ("not sure", or turned as it kept guessing).
    bool partingByGame = false;
};

// Where the tables know the typed object, if they do: among several places, the object just
// guessed, then the one whose way keeps longest to the player's answers, then any that no walk
// reaches; the lowest position and the yes side first among equals.
std::optional<KnownObject> knownObject(const Module1& m, QStringView typed);

// The text of the box that tells the player of it, ending in the question whether to teach the
// object all the same.
QString knownObjectMessage(const Module1& m, const KnownObject& known);

} // namespace Learning
