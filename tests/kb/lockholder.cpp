// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// Takes the lock of a knowledge folder as the program does, says how it went ("taken", "held",
// "unavailable" or "unusable", with the holder or the problem) and, once taken, holds it until
// its standard input closes or it is killed. tst_singlecopy kills it to leave a lock behind,
// and runs it under the system call shim to see how a failing open is met.
// Usage: askalot_lockholder FOLDER
#include "kb/KnowledgeFolderLock.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    KnowledgeFolderLock lock(QString::fromLocal8Bit(argv[1]));
    switch (lock.take()) {
    case KnowledgeFolderLock::Outcome::Taken:
        std::printf("taken\n");
        break;
    case KnowledgeFolderLock::Outcome::HeldByAnother:
        std::printf("held %lld\n", static_cast<long long>(lock.holder()));
        return 1;
    case KnowledgeFolderLock::Outcome::Unavailable:
        std::printf("unavailable\n");
        return 1;
    case KnowledgeFolderLock::Outcome::Unusable:
        std::printf("unusable %s\n", lock.problem().toLocal8Bit().constData());
        return 1;
    }
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
