// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// The Debian package that the test package_build made, unpacked into a scratch folder: it holds
// what the README's install table names, under /usr, and nothing else (Debian's copyright and
// changelog aside), nothing of the folders it was built in, and the full paths that its
// desktop entry and manual page name are its own; its game, run from the scratch folder, seeds
// the player's folder and shows the start window.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString Source = QStringLiteral(ASKALOT_SOURCE_DIR);
const QString PackageDir = QStringLiteral(ASKALOT_PACKAGE_DIR);
const QString Version = QStringLiteral(ASKALOT_VERSION);

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Run
{
    int exitCode = -1;
    QByteArray output;
};

Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll()};
}

// A row of the README's install table: what is installed, and where under the prefix.
struct InstallRow
{
    QString what;
    QString where;
};

QList<InstallRow> readmeInstallTable()
{
    const QStringList lines = QString::fromUtf8(readAll(Source + u"/README.md"_s)).split(u'\n');
    QList<InstallRow> rows;
    const qsizetype header = lines.indexOf(u"| Installed | Where, under the prefix |"_s);
    if (header < 0)
        return rows;
    for (qsizetype i = header + 2; i < lines.size() && lines[i].startsWith(u'|'); ++i) {
        QString where = lines[i].section(u'|', 2, 2).trimmed();
        where.remove(u'`');
        rows.append({lines[i].section(u'|', 1, 1).trimmed(), where});
    }
    return rows;
}

// Where the package keeps a path that cmake --install puts under the prefix: under /usr, but
// the command, which is in /usr/games as Debian keeps its games.
QString packaged(const QString& underPrefix)
{
    if (underPrefix.startsWith(u"bin/"_s))
        return u"usr/games/"_s + underPrefix.mid(4);
    return u"usr/"_s + underPrefix;
}

bool hasTranslations()
{
    return !QDir(Source + u"/translations"_s).entryList({u"askalot_*.ts"_s}, QDir::Files).isEmpty();
}

} // namespace

class tst_DebianPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsWhatTheReadmeInstalls_data();
    void holdsWhatTheReadmeInstalls();
    void holdsNothingElse();
    void namesNoFolderItWasBuiltIn();
    void fullPathsItNamesAreItsOwn();
    void unpackedGameShowsItsStartWindow();

private:
    QString package;
    QTemporaryDir unpacked;
    QStringList files; // every file and link of the package, relative to its root
    QString path(const QString& relative) const { return unpacked.filePath(relative); }
};

void tst_DebianPackage::initTestCase()
{
    const QStringList found =
        QDir(PackageDir).entryList({u"askalot_"_s + Version + u"_*.deb"_s}, QDir::Files);
    QVERIFY2(found.size() == 1, qPrintable(u"No one package of version "_s + Version + u" in "_s +
                                           PackageDir + u": the test package_build makes it"_s));
    package = QDir(PackageDir).filePath(found.first());
    QVERIFY(unpacked.isValid());
    const Run extract = run(u"dpkg-deb"_s, {u"-x"_s, package, unpacked.path()});
    QVERIFY2(extract.exitCode == 0, extract.output.constData());

    QDirIterator it(unpacked.path(), QDir::Files | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(unpacked.path()).relativeFilePath(it.next()));
    files.sort();
    QVERIFY(!files.isEmpty());
}

void tst_DebianPackage::holdsWhatTheReadmeInstalls_data()
{
    QTest::addColumn<QString>("where");
    const QList<InstallRow> rows = readmeInstallTable();
    QVERIFY2(rows.size() >= 8, "the README's install table has gone");
    for (const InstallRow& row : rows)
        QTest::newRow(qPrintable(row.what)) << row.where;
}

void tst_DebianPackage::holdsWhatTheReadmeInstalls()
{
    QFETCH(QString, where);
    const QString inPackage = packaged(where);
    if (where == u"share/askalot/translations/"_s && !hasTranslations()) {
        QVERIFY2(!QFileInfo::exists(path(inPackage)), "translations, but none in the sources");
        return;
    }
    if (where.endsWith(u'/')) {
        QVERIFY2(std::any_of(files.cbegin(), files.cend(),
                             [&](const QString& file) { return file.startsWith(inPackage); }),
                 qPrintable(inPackage + u" holds no file"_s));
        return;
    }
    // dh_compress compresses the manual pages.
    const QString file = where.startsWith(u"share/man/"_s) ? inPackage + u".gz"_s : inPackage;
    QVERIFY2(files.contains(file), qPrintable(file + u" is not in the package"_s));
}

void tst_DebianPackage::holdsNothingElse()
{
    QStringList accounted;
    for (const InstallRow& row : readmeInstallTable())
        accounted.append(packaged(row.where));
    // Debian's own: the licence in its format, and the package's changelog.
    accounted << u"usr/share/doc/askalot/copyright"_s << u"usr/share/doc/askalot/changelog.gz"_s;
    for (const QString& file : std::as_const(files)) {
        const bool known = std::any_of(accounted.cbegin(), accounted.cend(), [&](const QString& a) {
            return file == a || file == a + u".gz"_s || (a.endsWith(u'/') && file.startsWith(a));
        });
        QVERIFY2(known, qPrintable(file + u" is in the package, but not in the README's table"_s));
    }
}

void tst_DebianPackage::namesNoFolderItWasBuiltIn()
{
    const QList<QByteArray> folders = {
        QDir(PackageDir).absolutePath().toUtf8(),
        QDir(QStringLiteral(ASKALOT_BUILD_DIR)).absolutePath().toUtf8(),
        QDir(Source).absolutePath().toUtf8()};
    for (const QString& file : std::as_const(files)) {
        QVERIFY2(!file.contains(u"CMakeFiles"_s) && !file.contains(u"obj-"_s) &&
                     !file.contains(u"/debian/"_s),
                 qPrintable(file));
        const QByteArray contents = readAll(path(file));
        for (const QByteArray& folder : folders)
            QVERIFY2(!contents.contains(folder),
                     qPrintable(file + u" names "_s + QString::fromUtf8(folder)));
    }
}

void tst_DebianPackage::fullPathsItNamesAreItsOwn()
{
    QStringList named;
    static const QRegularExpression usrPath(u"/usr/[A-Za-z0-9_./-]*[A-Za-z0-9_/-]"_s);
    const QString desktop = u"usr/share/applications/io.github.askalot.Askalot.desktop"_s;
    for (const QString& line : QString::fromUtf8(readAll(path(desktop))).split(u'\n'))
        if (line.startsWith(u"Exec="_s))
            for (const auto& match : usrPath.globalMatch(line))
                named.append(match.captured());
    QCOMPARE(named.size(), 2); // the game, and the guide its action opens

    const Run manual = run(u"gzip"_s, {u"-dc"_s, path(u"usr/share/man/man6/askalot.6.gz"_s)});
    QCOMPARE(manual.exitCode, 0);
    // Paths in the page may break at \: and take no hyphenation after \%.
    QString page = QString::fromUtf8(manual.output);
    page.remove(u"\\:"_s).remove(u"\\%"_s);
    qsizetype fromPage = 0;
    for (const auto& match : usrPath.globalMatch(page)) {
        named.append(match.captured());
        ++fromPage;
    }
    QVERIFY(fromPage >= 2); // the shipped knowledge file and the guide

    for (const QString& full : std::as_const(named)) {
        QVERIFY2(full == u"/usr/games/askalot"_s || !full.contains(u"/bin/"_s), qPrintable(full));
        QVERIFY2(QFileInfo::exists(path(full.mid(1))),
                 qPrintable(full + u" is named, but not in the package"_s));
    }
}

void tst_DebianPackage::unpackedGameShowsItsStartWindow()
{
    const QString launcher = path(u"usr/games/askalot"_s);
    QVERIFY(QFileInfo(launcher).isExecutable());
    const Run version = run(launcher, {u"--version"_s});
    QCOMPARE(version.exitCode, 0);
    QVERIFY2(version.output.contains(Version.toUtf8()), version.output.constData());

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys())
        if (name.startsWith(u"ASKALOT_"_s))
            environment.remove(name);
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // The widgets tell each window they put on the screen.
    environment.insert(u"QT_LOGGING_RULES"_s, u"qt.widgets.painting=true"_s);

    QProcess game;
    game.setProcessEnvironment(environment);
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.start(launcher, {});
    QVERIFY(game.waitForStarted());
    QByteArray output;
    static const QRegularExpression shown(u"Flushing .* of frmStart\\("_s);
    QTRY_VERIFY2_WITH_TIMEOUT(
        (output += game.readAll(), shown.match(QString::fromUtf8(output)).hasMatch()),
        qPrintable(u"no start window; the game said: "_s + QString::fromUtf8(output.right(2000))),
        30000);
    QCOMPARE(game.state(), QProcess::Running);

    // The player's folder, seeded with the knowledge file of the package.
    const QString knowledge = home.filePath(u"data/askalot/objects.lst"_s);
    QVERIFY(QFileInfo::exists(knowledge));
    QCOMPARE(readAll(knowledge), readAll(path(u"usr/share/askalot/objects.lst"_s)));

    game.terminate();
    QVERIFY(game.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(tst_DebianPackage)
#include "tst_debianpackage.moc"
