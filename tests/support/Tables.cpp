// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/Tables.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

void makeChain(Module1& m, qint16 count)
{
    m.PositionCount = count;
    for (qint16 p = 1; p <= count; ++p) {
        m.QuestionText[p] = QStringLiteral("question %1").arg(p);
        m.YesAnswer[p] = p < count ? MakeLink(qint16(p + 1)) : QStringLiteral("the end");
        m.NoAnswer[p] = QStringLiteral("object %1").arg(p);
    }
}
