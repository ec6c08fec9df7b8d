// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// What cmake --install puts into a prefix (the test "install" fills ASKALOT_TEST_PREFIX): the
// launcher and the program, the shipped knowledge file, the desktop entry, the icon, the
// AppStream metadata, the player's guide and the manual page, all named after the one
// application id; and the launcher and the program answering their command line.

#include "app/BuildConfig.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

const QString Prefix = QStringLiteral(ASKALOT_TEST_PREFIX);
const QString AppId = QStringLiteral(ASKALOT_APP_ID);
const QString Version = QStringLiteral(ASKALOT_VERSION);

QString installed(const QString& relative)
{
    return Prefix + u'/' + relative;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The keys of one group of a desktop entry.
QMap<QString, QString> desktopGroup(const QString& path, const QString& group)
{
    QMap<QString, QString> keys;
    QString current;
    for (const QString& line : QString::fromUtf8(readAll(path)).split(u'\n')) {
        if (line.startsWith(u'[')) {
            current = line.mid(1, line.indexOf(u']') - 1);
        } else if (current == group && line.contains(u'=') && !line.startsWith(u'#')) {
            const qsizetype eq = line.indexOf(u'=');
            keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
    }
    return keys;
}

// The arguments of an Exec key as a desktop splits them: at spaces, with an argument that holds
// a space quoted whole in double quotes, inside which a backslash escapes the next character.
// The value's own escapes (\s, \\ and the like) are read first.
QStringList execArguments(const QString& value)
{
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == u's'   ? QChar(u' ')
                         : next == u'n' ? QChar(u'\n')
                         : next == u't' ? QChar(u'\t')
                         : next == u'r' ? QChar(u'\r')
                                        : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList arguments;
    QString argument;
    bool quoted = false;
    bool started = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted && c == u'\\' && i + 1 < unescaped.size()) {
            argument += unescaped[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            started = true;
        } else if (c == u' ' && !quoted) {
            if (started)
                arguments.append(argument);
            argument.clear();
            started = false;
        } else {
            argument += c;
            started = true;
        }
    }
    if (started)
        arguments.append(argument);
    return arguments;
}

struct Run
{
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QProcessEnvironment& environment,
        const QStringList& arguments = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

} // namespace

class tst_Install : public QObject
{
    Q_OBJECT

private slots:
    void everyFileIsInItsPlace_data();
    void everyFileIsInItsPlace();
    void iconHasEverySize();
    void desktopEntryStartsTheLauncherWithTheIcon();
    void metadataNamesTheDesktopEntry();
    void metadataCarriesTheReleaseAndTheContentRating();
    void guideAndItsPicturesAreInstalledTogether();
    void programFindsTheGuideFromItsOwnFolder();
    void programCarriesNoRunPath();
    void launcherSeedsThePlayersFolderOnceAndNeverOverwrites();
    void launcherLeavesItsFailuresToTheProgramsBox();
    void launcherWithoutADisplaySaysSo();
    void launcherMergesIntoThePlayersFolder();
    void commandLineIsAnsweredWithoutADisplay_data();
    void commandLineIsAnsweredWithoutADisplay();
};

void tst_Install::everyFileIsInItsPlace_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("launcher") << u"bin/askalot"_s << true;
    QTest::newRow("program") << u"libexec/askalot/askalot"_s << true;
    QTest::newRow("knowledge") << u"share/askalot/objects.lst"_s << false;
    QTest::newRow("desktop entry") << u"share/applications/%1.desktop"_s.arg(AppId) << false;
    QTest::newRow("metadata") << u"share/metainfo/%1.metainfo.xml"_s.arg(AppId) << false;
    QTest::newRow("scalable icon")
        << u"share/icons/hicolor/scalable/apps/%1.svg"_s.arg(AppId) << false;
    QTest::newRow("player's guide") << u"share/askalot/guide/index.html"_s << false;
    QTest::newRow("manual page") << u"share/man/man6/askalot.6"_s << false;
    QTest::newRow("licence") << u"share/doc/askalot/LICENSE"_s << false;
}

void tst_Install::everyFileIsInItsPlace()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo info(installed(path));
    QVERIFY2(info.isFile(), qPrintable(info.filePath()));
    QCOMPARE(info.isExecutable(), executable);
    QVERIFY(info.size() > 0);
}

void tst_Install::iconHasEverySize()
{
    const QDir hicolor(installed(u"share/icons/hicolor"_s));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = hicolor.filePath(u"%1x%1/apps/%2.png"_s.arg(size).arg(AppId));
        QImageReader reader(path);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(path + u": "_s + reader.errorString()));
        QCOMPARE(image.size(), QSize(size, size));
        // Drawn, not blank: the corners are clear and the middle is not.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QVERIFY(qAlpha(image.pixel(size / 2, size / 2)) > 200);
    }
    QXmlStreamReader svg(readAll(hicolor.filePath(u"scalable/apps/%1.svg"_s.arg(AppId))));
    QVERIFY(svg.readNextStartElement());
    QCOMPARE(svg.name(), u"svg"_s);
    QVERIFY(!svg.attributes().value("viewBox"_L1).isEmpty());
}

void tst_Install::desktopEntryStartsTheLauncherWithTheIcon()
{
    const auto entry =
        desktopGroup(installed(u"share/applications/%1.desktop"_s.arg(AppId)), u"Desktop Entry"_s);
    QCOMPARE(entry.value(u"Type"_s), u"Application"_s);
    QCOMPARE(entry.value(u"Name"_s), u"Askalot"_s);
    QCOMPARE(execArguments(entry.value(u"Exec"_s)),
             QStringList{QFileInfo(installed(u"bin/askalot"_s)).absoluteFilePath()});
    QCOMPARE(entry.value(u"Icon"_s), AppId);
    QVERIFY(entry.value(u"Categories"_s).split(u';').contains(u"Game"_s));
    // The class of the program's windows (Qt's is the application name), so that a dock
    // groups them under this entry; the real display test reads it off the windows.
    QCOMPARE(entry.value(u"StartupWMClass"_s), u"Askalot"_s);

    // The Readme the first start asks for, the player's guide, is one click away in the
    // desktop's menu.
    const auto readme = desktopGroup(installed(u"share/applications/%1.desktop"_s.arg(AppId)),
                                     u"Desktop Action readme"_s);
    QCOMPARE(readme.value(u"Name"_s), u"Read the Readme"_s);
    QCOMPARE(execArguments(readme.value(u"Exec"_s)),
             (QStringList{
                 u"xdg-open"_s,
                 QFileInfo(installed(u"share/askalot/guide/index.html"_s)).absoluteFilePath()}));
}

void tst_Install::metadataNamesTheDesktopEntry()
{
    QXmlStreamReader xml(readAll(installed(u"share/metainfo/%1.metainfo.xml"_s.arg(AppId))));
    QMap<QString, QString> found;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == u"id"_s || name == u"launchable"_s || name == u"binary"_s)
            found.insert(name, xml.readElementText());
        else if (name == u"release"_s)
            found.insert(name, xml.attributes().value("version"_L1).toString());
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(found.value(u"id"_s), AppId);
    QCOMPARE(found.value(u"launchable"_s), AppId + u".desktop"_s);
    QCOMPARE(found.value(u"binary"_s), u"askalot"_s);
    QCOMPARE(found.value(u"release"_s), QStringLiteral(ASKALOT_VERSION));
}

void tst_Install::metadataCarriesTheReleaseAndTheContentRating()
{
    QXmlStreamReader xml(readAll(installed(u"share/metainfo/%1.metainfo.xml"_s.arg(AppId))));
    QStringList releases;
    QString rating;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"release"_s) {
            releases.append(xml.attributes().value("version"_L1) + u' ' +
                            xml.attributes().value("date"_L1));
        } else if (xml.name() == u"content_rating"_s) {
            rating = xml.attributes().value("type"_L1).toString();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The version and the day of the release, both from the CMake project.
    QCOMPARE(releases, QStringList{Version + u' ' + QStringLiteral(ASKALOT_RELEASE_DATE)});
    QVERIFY(QDate::fromString(QStringLiteral(ASKALOT_RELEASE_DATE), Qt::ISODate).isValid());
    QCOMPARE(rating, u"oars-1.1"_s);
}

void tst_Install::guideAndItsPicturesAreInstalledTogether()
{
    const QString guide = installed(u"share/askalot/guide/index.html"_s);
    const QString page = QString::fromUtf8(readAll(guide));
    QVERIFY(page.contains(u"<title>Askalot: the player's guide</title>"_s));
    // The player's part of the README, and not its part for those who build it.
    QVERIFY(page.contains(u"How to play"_s));
    QVERIFY(page.contains(u"Teaching it"_s));
    QVERIFY(page.contains(u"Where things live"_s));
    QVERIFY(!page.contains(u"Building from source"_s));
    QVERIFY(!page.contains(u"./test.sh"_s));

    const QRegularExpression picture(u"<img src=\"([^\"]+)\""_s);
    int pictures = 0;
    for (const auto& match : picture.globalMatch(page)) {
        const QString path = QFileInfo(guide).dir().filePath(match.captured(1));
        QVERIFY2(QImageReader(path).canRead(), qPrintable(path));
        ++pictures;
    }
    QCOMPARE(pictures, 4); // one for each window the guide shows
}

void tst_Install::programFindsTheGuideFromItsOwnFolder()
{
    // The program looks for its data relative to the folder it is installed in.
    const QDir programFolder(installed(u"libexec/askalot"_s));
    const QString data =
        QDir::cleanPath(programFolder.filePath(QString::fromUtf8(BuildConfig::DataFromProgram)));
    QCOMPARE(data, QDir::cleanPath(installed(u"share/askalot"_s)));
    QVERIFY(QFileInfo(data + u"/guide/index.html"_s).isFile());
}

void tst_Install::programCarriesNoRunPath()
{
    // The libraries it needs are the system's, found without help; a path into the build tree
    // would be a packager's patch.
    QProcess readelf;
    readelf.start(u"readelf"_s, {u"--dynamic"_s, installed(u"libexec/askalot/askalot"_s)});
    QVERIFY2(readelf.waitForFinished(20000), "readelf (Debian package binutils) did not run");
    QCOMPARE(readelf.exitCode(), 0);
    const QString dynamic = QString::fromLocal8Bit(readelf.readAllStandardOutput());
    QVERIFY2(dynamic.contains(u"(NEEDED)"_s), qPrintable(dynamic));
    QVERIFY2(!dynamic.contains(u"(RUNPATH)"_s), qPrintable(dynamic));
    QVERIFY2(!dynamic.contains(u"(RPATH)"_s), qPrintable(dynamic));
}

void tst_Install::launcherSeedsThePlayersFolderOnceAndNeverOverwrites()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.remove(u"ASKALOT_PROGRAM"_s);
    environment.remove(u"ASKALOT_SEED"_s);
    environment.remove(u"ASKALOT_HOME"_s);
    environment.remove(u"ASKALOT_DATA_DIR"_s);

    // The installed program makes the folder, seeds it and takes its lock there, then waits
    // at its start window.
    const QString folder = home.filePath(u"data/askalot"_s);
    auto start = [&] {
        QProcess game;
        game.setProcessEnvironment(environment);
        game.start(installed(u"bin/askalot"_s), QStringList());
        if (!game.waitForStarted())
            return false;
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(folder + u"/.askalot.lock"_s) && !deadline.hasExpired() &&
               game.state() == QProcess::Running)
            QTest::qWait(20);
        if (!QFile::exists(folder + u"/.askalot.lock"_s))
            return false;
        game.terminate();
        return game.waitForFinished(20000);
    };
    QVERIFY(start());
    QCOMPARE(readAll(folder + u"/objects.lst"_s),
             readAll(installed(u"share/askalot/objects.lst"_s)));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"objects.lst"_s});

    // The player's own lessons stay.
    const QByteArray mine = "Is it mine\r\na lesson\r\nthe seed\r\n"_ba;
    {
        QFile file(folder + u"/objects.lst"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(mine);
    }
    QVERIFY(start());
    QCOMPARE(readAll(folder + u"/objects.lst"_s), mine);
}

// A folder that cannot be made (XDG_DATA_HOME a file, here) used to end the command with
// mkdir's words in a terminal and no window: the command hands the folder and the knowledge
// file to seed it with to the program, which shows what went wrong in a box.
void tst_Install::launcherLeavesItsFailuresToTheProgramsBox()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString stub = home.filePath(u"program"_s);
    {
        QFile file(stub);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nprintf '%s\\n%s\\n' \"$ASKALOT_PLAYER_FOLDER\" "
                   "\"$ASKALOT_SEED_FILE\" > \"$HOME/handed\"\n");
    }
    QVERIFY(QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    {
        QFile file(home.filePath(u"data"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    environment.insert(u"ASKALOT_PROGRAM"_s, stub);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.remove(u"ASKALOT_SEED"_s);
    environment.remove(u"ASKALOT_HOME"_s);
    const Run result = run(installed(u"bin/askalot"_s), environment);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.output, QString());
    const QList<QByteArray> handed = readAll(home.filePath(u"handed"_s)).split('\n');
    QCOMPARE(handed.size(), 3);
    QCOMPARE(handed.at(0), QFile::encodeName(home.filePath(u"data/askalot"_s)));
    QCOMPARE(QFileInfo(QFile::decodeName(handed.at(1))).canonicalFilePath(),
             QFileInfo(installed(u"share/askalot/objects.lst"_s)).canonicalFilePath());
}

void tst_Install::launcherWithoutADisplaySaysSo()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, qEnvironmentVariable("PATH"));
    environment.insert(u"HOME"_s, home.path());
    const Run result = run(installed(u"bin/askalot"_s), environment);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.output.contains(u"needs a graphical display"_s), qPrintable(result.output));
    // It ends before it seeds a folder or counts a start.
    QVERIFY(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// --merge FILE hands the program FILE named from where the command was given, the player's
// folder and the knowledge file to seed it with, as for a game, and needs no display; the
// program makes and seeds the folder itself, and tells in the terminal what went wrong there.
void tst_Install::launcherMergesIntoThePlayersFolder()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString stub = home.filePath(u"program"_s);
    {
        QFile file(stub);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "#!/bin/sh\nprintf '%s\\n%s\\n' \"$ASKALOT_PLAYER_FOLDER\" "
            "\"$ASKALOT_SEED_FILE\" > \"$HOME/handed\"\necho \"$@\" > \"$HOME/arguments\"\n");
    }
    QVERIFY(QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    environment.insert(u"ASKALOT_PROGRAM"_s, stub);
    environment.remove(u"ASKALOT_SEED"_s);
    environment.remove(u"ASKALOT_HOME"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    const QString folder = home.filePath(u"data/askalot"_s);
    const QString launcher = installed(u"bin/askalot"_s);
    const QString shipped = installed(u"share/askalot/objects.lst"_s);

    for (const QStringList& arguments :
         {QStringList{u"--merge"_s, u"friend.lst"_s}, QStringList{u"--merge=friend.lst"_s}}) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home.path());
        process.start(launcher, arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(readAll(home.filePath(u"arguments"_s)).trimmed(),
                 "--merge " + QDir(home.path()).canonicalPath().toLocal8Bit() + "/friend.lst");
        const QList<QByteArray> handed = readAll(home.filePath(u"handed"_s)).split('\n');
        QCOMPARE(handed.size(), 3);
        QCOMPARE(handed.at(0), QFile::encodeName(folder));
        QCOMPARE(QFileInfo(QFile::decodeName(handed.at(1))).canonicalFilePath(),
                 QFileInfo(shipped).canonicalFilePath());
    }

    // The program itself: a fresh folder is made and seeded, and the shipped knowledge merged
    // into itself adds nothing.
    environment.remove(u"ASKALOT_PROGRAM"_s);
    QVERIFY(QFile::copy(shipped, home.filePath(u"friend.lst"_s)));
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home.path());
        process.start(launcher, {u"--merge"_s, u"friend.lst"_s});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(!process.readAllStandardOutput().isEmpty());
        QCOMPARE(readAll(folder + u"/objects.lst"_s), readAll(shipped));
    }

    // A folder that cannot be made is told in the terminal, and the command fails.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir(home.filePath(u"data"_s)).removeRecursively());
    {
        QFile file(home.filePath(u"data"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home.path());
    process.start(launcher, {u"--merge"_s, u"friend.lst"_s});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(error.contains(QDir::toNativeSeparators(folder)), qPrintable(error));
    QVERIFY2(error.contains(u"stands in its way"_s), qPrintable(error));
    QVERIFY(!error.contains(u'\r'));
}

void tst_Install::commandLineIsAnsweredWithoutADisplay_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // standard output and error together, from the start
    for (const QString& command : {u"bin/askalot"_s, u"libexec/askalot/askalot"_s}) {
        const QByteArray name = command.toUtf8();
        const auto row = [&name](const char* what) -> QTestData& {
            return QTest::newRow(QByteArray(name + what).constData());
        };
        row(" --help") << command << QStringList{u"--help"_s} << 0
                       << u"Usage: askalot [options]\n"_s;
        row(" --version") << command << QStringList{u"--version"_s} << 0
                          << u"Askalot "_s + Version + u'\n';
        row(" -v") << command << QStringList{u"-v"_s} << 0 << u"Askalot "_s + Version + u'\n';
        row(" --bogus")
            << command << QStringList{u"--bogus"_s} << 2
            << u"askalot: Unknown option 'bogus'.\nTry 'askalot --help' for the options.\n"_s;
    }
}

void tst_Install::commandLineIsAnsweredWithoutADisplay()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);

    // A terminal without a display, in an empty home: nothing may appear in it.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, qEnvironmentVariable("PATH"));
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    const Run result = run(installed(command), environment, arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.output.startsWith(output), qPrintable(result.output));
    QDirIterator left(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    QVERIFY2(!left.hasNext(), qPrintable(left.hasNext() ? left.next() : QString()));
}

QTEST_GUILESS_MAIN(tst_Install)
#include "tst_install.moc"
