// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// Saves the knowledge file once, as the program does, and tells how it went on its standard
// output ("ok", "changed meanwhile", or "failed" and the message); then notes "returned" in
// ASKALOT_SHIM_LOG, so that the log shows what the save did before it counted as done.
// tst_savefaults runs it under syscallshim.
// Usage: askalot_saveonce FILE [checked | written-in-place-after-the-check]
// Plain, it saves over whatever is there. "checked" first reads the file and saves over it as
// the windows do, after a look at it; "written-in-place-after-the-check" also writes other
// bytes of the same length into the file in place after that look, as another program may, and
// first tells whether stat() sees that write ("stat sees the write" or "stat sees nothing").
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "kb/SaveLoopContents.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

SaveResult checkedSave(const QString& fileName, bool writtenInPlace)
{
    auto m = std::make_unique<Module1>();
    if (!LoadKnowledgeFile(*m, fileName).ok()) {
        std::printf("cannot load\n");
        std::exit(1);
    }
    const FileCheck found = checkKnowledgeFile(m->fileStamp, fileName);
    if (writtenInPlace) {
        const FileIdentity before = identityAt(fileName);
        QByteArray theirs = m->fileStamp.content;
        theirs[0] = theirs[0] == 'X' ? 'Y' : 'X';
        const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0 || ::pwrite(fd, theirs.constData(), std::size_t(theirs.size()), 0) !=
                          ssize_t(theirs.size())) {
            std::printf("cannot write in place\n");
            std::exit(1);
        }
        ::close(fd);
        std::printf(identityAt(fileName) == before ? "stat sees nothing\n"
                                                   : "stat sees the write\n");
    }
    m->NoAnswer[1] = QStringLiteral("an object this save brings");
    return SaveKnowledgeFile(*m, found, fileName);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [checked | written-in-place-after-the-check]\n",
                     argv[0]);
        return 2;
    }
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    const char* kind = argc == 3 ? argv[2] : "";
    const SaveResult saved = std::strcmp(kind, "checked") == 0 ? checkedSave(fileName, false)
                             : std::strcmp(kind, "written-in-place-after-the-check") == 0
                                 ? checkedSave(fileName, true)
                                 : SaveKnowledgeFile(*saveLoopContents(1), fileName);
    if (const char* log = std::getenv("ASKALOT_SHIM_LOG")) {
        QFile file(QString::fromLocal8Bit(log));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write("returned\n");
    }
    if (saved.ok())
        std::printf("ok\n");
    else if (saved.outcome == SaveResult::ChangedMeanwhile)
        std::printf("changed meanwhile\n");
    else
        std::printf("failed\n%s\n", saved.message().toUtf8().constData());
    return 0;
}
