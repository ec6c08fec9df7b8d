// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// Any question and object as typed into the learning window: the trimming, the form check, its
// recommendation, the confirmation question and the display rules keep to their rules.
#include "FuzzSupport.h"

#include "editor/Browser.h"
#include "kb/Charset.h"
#include "kb/KnowledgeBase.h"
#include "learn/Learning.h"

#include <cstdint>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Runs one question and one object through the learning window's text functions and the editor's
// reply checks, and compares what they return with the rules worked out again here. Both texts
// take the trimming, display and edit-reply checks, while the confirmation and the distinguishing
// prompt need the two together. The checks keep no state between them, so their order does not
// matter, and the first broken rule ends the run. A change to a wording or a rule in the program
// has to be made here as well.
const QString LineBreak = u"\r\n"_s;

void checkTrimming(const QString& text)
{
    const QString trimmed = Learning::trimSpaces(text);
    require(!trimmed.startsWith(u' ') && !trimmed.endsWith(u' '), "a space was left at an end",
            text, trimmed);
    // The leading spaces are counted apart from trimSpaces, to tell where the trimmed text has to
    // begin in the original.
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    require(text.mid(lead, trimmed.size()) == trimmed, "trimming changed the inside", text,
            trimmed);
    // What was cut from both ends, joined: " a b " has one leading space and trims to 3
    // characters, so left(1) and mid(4) give two spaces. A text of spaces alone trims to nothing
    // and lands here whole.
    const QString removed = text.left(lead) + text.mid(lead + trimmed.size());
    require(removed.count(u' ') == removed.size(), "trimming removed more than spaces", text,
            trimmed);
}

void checkQuestionMark(const QString& question)
{
    QString stripped = question;
    const bool had = Learning::stripTrailingQuestionMark(stripped);
    require(had == question.endsWith(u'?'), "a trailing ? was not seen", question);
    require(stripped == (had ? question.chopped(1) : question), "more than one ? was removed",
            question, stripped);
}

void checkFormCheck(const QString& object)
{
    const QString lower = Charset::toLower(object);
    // An entry passes when it is empty, begins with an article and a space, or ends in s, in
    // capitals or not. "The sun" and "wheels" pass; "owl" does not, nor does "a" alone, as the
    // space is missing.
    const bool accepted = object.isEmpty() || lower.startsWith(u"a "_s) ||
                          lower.startsWith(u"an "_s) || lower.startsWith(u"the "_s) ||
                          lower.endsWith(u's');
    const std::optional<QString> suggestion = Learning::suggestedEntry(object);
    require(suggestion.has_value() != accepted, "the form check judged wrongly", object);
    if (!suggestion)
        return;
    // There is a first character to read, because an empty object is accepted and has returned
    // above. The letter decides, not the sound: "owl" gets "an owl", "hour" gets "a hour".
    const bool vowel = QStringView(u"aeiou").contains(lower[0]);
    require(*suggestion == (vowel ? u"an "_s : u"a "_s) + object, "a wrong suggestion", object,
            *suggestion);
    // The suggestion begins with an article, so a player who takes it must not be asked to change
    // it again.
    require(!Learning::suggestedEntry(*suggestion), "the suggestion is itself refused", object,
            *suggestion);
    const QString box = Learning::recommendationText(object, *suggestion);
    require(
        box.startsWith(u"The object you entered does not appear to be in the correct form."_s) &&
            box.endsWith(u"Recommendation: Change \""_s + object + u"\" to \""_s + *suggestion +
                         u"\"."_s),
        "the recommendation does not name the object and the suggestion", object, box);
}

// The question with the first " it" (or " them") replaced by the object, when the rules apply.
std::optional<QString> replaced(const QString& question, const QString& object, const QString& word)
{
    const QString spaced = u' ' + word;
    // The word counts only at the end or before a space: "Is it big" qualifies, "Is italic" does
    // not. A match at the very start does not count either, since a space has to come first.
    if (!question.endsWith(spaced) && !question.contains(spaced + u' '))
        return std::nullopt;
    const qsizetype at = question.indexOf(spaced);
    require(at >= 0, "the word was found and not found", question);
    QString result = question;
    // With "Is it big" and "a cat", the match is at 2 and its 3 characters give way to " a cat",
    // which makes "Is a cat big".
    result.replace(at, spaced.size(), u' ' + object);
    return result;
}

void checkConfirmation(const QString& question, const QString& object)
{
    const QString text = Learning::confirmationText(question, object);
    std::optional<QString> phrased = replaced(question, object, u"it"_s);
    // "them" is tried only when "it" did not apply, so a question with both has just the "it"
    // replaced. With neither, the question stays as typed and the object is named after it.
    if (!phrased)
        phrased = replaced(question, object, u"them"_s);
    const QString expected = phrased ? QString(u"Please answer the following question:"_s +
                                               LineBreak + LineBreak + QuestionCaption(*phrased))
                                     : QuestionCaption(question) + LineBreak + LineBreak +
                                           u"Please answer this question for "_s + object + u'.';
    require(text == expected, "the confirmation is not phrased by the rules", question, object);
}

void checkDisplayRules(const QString& text)
{
    const QString sentence = SentenceCase(text);
    // A capital that takes more characters than its small letter, such as SS for ß, must not get
    // in.
    require(sentence.size() == text.size(), "SentenceCase changed the length", text, sentence);
    const QString caption = QuestionCaption(text);
    // The mark is added only where it is missing: "Is it big" grows from 9 to 10 characters, "Is
    // it big?" stays at 10.
    require(caption.endsWith(u'?') && caption.size() == text.size() + (text.endsWith(u'?') ? 0 : 1),
            "QuestionCaption added other than one ?", text, caption);
    if (Charset::canEncode(text)) {
        // What the editor shows as its default comes back unchanged when confirmed.
        require(Charset::canEncode(sentence) && SentenceCase(sentence) == sentence,
                "the display form is not stable", text, sentence);
    }
    require(isDeletionMarker(text) == (Charset::toUpper(text) == u"DELETED"_s),
            "the deletion marker was judged wrongly", text);

    // An empty reason means that the text can be stored. A line break rules it out because the
    // knowledge file keeps each text on a line of its own.
    const QString reason = unstorableReason(text);
    const bool lineBreak = text.contains(u'\r') || text.contains(u'\n');
    const auto unencodable = Charset::firstUnencodable(text);
    require(reason.isEmpty() == (!lineBreak && !unencodable), "storable judged wrongly", text,
            reason);
    // With a line break in the text as well, the reason may be about that instead, so the
    // character is looked for only without one.
    if (!lineBreak && unencodable) {
        require(reason.contains(u'"' + *unencodable + u'"'),
                "the reason does not name the character", text, reason);
        // A character outside the 16-bit range takes two units and has to be named with both; a
        // lone surrogate is named as one.
        const qsizetype at = text.indexOf(*unencodable);
        const bool pair =
            at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
        require(unencodable->size() == (pair ? 2 : 1), "not the whole character was named", text,
                reason);
    }
}

// A reply to an edit command of the editor: stored as typed when it fits and the file can hold
// it, refused with a message otherwise, and an empty one changes nothing.
void checkEditReply(const QString& reply)
{
    const bool storable = unstorableReason(reply).isEmpty();
    const Browser::EditReply question = Browser::checkQuestionReply(reply);
    const Browser::EditReply answer = Browser::checkAnswerReply(reply);
    // The outcome worked out anew for a given length limit. Refusal is tested first, so a reply
    // that is too long is refused even if the file could hold it.
    auto expected = [&](qsizetype longest) {
        return reply.size() > longest || (!reply.isEmpty() && !storable)
                   ? Browser::EditReply::Refused
               : reply.isEmpty() ? Browser::EditReply::Unchanged
                                 : Browser::EditReply::Store;
    };
    require(question.outcome == expected(MaxQuestionLength), "a question reply judged wrongly",
            reply);
    require(answer.outcome == expected(MaxObjectLength), "an answer reply judged wrongly", reply);
    // This works both ways: a refusal must have a message, and any other outcome must have none.
    require((question.outcome == Browser::EditReply::Refused) != question.message.isEmpty() &&
                (answer.outcome == Browser::EditReply::Refused) != answer.message.isEmpty(),
            "a refusal without a message", reply);
    // A link is offered as stored, since its star and number are not a sentence; other answers are
    // offered in their display form.
    require(Browser::answerEditDefault(reply) == (IsLink(reply) ? reply : SentenceCase(reply)),
            "the default of an answer's box is not as shown", reply);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const QString question = consumeText(provider);
    const QString object = consumeText(provider);

    checkTrimming(question);
    checkTrimming(object);
    checkQuestionMark(question);
    checkFormCheck(object);
    // The object is checked untrimmed and trimmed, as the form check does no trimming: " a cat" is
    // refused for its leading space, "a cat" passes.
    checkFormCheck(Learning::trimSpaces(object));
    checkConfirmation(question, object);
    checkDisplayRules(question);
    checkDisplayRules(object);
    checkEditReply(question);
    checkEditReply(object);

    // The question's text stands in here for the second object, the one named after "from". Only
    // the first object is trimmed.
    const QString prompt = Learning::distinguishingPrompt(object, question);
    require(prompt == (object.isEmpty()
                           ? Learning::NoObjectPrompt.text()
                           : u"Please type in a question that would distinguish "_s +
                                 Learning::trimSpaces(object) + u" from "_s + question + u'.'),
            "the distinguishing prompt is wrong", object, prompt);
    return 0;
}
