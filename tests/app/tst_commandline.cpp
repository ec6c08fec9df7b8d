// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// The command line: how it is read, what is printed, and the program itself answering it in a
// terminal without a display, leaving the player's files alone.
#include "app/CommandLine.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using CommandLine::Action;

// Checks the command line at two levels. The in-process tests call CommandLine::read and the
// functions that build its texts, and compare actions and wording exactly. The last test starts
// the built program as a child process and judges it by exit code, standard output, standard error
// and the files it leaves behind. The two table-driven tests take their rows from the matching
// _data functions, so a new case is usually just a new row.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// Fixed when the test is compiled, and expected both from versionText() and from the started
// program.
const QString Version = QStringLiteral(ASKALOT_VERSION);

// Every file and folder below path.
QStringList everythingIn(const QString& path)
{
    QStringList found;
    // Hidden is needed to see dot files such as .config, and System to see pipes and broken links.
    // NoDotAndDotDot keeps an empty folder's list empty, which the caller relies on.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

} // namespace

class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void readsTheArguments_data();
    void readsTheArguments();
    void helpNamesTheCommandAndItsOptions();
    void versionIsTheProjectsVersion();
    void refusalSaysWhatIsWrongAndWhereToLook();
    void programAnswersWithoutADisplayAndTouchesNothing_data();
    void programAnswersWithoutADisplayAndTouchesNothing();
};

// Each row gives the arguments without the program's name, the action expected and the exact
// error. An empty error means that the arguments are accepted.
void tst_CommandLine::readsTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("error");
    QTest::newRow("none: the game") << QStringList() << Action::Run << QString();
    QTest::newRow("--help") << QStringList{u"--help"_s} << Action::Help << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << Action::Help << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << Action::Version << QString();
    QTest::newRow("-v") << QStringList{u"-v"_s} << Action::Version << QString();
    QTest::newRow("help wins over the version")
        << QStringList{u"--version"_s, u"--help"_s} << Action::Help << QString();
    // Reads as -v and -h, so help wins here as it does for the long options above.
    QTest::newRow("short options together") << QStringList{u"-vh"_s} << Action::Help << QString();
    QTest::newRow("unknown long option")
        << QStringList{u"--bogus"_s} << Action::Refuse << u"Unknown option 'bogus'."_s;
    QTest::newRow("unknown short option")
        << QStringList{u"-x"_s} << Action::Refuse << u"Unknown option 'x'."_s;
    // An unknown option is told even beside --help, which would hide the mistake.
    QTest::newRow("unknown beside help")
        << QStringList{u"--help"_s, u"--bogus"_s} << Action::Refuse << u"Unknown option 'bogus'."_s;
    QTest::newRow("a value for an option that takes none")
        << QStringList{u"--version=2"_s} << Action::Refuse
        << u"Unexpected value after '--version'."_s;
    QTest::newRow("a file") << QStringList{u"objects.lst"_s} << Action::Refuse
                            << u"Unexpected argument 'objects.lst'."_s;
    // After "--" everything is a plain argument, even a word that looks like an option, and plain
    // arguments are refused.
    QTest::newRow("after the end of options") << QStringList{u"--"_s, u"--help"_s} << Action::Refuse
                                              << u"Unexpected argument '--help'."_s;
    // Qt's own options are not taken: they would be read as the game's. Qt's environment
    // variables (QT_QPA_PLATFORM, QT_SCALE_FACTOR) do the same.
    QTest::newRow("Qt's -platform") << QStringList{u"-platform"_s, u"offscreen"_s} << Action::Refuse
                                    << u"Unknown options: p, l, a, t, f, o, r, m."_s;
    // Qt's standard help option can bring --help-all with it; here it has to be as unknown as any
    // other word.
    QTest::newRow("Qt's --help-all")
        << QStringList{u"--help-all"_s} << Action::Refuse << u"Unknown option 'help-all'."_s;
    // The value may follow as the next argument or, as in the next row, after an equals sign.
    QTest::newRow("--merge a file")
        << QStringList{u"--merge"_s, u"friend.lst"_s} << Action::Merge << QString();
    QTest::newRow("--merge=file") << QStringList{u"--merge=friend.lst"_s} << Action::Merge
                                  << QString();
    QTest::newRow("--merge without a file")
        << QStringList{u"--merge"_s} << Action::Refuse << u"Missing value after '--merge'."_s;
    // The option takes one value, so a.lst belongs to it and b.lst is left over.
    QTest::newRow("--merge and another file")
        << QStringList{u"--merge"_s, u"a.lst"_s, u"b.lst"_s} << Action::Refuse
        << u"Unexpected argument 'b.lst'."_s;
    // An empty argument still counts as one: it is refused and does not start the game as an empty
    // list would.
    QTest::newRow("empty argument")
        << QStringList{QString()} << Action::Refuse << u"Unexpected argument ''."_s;
}

void tst_CommandLine::readsTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, error);
    const CommandLine::Request request = CommandLine::read(arguments);
    QCOMPARE(request.action, action);
    // Compared for accepted rows too, so a request that is not refused must carry no error text.
    QCOMPARE(request.error, error);
}

void tst_CommandLine::helpNamesTheCommandAndItsOptions()
{
    const QString help = CommandLine::helpText();
    // The test program stands in for the command: the usage names it without its folder.
    QVERIFY2(help.startsWith(u"Usage: tst_commandline [options]\n"_s), qPrintable(help));
    // The spaces are part of the check: the descriptions of both options start in the same column.
    QVERIFY(help.contains(u"  -h, --help      Displays this help.\n"_s));
    QVERIFY(help.contains(u"  -v, --version   Displays version information.\n"_s));
    // No line end is expected here, because the description runs on and is wrapped to the width
    // checked below.
    QVERIFY(
        help.contains(u"  --merge <file>  Merges another player's knowledge file <file> into"_s));
    QVERIFY(help.contains(u"askalot(6)"_s));
    QVERIFY(!help.contains(u"help-all"_s));
    // Broken for a terminal of 80 columns.
    for (const QString& line : help.split(u'\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

void tst_CommandLine::versionIsTheProjectsVersion()
{
    // The text brings its own line end; the started program's output must hold just this one.
    QCOMPARE(CommandLine::versionText(), u"Askalot "_s + Version + u'\n');
}

void tst_CommandLine::refusalSaysWhatIsWrongAndWhereToLook()
{
    // The error from read() is put between the program's name and a hint that names the same
    // program, so both lines change with the name of the executable.
    QCOMPARE(CommandLine::refusalText(CommandLine::read({u"--bogus"_s})),
             u"tst_commandline: Unknown option 'bogus'.\n"
             "Try 'tst_commandline --help' for the options.\n"_s);
}

// The patterns are anchored: \A is the start of the text and \z its very end, so \A\z demands an
// empty stream. A pattern without \z checks only how the text begins.
void tst_CommandLine::programAnswersWithoutADisplayAndTouchesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // a pattern for the standard output
    QTest::addColumn<QString>("errors"); // a pattern for the standard error
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0
                            << u"\\AUsage: askalot \\[options\\]\n.*-v, --version.*\n\\z"_s
                            << u"\\A\\z"_s;
    QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << u"\\AUsage: askalot "_s << u"\\A\\z"_s;
    // The version is escaped because its dots would otherwise match any character.
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0
                               << u"\\AAskalot "_s + QRegularExpression::escape(Version) +
                                      u"\n\\z"_s
                               << u"\\A\\z"_s;
    QTest::newRow("-v") << QStringList{u"-v"_s} << 0 << u"\\AAskalot [0-9]"_s << u"\\A\\z"_s;
    // A refusal exits with 2 and writes to standard error alone, so a script reading the standard
    // output gets nothing.
    QTest::newRow("unknown option")
        << QStringList{u"--bogus"_s} << 2 << u"\\A\\z"_s
        << u"\\Aaskalot: Unknown option 'bogus'.\nTry 'askalot --help' for the options.\n\\z"_s;
    QTest::newRow("an argument") << QStringList{u"objects.lst"_s} << 2 << u"\\A\\z"_s
                                 << u"\\Aaskalot: Unexpected argument 'objects.lst'.\n"_s;
}

void tst_CommandLine::programAnswersWithoutADisplayAndTouchesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    // A terminal with no display at all, in a player's empty home; a settings file or a
    // knowledge file written anywhere below it would show.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Starts out empty and inherits nothing, so DISPLAY, WAYLAND_DISPLAY or a QT_ variable of the
    // tester's session cannot reach the program. Whatever it needs must be inserted here.
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, qEnvironmentVariable("PATH"));
    environment.insert(u"HOME"_s, home.path());
    // Both folders lie below the home folder, so that everythingIn() finds whatever is written to
    // them. Neither exists beforehand, and even creating one would fail the test.
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    // Keeps the messages independent of the tester's language settings.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.start(QStringLiteral(ASKALOT_PROGRAM), arguments);
    // Also false when the program could not be started at all.
    QVERIFY(program.waitForFinished(20000));
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    // The dot has to match line ends too, since the pattern for --help spans several lines with
    // ".*".
    const auto matches = [](const QString& pattern, const QString& text) {
        return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption)
            .match(text)
            .hasMatch();
    };
    QVERIFY2(matches(output, out), qPrintable(out));
    QVERIFY2(matches(errors, err), qPrintable(err));
    QCOMPARE(everythingIn(home.path()), QStringList());
}

// Creates no GUI application, so the test itself runs without a display as well.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
