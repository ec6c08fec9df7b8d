// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QByteArray;

// A file written so that it is either the old one or the whole new one, whatever happens: the
// new bytes go into a temporary file beside it, which is synced and renamed over the old one,
// and then the folder is synced so that the new entry outlives a power cut.
namespace DurableWrite {

struct Result
{
    bool ok = false;       // in place, and its folder synced
    bool replaced = false; // in place, but the folder could not be synced
    QString error;         // why not, when !ok: a clause ending in a full stop
};

// Writes bytes as fileName, a link followed to its target. Temporary files that an earlier
// write cut short left behind are removed first.
Result write(const QString& fileName, const QByteArray& bytes);

} // namespace DurableWrite
