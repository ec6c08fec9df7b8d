// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/KnowledgeFile.h"

#include <functional>

// For tests only: what the program never does, to show what it does.
namespace KnowledgeFileSeam {

// SaveKnowledgeFile(m, found, fileName), with work run right after the look before the new file
// takes the old one's place has said yes: where another program's change is hardest to see.
SaveResult saveWithWorkAtLastLook(const Module1& m, const FileCheck& found, const QString& fileName,
                                  const std::function<void()>& work);

} // namespace KnowledgeFileSeam
