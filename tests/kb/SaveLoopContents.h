// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/Module1.h"

#include <memory>

// The contents that the save loop writes in turn, by version: one position, 1000 long ones, and
// 400 others, so that each save replaces the file with one of another size.
inline std::unique_ptr<Module1> saveLoopContents(int version)
{
    auto m = std::make_unique<Module1>();
    const int kind = version % 3;
    m->PositionCount = qint16(kind == 0 ? 1 : kind == 1 ? 1000 : 400);
    for (int p = 1; p <= m->PositionCount; ++p) {
        const QString tag = QStringLiteral("%1 of kind %2").arg(p).arg(kind);
        m->QuestionText[p] = QStringLiteral("Is it the question %1, which is a long one").arg(tag);
        m->YesAnswer[p] = p < m->PositionCount ? QStringLiteral("*%1").arg(p + 1)
                                               : QStringLiteral("the last object");
        m->NoAnswer[p] = QStringLiteral("an object, number %1, of some length").arg(tag);
    }
    return m;
}
