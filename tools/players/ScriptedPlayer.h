// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QRandomGenerator>
#include <QString>

struct Module1;

// A player made up for tests and benchmarks, who teaches the game objects of its own by playing
// lessons, and answers every question the same way each time it is asked about an object: the
// made-up objects ("a striped kite") have the features their names say ("Is it striped", "Is it
// a kind of kite"), and any other question gets an answer drawn once from the player's seed and
// kept, unless the player knows it from the tree it started from.
class ScriptedPlayer
{
public:
    explicit ScriptedPlayer(quint32 seed);

    // The made-up objects, i from 0 to NameCount - 1, all different.
    static constexpr int NameCount = 24 * 30;
    static QString objectName(int i);

    // Takes the answers of the ways to every object of m as its own.
    void learnTree(const Module1& m);

    bool answer(const QString& question, const QString& object);

    // Plays a game for object on m and, where it ends with a wrong guess, teaches it there with
    // a question of a feature the guessed object lacks. False when the game guesses it already,
    // when no feature tells the two apart or when the memory is full.
    bool teach(Module1& m, const QString& object);

    // Whether a game on m, answered for object, guesses it.
    bool isGuessed(const Module1& m, const QString& object);

private:
    QRandomGenerator rng;
    QHash<QString, QHash<QString, bool>> known; // object -> question -> answer, as compared
};
