// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

struct Module1;

// How many objects the knowledge holds, counted the one way every window that tells it uses:
// the answers that are objects (neither a link nor the deletion marker, in any capitals), and
// of them the different ones, capitals not counted.
struct ObjectCount
{
    int objects = 0; // different objects: one that stands in two places counts once
    int places = 0;  // the answers that are objects, each counted
};

class ObjectCounter
{
public:
    // Counts answer when it is an object; says whether it was.
    bool add(QStringView answer);
    ObjectCount count() const { return {int(different.size()), places}; }

private:
    QSet<QString> different;
    int places = 0;
};

// The yes and no answers of positions 1 to PositionCount (held at the 1000 the tables have),
// as the list window shows them.
ObjectCount countObjects(const Module1& m);
