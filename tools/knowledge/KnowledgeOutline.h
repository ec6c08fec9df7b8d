// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

struct Module1;

// The knowledge outline: the tree of the shipped knowledge file written as an indented text.
//
// - One node a line. The first is the root question, at the left margin. Every other node is
//   indented two spaces for each question above it, then "+ " for the yes answer of the
//   question above it or "- " for its no answer, then its text.
// - Every question ends with "?" and is followed by its yes answer and then its no answer,
//   each of which is an object or another question with its own answers.
// - Blank lines and lines whose first non-blank character is "#" are notes and are ignored,
//   with one exception, the second-place mark below.
// - Plain ASCII only, without tabs; lines end with LF or CR LF.
// - No question or object is the word "deleted", in any capitals: the game's editor takes it
//   for a retired text, which the lists leave out.
//
// An object stands in the tree once (capitals do not count), unless a place of it is marked as a
// second place: where people really answer a question either way for an object, the object may
// stand on both sides of that question. The mark is the note line
//
//     # second place: <the question, as it stands in the outline, with its "?">
//
// directly above the object's line, and the question it names must be the one where this place
// and another place of the same object part (the question with one of them on its yes side and
// the other on its no side). An object in k places carries k - 1 marks, one on every place but
// one, and between them the marks name every question where its places part.
//
// Questions are numbered in the order they stand, so that every link leads to a higher
// position, and stored without their "?".

// A marked place: the object's line, the object, and the question where it parts from another
// place of the same object, with the position that question was given.
struct SecondPlace
{
    int line = 0;
    QString object;
    QString question;
    qint16 position = 0;
};

// A question that asks two things at once, where players split: two parts joined after a comma
// ("Is it bread, or does it come in a bun?", "Is it made of glass, and does it go into a lamp?")
// or a list of four kinds or more ("Is it food or drink, a vehicle, a building or a place?").
// Alternatives of one property ("Is it meat or fish?") are one question, and so are examples
// after "like" or in parentheses, which say what counts.
bool asksTwoThings(const QString& question);

// A question of the outline that asks two things, with the level it stands at (1 for the root).
struct TwoPartQuestion
{
    int line = 0;
    int level = 0;
    QString question; // as it stands in the outline, with its "?"
};

// Two questions that ask one property in different words, so that a player may answer them
// differently: one is the other with a part in parentheses added, dropped or changed ("Does it
// use electricity (batteries too)?", "Does it use electricity?"), or with a qualifier added after
// a comma or "like" ("Is it white?", "Is it white, with a long neck?"). Capitals do not count.
// The same words asked twice, and questions that only begin alike ("Does it have a long, thin
// body?", "Does it have a long, bare tail?"), are not reworded.
bool asksSamePropertyReworded(const QString& question, const QString& other);

// A question of the outline that asks a property an earlier question asks in other words.
struct RewordedQuestion
{
    int line = 0;
    QString question; // as it stands in the outline, with its "?"
    int firstLine = 0;
    QString first; // the earlier question, as it stands
};

struct OutlineResult
{
    int line = 0;  // the line at fault, from 1; 0 when the fault is the outline as a whole
    QString error; // empty when the outline was read
    QList<SecondPlace> secondPlaces;           // in the order they stand, when the outline was read
    QList<TwoPartQuestion> twoPartQuestions;   // in the order they stand, when the outline was read
    QList<RewordedQuestion> rewordedQuestions; // in the order they stand, when it was read

    bool ok() const { return error.isEmpty(); }
    QString message() const; // "line 12: ..." or the error alone
};

// Replaces the tables and PositionCount with the tree. On failure they hold what was read so far.
OutlineResult readOutline(QByteArrayView outline, Module1& m);

struct TreeFigures
{
    int objects = 0; // different objects, capitals not counted
    int places = 0;  // answers that are objects: every place an object stands counts
    int positions = 0;
    int deepest = 0;      // the most questions asked before a guess
    double average = 0.0; // questions asked before a guess, over all places
};

// The figures of the tree that readOutline made, as KnowledgeTree counts them.
TreeFigures measureTree(const Module1& m);
