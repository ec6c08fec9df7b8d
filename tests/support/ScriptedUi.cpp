// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/ScriptedUi.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The file named by ASKALOT_BOX_RECORD, where every box asked for is written, one JSON object a
// line, for tst_boxesfit to show each of them and check that its texts fit. The first program
// of a test empties it when it starts; programs it starts in turn add to it.
const char* const RecordVariable = "ASKALOT_BOX_RECORD";
// Marks that the file has been emptied. Programs started with this environment inherit the mark
// and leave the lines already written alone.
const char* const RecordStartedVariable = "ASKALOT_BOX_RECORD_STARTED";

// The initializer is run for its effects, the emptied file and the mark, while the program's
// statics are set up, before a test can show a box.
const bool recordEmptied = [] {
    const QString file = qEnvironmentVariable(RecordVariable);
    if (file.isEmpty() || qEnvironmentVariableIsSet(RecordStartedVariable))
        return false;
    QFile(file).open(QIODevice::WriteOnly | QIODevice::Truncate);
    qputenv(RecordStartedVariable, "1");
    return true;
}();

// Opens the file anew in append mode for each box, so that several programs can add to the same
// file in turn. Without a file name it does nothing.
void record(const QJsonObject& box)
{
    const QString name = qEnvironmentVariable(RecordVariable);
    if (name.isEmpty())
        return;
    QFile file(name);
    // Compact JSON has no line breaks of its own, and those inside a text are escaped, so the
    // newline added here is the only one in a record.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QJsonDocument(box).toJson(QJsonDocument::Compact) + '\n');
}

// Keeps a text on one line of a failure report and shows its line ends: a, carriage return, line
// feed, b comes out as "a\r\nb", quotes included.
QString visible(QString text)
{
    text.replace(QStringLiteral("\r"), QStringLiteral("\\r"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    return u'"' + text + u'"';
}

// These names go into the record file as well as into the failure texts.
const char* name(UiServices::Buttons buttons)
{
    switch (buttons) {
    case UiServices::Buttons::Ok:
        return "Ok";
    case UiServices::Buttons::YesNo:
        return "YesNo";
    case UiServices::Buttons::YesNoCancel:
        return "YesNoCancel";
    }
    // Reached only by a value that none of the cases names.
    return "?";
}

const char* name(UiServices::Icon icon)
{
    switch (icon) {
    case UiServices::Icon::Stop:
        return "Stop";
    case UiServices::Icon::Question:
        return "Question";
    case UiServices::Icon::Exclamation:
        return "Exclamation";
    case UiServices::Icon::Information:
        return "Information";
    case UiServices::Icon::Program:
        return "Program";
    }
    return "?";
}

} // namespace

// Appends a message box to the script. The script is used up from the front, so a test lists the
// boxes in the order in which the program will show them; returning the object lets the calls be
// chained. The during action runs once the box has matched, before its answer goes back to the
// program.
ScriptedUi& ScriptedUi::expectMessage(const QString& title, const QString& text, Buttons buttons,
                                      Icon icon, Answer answer, Action during)
{
    Box box;
    box.title = title;
    box.text = text;
    box.buttons = buttons;
    box.icon = icon;
    box.answer = answer;
    box.during = std::move(during);
    script.append(std::move(box));
    return *this;
}

// Appends a message box with an empty text, then gives that last entry its pattern. An empty
// pattern counts as none, so the box would then have to show an empty text.
ScriptedUi& ScriptedUi::expectMessageMatching(const QString& title,
                                              const QRegularExpression& pattern, Buttons buttons,
                                              Icon icon, Answer answer)
{
    expectMessage(title, QString(), buttons, icon, answer);
    script.last().pattern = pattern;
    return *this;
}

// Title, prompt and default text must all match exactly; reply is what the program receives as the
// typed text.
ScriptedUi& ScriptedUi::expectInput(const QString& title, const QString& prompt,
                                    const QString& defaultText, const QString& reply, Action during)
{
    Box box;
    box.input = true;
    box.title = title;
    box.text = prompt;
    box.defaultText = defaultText;
    box.reply = reply;
    box.during = std::move(during);
    script.append(std::move(box));
    return *this;
}

// An empty reply plays a cancelled dialog, and an empty filter leaves the kind to saveFileName().
// The choices must have the texts the program offers, in the same order; their checked states are
// the ones handed back.
ScriptedUi& ScriptedUi::expectSaveFile(const QString& title, const QString& reply,
                                       const QString& filter, const QList<SaveChoice>& choices,
                                       Action during)
{
    Box box;
    box.file = true;
    box.title = title;
    box.reply = reply;
    box.filter = filter;
    box.choices = choices;
    box.during = std::move(during);
    script.append(std::move(box));
    return *this;
}

// Sets both file and open: file keeps messageBox() and inputBox() from accepting the entry, open
// keeps saveFileName() from it.
ScriptedUi& ScriptedUi::expectOpenFile(const QString& title, const QString& reply, Action during)
{
    Box box;
    box.file = true;
    box.open = true;
    box.title = title;
    box.reply = reply;
    box.during = std::move(during);
    script.append(std::move(box));
    return *this;
}

QString ScriptedUi::describe(const Box& box)
{
    // Tested before file, because an entry for opening has both flags set.
    if (box.open)
        return QStringLiteral("file dialog for opening titled %1").arg(visible(box.title));
    if (box.file)
        return QStringLiteral("file dialog for saving titled %1").arg(visible(box.title));
    if (box.input) {
        // Passing all the texts to one arg() call fills the places in a single pass, so a %1
        // inside a title is not taken for a place to fill.
        return QStringLiteral("input box titled %1, prompt %2, default %3")
            .arg(visible(box.title), visible(box.text), visible(box.defaultText));
    }
    // An entry with a pattern has no text to show, so the pattern stands in for it between
    // slashes.
    const QString text = box.pattern.pattern().isEmpty()
                             ? visible(box.text)
                             : QStringLiteral("matching /") + box.pattern.pattern() + u'/';
    return QStringLiteral("message box titled %1, text %2, buttons %3, icon %4")
        .arg(visible(box.title), text, QString::fromLatin1(name(box.buttons)),
             QString::fromLatin1(name(box.icon)));
}

// Notes the call first, whether it was expected or not, then compares it with the front of the
// script. A box that differs still uses up its entry, so the next box is compared with the entry
// after it. The owner is not compared, just kept in owners for the test to look at.
UiServices::Answer ScriptedUi::messageBox(QWidget* owner, const QString& prompt, Buttons buttons,
                                          Icon icon, const QString& title)
{
    ++shown;
    owners.append(owner);
    messageTexts.append(prompt);
    record({{QStringLiteral("kind"), QStringLiteral("message")},
            {QStringLiteral("title"), title},
            {QStringLiteral("text"), prompt},
            {QStringLiteral("buttons"), QString::fromLatin1(name(buttons))},
            {QStringLiteral("icon"), QString::fromLatin1(name(icon))}});
    // A plain box is taken to answer Enter with its first button: Ok where that is the only one,
    // otherwise Yes.
    enterAnswers.append(buttons == Buttons::Ok ? Answer::Ok : Answer::Yes);
    Box actual;
    actual.title = title;
    actual.text = prompt;
    actual.buttons = buttons;
    actual.icon = icon;
    // The reply to a box that is not in the script declines wherever the buttons allow it: Cancel
    // of three, No of two, and Ok only where there is nothing else.
    const Answer fallback = buttons == Buttons::YesNoCancel ? Answer::Cancel
                            : buttons == Buttons::YesNo     ? Answer::No
                                                            : Answer::Ok;
    if (script.isEmpty()) {
        failures << QStringLiteral("unexpected ") + describe(actual);
        return fallback;
    }
    // Taken off the script before the action runs, because the action may itself bring up a box,
    // which must find its own entry at the front.
    Box expected = script.takeFirst();
    // hasMatch() is content with a match anywhere in the prompt, so a pattern that is to cover the
    // whole text needs its own ^ and $.
    const bool textMatches = expected.pattern.pattern().isEmpty()
                                 ? expected.text == prompt
                                 : expected.pattern.match(prompt).hasMatch();
    if (expected.input || expected.file || expected.title != title || !textMatches ||
        expected.buttons != buttons || expected.icon != icon) {
        failures << QStringLiteral("expected ") + describe(expected) +
                        QStringLiteral("\n   but got ") + describe(actual);
        return fallback;
    }
    if (expected.during)
        expected.during();
    return expected.answer;
}

// Shares the script, the count and the record with messageBox(). The enterAnswer takes no part in
// the comparison, so a test that cares about it has to look in enterAnswers.
UiServices::Answer ScriptedUi::messageBoxWithDefault(QWidget* owner, const QString& prompt,
                                                     Buttons buttons, Icon icon,
                                                     const QString& title, Answer enterAnswer)
{
    const Answer answer = messageBox(owner, prompt, buttons, icon, title);
    enterAnswers.last() = enterAnswer;
    return answer;
}

// Works through the script as messageBox() does. A box that is unexpected or differs gives an
// empty text, the same as a scripted empty reply, so only report() tells them apart.
QString ScriptedUi::inputBox(QWidget* owner, const QString& prompt, const QString& title,
                             const QString& defaultText)
{
    ++shown;
    owners.append(owner);
    record({{QStringLiteral("kind"), QStringLiteral("input")},
            {QStringLiteral("title"), title},
            {QStringLiteral("text"), prompt},
            {QStringLiteral("default"), defaultText}});
    Box actual;
    actual.input = true;
    actual.title = title;
    actual.text = prompt;
    actual.defaultText = defaultText;
    if (script.isEmpty()) {
        failures << QStringLiteral("unexpected ") + describe(actual);
        return {};
    }
    Box expected = script.takeFirst();
    if (!expected.input || expected.file || expected.title != title || expected.text != prompt ||
        expected.defaultText != defaultText) {
        failures << QStringLiteral("expected ") + describe(expected) +
                        QStringLiteral("\n   but got ") + describe(actual);
        return {};
    }
    if (expected.during)
        expected.during();
    return expected.reply;
}

// Plays the dialog for saving. A wrong kind of box or a wrong title ends the call with an empty
// name, while wrong choices or an unknown filter are noted as failures and the call goes on.
// Unlike message and input boxes, file dialogs are not written to the record file.
QString ScriptedUi::saveFileName(QWidget* owner, const QString& title, const QString& suggested,
                                 const QString& filters, QString* selectedFilter,
                                 QList<SaveChoice>* choices)
{
    ++shown;
    owners.append(owner);
    suggestedFiles.append(suggested);
    fileFilters.append(filters);
    // A copy of the choices as the program offered them, taken before their checked states are
    // overwritten below. A null pointer counts as no choices.
    offeredChoices.append(choices ? *choices : QList<SaveChoice>{});
    Box actual;
    actual.file = true;
    actual.title = title;
    if (script.isEmpty()) {
        failures << QStringLiteral("unexpected ") + describe(actual);
        return {};
    }
    Box expected = script.takeFirst();
    if (!expected.file || expected.open || expected.title != title) {
        failures << QStringLiteral("expected ") + describe(expected) +
                        QStringLiteral("\n   but got ") + describe(actual);
        return {};
    }
    // Only the texts and their order are compared; the checked states may differ, since those are
    // the player's to change.
    QStringList wanted, offered;
    for (const SaveChoice& choice : expected.choices)
        wanted << choice.text;
    for (const SaveChoice& choice : offeredChoices.last())
        offered << choice.text;
    if (wanted != offered)
        failures << QStringLiteral("the file dialog offered the choices %1, not %2")
                        .arg(visible(offered.join(u'|')), visible(wanted.join(u'|')));
    if (expected.during)
        expected.during();
    // Cancelled: selectedFilter and choices stay as the caller set them.
    if (expected.reply.isEmpty())
        return {};
    // As the dialog does, the filter and the choices only for a file chosen.
    const QStringList kinds = filters.split(QStringLiteral(";;"));
    // The scripted filter comes first, then the one the caller had selected, then the first of the
    // list: "Text (*.txt);;All (*)" with neither of the others gives "Text (*.txt)".
    QString kind = expected.filter;
    if (kind.isEmpty())
        kind = selectedFilter && !selectedFilter->isEmpty() ? *selectedFilter : kinds.value(0);
    if (!kinds.contains(kind))
        failures << QStringLiteral("the filter \"") + kind + QStringLiteral("\" is not among \"") +
                        filters + u'"';
    if (selectedFilter)
        *selectedFilter = kind;
    // Equal texts mean equal lengths, so index i is valid in both lists and means the same choice.
    if (choices && wanted == offered) {
        for (qsizetype i = 0; i < choices->size(); ++i)
            (*choices)[i].checked = expected.choices[i].checked;
    }
    // A bare name takes the kind's first ending.
    QString reply = expected.reply;
    const qsizetype star = kind.indexOf(QStringLiteral("(*."));
    // For "Text (*.txt *.log)" star is 5, and end moves from 8 to the space at 11, so the three
    // characters from 8 on turn "notes" into "notes.txt". A name that has an ending keeps it, and
    // a filter such as "All (*)" adds none.
    if (QFileInfo(reply).suffix().isEmpty() && star >= 0) {
        qsizetype end = star + 3;
        while (end < kind.size() && kind.at(end).isLetterOrNumber())
            ++end;
        reply += u'.' + kind.mid(star + 3, end - star - 3);
    }
    return reply;
}

// Plays the dialog for opening. The filters are kept in fileFilters but not compared, and the
// reply goes back exactly as scripted, empty for a cancelled dialog.
QString ScriptedUi::openFileName(QWidget* owner, const QString& title, const QString& filters)
{
    ++shown;
    owners.append(owner);
    fileFilters.append(filters);
    Box actual;
    actual.file = true;
    actual.open = true;
    actual.title = title;
    if (script.isEmpty()) {
        failures << QStringLiteral("unexpected ") + describe(actual);
        return {};
    }
    Box expected = script.takeFirst();
    if (!expected.open || expected.title != title) {
        failures << QStringLiteral("expected ") + describe(expected) +
                        QStringLiteral("\n   but got ") + describe(actual);
        return {};
    }
    if (expected.during)
        expected.during();
    return expected.reply;
}

// Empty only when every box came as scripted and none is still waiting. It is meaningful once the
// program has shown all it is going to, as entries left in the script count as never shown.
QString ScriptedUi::report() const
{
    QStringList lines = failures;
    for (const Box& box : script)
        lines << QStringLiteral("never shown: ") + describe(box);
    return lines.join(u'\n');
}

// Drops the waiting entries and the failures together, so report() has to be read before this call
// or what it would have told is lost.
void ScriptedUi::clear()
{
    script.clear();
    failures.clear();
    owners.clear();
    messageTexts.clear();
    enterAnswers.clear();
    suggestedFiles.clear();
    offeredChoices.clear();
    fileFilters.clear();
    shown = 0;
}
