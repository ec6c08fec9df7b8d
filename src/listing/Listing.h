// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

class QCollator;
struct Module1;

// The entries of the list window, without the window.
namespace Listing {

// The display form of every question but those stored exactly as "DELETED", in table order.
QStringList questionEntries(const Module1& m);

// The sentence-case form of every yes and no answer that is neither a link nor the deletion
// marker (compared after sentence case, so in any mix of capitals), in table order: yes then no
// of position 1, and so on. Entries repeat as often as they stand in the tables.
QStringList objectEntries(const Module1& m);

// The order a reader expects: the collation of the user's locale, ignoring case. The C locale
// names no language, so the Unicode default order stands in for it.
QCollator displayCollator();

// Sorts in the collator's order; equal entries keep their order.
void sortEntries(QStringList& entries, const QCollator& collator);

} // namespace Listing
