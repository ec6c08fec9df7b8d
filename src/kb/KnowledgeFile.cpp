// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeFile.h"

#include "kb/DurableWrite.h"
#include "kb/FileReasons.h"
#include "kb/KnowledgeFileCheck.h"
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
    result.ok = written.ok;
    result.replaced = written.replaced;
    result.error = written.error;
    if (written.stopped) {
        result.changedMeanwhile = true;
        result.error = KnowledgeMessages::changedWhileSaving();
    }
    if (written.ok || written.replaced)
        result.written = FileStamp{true, std::move(bytes)};
    return result;
}

} // namespace

SaveResult SaveKnowledgeFile(const Module1& m, const QString& fileName)
{
    return save(m, fileName, {});
}

SaveResult SaveKnowledgeFile(const Module1& m, const FileCheck& found, const QString& fileName,
                             const std::function<void()>& afterLastCheck)
{
    return save(m, fileName, [&] {
        const QString target = DurableWrite::targetOf(fileName);
        FileIdentity expected = found.found;
        if (found.unchanged()) {
            const FileCheck again = checkKnowledgeFile(m.fileStamp, target);
            if (!again.unchanged())
                return false;
            expected = again.found;
        }
        if (afterLastCheck)
            afterLastCheck();
        // The rename follows at once. No system call renames over a file only while nothing has
        // changed it, so a change in the microseconds between this stat() and the rename still
        // goes unseen: that window is as short as the system allows. (An inotify watch would see
        // no more, and its closing waits for the kernel, some milliseconds, at every save.)
        return identityAt(target) == expected;
    });
}

bool fileHoldsTables(const Module1& m, const QString& fileName)
{
    const QByteArray tables = knowledgeBytes(m);
    return !tables.isEmpty() && checkKnowledgeFile(FileStamp{true, tables}, fileName).unchanged();
}
