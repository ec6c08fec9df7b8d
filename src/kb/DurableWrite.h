// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QByteArray;

// A file written so that it is either the old one or the whole new one, whatever happens: the
// new bytes go into a temporary file beside it, which is synced and takes the old one's place
// in one step, and then the folder is synced so that the new entry outlives a power cut.
namespace DurableWrite {

// What became of a write; exactly one of these happens.
enum class Outcome {
    Done,       // the new file is in place, and its folder synced
    NotYetSafe, // the new file is in place, but the folder could not be synced: a power cut
                // may still bring back the old one
    Failed,     // nothing written, the old file as it was; error says why
    Stopped,    // nothing written: the caller's last look said no
};

struct Result
{
    Outcome outcome = Outcome::Failed;
    QString error; // why, for Failed and NotYetSafe: a clause ending in a full stop
};

// Where the caller's last look is made.
enum class Look {
    // At the file's own name, right before the new file takes its place.
    BeforeSwap,
    // Where the system exchanges two names in one step: at the temporary name, which the old
    // file has once the new one has taken its place, after the folder is synced. False there
    // puts the old file back, and the new one is removed.
    CameOut,
};

// Whether the file at path is still the one the caller means to replace: false stops the
// write and leaves the old file as it is.
using LastLook = std::function<bool(const QString& path, Look look)>;

// Writes bytes as fileName, a link followed to its target. Temporary files of this program's
// that an earlier write cut short left behind are removed first; nothing else is. The new file
// is made readable by its owner alone until it takes the old one's place, and then has the old
// one's permissions (without its set-user and set-group bits), or those a new file gets.
Result write(const QString& fileName, const QByteArray& bytes, const LastLook& lastLook = {});

// The file that writing fileName replaces: links followed, so that the new file takes the place
// of the one a link leads to, and the temporary files and the folder synced are those beside it.
QString targetOf(const QString& fileName);

// The name of a temporary file of this program's for the file named name, when candidate is
// one: the name, ".askalot-saving-" and six letters or digits.
bool isTemporaryFileOf(const QString& candidate, const QString& name);

} // namespace DurableWrite
