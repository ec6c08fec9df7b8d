// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/KnowledgeFile.h"

class QByteArray;
class QIODevice;
struct Module1;

// The knowledge file's format: its lines read into the tables, and the tables' bytes
// (knowledgeBytes, readKnowledge in KnowledgeFile.h).
namespace KnowledgeFormat {

// The tables from the device, filled only when the whole of it fits; content receives every
// byte read, so that the caller can keep what the file held.
LoadResult read(QIODevice& device, Module1& m, QByteArray& content);

} // namespace KnowledgeFormat
