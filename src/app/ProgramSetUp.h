// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

// What the program tells the toolkit about itself before its first window.
namespace ProgramSetUp {

// Its name and version, its desktop entry and its icon; the translations for the user's
// language; and that keys stay with their window.
void setUpApplication();

} // namespace ProgramSetUp
