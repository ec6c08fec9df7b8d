// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>

struct Module1;

// The knowledge outline: the tree of the shipped knowledge file written as an indented text.
//
// - One node a line. The first is the root question, at the left margin. Every other node is
//   indented two spaces for each question above it, then "+ " for the yes answer of the
//   question above it or "- " for its no answer, then its text.
// - Every question ends with "?" and is followed by its yes answer and then its no answer,
//   each of which is an object or another question with its own answers.
// - Blank lines and lines whose first non-blank character is "#" are ignored.
// - Plain ASCII only, without tabs; lines end with LF or CR LF.
//
// Questions are numbered in the order they stand, so that every link leads to a higher
// position, and stored without their "?".

struct OutlineResult
{
    int line = 0;  // the line at fault, from 1; 0 when the fault is the outline as a whole
    QString error; // empty when the outline was read

    bool ok() const { return error.isEmpty(); }
    QString message() const; // "line 12: ..." or the error alone
};

// Replaces the tables and PositionCount with the tree. On failure they hold what was read so far.
OutlineResult readOutline(QByteArrayView outline, Module1& m);

struct TreeFigures
{
    int objects = 0;
    int positions = 0;
    int deepest = 0;      // the most questions asked before a guess
    double average = 0.0; // questions asked before a guess, over all objects
};

// The figures of the tree that readOutline made.
TreeFigures measureTree(const Module1& m);
