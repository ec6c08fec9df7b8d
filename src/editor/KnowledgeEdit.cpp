// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "editor/KnowledgeEdit.h"

#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

namespace KnowledgeEdit {

namespace {

// The table of field, for the tables as given or as read only.
template <typename Tables>
auto& table(Tables& m, Field field)
{
    // There is no default label: NoAnswer leaves the switch and shares the final return, which
    // also gives every path a result.
    switch (field) {
    case Field::Question:
        return m.QuestionText;
    case Field::YesAnswer:
        return m.YesAnswer;
    case Field::NoAnswer:
        break;
    }
    return m.NoAnswer;
}

bool inUse(const Module1& m, qint16 position)
{
    // The count and the table size are both upper limits, so a count larger than the tables cannot
    // let a write past their end.
    return position >= 1 && position <= m.PositionCount && position <= Module1::MaxPositions;
}

} // namespace

EditBox editBox(const Module1& m, qint16 position, Field field)
{
    // The reference is only used to build the box, which holds its own strings, so later edits to
    // the table do not alter it.
    const QString& text = storedText(m, position, field);
    switch (field) {
    case Field::Question:
        return {Browser::EditQuestionPrompt, Browser::editQuestionTitle(position),
                QuestionCaption(text)};
    case Field::YesAnswer:
        return {Browser::editYesPrompt(), Browser::editYesTitle(position),
                Browser::answerEditDefault(text)};
    case Field::NoAnswer:
        break;
    }
    return {Browser::editNoPrompt(), Browser::editNoTitle(position),
            Browser::answerEditDefault(text)};
}

Browser::EditReply checkReply(Field field, QStringView reply)
{
    return field == Field::Question ? Browser::checkQuestionReply(reply)
                                    : Browser::checkAnswerReply(reply);
}

const QString& storedText(const Module1& m, qint16 position, Field field)
{
    // The empty string is static because the function returns a reference, which must outlive the
    // call. For other positions the reference points into the table itself and shows later
    // changes.
    static const QString none;
    if (position < 0 || position > Module1::MaxPositions)
        return none;
    return table(m, field)[std::size_t(position)];
}

bool storeText(Module1& m, qint16 position, Field field, const QString& text)
{
    // Writing is stricter than reading: storedText accepts position 0 and positions above the
    // count, this does not.
    if (!inUse(m, position))
        return false;
    table(m, field)[std::size_t(position)] = text;
    return true;
}

} // namespace KnowledgeEdit
