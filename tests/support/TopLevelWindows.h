// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

class QString;
class QWidget;

// The top-level windows a test left behind (by object name), after giving closed ones the
// chance to be deleted; the ones found are deleted, so the next test starts clean.
QStringList takeLeftoverWindows();

// The shown top-level window of that object name that belongs to no other window, if any.
QWidget* openWindow(const QString& name);
