// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "BenchSupport.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

#include <QFile>

// Fills knowledge tables with made-up content of a known shape, a balanced tree or a chain, and
// reads this process's peak memory from the kernel's status file.
void fillFullTables(Module1& m)
{
    m.PositionCount = Module1::MaxPositions;
    for (int p = 1; p <= Module1::MaxPositions; ++p) {
        m.QuestionText[p] = QStringLiteral("Is it bigger than a breadbox number %1").arg(p);
        // Children sit at 2p and 2p + 1: position 500 links its yes to 1000, while its no, 1001,
        // is past the end and becomes an object.
        const int yes = 2 * p;
        const int no = 2 * p + 1;
        m.YesAnswer[p] = yes <= Module1::MaxPositions ? MakeLink(qint16(yes))
                                                      : QStringLiteral("a yellow object %1").arg(p);
        m.NoAnswer[p] = no <= Module1::MaxPositions ? MakeLink(qint16(no))
                                                    : QStringLiteral("an orange thing %1").arg(p);
    }
}

void fillChain(Module1& m, int count, int guessAt)
{
    m.PositionCount = qint16(count);
    for (int p = 1; p <= count; ++p) {
        m.QuestionText[p] = QStringLiteral("Is it number %1").arg(p);
        // The last position has no successor, so its yes is an object whatever guessAt is. With
        // count 300 and guessAt 200, positions 201 to 300 are filled but unreachable from 1.
        m.YesAnswer[p] = p == guessAt || p == count ? QStringLiteral("a needle in a haystack")
                                                    : MakeLink(qint16(p + 1));
        m.NoAnswer[p] = QStringLiteral("object %1").arg(p);
    }
}

long peakRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // Six characters drop the label; trimming the padding then makes the number the first
        // field, before "kB".
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}
