// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/StartupCounter.h"

#include "kb/KnowledgeBase.h"

#include <QCoreApplication>

namespace StartupCounter {

// Works out the number of this start from the stored text and turns a count back into text. A sum
// that does not fit qint16 is held at the nearer end of its range: 40001 gives 32767.
qint16 countThisStart(const QString& stored)
{
    const double sum = readLenientNumber(stored).value + 1.0;
    if (const auto count = roundToInt16(sum))
        return *count;
    return sum < 0 ? qint16(-32768) : qint16(32767);
}

qint16 wrap(qint16 runCount)
{
    // 30000 stays as it is; 30001 becomes 20000.
    return runCount > 30000 ? qint16(20000) : runCount;
}

QString toText(qint16 runCount)
{
    // The space takes the place of a minus sign: 5 gives " 5" and -5 gives "-5".
    return runCount < 0 ? QString::number(runCount) : u' ' + QString::number(runCount);
}

QString notKeptMessage(const QString& reason)
{
    return QCoreApplication::translate("StartupCounter",
                                       "Askalot cannot keep count of its starts: %1\r\n\r\nThe "
                                       "game goes on, but it may greet you as a first-time "
                                       "player again at the next start.")
        .arg(reason);
}

} // namespace StartupCounter
