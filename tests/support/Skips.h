// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTest>

// Whether a run may skip a test that its machine could run: only when ASKALOT_ALLOW_SKIPS is
// set, so that a run that quietly lost a test is noticed.
bool skipsAllowed();

// Root can mount the small file systems the fault tests need.
bool runningAsRoot();

// The test command can install a missing Debian package: apt-get is there, and it runs as root
// or has sudo (as scripts/common.sh installs them).
bool testCommandCanInstallPackages();

// Skips the test for why where the machine cannot run it; where it could (capable), the skip
// fails the test instead, unless skips are allowed.
#define SKIP_UNLESS_CAPABLE(capable, why)                                                          \
    do {                                                                                           \
        const QString skipReason = (why);                                                          \
        if ((capable) && !skipsAllowed())                                                          \
            QFAIL(qPrintable(QStringLiteral("this machine could run the test, but ") +             \
                             skipReason +                                                          \
                             QStringLiteral(" (set ASKALOT_ALLOW_SKIPS=1 to skip it)")));          \
        QSKIP(qPrintable(skipReason));                                                             \
    } while (false)
