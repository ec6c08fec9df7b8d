// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeFile.h"
#include "kb/KnowledgeFileSeam.h"
#include "kb/Module1.h"
#include "kb/SaveLoopContents.h"
#include "support/Ext4Image.h"
#include "support/Preload.h"
#include "support/ReadOnlyFolder.h"
#include "support/Skips.h"
#include "support/TestDir.h"
#include "support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <array>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as empty, the same as an empty one, so a comparison with
// expected bytes fails instead of passing over a missing file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tables of count positions whose texts are length characters long.
std::unique_ptr<Module1> tablesOf(int count, int length, char fill)
{
    // The tables are filled from index 1 to count. A length of 1 gives an empty NoAnswer, since 1
    // / 2 is 0, so the shortest tables also bring empty texts into the file.
    auto m = std::make_unique<Module1>();
    m->PositionCount = qint16(count);
    for (int p = 1; p <= count; ++p) {
        // The letter wraps after z: fill 1 and fill 27 both give b. Callers that pass their loop
        // counter so get other bytes from one round to the next, and an old file cannot pass for
        // the new one.
        m->QuestionText[p] = QString(length, QChar(u'a' + fill % 26));
        m->YesAnswer[p] = QString(length, u'y');
        m->NoAnswer[p] = QString(length / 2, u'n');
    }
    return m;
}

// What a save under the system call shim did, line by line, and what it printed.
struct ObservedSave
{
    QStringList calls;
    QByteArray output;
};

// A save by askalot_saveonce with arguments after the file's name, under the shim with the
// switches given, and the child's umask set to umask.
ObservedSave saveUnderTheShim(const QString& file, const QString& log,
                              const QList<std::pair<QString, QString>>& switches,
                              const QStringList& arguments = {}, int umask = -1)
{
    // The child gets a copy of this process's environment with the shim and its switches added, so
    // the test's own saves, which prepare and check the files, run without the shim.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    preloadLibrary(environment, QStringLiteral(ASKALOT_SYSCALLSHIM));
    environment.insert(u"ASKALOT_SHIM_LOG"_s, log);
    for (const auto& [name, value] : switches)
        environment.insert(name, value);
    child.setProcessEnvironment(environment);
    // The modifier runs in the child before the program starts there, so the umask of the test
    // process stays as it is. A negative umask leaves the child the one it inherits.
    if (umask >= 0)
        child.setChildProcessModifier([umask] { ::umask(mode_t(umask)); });
    child.start(QStringLiteral(ASKALOT_SAVEONCE), QStringList{file} + arguments);
    ObservedSave observed;
    // A child that has not finished within 30 seconds gives an empty result. Callers compare the
    // output or look for a call in the log, so they fail on it rather than take it for a save.
    if (!child.waitForFinished(30000))
        return observed;
    observed.output = child.readAllStandardOutput();
    observed.calls = QString::fromUtf8(readFile(log)).split(u'\n', Qt::SkipEmptyParts);
    // Gone before the caller looks at the folder: the log often lies beside the knowledge file,
    // where othersIn() would count it as a file left behind. Its removal also keeps one run's
    // lines out of the next.
    QFile::remove(log);
    return observed;
}

// failing names the shim's switch for the syncs that are to fail with error.
ObservedSave saveUnderTheShim(const QString& file, const QString& log, int error = 0,
                              const QString& failing = u"ASKALOT_SHIM_FAIL_FOLDER_SYNC"_s)
{
    // With error 0 no switch is set, and the save runs under the shim with its calls recorded and
    // none made to fail by this overload.
    QList<std::pair<QString, QString>> switches;
    if (error)
        switches.append({failing, QString::number(error)});
    return saveUnderTheShim(file, log, switches);
}

// Finds the first line equal to call as a whole, at from or later, or gives -1. Callers make sure
// that from is a real index first, then ask for a result greater than it, which proves the order
// of two calls and turns down -1 in one comparison.
qsizetype indexOf(const QStringList& calls, const QString& call, qsizetype from = 0)
{
    for (qsizetype i = from; i < calls.size(); ++i) {
        if (calls[i] == call)
            return i;
    }
    return -1;
}

// The files in folder besides those named: a temporary file left behind, say.
QStringList othersIn(const QString& folder, const QStringList& named)
{
    // Hidden files are listed too, so a temporary file whose name begins with a dot would not
    // escape. Folders are not listed.
    QStringList others = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : named)
        others.removeAll(name);
    return others;
}

} // namespace

// Makes saves of the knowledge file fail, die or race, and checks that the file then holds the old
// bytes or the new ones whole, and that the player is told the truth. Some tests save in this
// process onto special disks and folders. Others run helper programs, which can be killed, raced,
// or watched through the shim's log of system calls. QtTest runs the slots in the order declared
// and feeds those with a _data twin one row at a time. Each test works in a TestDir of its own,
// and the counters are all they share, for cleanupTestCase() to print.
class tst_SaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyFolderKeepsTheOldFileAndSaysSo();
    void fullDiskKeepsTheOldFileAndSaysSo();
    void noRoomForTheTemporaryFileKeepsTheOldFile();
    void killedWhileSavingLeavesTheOldFileOrTheNew();
    void folderIsSyncedAfterTheRenameBeforeTheSaveCounts();
    void failedFolderSyncIsNotADoneSave_data();
    void failedFolderSyncIsNotADoneSave();
    void failedFileSyncKeepsTheOldFile_data();
    void failedFileSyncKeepsTheOldFile();
    void saveOutlivesAPowerCutOnARealDisk();
    void failuresAreToldInPlainWords_data();
    void failuresAreToldInPlainWords();
    void outsideWriteThatStatMissesStopsTheSave();
    void temporaryFileIsTheOwnersAloneUntilItsRename_data();
    void temporaryFileIsTheOwnersAloneUntilItsRename();
    void withoutTheExchangeTheSaveRenamesAsBefore_data();
    void withoutTheExchangeTheSaveRenamesAsBefore();
    void writeRightAfterTheLastLookIsSeen_data();
    void writeRightAfterTheLastLookIsSeen();
    void racingWriterIsNeverWrittenOver_data();
    void racingWriterIsNeverWrittenOver();
    void cleanupTestCase();

private:
    // The counters add up over all rows and tests, because QtTest runs every slot on the same
    // object. A skipped test adds nothing, so a zero in the final report shows a fault that was
    // not tried on this machine. They are qint64 to match the %lld they are printed with.
    qint64 readOnlyFaults = 0;
    qint64 fullDiskFaults = 0;
    qint64 noInodeFaults = 0;
    qint64 kills = 0;
    qint64 killsInASave = 0;
    qint64 temporaryFilesLeft = 0;
    qint64 temporaryFilesRemoved = 0;
    qint64 savesObserved = 0;
    qint64 folderSyncFaults = 0;
    qint64 fileSyncFaults = 0;
    qint64 powerCuts = 0;
    qint64 plainWordFaults = 0;
    qint64 lateWritesSeen = 0;
    qint64 raceTries = 0;
    qint64 raceStops = 0;
};

void tst_SaveFaults::readOnlyFolderKeepsTheOldFileAndSaysSo()
{
    TestDir dir;
    const QByteArray old = knowledgeBytes(*tablesOf(2, 10, 0));
    // The old file is handed to ReadOnlyFolder to be put in place as the folder is made, since no
    // save could bring it there afterwards.
    ReadOnlyFolder folder(dir.filePath(u"ro"_s), {{KnowledgeFileName, old}});
    if (!folder.isReadOnly())
        SKIP_UNLESS_CAPABLE(ReadOnlyFolder::machineCanMakeOne(),
                            u"no read-only folder: "_s + folder.whyNot());
    for (int i = 1; i <= 10; ++i) {
        // The tables grow from 50 positions to 500 and their texts from 1 character to 10, so the
        // refusal is tried with small files and larger ones.
        const SaveResult result =
            SaveKnowledgeFile(*tablesOf(i * 50, i, char(i)), folder.filePath(KnowledgeFileName));
        QVERIFY(!result.ok());
        // Permission bits do not hold root back, so for root the folder has to be read-only by its
        // disk, and the save meets another error and gives another reason.
        QCOMPARE(result.error, runningAsRoot()
                                   ? u"the disk it is on is read-only."_s
                                   : u"you have no permission to write in its folder."_s);
        QVERIFY(folder.read(KnowledgeFileName) == old);
        ++readOnlyFaults;
    }
}

void tst_SaveFaults::fullDiskKeepsTheOldFileAndSaysSo()
{
    TestDir dir;
    TinyDisk disk(dir.filePath(u"disk"_s), 64 * 1024);
    if (!disk.isMounted())
        SKIP_UNLESS_CAPABLE(TinyDisk::machineCanMount(),
                            u"no full disk to save onto: "_s + disk.whyNot());
    const QString file = disk.filePath(KnowledgeFileName);
    const QString filler = disk.filePath(u"filler"_s);
    QVERIFY(SaveKnowledgeFile(*tablesOf(1, 10, 0), file).ok());
    // What the file must hold after a failed save. It moves on only when a save reports success,
    // so a run of failures is measured against the last good save and not against the attempt
    // before.
    QByteArray onDisk = readFile(file);

    // The fixed seed repeats the same sizes in every run, so a failure can be met again.
    QRandomGenerator rng(64);
    int saved = 0;
    for (int i = 0; i < 80; ++i) {
        // Now and then another file takes part of the room that is left.
        if (rng.bounded(2)) {
            // The block closes the filler before the save begins. Bytes still in QFile's buffer
            // would otherwise reach the disk later and leave the save more room than intended.
            QFile other(filler);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write(QByteArray(int(rng.bounded(64 * 1024)), 'f')); // as much as fits
        }
        // The largest tables have 400 positions with texts of 60, 60 and 30 characters, 60000 in
        // all, on a disk of 65536 bytes. The old file stays while the new one is written beside
        // it, so both must fit at once, and large saves fail even without the filler.
        const auto m = tablesOf(1 + int(rng.bounded(400)), 1 + int(rng.bounded(60)), char(i));
        const QByteArray wanted = knowledgeBytes(*m);
        const SaveResult result = SaveKnowledgeFile(*m, file);
        const QByteArray now = readFile(file);
        // Success and failure are held to opposite promises: a save reported done must have left
        // exactly the wanted bytes, and a failed one exactly the bytes from before.
        if (result.ok()) {
            QVERIFY2(now == wanted,
                     qPrintable(u"a save reported as done left another file: %1 bytes of %2"_s
                                    .arg(now.size())
                                    .arg(wanted.size())));
            onDisk = wanted;
            ++saved;
        } else {
            // Named, whether the write was cut short or refused outright.
            QCOMPARE(result.error, u"there is no space left on the disk."_s);
            QVERIFY2(now == onDisk,
                     qPrintable(u"a failed save changed the file: "_s + result.error));
            ++fullDiskFaults;
        }
        // Checked after successes and failures alike: a half-written temporary file left on a full
        // disk would take the room that the next save needs.
        QCOMPARE(othersIn(disk.filePath(u"."_s), {KnowledgeFileName, u"filler"_s}), QStringList());
        QFile::remove(filler);
    }
    // Without both outcomes among the 80 rounds the test would prove only half of its claim, so a
    // disk or tables of unsuitable size fail it.
    QVERIFY2(saved > 0 && fullDiskFaults > 0,
             qPrintable(u"%1 saves fitted, %2 did not"_s.arg(saved).arg(fullDiskFaults)));
}

void tst_SaveFaults::noRoomForTheTemporaryFileKeepsTheOldFile()
{
    // Room for the folder itself and the old file, and for no other file.
    TestDir dir;
    // The 2 limits the number of files, not bytes. With a whole mebibyte free, a failure here can
    // only come from the missing place for one more file.
    TinyDisk disk(dir.filePath(u"disk"_s), 1024 * 1024, 2);
    if (!disk.isMounted())
        SKIP_UNLESS_CAPABLE(TinyDisk::machineCanMount(),
                            u"no disk without room for files: "_s + disk.whyNot());
    const QString file = disk.filePath(KnowledgeFileName);
    // This first save still fits: its temporary file takes the one free place and becomes the
    // knowledge file by its rename. From then on each save needs a third place while the old file
    // holds the second.
    QVERIFY(SaveKnowledgeFile(*tablesOf(1, 10, 0), file).ok());
    const QByteArray old = readFile(file);

    for (int i = 1; i <= 5; ++i) {
        const SaveResult result = SaveKnowledgeFile(*tablesOf(i, 20, char(i)), file);
        QVERIFY(!result.ok());
        // Linux reports a lack of room for files with the same error as a lack of bytes, so this
        // also checks that the save tells the two apart. The player may see free space on the disk
        // and would not understand the other message.
        QCOMPARE(result.error, u"there is no room for another file on the disk."_s);
        QVERIFY(readFile(file) == old);
        ++noInodeFaults;
    }
}

void tst_SaveFaults::killedWhileSavingLeavesTheOldFileOrTheNew()
{
    TestDir dir;
    const QString file = dir.filePath(KnowledgeFileName);
    std::array<QByteArray, 3> versions;
    // The contents repeat every three versions, so three byte arrays stand for any version number,
    // chosen by its remainder: version 7 must equal versions[1].
    for (int v = 0; v < 3; ++v)
        versions[std::size_t(v)] = knowledgeBytes(*saveLoopContents(v));
    QVERIFY(SaveKnowledgeFile(*saveLoopContents(0), file).ok());
    // The version the file holds at the start of each round. It is carried from one kill to the
    // next, and the child is told to go on from version + 1.
    int version = 0;
    // The player's own copies beside it, which no save may take for its leftovers.
    const QStringList copies = {u"objects.lst.backup"_s, u"objects.lst.123456"_s};
    for (const QString& copy : copies)
        dir.write(copy, "the player's copy\r\n"_ba);
    const QStringList kept = QStringList{KnowledgeFileName} + copies;

    QRandomGenerator rng(9);
    for (int i = 0; i < 150; ++i) {
        QProcess child;
        child.start(QStringLiteral(ASKALOT_SAVELOOP), {file, QString::number(version + 1)});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        // Let it finish a save or two first, now and then, then a moment more.
        QByteArray out;
        // Waits for none, one or two finished saves. The word counted is "saved", which "saving"
        // does not contain, so a save that has only begun does not count. The wait also ends when
        // the child says nothing for 10 seconds.
        const int saves = int(rng.bounded(3));
        while (out.count("saved") < saves && child.waitForReadyRead(10000))
            out += child.readAllStandardOutput();
        // Up to 20 milliseconds more, so that over 150 rounds the kills fall at many different
        // points of a save.
        QThread::usleep(rng.bounded(20000));
        // SIGKILL cannot be caught, so the child gets no chance to tidy up or to finish its write.
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(10000));
        ++kills;
        // Lines written just before the kill may still lie in the pipe. Without this last read,
        // last would be too old and a correct file would be called wrong.
        out += child.readAllStandardOutput();
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(errors.isEmpty(), errors.constData());

        // The last version the child reported saved, or the one before it started.
        int last = version;
        // Told by the last line that is not empty. From version 4, the lines "saving 5", "saved
        // 5", "saving 6" give last 5 and a kill in the middle of a save, and the file may then
        // hold version 5, versions[2], or version 6, versions[0].
        bool inASave = false;
        for (const QByteArray& line : out.split('\n')) {
            if (line.startsWith("saved "))
                last = line.mid(6).toInt();
            if (!line.isEmpty())
                inASave = line.startsWith("saving ");
        }
        killsInASave += inASave ? 1 : 0;
        const QByteArray now = readFile(file);
        // The next version is as good as the last reported one, because the kill may fall after
        // the rename and before the child prints its line.
        const bool old = now == versions[std::size_t(last % 3)];
        QVERIFY2(
            old || now == versions[std::size_t((last + 1) % 3)],
            qPrintable(u"after kill %1 the file is neither version %2 nor %3 (%4 bytes)"_s.arg(i)
                           .arg(last)
                           .arg(last + 1)
                           .arg(now.size())));
        // The file decides which version the next round starts from, not the child's report, which
        // may be one behind.
        version = old ? last : last + 1;

        auto loaded = std::make_unique<Module1>();
        QVERIFY(LoadKnowledgeFile(*loaded, file).ok());

        // A kill during a save may leave its temporary file behind, never another file; the
        // next save removes it.
        const QStringList left = othersIn(dir.path(), kept);
        for (const QString& name : left)
            QVERIFY2(name.startsWith(KnowledgeFileName + u".askalot-saving-"_s), qPrintable(name));
        temporaryFilesLeft += left.size();
        if (!left.isEmpty()) {
            // Saves the version the file already holds, so removing the leftovers does not upset
            // the count of versions, and the bytes can be compared once more afterwards.
            QVERIFY(SaveKnowledgeFile(*saveLoopContents(version), file).ok());
            QCOMPARE(othersIn(dir.path(), kept), QStringList());
            QVERIFY(readFile(file) == versions[std::size_t(version % 3)]);
            temporaryFilesRemoved += left.size();
        }
    }
    for (const QString& copy : copies)
        QCOMPARE(dir.read(copy), "the player's copy\r\n"_ba);
}

void tst_SaveFaults::folderIsSyncedAfterTheRenameBeforeTheSaveCounts()
{
    // Until the folder is synced its new entry may not be on the disk, and a power cut after
    // a save reported done brings back the old file.
    TestDir dir;
    // Symbolic links are resolved first, because the paths in the shim's log are compared with
    // this one as plain text.
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString file = folder + u"/"_s + KnowledgeFileName;
    QVERIFY(SaveKnowledgeFile(*saveLoopContents(0), file).ok());
    for (int i = 0; i < 5; ++i) {
        const ObservedSave save = saveUnderTheShim(file, dir.filePath(u"calls.log"_s));
        QCOMPARE(save.output, "ok\n"_ba);
        const QStringList& calls = save.calls;
        // Ends as the last rename onto the knowledge file. The space after the word keeps out the
        // shim's "renaming" lines, which tell a file's mode and are not the rename itself.
        qsizetype rename = -1;
        for (qsizetype c = 0; c < calls.size(); ++c) {
            if (calls[c].startsWith(u"rename "_s) && calls[c].endsWith(u" "_s + file))
                rename = c;
        }
        QVERIFY2(rename >= 0, qPrintable(calls.join(u'\n')));
        // The new file's bytes reach the disk before it takes the old one's place...
        bool dataSynced = false;
        // The text fits the line of an fsync and of an fdatasync alike, as either brings the
        // file's bytes to the disk.
        for (qsizetype c = 0; c < rename; ++c)
            dataSynced |= calls[c].contains(u"sync file "_s);
        QVERIFY2(dataSynced, qPrintable(calls.join(u'\n')));
        // ...and the folder after it, before the save returns.
        const qsizetype folderSync = indexOf(calls, u"fsync folder "_s + folder, rename);
        QVERIFY2(folderSync > rename, qPrintable(calls.join(u'\n')));
        QVERIFY2(indexOf(calls, u"returned"_s, folderSync) > folderSync,
                 qPrintable(calls.join(u'\n')));
        QVERIFY(readFile(file) == knowledgeBytes(*saveLoopContents(1)));
        ++savesObserved;
    }
}

void tst_SaveFaults::failedFolderSyncIsNotADoneSave_data()
{
    QTest::addColumn<QString>("kind");
    // An empty kind gives the helper no argument, and its save renames the new file straight over
    // the old one.
    QTest::newRow("renamed over the old file") << QString();
    // The old file leaves by the temporary name, and is removed all the same.
    QTest::newRow("exchanged with the old file, as the windows save") << u"checked"_s;
}

void tst_SaveFaults::failedFolderSyncIsNotADoneSave()
{
    QFETCH(QString, kind);
    TestDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString file = folder + u"/"_s + KnowledgeFileName;
    QVERIFY(SaveKnowledgeFile(*saveLoopContents(0), file).ok());
    const ObservedSave save =
        saveUnderTheShim(file, dir.filePath(u"calls.log"_s),
                         {{u"ASKALOT_SHIM_FAIL_FOLDER_SYNC"_s, QString::number(EIO)}},
                         kind.isEmpty() ? QStringList() : QStringList{kind});
    // The message differs from that of other failures because the new file is already in place: to
    // say that the old contents were kept would be false.
    QCOMPARE(QString::fromUtf8(save.output),
             u"failed\nThe knowledge file, Objects.lst, has been written, but the system could "
             "not make sure that the disk keeps it: the disk reported an error while writing."
             "\r\n\r\nIf the computer loses power in the next few seconds, the file may come "
             "back as it was before. The game keeps what it knows until it ends, and saves it "
             "again at the next lesson or the next closing of the editor.\n"_s);
    // The sync is in the log although it failed, which shows that the save got as far as the
    // fault.
    QVERIFY(indexOf(save.calls, u"fsync folder "_s + folder) >= 0);
    auto m = std::make_unique<Module1>();
    QVERIFY(LoadKnowledgeFile(*m, file).ok());
    // Both kinds leave their new contents in the file despite the failure: the plain save its 1000
    // positions, the checked one a single position whose NoAnswer is the new text.
    QCOMPARE(m->PositionCount, kind.isEmpty() ? 1000 : 1);
    QCOMPARE(m->NoAnswer[1] == u"an object this save brings"_s, !kind.isEmpty());
    QCOMPARE(othersIn(folder, {KnowledgeFileName}), QStringList());
    ++folderSyncFaults;
}

void tst_SaveFaults::failedFileSyncKeepsTheOldFile_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    // QSaveFile::commit() syncs the file too, but goes on to the rename whatever the sync says.
    QTest::newRow("the disk fails") << EIO << u"the disk reported an error while writing."_s;
    QTest::newRow("the disk is full, found only at the sync")
        << ENOSPC << u"there is no space left on the disk."_s;
}

void tst_SaveFaults::failedFileSyncKeepsTheOldFile()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    TestDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString file = folder + u"/"_s + KnowledgeFileName;
    QVERIFY(SaveKnowledgeFile(*saveLoopContents(0), file).ok());
    const QByteArray old = readFile(file);
    const ObservedSave save = saveUnderTheShim(file, dir.filePath(u"calls.log"_s), error,
                                               u"ASKALOT_SHIM_FAIL_FILE_SYNC"_s);
    // Without a file sync in the log the fault would not have been met, and the checks after it
    // would say nothing about it.
    QVERIFY2(save.calls.filter(u"sync file "_s).size() > 0, qPrintable(save.calls.join(u'\n')));
    QCOMPARE(QString::fromUtf8(save.output),
             u"failed\nThe knowledge file, Objects.lst, could not be saved: "_s + reason +
                 u"\r\n\r\nThe file keeps what it held before. The changes since it was last "
                 "saved stay in the game until it ends, and are saved at the next lesson or the "
                 "next closing of the editor, if the file can be written by then.\n"_s);
    QVERIFY(readFile(file) == old);
    // The old file is kept because the save gives up before any rename, not because something was
    // put back afterwards.
    QVERIFY(save.calls.filter(u"rename "_s).isEmpty());
    QCOMPARE(othersIn(folder, {KnowledgeFileName, u"calls.log"_s}), QStringList());
    ++fileSyncFaults;
}

void tst_SaveFaults::saveOutlivesAPowerCutOnARealDisk()
{
    TestDir dir;
    Ext4Image disk(dir.filePath(u"disk.img"_s), dir.filePath(u"disk"_s));
    if (!disk.isMounted())
        SKIP_UNLESS_CAPABLE(Ext4Image::machineCanMount(), disk.whyNot());
    const QString file = disk.filePath(KnowledgeFileName);
    QVERIFY(SaveKnowledgeFile(*saveLoopContents(0), file).ok());
    // The only contents known to be safely on the disk before the bare rename, and so what must
    // come back after the first power cut.
    const QByteArray first = readFile(file);

    // First the fault itself, to show that this disk can show it: a save that syncs its file
    // and renames it, but not the folder, is gone after the power cut.
    {
        QFile bare(disk.filePath(u"bare.tmp"_s));
        QVERIFY(bare.open(QIODevice::WriteOnly));
        QVERIFY(bare.write(knowledgeBytes(*saveLoopContents(2))) > 0);
        // The file's own bytes are synced, so that the missing sync of the folder is the one
        // difference from a complete save.
        QVERIFY(::fsync(bare.handle()) == 0);
        bare.close();
        QVERIFY(::rename(QFile::encodeName(bare.fileName()).constData(),
                         QFile::encodeName(file).constData()) == 0);
        const auto cut = disk.powerCut(dir.filePath(u"cut1.img"_s), dir.filePath(u"cut1"_s));
        QVERIFY(cut && cut->isMounted());
        // If the new file is there after the cut, this disk keeps renames without help. The loop
        // below would then pass even for a save that forgot the folder, so the test is skipped.
        if (readFile(cut->filePath(KnowledgeFileName)) != first) {
            SKIP_UNLESS_CAPABLE(false, u"this file system keeps a rename without the folder "
                                       "synced, so a power cut cannot show the fault"_s);
        }
    }

    // Each version differs from the one before it, and the first from the bare version 2 now in
    // place, so a save that was lost shows as other bytes.
    for (int version = 1; version <= 3; ++version) {
        const SaveResult saved = SaveKnowledgeFile(*saveLoopContents(version), file);
        QVERIFY2(saved.ok(), qPrintable(saved.error));
        const auto cut = disk.powerCut(dir.filePath(u"cut2.img"_s), dir.filePath(u"cut2"_s));
        QVERIFY(cut && cut->isMounted());
        QVERIFY2(readFile(cut->filePath(KnowledgeFileName)) ==
                     knowledgeBytes(*saveLoopContents(version)),
                 "a save reported done did not outlive the power cut");
        ++powerCuts;
    }
}

namespace {

// The test table carries these as int, and failuresAreToldInPlainWords() casts them back for its
// switch.
enum class Fault { WriteProtected, FolderInItsPlace, NameTooLong };

} // namespace

void tst_SaveFaults::failuresAreToldInPlainWords_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    // Qt's own "Existing file objects.lst is not writable" named the file otherwise than every
    // other message and said nothing a player could act on.
    QTest::newRow("write-protected file")
        << int(Fault::WriteProtected)
        << u"it is write-protected: you have no permission to change it."_s;
    QTest::newRow("a folder in its place")
        << int(Fault::FolderInItsPlace) << u"it is a folder, not a file."_s;
    // The temporary file's name is the file's and seven more characters.
    QTest::newRow("a name too long for the temporary file")
        << int(Fault::NameTooLong) << u"the file's name is too long for the disk."_s;
}

void tst_SaveFaults::failuresAreToldInPlainWords()
{
    QFETCH(int, fault);
    QFETCH(QString, reason);
    TestDir dir;
    const QByteArray old = knowledgeBytes(*saveLoopContents(0));
    QString file = dir.filePath(KnowledgeFileName);
    // Remembers whether the flag was set, so that only then is it taken off again.
    bool immutable = false;
    switch (Fault(fault)) {
    case Fault::WriteProtected:
        dir.write(KnowledgeFileName, old);
        // Root may write to a file whatever its mode, so only the immutable flag protects it
        // there. Other users cannot set that flag, but for them mode 0400 is enough.
        if (runningAsRoot()) {
            immutable = setImmutable(file, true);
            if (!immutable)
                SKIP_UNLESS_CAPABLE(false, u"the file system takes no immutable flag"_s);
        } else {
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        }
        break;
    case Fault::FolderInItsPlace:
        QVERIFY(QDir(dir.path()).mkdir(KnowledgeFileName));
        break;
    case Fault::NameTooLong:
        // The common Linux file systems allow 255 bytes in a name. These 250 fit, but with
        // ".askalot-saving-" behind them the temporary file's name comes to at least 266 and does
        // not.
        file = dir.filePath(QString(250, u'k'));
        dir.write(QString(250, u'k'), old);
        break;
    }

    const SaveResult result = SaveKnowledgeFile(*saveLoopContents(1), file);
    // Done before any check of the result: a failed check leaves the test at once, and an
    // immutable file could not be removed with its folder.
    if (immutable)
        QVERIFY(setImmutable(file, false));
    QVERIFY(!result.ok());
    QCOMPARE(result.error, reason);
    const QString message = result.message();
    QVERIFY2(
        message.startsWith(u"The knowledge file, Objects.lst, could not be saved: "_s + reason),
        qPrintable(message));
    // A folder has no bytes to compare. In the other two cases the old file must be untouched.
    if (Fault(fault) != Fault::FolderInItsPlace)
        QVERIFY(readFile(file) == old);
    ++plainWordFaults;
}

void tst_SaveFaults::outsideWriteThatStatMissesStopsTheSave()
{
    // A file system that caches a file's attributes, or a write within one tick of the clock
    // that keeps the size, leaves what stat() tells as it was: only the bytes show the write.
    TestDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString file = folder + u"/"_s + KnowledgeFileName;
    QVERIFY(SaveKnowledgeFile(*saveLoopContents(0), file).ok());
    QByteArray theirs = readFile(file);
    // Changes one byte whatever it was, X to Y and anything else to X, so the size stays the same
    // and the contents are sure to differ.
    theirs[0] = theirs[0] == 'X' ? 'Y' : 'X';
    const ObservedSave save = saveUnderTheShim(file, dir.filePath(u"calls.log"_s),
                                               {{u"ASKALOT_SHIM_FREEZE_STAT"_s, KnowledgeFileName}},
                                               {u"written-in-place-after-the-check"_s});
    // The first line shows that the frozen stat really hid the write. Only with it does the second
    // prove that the save compared the bytes.
    QCOMPARE(save.output, "stat sees nothing\nchanged meanwhile\n"_ba);
    QVERIFY(readFile(file) == theirs);
    QCOMPARE(othersIn(folder, {KnowledgeFileName}), QStringList());
    ++lateWritesSeen;
}

void tst_SaveFaults::temporaryFileIsTheOwnersAloneUntilItsRename_data()
{
    QTest::addColumn<int>("old"); // the old file's mode, or -1 where there is none
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode"); // the new file's
    // Made 0666 and narrowed only afterwards, a private file could be opened by another user
    // in between, and read on after the narrowing.
    QTest::newRow("a private file") << 0600 << 022 << 0600;
    QTest::newRow("a file the group may read") << 0640 << 022 << 0640;
    // The old file's mode is kept against the umask: 0644 stays 0644, though 077 would cut a newly
    // made file down to 0600.
    QTest::newRow("a file all may read, under a private umask") << 0644 << 077 << 0644;
    QTest::newRow("set-user and set-group bits, not copied") << 06755 << 022 << 0755;
    // Without an old file the umask decides: 0666 without the bits of 022 is 0644, and in the next
    // row 0666 without those of 077 is 0600.
    QTest::newRow("a new file") << -1 << 022 << 0644;
    QTest::newRow("a new file, under a private umask") << -1 << 077 << 0600;
}

void tst_SaveFaults::temporaryFileIsTheOwnersAloneUntilItsRename()
{
    QFETCH(int, old);
    QFETCH(int, umask);
    QFETCH(int, mode);
    TestDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString file = folder + u"/"_s + KnowledgeFileName;
    const QByteArray path = QFile::encodeName(file);
    if (old >= 0) {
        QVERIFY(SaveKnowledgeFile(*saveLoopContents(0), file).ok());
        // Set by chmod after the save, because chmod takes the mode as given, while a file's
        // creation is subject to the umask.
        QVERIFY(::chmod(path.constData(), mode_t(old)) == 0);
    }
    const ObservedSave save = saveUnderTheShim(file, dir.filePath(u"calls.log"_s), {}, {}, umask);
    QCOMPARE(save.output, "ok\n"_ba);
    const QStringList created = save.calls.filter(u"create "_s);
    QCOMPARE(created.size(), 1);
    // The path is the second word of a line of the form "create path mode". The later lines are
    // picked out by this very path, as the end of the name is not known beforehand.
    const QString temporary = created[0].section(u' ', 1, 1);
    QVERIFY2(temporary.startsWith(file + u".askalot-saving-"_s), qPrintable(temporary));
    // Made for its owner alone, it is given its mode once, and has it as it is renamed.
    QCOMPARE(created[0], u"create %1 600"_s.arg(temporary));
    // The path is escaped because its dots would otherwise match any character. The list must then
    // be exactly one fchmod and one renaming, in that order, with modes in octal without a leading
    // zero, such as 640.
    const QStringList modes = save.calls.filter(QRegularExpression(
        u"^(fchmod|renaming) "_s + QRegularExpression::escape(temporary) + u" "_s));
    QCOMPARE(modes, QStringList({u"fchmod %1 %2"_s.arg(temporary).arg(mode, 0, 8),
                                 u"renaming %1 %2"_s.arg(temporary).arg(mode, 0, 8)}));
    struct stat status;
    QVERIFY(::stat(path.constData(), &status) == 0);
    // The mask keeps the set-user and set-group bits in view: if they were copied, the row with
    // 06755 would show here as 06755 and not as 0755.
    QCOMPARE(int(status.st_mode & 07777), mode);
}

void tst_SaveFaults::withoutTheExchangeTheSaveRenamesAsBefore_data()
{
    QTest::addColumn<int>("error");
    QTest::newRow("a kernel without renameat2") << ENOSYS;
    QTest::newRow("a file system that cannot exchange") << EINVAL;
}

void tst_SaveFaults::withoutTheExchangeTheSaveRenamesAsBefore()
{
    QFETCH(int, error);
    TestDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString file = folder + u"/"_s + KnowledgeFileName;
    QVERIFY(SaveKnowledgeFile(*saveLoopContents(0), file).ok());
    // The shim makes renameat2 fail with the row's error, so that a kernel and a file system that
    // do have the exchange act as if they had not.
    const QList<std::pair<QString, QString>> missing = {
        {u"ASKALOT_SHIM_FAIL_RENAMEAT2"_s, QString::number(error)}};
    // The helper must be told "checked", since that kind of save is the one that tries the
    // exchange.
    ObservedSave save =
        saveUnderTheShim(file, dir.filePath(u"calls.log"_s), missing, {u"checked"_s});
    QCOMPARE(save.output, "ok\n"_ba);
    const QStringList& calls = save.calls;
    // The search for the plain rename starts at the refusal, so a rename counts only if it came as
    // the answer to it.
    const qsizetype refused = indexOf(calls, u"renameat2 failed %1"_s.arg(error));
    QVERIFY2(refused >= 0, qPrintable(calls.join(u'\n')));
    qsizetype rename = -1;
    for (qsizetype c = refused; c < calls.size(); ++c) {
        if (calls[c].startsWith(u"rename "_s) && calls[c].endsWith(u" "_s + file))
            rename = c;
    }
    QVERIFY2(rename > refused, qPrintable(calls.join(u'\n')));
    QVERIFY2(indexOf(calls, u"fsync folder "_s + folder, rename) > rename,
             qPrintable(calls.join(u'\n')));
    auto m = std::make_unique<Module1>();
    QVERIFY(LoadKnowledgeFile(*m, file).ok());
    QCOMPARE(m->NoAnswer[1], u"an object this save brings"_s);
    QCOMPARE(othersIn(folder, {KnowledgeFileName}), QStringList());

    // The look before the rename is made all the same.
    const QByteArray before = readFile(file);
    save = saveUnderTheShim(file, dir.filePath(u"calls.log"_s), missing,
                            {u"written-in-place-after-the-check"_s});
    // Only the end is compared. The line before it tells what stat saw, and here stat is not
    // frozen, so that may vary.
    QVERIFY2(save.output.endsWith("\nchanged meanwhile\n"), save.output.constData());
    // The same size with other bytes is what the outside writer leaves behind: its write still
    // stands, and the save has not gone over it.
    QCOMPARE(readFile(file).size(), before.size());
    QVERIFY(readFile(file) != before);
    QCOMPARE(othersIn(folder, {KnowledgeFileName}), QStringList());
}

namespace {

// A disk of the kind named, "tmpfs" or "ext4", mounted in folder; empty with why set where it
// cannot be, and capable set where the machine could have mounted it.
struct RealDisk
{
    // The constructor sets exactly one of the two, and the methods go by whether tmpfs is set. Any
    // kind other than "tmpfs" is taken as ext4.
    std::unique_ptr<TinyDisk> tmpfs;
    std::unique_ptr<Ext4Image> ext4;
    QString why;
    bool capable = false;

    RealDisk(const QString& kind, const TestDir& dir)
    {
        if (kind == u"tmpfs"_s) {
            // At 16 MiB the disk has ample room, so that a save stopped here is stopped by the
            // other writer and not by a lack of space.
            tmpfs = std::make_unique<TinyDisk>(dir.filePath(u"disk"_s), 16 * 1024 * 1024);
            why = tmpfs->whyNot();
            capable = TinyDisk::machineCanMount();
        } else {
            ext4 =
                std::make_unique<Ext4Image>(dir.filePath(u"disk.img"_s), dir.filePath(u"disk"_s));
            why = ext4->whyNot();
            capable = Ext4Image::machineCanMount();
        }
    }
    bool isMounted() const { return tmpfs ? tmpfs->isMounted() : ext4->isMounted(); }
    QString filePath(const QString& name) const
    {
        return tmpfs ? tmpfs->filePath(name) : ext4->filePath(name);
    }
};

// How another program writes the knowledge file.
enum class Writer { InPlace, SameSize, ByRename };

} // namespace

void tst_SaveFaults::writeRightAfterTheLastLookIsSeen_data()
{
    QTest::addColumn<QString>("disk");
    QTest::newRow("tmpfs") << u"tmpfs"_s;
    QTest::newRow("ext4") << u"ext4"_s;
}

void tst_SaveFaults::writeRightAfterTheLastLookIsSeen()
{
    // A rename replaces whatever is at the name by then: the last look before it left a window
    // in which another program's write was lost without a word (86 of 760 tries on ext4).
    QFETCH(QString, disk);
    TestDir dir;
    const RealDisk real(disk, dir);
    if (!real.isMounted())
        SKIP_UNLESS_CAPABLE(real.capable, u"no "_s + disk + u" to save onto: "_s + real.why);
    const QString file = real.filePath(KnowledgeFileName);
    const QString folder = QFileInfo(file).absolutePath();
    for (const Writer writer : {Writer::InPlace, Writer::SameSize, Writer::ByRename}) {
        // Every round starts again from version 2, whatever the round before left, and the other
        // program then writes version 0, version 1 or version 2 with a changed byte, so its bytes
        // can be told from the old ones.
        QVERIFY(SaveKnowledgeFile(*saveLoopContents(2), file).ok());
        auto m = std::make_unique<Module1>();
        QVERIFY(LoadKnowledgeFile(*m, file).ok());
        m->NoAnswer[1] = u"an object this save brings"_s;
        // The check a save starts from: it finds the file as it was loaded. The write comes only
        // later, so this result is out of date when the new file is put in place.
        const FileCheck found = checkKnowledgeFile(m->fileStamp, file);
        QVERIFY(found.unchanged());
        QByteArray theirs = m->fileStamp.content;
        if (writer == Writer::SameSize)
            theirs[0] = 'X';
        else
            theirs = knowledgeBytes(*saveLoopContents(writer == Writer::InPlace ? 0 : 1));
        bool written = false;
        const SaveResult saved = KnowledgeFileSeam::saveWithWorkAtLastLook(*m, found, file, [&] {
            const QByteArray path = QFile::encodeName(file);
            const QByteArray spare = QFile::encodeName(real.filePath(u"theirs.tmp"_s));
            // Only the in-place writer cuts the file to nothing first. The same-size one writes
            // over the old bytes and leaves length and inode alone. The third fills a file of its
            // own on the same disk, because a rename cannot cross from one disk to another.
            const int fd =
                writer == Writer::ByRename
                    ? ::open(spare.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)
                    : ::open(path.constData(),
                             O_WRONLY | O_CLOEXEC | (writer == Writer::InPlace ? O_TRUNC : 0));
            // The outcome is kept for a check after the save, as a QVERIFY in the lambda would
            // leave only the lambda and not the test.
            written = fd >= 0 && ::write(fd, theirs.constData(), std::size_t(theirs.size())) ==
                                     ssize_t(theirs.size());
            ::close(fd);
            if (writer == Writer::ByRename)
                written = written && ::rename(spare.constData(), path.constData()) == 0;
        });
        QVERIFY(written);
        QCOMPARE(saved.outcome, SaveResult::ChangedMeanwhile);
        QVERIFY(readFile(file) == theirs);
        // Written in place, it is the very file that was there, put back.
        if (writer != Writer::ByRename)
            QCOMPARE(identityAt(file).inode, found.found.inode);
        QCOMPARE(othersIn(folder, {KnowledgeFileName}), QStringList());
        ++lateWritesSeen;
    }
}

void tst_SaveFaults::racingWriterIsNeverWrittenOver_data()
{
    QTest::addColumn<QString>("disk");
    QTest::newRow("tmpfs") << u"tmpfs"_s;
    QTest::newRow("ext4") << u"ext4"_s;
}

void tst_SaveFaults::racingWriterIsNeverWrittenOver()
{
    // Another program writes the file right after the save's new file is written, 0 to 400
    // microseconds later, in each of its ways: its write is seen, or comes after the save.
    QFETCH(QString, disk);
    TestDir dir;
    const RealDisk real(disk, dir);
    if (!real.isMounted())
        SKIP_UNLESS_CAPABLE(real.capable, u"no "_s + disk + u" to save onto: "_s + real.why);
    const QString folder = QFileInfo(real.filePath(KnowledgeFileName)).absolutePath();
    // With three writers on each of two disks this asks for 900 races where both disks can be
    // mounted.
    const QString tries = u"150"_s;
    for (const QString& writer : {u"in-place"_s, u"same-size"_s, u"by-rename"_s}) {
        QProcess race;
        race.start(
            QStringLiteral(ASKALOT_SAVERACE),
            {folder, tries, writer, QString::number(QRandomGenerator::global()->bounded(1000))});
        // A race that hangs fails after two minutes instead of holding up the whole run.
        QVERIFY(race.waitForFinished(120000));
        const QString told = QString::fromUtf8(race.readAllStandardOutput()).trimmed();
        const QRegularExpressionMatch figures =
            QRegularExpression(u"^tries (\\d+) lost (\\d+) stopped (\\d+) late (\\d+)$"_s)
                .match(told);
        QVERIFY2(figures.hasMatch(),
                 qPrintable(told + QString::fromUtf8(race.readAllStandardError())));
        // Only the lost writes must be zero. How many tries stop the save and how many writes come
        // late depends on timing, so those figures are reported but not judged.
        QVERIFY2(figures.captured(2) == u"0"_s,
                 qPrintable(disk + u", "_s + writer + u": "_s + told));
        qInfo("%s, written %s: %s", qPrintable(disk), qPrintable(writer), qPrintable(told));
        // Taken from what the helper reports and not from the number asked for: "tries 150 lost 0
        // stopped 90 late 60" adds 150 tries and 90 stops.
        raceTries += figures.captured(1).toLongLong();
        raceStops += figures.captured(3).toLongLong();
    }
}

// QtTest runs this after the last test, also when some were skipped or failed. The sum takes each
// fault once: kills during a save and temporary files are details of the kills and are left out,
// and the watched and raced saves have a line of their own.
void tst_SaveFaults::cleanupTestCase()
{
    qInfo("faults injected: %lld saves into a read-only folder failed, %lld saves onto a full "
          "disk failed, %lld saves with no room for a "
          "file failed, %lld savers killed (%lld of them in the middle of a save, %lld temporary "
          "files left behind, %lld of them removed by the next save), %lld folder syncs failed, "
          "%lld file syncs failed, %lld other failures told in plain words; %lld in all",
          readOnlyFaults, fullDiskFaults, noInodeFaults, kills, killsInASave, temporaryFilesLeft,
          temporaryFilesRemoved, folderSyncFaults, fileSyncFaults, plainWordFaults,
          readOnlyFaults + fullDiskFaults + noInodeFaults + kills + folderSyncFaults +
              fileSyncFaults + plainWordFaults);
    qInfo("saves watched: %lld with their system calls seen (the folder synced after the rename, "
          "before the save returned), %lld through a power cut on an ext4 disk, %lld with "
          "another program's write at their last look seen; %lld raced by another program's "
          "write, %lld of them seeing it and stopping, none writing over it",
          savesObserved, powerCuts, lateWritesSeen, raceTries, raceStops);
}

// The guiless main makes a core application only, so the test runs without a display. The moc file
// is included because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_SaveFaults)
#include "tst_savefaults.moc"
