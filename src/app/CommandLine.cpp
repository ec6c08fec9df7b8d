// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include "app/BuildConfig.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace CommandLine {

namespace {

// Both read and helpText build one of these for themselves, so the options accepted and the
// options listed cannot drift apart. The option members double as the keys for isSet and value.
struct Options
{
    Options()
        : help({QStringLiteral("h"), QStringLiteral("help")},
               QCoreApplication::translate("CommandLine", "Displays this help."))
    {
        // Qt prints the description as it stands: the lines are broken for a terminal.
        parser.setApplicationDescription(QCoreApplication::translate(
            "CommandLine",
            "Askalot, the guessing game that learns: think of an object, and Askalot asks\n"
            "yes/no questions, guesses, and learns from its mistakes.\n"
            "\n"
            "Started without options, it opens its start window. The manual page askalot(6)\n"
            "tells where it keeps what it learns."));
        // Qt's own --help-all would list options of Qt that this program does not take.
        parser.addOption(help);
        // QCommandLineOption has no default constructor, so the member starts with a placeholder;
        // this assignment puts in its place the option the parser really registered.
        version = parser.addVersionOption();
        parser.addOption(merge);
    }

    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version{QStringLiteral("version")};
    QCommandLineOption merge{
        QStringLiteral("merge"),
        QCoreApplication::translate(
            "CommandLine",
            "Merges another player's knowledge file <file> into your own, without a window; "
            "objects that need your answer are left out."),
        QCoreApplication::translate("CommandLine", "file")};
};

// The name the program was started by, without its folder.
QString commandName()
{
    // The list is empty while no application object exists, and the fixed name then stands in.
    // "/usr/bin/askalot" gives "askalot".
    const QStringList arguments = QCoreApplication::arguments();
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments[0]).fileName();
    return name.isEmpty() ? QStringLiteral("askalot") : name;
}

void print(FILE* stream, const QString& text)
{
    // The converted bytes are a temporary that lives until the end of this statement, long enough
    // for fputs.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

// Uses parse, which only reports, and not process, which would print and exit by itself. The first
// matching branch wins, so "--help --version" is Help; when none matches, the request keeps its
// default, Run. An error is worded here, so it is translated only if the translators are already
// installed.
Request read(const QStringList& arguments)
{
    Options options;
    Request request;
    // The parser takes the program's name first, and looks no further at it.
    if (!options.parser.parse(QStringList{QStringLiteral("askalot")} + arguments)) {
        request.action = Action::Refuse;
        request.error = options.parser.errorText();
    } else if (options.parser.isSet(options.help)) {
        request.action = Action::Help;
    } else if (options.parser.isSet(options.version)) {
        request.action = Action::Version;
    } else if (const QStringList extra = options.parser.positionalArguments();
               options.parser.isSet(options.merge) && extra.isEmpty()) {
        request.action = Action::Merge;
        // When --merge is repeated, value gives the last file named.
        request.mergeFile = options.parser.value(options.merge);
    } else if (const QStringList extra = options.parser.positionalArguments(); !extra.isEmpty()) {
        // Also reached with --merge when something follows its file: "--merge a b" is refused,
        // naming b.
        request.action = Action::Refuse;
        request.error =
            QCoreApplication::translate("CommandLine", "Unexpected argument '%1'.").arg(extra[0]);
    }
    return request;
}

QString helpText()
{
    Options options;
    QString text = options.parser.helpText();
    // Qt names the program by the path it was started with; the usage line names the command.
    const QStringList arguments = QCoreApplication::arguments();
    // An empty name would be found at position 0, and the command name would be inserted before
    // the text.
    if (!arguments.isEmpty() && !arguments[0].isEmpty()) {
        const qsizetype at = text.indexOf(arguments[0]);
        const qsizetype lineEnd = text.indexOf(u'\n');
        // Only a match in the first line is replaced, so "Usage: /usr/bin/askalot" becomes "Usage:
        // askalot" while the same text further down stays.
        if (at >= 0 && (lineEnd < 0 || at < lineEnd))
            text.replace(at, arguments[0].size(), commandName());
    }
    return text;
}

QString versionText()
{
    return QStringLiteral("Askalot ") + QString::fromLatin1(BuildConfig::Version) + u'\n';
}

QString refusalText(const Request& request)
{
    const QString name = commandName();
    // arg applies to the translated hint alone, so a "%1" inside the error is left as it is.
    return name + QStringLiteral(": ") + request.error + u'\n' +
           QCoreApplication::translate("CommandLine", "Try '%1 --help' for the options.")
               .arg(name) +
           u'\n';
}

int answer(const Request& request)
{
    switch (request.action) {
    case Action::Run:
    case Action::Merge:
        // Nothing is printed and 0 comes back, as after help; the caller must look at the action
        // to know whether to go on.
        return 0;
    case Action::Help:
        print(stdout, helpText());
        return 0;
    case Action::Version:
        print(stdout, versionText());
        return 0;
    case Action::Refuse:
        print(stderr, refusalText(request));
        return UsageError;
    }
    return 0;
}

} // namespace CommandLine
