// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

struct Module1;

// What the About box tells: the program, and what its knowledge file holds now.
namespace About {

struct KnowledgeFigures
{
    // The yes and no answers that the list window shows as objects: neither a link nor the
    // deletion marker (in any mix of capitals); an object that stands twice counts twice.
    int objects = 0;
    // Of them, the places of an object that stands in an earlier place already (capitals not
    // counted), so that objects - morePlaces is the number of different objects.
    int morePlaces = 0;
    // The questions of the positions in use, but those stored as the deletion marker.
    int questions = 0;
    // Positions the tables still have room for, of their 1000.
    int freePositions = 0;
};

KnowledgeFigures knowledgeFigures(const Module1& m);

// The knowledge file the program reads and writes, objects.lst in the working folder, by its
// full path.
QString knowledgeFilePath();

// The text of the About box; knowledgeFile is the full path of the file the tables came from.
QString aboutText(const KnowledgeFigures& figures, const QString& knowledgeFile);
QString aboutTitle();

} // namespace About
