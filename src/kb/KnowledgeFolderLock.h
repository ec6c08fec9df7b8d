// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QLockFile>
#include <QString>

// One copy of the program at a time in a knowledge folder: a lock file in the folder that
// names the process holding it, removed when the holder ends. The lock of a copy that ended
// without removing it (killed, or crashed) is taken over, since its process is no longer
// running, or runs another program. Age alone never makes a lock stale: a game may run for days.
class KnowledgeFolderLock
{
public:
    enum class Outcome {
        Taken,
        HeldByAnother, // a running copy holds it
        Unavailable,   // no lock can be made in the folder (it cannot be written, say)
    };

    explicit KnowledgeFolderLock(const QString& folder);
    KnowledgeFolderLock(const KnowledgeFolderLock&) = delete;
    KnowledgeFolderLock& operator=(const KnowledgeFolderLock&) = delete;

    Outcome take();
    // The process that holds the lock, after take() found it HeldByAnother; 0 when not known.
    qint64 holder() const { return holderPid; }

    static inline const QString LockFileName = QStringLiteral(".askalot.lock");

private:
    QLockFile lock;
    qint64 holderPid = 0;
};
