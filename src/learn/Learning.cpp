// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "learn/Learning.h"

#include "kb/Charset.h"
#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

namespace Learning {

namespace {

const QString LineBreak = QStringLiteral("\r\n");

bool isVowel(QChar c)
{
    return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u';
}

// The first occurrence of word (with the space before it) replaced by the object, when the
// question ends with the word or holds it followed by a space.
std::optional<QString> substituted(QStringView question, QStringView object, QStringView word)
{
    const QString withSpace = u' ' + word.toString();
    if (!question.endsWith(withSpace) && !question.contains(QString(withSpace + u' ')))
        return std::nullopt;
    const qsizetype at = question.indexOf(withSpace);
    return question.left(at) + u' ' + object + question.mid(at + withSpace.size());
}

} // namespace

QString trimSpaces(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first).toString();
}

QString distinguishingPrompt(QStringView objectBox, QStringView guessed)
{
    if (objectBox.isEmpty())
        return NoObjectPrompt;
    return QStringLiteral("Please type in a question that would distinguish ") +
           trimSpaces(objectBox) + QStringLiteral(" from ") + guessed + u'.';
}

std::optional<QString> suggestedEntry(QStringView object)
{
    if (object.isEmpty())
        return std::nullopt;
    const QString lower = Charset::toLower(object);
    if (lower.startsWith(u"a ") || lower.startsWith(u"an ") || lower.startsWith(u"the ") ||
        lower.endsWith(u's'))
        return std::nullopt;
    return (isVowel(lower[0]) ? QStringLiteral("an ") : QStringLiteral("a ")) + object;
}

QString recommendationText(QStringView object, QStringView suggestion)
{
    return QStringLiteral("The object you entered does not appear to be in the correct form.") +
           LineBreak +
           QStringLiteral("You must enter things in the following form: \"a house\", \"an "
                          "elephant\", \"a flower\".  Entering \"house\", \"elephant\", or "
                          "\"flower\" is not acceptable.") +
           LineBreak + LineBreak +
           QStringLiteral("However, some things are okay without the word 'a' or 'an' in front "
                          "of them, for example words with s on the end, such as \"shoes\", or "
                          "\"boxes\".  Also, words such as \"coffee\", \"water\", or \"grass\" "
                          "are acceptable because they still make sense without the words 'a' "
                          "or 'an' in front of them.") +
           LineBreak + LineBreak +
           QStringLiteral("If the following recommendation makes sense, you should click yes.  "
                          "Otherwise click no.") +
           LineBreak + LineBreak + QStringLiteral("Recommendation: Change \"") + object +
           QStringLiteral("\" to \"") + suggestion + QStringLiteral("\".");
}

bool stripTrailingQuestionMark(QString& question)
{
    if (!question.endsWith(u'?'))
        return false;
    question.chop(1);
    return true;
}

QString confirmationText(QStringView question, QStringView object)
{
    auto phrased = substituted(question, object, u"it");
    if (!phrased)
        phrased = substituted(question, object, u"them");
    if (phrased) {
        return QStringLiteral("Please answer the following question:") + LineBreak + LineBreak +
               QuestionCaption(*phrased);
    }
    return QuestionCaption(question) + LineBreak + LineBreak +
           QStringLiteral("Please answer this question for ") + object + u'.';
}

std::optional<Refusal> refusal(const Module1& m)
{
    if (m.PositionCount >= Module1::MaxPositions)
        return Refusal::MemoryFull;
    if (m.CurrentPosition < 1 || m.CurrentPosition > m.PositionCount)
        return Refusal::OutsideTheFile;
    return std::nullopt;
}

QString refusalMessage(Refusal why)
{
    switch (why) {
    case Refusal::MemoryFull:
        return QStringLiteral("The game's memory is full: it knows 1000 questions and cannot "
                              "learn another one.\r\nYou can make room in the editor by "
                              "retyping a question and its answers that you no longer need.");
    case Refusal::OutsideTheFile:
        break;
    }
    return QStringLiteral("The game cannot learn from this guess: a link led it to a position "
                          "that the knowledge file does not hold, so the lesson would be "
                          "lost.\r\nCorrect the link in the editor (F1 in the game window). A "
                          "new game begins.");
}

QString unusableObjectReason(QStringView object)
{
    if (IsLink(object))
        return QStringLiteral("An object cannot begin with \"*\": the game would take it for a "
                              "link to another question.");
    return {};
}

std::variant<Lesson, Refusal> insertPosition(Module1& m, const QString& question,
                                             const QString& object, bool objectIsYes)
{
    if (const auto why = refusal(m))
        return *why;

    Lesson lesson;
    lesson.newPosition = qint16(m.PositionCount + 1);
    lesson.linkPosition = m.CurrentPosition;
    lesson.linkOnYes = m.LastBranch > 0;
    QString& guessedSide =
        lesson.linkOnYes ? m.YesAnswer[lesson.linkPosition] : m.NoAnswer[lesson.linkPosition];
    lesson.replacedText = guessedSide;
    lesson.question = question;
    lesson.yesAnswer = objectIsYes ? object : lesson.replacedText;
    lesson.noAnswer = objectIsYes ? lesson.replacedText : object;

    const qint16 n = lesson.newPosition;
    m.PositionCount = n;
    guessedSide = MakeLink(n);
    m.QuestionText[n] = lesson.question;
    m.YesAnswer[n] = lesson.yesAnswer;
    m.NoAnswer[n] = lesson.noAnswer;
    return lesson;
}

} // namespace Learning
