// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/Skips.h"

#include <QStandardPaths>
#include <QtGlobal>

#include <unistd.h>

bool skipsAllowed()
{
    // An unset variable, or a value that is not a number, reads as 0, so "yes" still forbids skips
    // and "1" allows them.
    return qEnvironmentVariableIntValue("ASKALOT_ALLOW_SKIPS") != 0;
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

bool testCommandCanInstallPackages()
{
    // Root needs no sudo.
    return !QStandardPaths::findExecutable(QStringLiteral("apt-get")).isEmpty() &&
           (runningAsRoot() || !QStandardPaths::findExecutable(QStringLiteral("sudo")).isEmpty());
}
