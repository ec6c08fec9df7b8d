// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/Tables.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

void makeChain(Module1& m, qint16 count)
{
    m.PositionCount = count;
    // Positions count from 1, so index 0 is not written. A count of 0 writes no texts at all.
    for (qint16 p = 1; p <= count; ++p) {
        m.QuestionText[p] = QStringLiteral("question %1").arg(p);
        // With a count of 3, the yes answers of positions 1 and 2 link to 2 and 3, and position 3
        // holds the closing object.
        m.YesAnswer[p] = p < count ? MakeLink(qint16(p + 1)) : QStringLiteral("the end");
        m.NoAnswer[p] = QStringLiteral("object %1").arg(p);
    }
}

void makeAnimalTree(Module1& m)
{
    m.PositionCount = 3;
    m.QuestionText[1] = QStringLiteral("is it ALIVE");
    m.YesAnswer[1] = QStringLiteral("*2");
    m.NoAnswer[1] = QStringLiteral("*3");
    m.QuestionText[2] = QStringLiteral("Does it bark?");
    m.YesAnswer[2] = QStringLiteral("a Dog");
    m.NoAnswer[2] = QStringLiteral("a cat");
    m.QuestionText[3] = QStringLiteral("can you sit on it");
    m.YesAnswer[3] = QStringLiteral("a chair");
    m.NoAnswer[3] = QStringLiteral("a cup");
}

std::unique_ptr<Module1> tables(const QList<Record>& records)
{
    auto m = std::make_unique<Module1>();
    fill(*m, records);
    return m;
}

void fill(Module1& m, const QList<Record>& records)
{
    // The size is narrowed to qint16, so records may hold at most 32767 entries.
    m.PositionCount = qint16(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        // records[0] lands in position 1. Texts in m beyond the last record stay as they were.
        const auto p = std::size_t(i + 1);
        m.QuestionText[p] = records[i].question;
        m.YesAnswer[p] = records[i].yes;
        m.NoAnswer[p] = records[i].no;
    }
}
