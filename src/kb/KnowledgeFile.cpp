// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeFile.h"

#include "kb/DurableWrite.h"
#include "kb/FileReasons.h"
#include "kb/KnowledgeFileCheck.h"
#include "kb/KnowledgeFileSeam.h"
#include "kb/KnowledgeFormat.h"
#include "kb/KnowledgeMessages.h"
#include "kb/Module1.h"
#include "kb/PlainFile.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>

#include <unistd.h>

LoadResult LoadKnowledgeFile(Module1& m, const QString& fileName)
{
    LoadResult result;
    const PlainFile plain = openPlainFile(fileName);
    if (!plain.isOpen()) {
        result.status = plain.missing ? LoadResult::CannotOpen : LoadResult::CannotRead;
        result.detail = KnowledgeMessages::whyNotReadable(plain);
        return result;
    }
    QFile file;
    if (!file.open(plain.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(plain.fd);
        result.status = LoadResult::CannotRead;
        result.detail = FileReasons::readFailure(errno);
        return result;
    }
    QByteArray content;
    result = KnowledgeFormat::read(file, m, content);
    if (result.ok())
        m.fileStamp = FileStamp{true, std::move(content)};
    return result;
}

namespace {

SaveResult save(const Module1& m, const QString& fileName, const DurableWrite::LastLook& lastLook)
{
    SaveResult result;
    QByteArray bytes = knowledgeBytes(m, &result.error);
    if (!result.error.isEmpty())
        return result;
    const DurableWrite::Result written = DurableWrite::write(fileName, bytes, lastLook);
    result.error = written.error;
    switch (written.outcome) {
    case DurableWrite::Outcome::Done:
        result.outcome = SaveResult::Saved;
        break;
    case DurableWrite::Outcome::NotYetSafe:
        result.outcome = SaveResult::NotYetSafe;
        break;
    case DurableWrite::Outcome::Failed:
        result.outcome = SaveResult::Failed;
        break;
    case DurableWrite::Outcome::Stopped:
        result.outcome = SaveResult::ChangedMeanwhile;
        result.error = KnowledgeMessages::changedWhileSaving();
        break;
    }
    if (result.inPlace())
        result.written = FileStamp{true, std::move(bytes)};
    return result;
}

// Whether a is still the file b was, its bytes' time and size unmoved. Its change time is left
// out: a rename moves it.
bool sameFileUnwritten(const FileIdentity& a, const FileIdentity& b)
{
    return a.exists == b.exists && a.error == b.error && a.device == b.device &&
           a.inode == b.inode && a.mode == b.mode && a.size == b.size && a.modified == b.modified;
}

// The last looks of a save over a file that found saw. The bytes are read each time, not only
// the file's times and size: a file system that caches them, or a write within one tick of the
// clock that keeps the size, leaves those as they were.
DurableWrite::LastLook lastLooks(const Module1& m, const FileCheck& found,
                                 const std::function<void()>& afterLastLook)
{
    return [&m, found, afterLastLook, expected = FileIdentity{}](const QString& path,
                                                                 DurableWrite::Look look) mutable {
        if (look == DurableWrite::Look::BeforeSwap) {
            expected = found.found;
            if (found.unchanged()) {
                const FileCheck again = checkKnowledgeFile(m.fileStamp, path);
                if (!again.unchanged())
                    return false;
                expected = again.found;
            }
            if (identityAt(path) != expected)
                return false;
            if (afterLastLook)
                afterLastLook();
            return true;
        }
        // The old file, at the temporary name now: what another program wrote to it until
        // now is in it.
        if (found.unchanged() && !checkKnowledgeFile(m.fileStamp, path).unchanged())
            return false;
        return sameFileUnwritten(identityAt(path), expected);
    };
}

} // namespace

SaveResult SaveKnowledgeFile(const Module1& m, const QString& fileName)
{
    return save(m, fileName, {});
}

SaveResult SaveKnowledgeFile(const Module1& m, const FileCheck& found, const QString& fileName)
{
    return save(m, fileName, lastLooks(m, found, {}));
}

SaveResult KnowledgeFileSeam::saveWithWorkAtLastLook(const Module1& m, const FileCheck& found,
                                                     const QString& fileName,
                                                     const std::function<void()>& work)
{
    return save(m, fileName, lastLooks(m, found, work));
}

bool fileHoldsTables(const Module1& m, const QString& fileName)
{
    const QByteArray tables = knowledgeBytes(m);
    return !tables.isEmpty() && checkKnowledgeFile(FileStamp{true, tables}, fileName).unchanged();
}
