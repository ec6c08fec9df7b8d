// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>

// A text the player sees, kept as its English source and translated each time it is used: a
// constant is made before any translation is loaded. Declare one with QT_TRANSLATE_NOOP, so that
// lupdate finds it:
//     inline constexpr TranslatableText Title{"Context", QT_TRANSLATE_NOOP("Context", "Title")};
struct TranslatableText
{
    const char* context;
    const char* source;

    QString text() const { return QCoreApplication::translate(context, source); }
    operator QString() const { return text(); }
};
