// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// The folder the game plays in: the installed command's folder made and seeded by the program,
// so that a failure shows in a box and not only in a terminal nobody sees, and a folder whose
// name cannot be used told once, at the start, for what it is.

#include "app/StartFolder.h"
#include "kb/FileReasons.h"
#include "kb/KnowledgeFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedUi.h"
#include "support/Skips.h"
#include "support/TestDir.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

namespace {

const QByteArray Seed = "Is it alive\r\na cow\r\na rock\r\n"_ba;

// Hidden names count too, so a leftover dot file would show. A folder that does not exist gives an
// empty list as well, so an empty result does not prove the folder was made.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class tst_StartFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void folderIsMadeAndSeededOnce();
    void folderThatCannotBeMadeIsToldInABox_data();
    void folderThatCannotBeMadeIsToldInABox();
    void seedThatCannotBeCopiedIsToldInABox_data();
    void seedThatCannotBeCopiedIsToldInABox();
    void folderNameThatIsNotTextIsToldOnce_data();
    void folderNameThatIsNotTextIsToldOnce();

private:
    // Remade for each test; all paths the tests use lie below it.
    std::unique_ptr<TestDir> dir;
    // Holds the expected boxes and the record of those shown, so it must be asked for its verdict
    // before it is reset.
    std::unique_ptr<ScriptedUi> ui;
};

void tst_StartFolder::init()
{
    // A cleanup() that failed at its first check returns early and leaves the old folder. The
    // reset destroys it before the new one is built; the assignment alone would build the new one
    // first.
    dir.reset();
    dir = std::make_unique<TestDir>();
    ui = std::make_unique<ScriptedUi>();
    dir->write(u"seed.lst"_s, Seed);
}

void tst_StartFolder::cleanup()
{
    // The test may have left the process inside a folder below this one, as a successful prepare()
    // does.
    QVERIFY(::chdir(QFile::encodeName(dir->path()).constData()) == 0);
    // Verdict and report are taken while the scripted boxes still exist. The check itself comes
    // last, because a failing QVERIFY2 returns at once and would skip the two resets.
    const bool done = ui->done();
    const QString report = ui->report();
    ui.reset();
    dir.reset();
    QVERIFY2(done, qPrintable(report));
}

void tst_StartFolder::folderIsMadeAndSeededOnce()
{
    // Neither data nor askalot exists yet, so both levels have to be made.
    const QString folder = dir->filePath(u"data/askalot"_s);
    const QByteArray seed = QFile::encodeName(dir->filePath(u"seed.lst"_s));
    QVERIFY(StartFolder::prepare(*ui, QFile::encodeName(folder), seed));
    // The working folder is reported with symbolic links resolved, so the expected path must be
    // resolved too.
    QCOMPARE(QDir::currentPath(), QDir(folder).canonicalPath());
    // The exact list: the knowledge file is there under its own name, and no temporary file or
    // second copy lies beside it.
    QCOMPARE(entries(folder), QStringList{KnowledgeFileName});
    QCOMPARE(dir->read(u"data/askalot/objects.lst"_s), Seed);

    // The player's own lessons stay.
    const QByteArray mine = "Is it mine\r\na lesson\r\nthe seed\r\n"_ba;
    dir->write(u"data/askalot/objects.lst"_s, mine);
    // Leaves the folder the first call entered, so that the second call does not begin inside it.
    QVERIFY(::chdir(QFile::encodeName(dir->path()).constData()) == 0);
    QVERIFY(StartFolder::prepare(*ui, QFile::encodeName(folder), seed));
    QCOMPARE(dir->read(u"data/askalot/objects.lst"_s), mine);
    // Counts over both calls: neither the seeding nor the later start shows a box.
    QCOMPARE(ui->shownCount(), 0);
}

void tst_StartFolder::folderThatCannotBeMadeIsToldInABox_data()
{
    QTest::addColumn<QString>("inTheWay");

    QTest::newRow("a file where a folder should be") << u"file"_s;
    QTest::newRow("a read-only folder") << u"read-only"_s;
}

// XDG_DATA_HOME on a read-only or a system place, or a file: the command used to print
// mkdir's complaint to a terminal and end without a window.
void tst_StartFolder::folderThatCannotBeMadeIsToldInABox()
{
    QFETCH(QString, inTheWay);
    // Declared outside the branch so that the folder stays read-only until prepare() has been
    // called.
    std::unique_ptr<ReadOnlyFolder> readOnly;
    QString cause;
    if (inTheWay == u"file"_s) {
        // A plain file named data stands where the parent of data/askalot has to be.
        dir->write(u"data"_s, "not a folder"_ba);
        cause = u"a file that is not a folder stands in its way."_s;
    } else {
        readOnly =
            std::make_unique<ReadOnlyFolder>(dir->filePath(u"data"_s), ReadOnlyFolder::Files{});
        if (!readOnly->isReadOnly())
            SKIP_UNLESS_CAPABLE(ReadOnlyFolder::machineCanMakeOne(), readOnly->whyNot());
        // Permission bits do not hold back root, so a run as root expects the reason for a
        // read-only file system, and other users the one for denied access.
        cause = FileReasons::writeFailure(::geteuid() == 0 ? EROFS : EACCES, {});
    }
    const QString folder = dir->filePath(u"data/askalot"_s);
    ui->expectMessage(u"Askalot"_s,
                      u"Askalot cannot start: the folder for its knowledge file\r\n"_s +
                          QDir::toNativeSeparators(folder) + u"\r\ncould not be made: "_s + cause,
                      Buttons::Ok, Icon::Stop);
    QVERIFY(!StartFolder::prepare(*ui, QFile::encodeName(folder),
                                  QFile::encodeName(dir->filePath(u"seed.lst"_s))));
    QVERIFY2(ui->done(), qPrintable(ui->report()));
}

void tst_StartFolder::seedThatCannotBeCopiedIsToldInABox_data()
{
    QTest::addColumn<bool>("seedThere");

    QTest::newRow("no knowledge file to seed with") << false;
    QTest::newRow("a folder that takes no file") << true;
}

void tst_StartFolder::seedThatCannotBeCopiedIsToldInABox()
{
    QFETCH(bool, seedThere);
    const QString seed = dir->filePath(seedThere ? u"seed.lst"_s : u"missing.lst"_s);
    // Only one level below the test folder, whose parent exists, so making the folder is not what
    // fails here.
    QString folder = dir->filePath(u"askalot"_s);
    std::unique_ptr<ReadOnlyFolder> readOnly;
    QString text;
    if (!seedThere) {
        text = u"Askalot cannot start: the knowledge file it comes with\r\n"_s +
               QDir::toNativeSeparators(seed) +
               u"\r\ncould not be read, to be copied into its folder\r\n"_s +
               QDir::toNativeSeparators(folder) + u"\r\n"_s + FileReasons::readFailure(ENOENT);
    } else {
        // The folder itself exists already and refuses new files, so the failure comes from the
        // copying and the other text is expected.
        readOnly = std::make_unique<ReadOnlyFolder>(folder, ReadOnlyFolder::Files{});
        if (!readOnly->isReadOnly())
            SKIP_UNLESS_CAPABLE(ReadOnlyFolder::machineCanMakeOne(), readOnly->whyNot());
        text = u"Askalot cannot start: its knowledge file could not be copied into its "
               "folder\r\n"_s +
               QDir::toNativeSeparators(folder) + u"\r\n"_s +
               FileReasons::writeFailure(::geteuid() == 0 ? EROFS : EACCES, {});
    }
    ui->expectMessage(u"Askalot"_s, text, Buttons::Ok, Icon::Stop);
    QVERIFY(!StartFolder::prepare(*ui, QFile::encodeName(folder), QFile::encodeName(seed)));
    QVERIFY2(ui->done(), qPrintable(ui->report()));
    // A failed copy must leave no partial knowledge file, which a later start could take for the
    // player's own.
    QVERIFY(!QFile::exists(folder + u"/objects.lst"_s));
    // Catches leftovers under other names too, in the case where the folder could be written to.
    if (!readOnly)
        QCOMPARE(entries(folder), QStringList());
}

void tst_StartFolder::folderNameThatIsNotTextIsToldOnce_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("usable");

    // The byte 0xff never occurs in UTF-8, so this name cannot be decoded as such. The dash also
    // ends the first hex escape.
    QTest::newRow("Latin-1 bytes") << "caf\xe9-\xff"_ba << false;
    QTest::newRow("UTF-8") << "caf\xc3\xa9"_ba << true;
}

// Such a folder used to be told as "no longer there" by the lock's box, and then by every
// save.
void tst_StartFolder::folderNameThatIsNotTextIsToldOnce()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, usable);
    // Joined as bytes, since a QString could not carry the undecodable name unchanged; the system
    // calls below take the same bytes.
    const QByteArray path = QFile::encodeName(dir->path()) + '/' + name;
    QVERIFY(::mkdir(path.constData(), 0700) == 0);
    QVERIFY(::chdir(path.constData()) == 0);
    QCOMPARE(StartFolder::nameIsText(path), usable);
    if (!usable)
        ui->expectMessage(u"Askalot"_s,
                          u"Askalot cannot use the folder it was started in, as its name is not "
                          "valid text for this system:\r\n"_s +
                              QDir::toNativeSeparators(QFile::decodeName(path)) +
                              u"\r\n\r\nPlease rename the folder (or the folder that holds it) "
                              "and start Askalot again."_s,
                          Buttons::Ok, Icon::Stop);
    // Gets no path, so it has to find the folder from where the process stands. The result is kept
    // and compared only after the folder is removed.
    const bool checked = StartFolder::checkWorkingFolder(*ui);
    // Qt cannot name such a folder to remove it with the rest.
    QVERIFY(::chdir(QFile::encodeName(dir->path()).constData()) == 0);
    // rmdir takes only an empty folder, so this also shows that the check left no file in it.
    QVERIFY(::rmdir(path.constData()) == 0);
    QCOMPARE(checked, usable);
    QVERIFY2(ui->done(), qPrintable(ui->report()));
}

QTEST_MAIN(tst_StartFolder)
#include "tst_startfolder.moc"
