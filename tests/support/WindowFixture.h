// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/Module1.h"
#include "support/ScriptedUi.h"
#include "support/TestDir.h"

#include <QString>

#include <memory>

// What a window test starts from: a fresh temporary working folder that also holds the settings
// store, empty tables and scripted boxes. Tests derive from it and call start() in init() and
// finish() in cleanup().
struct WindowFixture
{
    std::unique_ptr<TestDir> dir;
    std::unique_ptr<Module1> m;
    std::unique_ptr<ScriptedUi> ui;

    void start();
    // Deletes the windows left and the state; tells what went wrong (a box not as scripted or,
    // unless windows may stay, a window left open), or nothing.
    QString finish(bool windowsMayStay = false);
};

#define FINISH_FIXTURE(...)                                                                        \
    do {                                                                                           \
        const QString problems = finish(__VA_ARGS__);                                              \
        QVERIFY2(problems.isEmpty(), qPrintable(problems));                                        \
    } while (false)
