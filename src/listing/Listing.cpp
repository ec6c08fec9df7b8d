// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "listing/Listing.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace Listing {

namespace {

// The bound keeps both listings inside the tables whatever PositionCount holds: a negative count
// gives 0 and so an empty list, and one above MaxPositions stops at MaxPositions.
qint16 lastPosition(const Module1& m)
{
    return qBound<qint16>(0, m.PositionCount, Module1::MaxPositions);
}

} // namespace

QStringList questionEntries(const Module1& m)
{
    QStringList entries;
    const qint16 last = lastPosition(m);
    entries.reserve(last);
    // Positions count from 1; index 0 of the tables is not listed.
    for (qint16 p = 1; p <= last; ++p) {
        if (m.QuestionText[p] != DeletedMarker)
            entries.append(QuestionCaption(m.QuestionText[p]));
    }
    return entries;
}

QStringList objectEntries(const Module1& m)
{
    static const QString deleted = SentenceCase(DeletedMarker);
    QStringList entries;
    const qint16 last = lastPosition(m);
    // Each position gives at most two entries, so this is an upper bound; links and deleted
    // answers leave part of it unused.
    entries.reserve(2 * last);
    for (qint16 p = 1; p <= last; ++p) {
        for (const QString* answer : {&m.YesAnswer[p], &m.NoAnswer[p]}) {
            QString entry = SentenceCase(*answer);
            if (!IsLink(entry) && entry != deleted)
                entries.append(std::move(entry));
        }
    }
    return entries;
}

QCollator displayCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void sortEntries(QStringList& entries, const QCollator& collator)
{
    // Entries that differ only in case compare equal here, so the stable sort is what leaves them
    // in table order.
    std::stable_sort(
        entries.begin(), entries.end(),
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

} // namespace Listing
