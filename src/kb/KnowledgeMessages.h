// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

struct PlainFile;

// What the player is told about the knowledge file, beside the texts of LoadResult, SaveResult
// and FileCheck (KnowledgeFile.h). Every text is in the "KnowledgeFile" context.
namespace KnowledgeMessages {

// Why a plain file could not be opened for reading: a clause ending in a full stop.
QString whyNotReadable(const PlainFile& file);

// Why a file the player may not change cannot be saved: a clause ending in a full stop.
QString writeProtected();

// Why a save was stopped just before the new file took the old one's place.
QString changedWhileSaving();

} // namespace KnowledgeMessages
