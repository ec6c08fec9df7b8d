// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// Saves the knowledge file over and over, with the contents of each version in turn, and prints
// each version as its save begins and once it has succeeded; tst_savefaults kills it at random
// moments.
// Usage: askalot_saveloop FILE FIRST_VERSION
#include "kb/KnowledgeFile.h"
#include "kb/SaveLoopContents.h"

#include <QString>

#include <array>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE FIRST_VERSION\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int first = std::atoi(argv[2]);
    const std::array contents = {saveLoopContents(0), saveLoopContents(1), saveLoopContents(2)};
    // Never killed, it still stops by itself.
    for (int version = first; version < first + 100000; ++version) {
        std::printf("saving %d\n", version);
        std::fflush(stdout);
        const SaveResult saved = SaveKnowledgeFile(*contents[std::size_t(version % 3)], file);
        if (!saved.ok()) {
            std::fprintf(stderr, "save of version %d failed: %s\n", version,
                         saved.error.toLocal8Bit().constData());
            return 1;
        }
        std::printf("saved %d\n", version);
        std::fflush(stdout);
    }
    return 0;
}
