// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "learn/Learning.h"

#include "kb/Charset.h"
#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

#include <QCoreApplication>

namespace Learning {

namespace {

// Checks and phrases what the player typed, and adds a lesson to the tables or takes it back.
// insertPosition puts a new question in place of a guessed answer and leaves a record in
// m.lastLesson. undoRefusal compares that record with the tables, undoLesson reverses it, and
// redoLesson writes it in again through the same apply. Every change is checked before the first
// write, so a refusal leaves the tables as they were.
bool isVowel(QChar c)
{
    return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u';
}

// The first occurrence of word (with the space before it) replaced by the object, when the
// question ends with the word or holds it followed by a space.
std::optional<QString> substituted(QStringView question, QStringView object, QStringView word)
{
    // The space in front keeps "it" from matching the end of a word such as "bit"; a question that
    // begins with the word is not matched either.
    const QString withSpace = u' ' + word.toString();
    if (!question.endsWith(withSpace) && !question.contains(QString(withSpace + u' ')))
        return std::nullopt;
    const qsizetype at = question.indexOf(withSpace);
    // The match includes the space before the word, so one is put back: "Does it fly" with "a cow"
    // becomes "Does a cow fly".
    return question.left(at) + u' ' + object + question.mid(at + withSpace.size());
}

} // namespace

QString trimSpaces(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    // The test against first stops the scan on a text of spaces alone, which comes out empty.
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first).toString();
}

QString distinguishingPrompt(QStringView objectBox, QStringView guessed)
{
    if (objectBox.isEmpty())
        return NoObjectPrompt;
    // Both texts go into one arg call, so a "%2" typed in the object stays as typed.
    return QCoreApplication::translate("Learning",
                                       "Please type in a question that would distinguish %1 from "
                                       "%2.")
        .arg(trimSpaces(objectBox), guessed);
}

std::optional<QString> suggestedEntry(QStringView object)
{
    if (object.isEmpty())
        return std::nullopt;
    // The small letters serve only the tests; the suggestion keeps the player's own: "Elephant"
    // gives "an Elephant". The text should be trimmed beforehand, as a leading space would hide an
    // article.
    const QString lower = Charset::toLower(object);
    if (lower.startsWith(u"a ") || lower.startsWith(u"an ") || lower.startsWith(u"the ") ||
        lower.endsWith(u's'))
        return std::nullopt;
    return (isVowel(lower[0]) ? QStringLiteral("an ") : QStringLiteral("a ")) + object;
}

QString recommendationText(QStringView object, QStringView suggestion)
{
    return QCoreApplication::translate(
               "Learning",
               "The object you entered does not appear to be in the correct form.\r\n"
               "You must enter things in the following form: \"a house\", \"an elephant\", \"a "
               "flower\".  Entering \"house\", \"elephant\", or \"flower\" is not acceptable.\r\n"
               "\r\n"
               "However, some things are okay without the word 'a' or 'an' in front of them, for "
               "example words with s on the end, such as \"shoes\", or \"boxes\".  Also, words "
               "such as \"coffee\", \"water\", or \"grass\" are acceptable because they still "
               "make sense without the words 'a' or 'an' in front of them.\r\n"
               "\r\n"
               "If the following recommendation makes sense, you should click yes.  Otherwise "
               "click no.\r\n"
               "\r\n"
               "Recommendation: Change \"%1\" to \"%2\".")
        .arg(object, suggestion);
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
    // "them" is tried only when "it" is not found. With neither, the question is shown as typed
    // and the object is named below it.
    auto phrased = substituted(question, object, u"it");
    if (!phrased)
        phrased = substituted(question, object, u"them");
    if (phrased) {
        return QCoreApplication::translate("Learning",
                                           "Please answer the following question:\r\n\r\n%1")
            .arg(QuestionCaption(*phrased));
    }
    return QCoreApplication::translate("Learning", "%1\r\n\r\nPlease answer this question for %2.")
        .arg(QuestionCaption(question), object);
}

std::optional<Refusal> refusal(const Module1& m)
{
    // Below this limit the new position, PositionCount + 1, is at most MaxPositions.
    if (m.PositionCount >= Module1::MaxPositions)
        return Refusal::MemoryFull;
    // Passing this test also means the link's position is lower than the new one, which
    // undoRefusal and redoLesson later require of the record.
    if (m.CurrentPosition < 1 || m.CurrentPosition > m.PositionCount)
        return Refusal::OutsideTheFile;
    return std::nullopt;
}

QString refusalMessage(Refusal why, const Module1& m)
{
    switch (why) {
    case Refusal::MemoryFull: {
        QString text = QCoreApplication::translate(
            "Learning", "The game's memory is full: it holds 1000 positions, the most it can, "
                        "so it cannot learn this object.\r\nThe knowledge file is unchanged.");
        // No refusal means that lastLesson holds a record, so it may be dereferenced below.
        if (!undoRefusal(m)) {
            text += QCoreApplication::translate(
                        "Learning", "\r\n\r\nTo make room, the last lesson (%1) can still be "
                                    "taken back: \"Undo last lesson\" (Ctrl+Z) in the game "
                                    "window's menu. A new game begins.")
                        .arg(m.lastLesson->learntObject());
        }
        return text;
    }
    case Refusal::OutsideTheFile:
        break;
    }
    return QCoreApplication::translate(
        "Learning", "The game cannot learn from this guess: a link led it to a position that the "
                    "knowledge file does not hold, so the lesson would be lost.\r\nCorrect the "
                    "link in the editor (F1 in the game window). A new game begins.");
}

QString unusableObjectReason(QStringView object)
{
    if (IsLink(object))
        return QCoreApplication::translate("Learning",
                                           "An object cannot begin with \"*\": the game would "
                                           "take it for a link to another question.");
    return {};
}

namespace {

// Returns a reference into the tables, so callers can assign through it. The position is not
// checked here; callers must have done so.
QString& answerAt(Module1& m, qint16 position, bool yes)
{
    return yes ? m.YesAnswer[position] : m.NoAnswer[position];
}

const QString& answerAt(const Module1& m, qint16 position, bool yes)
{
    return yes ? m.YesAnswer[position] : m.NoAnswer[position];
}

// Writes what the lesson records into the tables, with the tables standing as before it.
void apply(Module1& m, const Lesson& lesson)
{
    // Nothing is checked here: callers make sure that n is PositionCount + 1 and that the link's
    // position lies below it.
    const qint16 n = lesson.newPosition;
    m.PositionCount = n;
    answerAt(m, lesson.linkPosition, lesson.linkOnYes) = MakeLink(n);
    m.QuestionText[n] = lesson.question;
    m.YesAnswer[n] = lesson.yesAnswer;
    m.NoAnswer[n] = lesson.noAnswer;
    m.lastLesson = lesson;
}

} // namespace

std::variant<Lesson, Refusal> insertPosition(Module1& m, const QString& question,
                                             const QString& object, bool objectIsYes)
{
    if (const auto why = refusal(m))
        return *why;

    Lesson lesson;
    lesson.newPosition = qint16(m.PositionCount + 1);
    lesson.linkPosition = m.CurrentPosition;
    lesson.linkOnYes = m.LastBranch > 0;
    // Read before apply puts the link in its place. With 12 positions and "a cow" guessed on the
    // no side of position 5, learning "a horse" for yes makes position 13 with "a horse" on yes
    // and "a cow" on no, and the no answer of 5 becomes the link to 13.
    lesson.replacedText = answerAt(m, lesson.linkPosition, lesson.linkOnYes);
    lesson.question = question;
    lesson.yesAnswer = objectIsYes ? object : lesson.replacedText;
    lesson.noAnswer = objectIsYes ? lesson.replacedText : object;
    apply(m, lesson);
    return lesson;
}

std::optional<UndoRefusal> undoRefusal(const Module1& m)
{
    if (!m.lastLesson)
        return UndoRefusal::NoLesson;
    const Lesson& lesson = *m.lastLesson;
    const qint16 n = lesson.newPosition;
    // Tested before the texts, so that later positions get their own reason rather than Changed.
    if (m.PositionCount > n)
        return UndoRefusal::MorePositions;
    // These bounds come before any use of n or linkPosition as an index. Together with the test
    // above, only a PositionCount equal to n goes on.
    if (n < 2 || n > Module1::MaxPositions || m.PositionCount < n || lesson.linkPosition < 1 ||
        lesson.linkPosition >= n)
        return UndoRefusal::Changed; // no record this run's lessons can make
    // The link and all three texts must match exactly, because undoLesson overwrites or clears
    // them and a later edit would be lost.
    if (answerAt(m, lesson.linkPosition, lesson.linkOnYes) != MakeLink(n) ||
        m.QuestionText[n] != lesson.question || m.YesAnswer[n] != lesson.yesAnswer ||
        m.NoAnswer[n] != lesson.noAnswer)
        return UndoRefusal::Changed;
    return std::nullopt;
}

QString undoRefusalMessage(UndoRefusal why)
{
    switch (why) {
    case UndoRefusal::NoLesson:
        return QCoreApplication::translate("Learning",
                                           "There is no lesson to take back: the game has "
                                           "learnt nothing since it started, or its last lesson "
                                           "has been taken back already.");
    case UndoRefusal::MorePositions:
        return QCoreApplication::translate("Learning", "The last lesson cannot be taken back: more "
                                                       "positions have been added after it.");
    case UndoRefusal::Changed:
        break;
    }
    return QCoreApplication::translate("Learning",
                                       "The last lesson cannot be taken back: the editor has "
                                       "changed the question or the answers it wrote.");
}

QString undoDescription(const Lesson& lesson)
{
    return QCoreApplication::translate("Learning",
                                       "Takes back the last lesson: %1 and the question \"%2\".")
        .arg(lesson.learntObject(), QuestionCaption(lesson.question));
}

QString undoQuestion(const Lesson& lesson)
{
    // replacedText is what undoLesson puts back, and so what the game will guess there again.
    return QCoreApplication::translate(
               "Learning", "Take back the last lesson?\r\n\r\nAskalot will forget %1 and the "
                           "question \"%2\", and guess %3 there again as before. The knowledge "
                           "file is rewritten without the lesson, and a new game begins.")
        .arg(lesson.learntObject(), QuestionCaption(lesson.question), lesson.replacedText);
}

std::variant<Lesson, UndoRefusal> undoLesson(Module1& m)
{
    if (const auto why = undoRefusal(m))
        return *why;
    // A copy, because lastLesson is reset below while the lesson is still needed for the return
    // value.
    const Lesson lesson = *m.lastLesson;
    const qint16 n = lesson.newPosition;
    answerAt(m, lesson.linkPosition, lesson.linkOnYes) = lesson.replacedText;
    // redoLesson accepts the position only when these three texts are empty.
    m.QuestionText[n].clear();
    m.YesAnswer[n].clear();
    m.NoAnswer[n].clear();
    // Gives the number n back, so the next lesson uses it again.
    m.PositionCount = qint16(n - 1);
    // Only one lesson is remembered: a second undo gets NoLesson, not the lesson before.
    m.lastLesson.reset();
    return lesson;
}

bool redoLesson(Module1& m, const Lesson& lesson)
{
    const qint16 n = lesson.newPosition;
    // Requires the state undoLesson leaves: n is the next free number, the guessed object is back
    // in its place and the texts of n are empty. If another lesson has taken n since,
    // PositionCount no longer equals n - 1 and nothing is written.
    if (n < 2 || n > Module1::MaxPositions || m.PositionCount != n - 1 || lesson.linkPosition < 1 ||
        lesson.linkPosition >= n ||
        answerAt(m, lesson.linkPosition, lesson.linkOnYes) != lesson.replacedText ||
        !m.QuestionText[n].isEmpty() || !m.YesAnswer[n].isEmpty() || !m.NoAnswer[n].isEmpty())
        return false;
    // Also makes this the last lesson again, so it can be taken back once more.
    apply(m, lesson);
    return true;
}

} // namespace Learning
