// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "kb/SaveLoopContents.h"
#include "support/ReadOnlyFolder.h"
#include "support/Skips.h"
#include "support/TestDir.h"
#include "support/TinyDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <array>
#include <memory>

#include <signal.h>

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
    void cleanupTestCase();

private:
    qint64 readOnlyFaults = 0;
    qint64 fullDiskFaults = 0;
    qint64 noInodeFaults = 0;
    qint64 kills = 0;
    qint64 killsInASave = 0;
    qint64 temporaryFilesLeft = 0;
};

void tst_SaveFaults::readOnlyFolderKeepsTheOldFileAndSaysSo()
{
    TestDir dir;
    const QByteArray old = knowledgeBytes(*tablesOf(2, 10, 0));
    ReadOnlyFolder folder(dir.filePath(u"ro"_s), {{KnowledgeFileName, old}});
    if (!folder.isReadOnly())
        SKIP_UNLESS_CAPABLE(true, u"no read-only folder: "_s + folder.whyNot());
    for (int i = 1; i <= 10; ++i) {
        const SaveResult result =
            SaveKnowledgeFile(*tablesOf(i * 50, i, char(i)), folder.filePath(KnowledgeFileName));
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(folder.read(KnowledgeFileName) == old);
        ++readOnlyFaults;
    }
}

void tst_SaveFaults::fullDiskKeepsTheOldFileAndSaysSo()
{
    TestDir dir;
    TinyDisk disk(dir.filePath(u"disk"_s), 64 * 1024);
    if (!disk.isMounted())
        SKIP_UNLESS_CAPABLE(runningAsRoot(), u"no full disk to save onto: "_s + disk.whyNot());
    const QString file = disk.filePath(KnowledgeFileName);
    const QString filler = disk.filePath(u"filler"_s);
    QVERIFY(SaveKnowledgeFile(*tablesOf(1, 10, 0), file).ok);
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
        if (result.ok) {
            QVERIFY2(now == wanted,
                     qPrintable(u"a save reported as done left another file: %1 bytes of %2"_s
                                    .arg(now.size())
                                    .arg(wanted.size())));
            onDisk = wanted;
            ++saved;
        } else {
            QVERIFY(!result.error.isEmpty());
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
        SKIP_UNLESS_CAPABLE(runningAsRoot(), u"no disk without room for files: "_s + disk.whyNot());
    const QString file = disk.filePath(KnowledgeFileName);
    QVERIFY(SaveKnowledgeFile(*tablesOf(1, 10, 0), file).ok);
    const QByteArray old = readFile(file);

    for (int i = 1; i <= 5; ++i) {
        const SaveResult result = SaveKnowledgeFile(*tablesOf(i, 20, char(i)), file);
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(!result.message().isEmpty());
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
    QVERIFY(SaveKnowledgeFile(*saveLoopContents(0), file).ok);
    int version = 0;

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

        // A kill during a save may leave its temporary file behind, never another file.
        const QStringList left = othersIn(dir.path(), {KnowledgeFileName});
        for (const QString& name : left) {
            QVERIFY2(name.startsWith(KnowledgeFileName + u'.'), qPrintable(name));
            QVERIFY(QFile::remove(dir.filePath(name)));
        }
        temporaryFilesLeft += left.size();
    }
}

void tst_SaveFaults::cleanupTestCase()
{
    qInfo("faults injected: %lld saves into a read-only folder failed, %lld saves onto a full "
          "disk failed, %lld saves with no room for a "
          "file failed, %lld savers killed (%lld of them in the middle of a save, %lld temporary "
          "files left behind); %lld in all",
          readOnlyFaults, fullDiskFaults, noInodeFaults, kills, killsInASave, temporaryFilesLeft,
          readOnlyFaults + fullDiskFaults + noInodeFaults + kills);
}

QTEST_GUILESS_MAIN(tst_SaveFaults)
#include "tst_savefaults.moc"
