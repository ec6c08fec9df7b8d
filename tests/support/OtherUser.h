// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

// Runs work as a user whom file permissions stop: for root, whom they do not, in a child
// process that has become the user "nobody" (65534); for anyone else, here. Its text comes
// back; a child that could not become nobody gives whyNot instead, and an empty text.
QString asUnprivilegedUser(const std::function<QString()>& work, QString* whyNot = nullptr);
