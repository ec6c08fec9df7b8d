// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The per-user settings store: an INI file for each application, <application>/<application>.ini
// in $XDG_CONFIG_HOME or else ~/.config, where Qt's own user settings of that name are kept.
// QSettings reads the whole file as soon as it is made, and would hang on a named pipe and fill
// the memory from a device or a huge file; so the file is looked at first, and QSettings is let
// near it only when it is a plain file of a sensible size. Every failure is told, in the
// player's words (a clause ending in a full stop), and none of them stops the program.
namespace SettingsStore {

// Larger than any settings file of ours could be; such a file is neither read nor rewritten.
constexpr qint64 MaxFileSize = 1024 * 1024;

// The settings file of application; empty, with whyNot set, when there is no folder to keep it
// in (neither XDG_CONFIG_HOME nor HOME is set).
QString filePath(const QString& application, QString* whyNot = nullptr);

// The stored text, or defaultValue when there is none; also defaultValue, with failure set,
// when the store cannot be read.
QString read(const QString& application, const QString& section, const QString& key,
             const QString& defaultValue, QString* failure = nullptr);

// Creates or replaces the value; false, with failure set, when it could not be stored.
bool save(const QString& application, const QString& section, const QString& key,
          const QString& value, QString* failure = nullptr);

} // namespace SettingsStore
