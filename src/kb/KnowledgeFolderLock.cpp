// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeFolderLock.h"

#include <QDir>

KnowledgeFolderLock::KnowledgeFolderLock(const QString& folder)
    : lock(QDir(folder).filePath(LockFileName))
{
    lock.setStaleLockTime(0);
}

KnowledgeFolderLock::Outcome KnowledgeFolderLock::take()
{
    if (lock.isLocked() || lock.tryLock(0))
        return Outcome::Taken;
    if (lock.error() != QLockFile::LockFailedError)
        return Outcome::Unavailable;
    holderPid = 0;
    lock.getLockInfo(&holderPid, nullptr, nullptr);
    return Outcome::HeldByAnother;
}
