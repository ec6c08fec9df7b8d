// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "editor/Browser.h"

#include <QString>
#include <QStringView>

struct Module1;

// The knowledge editor's changes to the tables: the three edit commands retype one text of the
// position on display, and every one of them goes through storeText.
namespace KnowledgeEdit {

enum class Field { Question, YesAnswer, NoAnswer };

// The input box of an edit command, fixed before it is first shown: its prompt, its title, and
// the text as the window shows it (a link as stored) for its default.
struct EditBox
{
    QString prompt;
    QString title;
    QString defaultText;
};

EditBox editBox(const Module1& m, qint16 position, Field field);

// A reply read against the field's limit: a question holds 75 characters, an answer 60.
Browser::EditReply checkReply(Field field, QStringView reply);

const QString& storedText(const Module1& m, qint16 position, Field field);

// The field of position becomes text exactly as given; false, with nothing changed, for a
// position outside 1 to PositionCount.
bool storeText(Module1& m, qint16 position, Field field, const QString& text);

} // namespace KnowledgeEdit
