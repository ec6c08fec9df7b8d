// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "merge/MergeCommand.h"

#include "kb/FileStamp.h"
#include "kb/KnowledgeFile.h"
#include "kb/KnowledgeFolderLock.h"
#include "kb/Module1.h"
#include "merge/KnowledgeMerge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace MergeCommand {

namespace {

// Turns a reason into the result that every refusal in run returns: status 1, the reason with one
// line feed after it as error, and output left empty.
Result failed(const QString& why)
{
    Result result;
    result.status = 1;
    // The file's messages break their lines for a box.
    QString text = why;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.error = text + u'\n';
    return result;
}

} // namespace

// Works on tables held in memory: the lock comes first, then A is loaded, B read and merged in,
// and only the save near the end writes the file. A return before that save therefore leaves the
// file as it was. The lock is a local object, so it lasts through the load, the merge and the
// save.
Result run(const QString& folder, const QString& file)
{
    KnowledgeFolderLock lock(folder);
    switch (lock.take()) {
    case KnowledgeFolderLock::Outcome::Taken:
        break;
    case KnowledgeFolderLock::Outcome::HeldByAnother:
        return failed(QCoreApplication::translate(
                          "MergeCommand", "Askalot is running in %1: end the game there first, "
                                          "then merge. Nothing was changed.")
                          .arg(QDir::toNativeSeparators(folder)));
    // Both outcomes leave it open whether a game is running, so the merge is refused just as when
    // one is. The last part of the message is the lock's own account of the problem, or a fixed
    // text when it has none.
    case KnowledgeFolderLock::Outcome::Unavailable:
    case KnowledgeFolderLock::Outcome::Unusable:
        return failed(
            QCoreApplication::translate("MergeCommand",
                                        "Askalot cannot tell whether a game is running "
                                        "in %1, as its lock file %2 %3 Nothing was "
                                        "changed.")
                .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(lock.filePath()),
                     lock.problem().isEmpty()
                         ? QCoreApplication::translate("MergeCommand", "cannot be made there.")
                         : lock.problem()));
    }

    const QString own = QDir(folder).filePath(KnowledgeFileName);
    auto a = std::make_unique<Module1>();
    if (const LoadResult loaded = LoadKnowledgeFile(*a, own); !loaded.ok())
        return failed(loaded.message());
    auto source = KnowledgeMerge::readSource(file);
    if (const auto* why = std::get_if<QString>(&source))
        return failed(*why);
    // The tables of B stay owned by source. It is declared before merge and so destroyed after it,
    // which keeps b valid for as long as the merge needs it.
    const Module1& b = *std::get<std::unique_ptr<Module1>>(source);

    KnowledgeMerge::Merge merge(*a, b, QFileInfo(file).fileName());
    // Has to be set before advance: nobody is there to answer, and a waiting question would stop
    // the merge halfway. With it set, the one call without a step limit runs through all objects.
    merge.setLeaveOutWhenAsked(true);
    merge.advance();

    // When nothing was taught the file is not written at all, and the run still counts as a
    // success.
    if (merge.counts().added > 0) {
        // Compares the file with the stamp held in the loaded tables just before saving, so that
        // what another program wrote in the meantime is not overwritten.
        const FileCheck check = checkKnowledgeFile(a->fileStamp, own);
        if (!check.unchanged())
            return failed(QCoreApplication::translate(
                              "MergeCommand",
                              "Another program changed the knowledge file %1 during the merge. "
                              "Nothing was changed.")
                              .arg(QDir::toNativeSeparators(own)));
        const SaveResult saved = SaveKnowledgeFile(*a, check, own);
        // Told apart from the other failures, and tested before them, because the file has been
        // written by then: their message says that nothing was changed.
        if (saved.outcome == SaveResult::NotYetSafe)
            return failed(QCoreApplication::translate(
                              "MergeCommand", "The knowledge file %1 has been merged and written, "
                                              "but the system could not make sure that the disk "
                                              "keeps it: %2")
                              .arg(QDir::toNativeSeparators(own), saved.error));
        if (!saved.ok())
            return failed(QCoreApplication::translate("MergeCommand",
                                                      "The knowledge file %1 could not be saved: "
                                                      "%2 Nothing was changed.")
                              .arg(QDir::toNativeSeparators(own), saved.error));
    }
    Result result;
    for (const QString& line : KnowledgeMerge::outcomeLines(merge.counts()))
        result.output += line + u'\n';
    return result;
}

} // namespace MergeCommand
