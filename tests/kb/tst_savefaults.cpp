// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeFile.h"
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
#include <QTest>
#include <QThread>

#include <array>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tables of count positions whose texts are length characters long.
std::unique_ptr<Module1> tablesOf(int count, int length, char fill)
{
    auto m = std::make_unique<Module1>();
    m->PositionCount = qint16(count);
    for (int p = 1; p <= count; ++p) {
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

// failing names the shim's switch for the syncs that are to fail with error.
ObservedSave saveUnderTheShim(const QString& file, const QString& log, int error = 0,
                              const QString& failing = u"ASKALOT_SHIM_FAIL_FOLDER_SYNC"_s)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    preloadLibrary(environment, QStringLiteral(ASKALOT_SYSCALLSHIM));
    environment.insert(u"ASKALOT_SHIM_LOG"_s, log);
    if (error)
        environment.insert(failing, QString::number(error));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(ASKALOT_SAVEONCE), {file});
    ObservedSave observed;
    if (!child.waitForFinished(30000))
        return observed;
    observed.output = child.readAllStandardOutput();
    observed.calls = QString::fromUtf8(readFile(log)).split(u'\n', Qt::SkipEmptyParts);
    QFile::remove(log);
    return observed;
}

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
    QStringList others = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : named)
        others.removeAll(name);
    return others;
}

} // namespace

class tst_SaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyFolderKeepsTheOldFileAndSaysSo();
    void fullDiskKeepsTheOldFileAndSaysSo();
    void noRoomForTheTemporaryFileKeepsTheOldFile();
    void killedWhileSavingLeavesTheOldFileOrTheNew();
    void folderIsSyncedAfterTheRenameBeforeTheSaveCounts();
    void failedFolderSyncIsNotADoneSave();
    void failedFileSyncKeepsTheOldFile_data();
    void failedFileSyncKeepsTheOldFile();
    void saveOutlivesAPowerCutOnARealDisk();
    void failuresAreToldInPlainWords_data();
    void failuresAreToldInPlainWords();
    void cleanupTestCase();

private:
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
};

void tst_SaveFaults::readOnlyFolderKeepsTheOldFileAndSaysSo()
{
    TestDir dir;
    const QByteArray old = knowledgeBytes(*tablesOf(2, 10, 0));
    ReadOnlyFolder folder(dir.filePath(u"ro"_s), {{KnowledgeFileName, old}});
    if (!folder.isReadOnly())
        SKIP_UNLESS_CAPABLE(ReadOnlyFolder::machineCanMakeOne(),
                            u"no read-only folder: "_s + folder.whyNot());
    for (int i = 1; i <= 10; ++i) {
        const SaveResult result =
            SaveKnowledgeFile(*tablesOf(i * 50, i, char(i)), folder.filePath(KnowledgeFileName));
        QVERIFY(!result.ok());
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
    QByteArray onDisk = readFile(file);

    QRandomGenerator rng(64);
    int saved = 0;
    for (int i = 0; i < 80; ++i) {
        // Now and then another file takes part of the room that is left.
        if (rng.bounded(2)) {
            QFile other(filler);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write(QByteArray(int(rng.bounded(64 * 1024)), 'f')); // as much as fits
        }
        const auto m = tablesOf(1 + int(rng.bounded(400)), 1 + int(rng.bounded(60)), char(i));
        const QByteArray wanted = knowledgeBytes(*m);
        const SaveResult result = SaveKnowledgeFile(*m, file);
        const QByteArray now = readFile(file);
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
        QCOMPARE(othersIn(disk.filePath(u"."_s), {KnowledgeFileName, u"filler"_s}), QStringList());
        QFile::remove(filler);
    }
    QVERIFY2(saved > 0 && fullDiskFaults > 0,
             qPrintable(u"%1 saves fitted, %2 did not"_s.arg(saved).arg(fullDiskFaults)));
}

void tst_SaveFaults::noRoomForTheTemporaryFileKeepsTheOldFile()
{
    // Room for the folder itself and the old file, and for no other file.
    TestDir dir;
    TinyDisk disk(dir.filePath(u"disk"_s), 1024 * 1024, 2);
    if (!disk.isMounted())
        SKIP_UNLESS_CAPABLE(TinyDisk::machineCanMount(),
                            u"no disk without room for files: "_s + disk.whyNot());
    const QString file = disk.filePath(KnowledgeFileName);
    QVERIFY(SaveKnowledgeFile(*tablesOf(1, 10, 0), file).ok());
    const QByteArray old = readFile(file);

    for (int i = 1; i <= 5; ++i) {
        const SaveResult result = SaveKnowledgeFile(*tablesOf(i, 20, char(i)), file);
        QVERIFY(!result.ok());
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
    for (int v = 0; v < 3; ++v)
        versions[std::size_t(v)] = knowledgeBytes(*saveLoopContents(v));
    QVERIFY(SaveKnowledgeFile(*saveLoopContents(0), file).ok());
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
        const int saves = int(rng.bounded(3));
        while (out.count("saved") < saves && child.waitForReadyRead(10000))
            out += child.readAllStandardOutput();
        QThread::usleep(rng.bounded(20000));
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(10000));
        ++kills;
        out += child.readAllStandardOutput();
        const QByteArray errors = child.readAllStandardError();
        QVERIFY2(errors.isEmpty(), errors.constData());

        // The last version the child reported saved, or the one before it started.
        int last = version;
        bool inASave = false;
        for (const QByteArray& line : out.split('\n')) {
            if (line.startsWith("saved "))
                last = line.mid(6).toInt();
            if (!line.isEmpty())
                inASave = line.startsWith("saving ");
        }
        killsInASave += inASave ? 1 : 0;
        const QByteArray now = readFile(file);
        const bool old = now == versions[std::size_t(last % 3)];
        QVERIFY2(
            old || now == versions[std::size_t((last + 1) % 3)],
            qPrintable(u"after kill %1 the file is neither version %2 nor %3 (%4 bytes)"_s.arg(i)
                           .arg(last)
                           .arg(last + 1)
                           .arg(now.size())));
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
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString file = folder + u"/"_s + KnowledgeFileName;
    QVERIFY(SaveKnowledgeFile(*saveLoopContents(0), file).ok());
    for (int i = 0; i < 5; ++i) {
        const ObservedSave save = saveUnderTheShim(file, dir.filePath(u"calls.log"_s));
        QCOMPARE(save.output, "ok\n"_ba);
        const QStringList& calls = save.calls;
        qsizetype rename = -1;
        for (qsizetype c = 0; c < calls.size(); ++c) {
            if (calls[c].startsWith(u"rename "_s) && calls[c].endsWith(u" "_s + file))
                rename = c;
        }
        QVERIFY2(rename >= 0, qPrintable(calls.join(u'\n')));
        // The new file's bytes reach the disk before it takes the old one's place...
        bool dataSynced = false;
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

void tst_SaveFaults::failedFolderSyncIsNotADoneSave()
{
    TestDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString file = folder + u"/"_s + KnowledgeFileName;
    QVERIFY(SaveKnowledgeFile(*saveLoopContents(0), file).ok());
    const ObservedSave save = saveUnderTheShim(file, dir.filePath(u"calls.log"_s), EIO);
    QCOMPARE(QString::fromUtf8(save.output),
             u"failed\nThe knowledge file, Objects.lst, has been written, but the system could "
             "not make sure that the disk keeps it: the disk reported an error while writing."
             "\r\n\r\nIf the computer loses power in the next few seconds, the file may come "
             "back as it was before. The game keeps what it knows until it ends, and saves it "
             "again at the next lesson or the next closing of the editor.\n"_s);
    QVERIFY(indexOf(save.calls, u"fsync folder "_s + folder) >= 0);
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
    QVERIFY2(save.calls.filter(u"sync file "_s).size() > 0, qPrintable(save.calls.join(u'\n')));
    QCOMPARE(QString::fromUtf8(save.output),
             u"failed\nThe knowledge file, Objects.lst, could not be saved: "_s + reason +
                 u"\r\n\r\nThe file keeps what it held before. The changes since it was last "
                 "saved stay in the game until it ends, and are saved at the next lesson or the "
                 "next closing of the editor, if the file can be written by then.\n"_s);
    QVERIFY(readFile(file) == old);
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
    const QByteArray first = readFile(file);

    // First the fault itself, to show that this disk can show it: a save that syncs its file
    // and renames it, but not the folder, is gone after the power cut.
    {
        QFile bare(disk.filePath(u"bare.tmp"_s));
        QVERIFY(bare.open(QIODevice::WriteOnly));
        QVERIFY(bare.write(knowledgeBytes(*saveLoopContents(2))) > 0);
        QVERIFY(::fsync(bare.handle()) == 0);
        bare.close();
        QVERIFY(::rename(QFile::encodeName(bare.fileName()).constData(),
                         QFile::encodeName(file).constData()) == 0);
        const auto cut = disk.powerCut(dir.filePath(u"cut1.img"_s), dir.filePath(u"cut1"_s));
        QVERIFY(cut && cut->isMounted());
        if (readFile(cut->filePath(KnowledgeFileName)) != first) {
            SKIP_UNLESS_CAPABLE(false, u"this file system keeps a rename without the folder "
                                       "synced, so a power cut cannot show the fault"_s);
        }
    }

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
    bool immutable = false;
    switch (Fault(fault)) {
    case Fault::WriteProtected:
        dir.write(KnowledgeFileName, old);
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
        file = dir.filePath(QString(250, u'k'));
        dir.write(QString(250, u'k'), old);
        break;
    }

    const SaveResult result = SaveKnowledgeFile(*saveLoopContents(1), file);
    if (immutable)
        QVERIFY(setImmutable(file, false));
    QVERIFY(!result.ok());
    QCOMPARE(result.error, reason);
    const QString message = result.message();
    QVERIFY2(
        message.startsWith(u"The knowledge file, Objects.lst, could not be saved: "_s + reason),
        qPrintable(message));
    if (Fault(fault) != Fault::FolderInItsPlace)
        QVERIFY(readFile(file) == old);
    ++plainWordFaults;
}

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
          "before the save returned), %lld through a power cut on an ext4 disk",
          savesObserved, powerCuts);
}

QTEST_GUILESS_MAIN(tst_SaveFaults)
#include "tst_savefaults.moc"
