// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QByteArray;

// A file written so that it is either the old one or the whole new one, whatever happens: the
// new bytes go into a temporary file beside it, which is synced and renamed over the old one,
// and then the folder is synced so that the new entry outlives a power cut.
namespace DurableWrite {

struct Result
{
    bool ok = false;       // in place, and its folder synced
    bool replaced = false; // in place, but the folder could not be synced
    bool stopped = false;  // not written: the caller's last look said no
    QString error;         // why not, when !ok: a clause ending in a full stop
};

// Called once the new bytes are on the disk, right before the rename: false stops the write
// and leaves the old file as it is.
using LastLook = std::function<bool()>;

// Writes bytes as fileName, a link followed to its target. Temporary files of this program's
// that an earlier write cut short left behind are removed first; nothing else is.
Result write(const QString& fileName, const QByteArray& bytes, const LastLook& lastLook = {});

// The file that writing fileName replaces: links followed, so that the new file takes the place
// of the one a link leads to, and the temporary files and the folder synced are those beside it.
QString targetOf(const QString& fileName);

// The name of a temporary file of this program's for the file named name, when candidate is
// one: the name, ".askalot-saving-" and six letters or digits.
bool isTemporaryFileOf(const QString& candidate, const QString& name);

} // namespace DurableWrite
