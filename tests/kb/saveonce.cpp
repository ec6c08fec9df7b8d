// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// Saves the knowledge file once, as the program does, and tells how it went on its standard
// output ("ok", or "failed" and the message); then notes "returned" in ASKALOT_SHIM_LOG, so that
// the log shows what the save did before it counted as done. tst_savefaults runs it under
// syscallshim.
// Usage: askalot_saveonce FILE
#include "kb/KnowledgeFile.h"
#include "kb/SaveLoopContents.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const SaveResult saved =
        SaveKnowledgeFile(*saveLoopContents(1), QString::fromLocal8Bit(argv[1]));
    if (const char* log = std::getenv("ASKALOT_SHIM_LOG")) {
        QFile file(QString::fromLocal8Bit(log));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write("returned\n");
    }
    if (saved.ok())
        std::printf("ok\n");
    else
        std::printf("failed\n%s\n", saved.message().toUtf8().constData());
    return 0;
}
