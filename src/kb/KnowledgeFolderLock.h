// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// One copy of the program at a time in a knowledge folder: a plain file in the folder that a
// running copy keeps locked with flock(), so that the system itself says whether a copy runs,
// and releases the lock when its holder ends in any way. Whatever the file holds (the holder's
// process and host, nothing, or bytes of anything) only informs: a file that no process keeps
// locked is taken over, so a lock left by a killed copy, by another machine or by an older
// version never keeps the player out. Age alone never matters: a game may run for days. A held
// lock is removed from the folder when its holder lets it go, only when the file in the folder
// is still the one it held. Only a plain file of this user's, readable by them alone, serves:
// the lock is never opened through a link (its record would land in the file the link points
// to), and a lock file that another user owns, or that a process of another user holds, says
// nothing of this player's copies and must not keep them out.
class KnowledgeFolderLock
{
public:
    enum class Outcome {
        Taken,
        HeldByAnother, // a running process holds it
        Unavailable,   // no lock file can be made in the folder (it cannot be written, say)
        Unusable,      // the lock file cannot serve as one; problem() says why
    };

    explicit KnowledgeFolderLock(const QString& folder);
    ~KnowledgeFolderLock();
    KnowledgeFolderLock(const KnowledgeFolderLock&) = delete;
    KnowledgeFolderLock& operator=(const KnowledgeFolderLock&) = delete;

    Outcome take();
    // Removes the lock file and lets the lock go, when held.
    void release();
    bool isHeld() const { return fd >= 0; }

    // The process that holds the lock, after take() found it HeldByAnother; 0 when not known.
    qint64 holder() const { return holderPid; }
    // After Unusable: what is wrong with the lock file, a clause that ends with a full stop, to
    // follow its path ("is a named pipe (FIFO).", "is a symbolic link, which a lock file never
    // is.", "belongs to another user, not to you.", "could not be opened: ...").
    QString problem() const { return why; }
    QString filePath() const { return path; }

    static inline const QString LockFileName = QStringLiteral(".askalot.lock");

private:
    Outcome unusable(const QString& problem);
    Outcome tryOnce(bool& again);
    void writeOwnRecord();

    QString path;
    int fd = -1; // the open lock file while held
    qint64 holderPid = 0;
    QString why;
};
