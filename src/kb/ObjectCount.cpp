// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/ObjectCount.h"

#include "kb/Charset.h"
#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

// Counts the objects among the answers: each one raises places, while its lower-cased text goes
// into a set, so "Cat" and "cat" make two places but one different object.
bool ObjectCounter::add(QStringView answer)
{
    if (IsLink(answer) || isDeletionMarker(answer))
        return false;
    ++places;
    different.insert(Charset::toLower(answer.toString()));
    return true;
}

ObjectCount countObjects(const Module1& m)
{
    ObjectCounter counter;
    const qint16 last = qBound<qint16>(0, m.PositionCount, Module1::MaxPositions);
    // Starts at 1 to pass over the empty record at index 0.
    for (qint16 p = 1; p <= last; ++p) {
        counter.add(m.YesAnswer[p]);
        counter.add(m.NoAnswer[p]);
    }
    return counter.count();
}
