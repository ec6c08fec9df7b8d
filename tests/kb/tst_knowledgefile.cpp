// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/Charset.h"
#include "kb/KnowledgeFile.h"
#include "kb/KnowledgeFileSeam.h"
#include "kb/Module1.h"
#include "support/Hangs.h"
#include "support/OtherUser.h"
#include "support/ReadOnlyFolder.h"
#include "support/Skips.h"
#include "support/TestDir.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Tests loading the knowledge file into the tables, looking again for changes made by other
// programs, and saving, down to exact bytes and message texts. Qt Test calls init() before a test
// row and cleanup() after it, so a row starts with a new folder in dir and new tables in m. A slot
// ending in _data fills the rows which the slot of the same name fetches. The usual path is to put
// bytes in the folder, run a load, check or save, then compare the status, the tables and what is
// left on the disk.
class tst_KnowledgeFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsThreeLinesAPosition_data();
    void loadsThreeLinesAPosition();
    void missingFileLeavesTheTablesAlone();
    void whatIsNoPlainFileIsRefusedUnopened_data();
    void whatIsNoPlainFileIsRefusedUnopened();
    void fileThatCannotBeReadIsNotToldAsMissing();
    void linkToAPlainFileLoads();
    void malformedFileIsRefusedWhole_data();
    void malformedFileIsRefusedWhole();
    void malformedFileMessagesSayWhatIsWrong_data();
    void malformedFileMessagesSayWhatIsWrong();
    void hugeFileIsRefusedWithoutReadingItAll();
    void longestLinesLoadAndSaveBack();
    void lineLongerThanTheBoundIsRefusedWithItsNumber_data();
    void lineLongerThanTheBoundIsRefusedWithItsNumber();
    void fileBeyondTheSizeLimitIsRefusedUnread();
    void saveWritesCrLfLinesAndNothingElse();
    void saveAndLoadGiveBackEveryText();
    void everyByteButLineEndsSurvivesLoadAndSave();
    void saveFailureLeavesTheOldFile_data();
    void saveFailureLeavesTheOldFile();
    void unstorableCharacterFailsTheSaveAndSaysWhere();
    void textTheFileCannotHoldFailsTheSave_data();
    void textTheFileCannotHoldFailsTheSave();
    void positionCountOutsideTheTablesFailsTheSave_data();
    void positionCountOutsideTheTablesFailsTheSave();
    void loadClearsPositionsPastTheFile();
    void loadAndSaveRememberWhatTheFileHolds();
    void fileCheckTellsWhatBecameOfTheFile_data();
    void fileCheckTellsWhatBecameOfTheFile();
    void fileCheckQuestionsSayWhatHappened();
    void changeRightAfterTheLastCheckIsNeverWrittenOver_data();
    void changeRightAfterTheLastCheckIsNeverWrittenOver();
    void leftoverTemporaryFilesAreRemovedAndNothingElse();
    void leftoversOfALinkedFileAreThoseBesideItsTarget();
    void leftoverNamedFileOfAnotherUserIsKept();
    void notSavedMessageSaysWhetherAnythingIsLost();
    void shippedFileLoadsAndSavesBackByteForByte();

private:
    std::unique_ptr<TestDir> dir;
    std::unique_ptr<Module1> m;
};

// Runs before each row, not once for a test function, so a row does not see files or tables of the
// one before. Tests rely on the start state of a new Module1: PositionCount is 0 and fileStamp is
// not known.
void tst_KnowledgeFile::init()
{
    // The old folder goes first: in the assignment alone, make_unique would build the new TestDir
    // before the old one is destroyed.
    dir.reset();
    dir = std::make_unique<TestDir>();
    m = std::make_unique<Module1>();
}

// Qt Test calls this after a failed or skipped row too, so a QVERIFY that returns early does not
// leave its folder or tables to the next row.
void tst_KnowledgeFile::cleanup()
{
    m.reset();
    dir.reset();
}

void tst_KnowledgeFile::loadsThreeLinesAPosition_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("texts"); // question, yes, no for each position
    QTest::newRow("one position") << "Is it alive\r\na cow\r\na rock\r\n"_ba
                                  << QStringList{u"Is it alive"_s, u"a cow"_s, u"a rock"_s};
    // The last line counts though nothing ends it, so these are three lines as well.
    QTest::newRow("no line end after the last line")
        << "Is it alive\r\na cow\r\na rock"_ba
        << QStringList{u"Is it alive"_s, u"a cow"_s, u"a rock"_s};
    QTest::newRow("LF alone") << "Is it alive\na cow\na rock\n"_ba
                              << QStringList{u"Is it alive"_s, u"a cow"_s, u"a rock"_s};
    // An empty line is an empty text and keeps its place. Dropping it would leave five lines,
    // which is no multiple of three.
    QTest::newRow("empty line in the middle")
        << "q1\r\n\r\n*2\r\nq2\r\nyes\r\nno\r\n"_ba
        << QStringList{u"q1"_s, QString(), u"*2"_s, u"q2"_s, u"yes"_s, u"no"_s};
    QTest::newRow("spaces kept") << "  is it big \r\n a cow\r\nrock  \r\n"_ba
                                 << QStringList{u"  is it big "_s, u" a cow"_s, u"rock  "_s};
    // Only a CR directly before an LF belongs to the line end. Of the two CRs after c the second
    // goes and the first stays; no LF follows the one after d, so it stays too.
    QTest::newRow("lone CR is part of the text")
        << "a\rb\r\nc\r\r\nd\r"_ba << QStringList{u"a\rb"_s, u"c\r"_s, u"d\r"_s};
    // The last e of the second line is written as a hex escape, because a plain e after the escape
    // for é would be read as one more hex digit of it. Byte 0x80 is the euro sign in windows-1252
    // but a control character in Latin-1, so this row tells the two apart.
    QTest::newRow("windows-1252 text")
        << "Is it a caf\xe9\r\na cr\xe8me br\xfbl\xe9\x65\r\n\x80uro coin\r\n"_ba
        << QStringList{u"Is it a café"_s, u"a crème brûlée"_s, u"€uro coin"_s};
}

void tst_KnowledgeFile::loadsThreeLinesAPosition()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, texts);
    // The load below names no path, so it must find this file by its default name and place.
    dir->write(KnowledgeFileName, file);

    const LoadResult result = LoadKnowledgeFile(*m);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    // Position p has its texts from index 3 * (p - 1) on: of six texts, position 2 takes numbers
    // 3, 4 and 5.
    QCOMPARE(int(m->PositionCount), int(texts.size() / 3));
    for (int p = 1; p <= m->PositionCount; ++p) {
        QCOMPARE(m->QuestionText[p], texts[3 * (p - 1)]);
        QCOMPARE(m->YesAnswer[p], texts[3 * (p - 1) + 1]);
        QCOMPARE(m->NoAnswer[p], texts[3 * (p - 1) + 2]);
    }
    // Positions count from 1, and a load must not put the first question into entry 0.
    QVERIFY(m->QuestionText[0].isEmpty());
}

// A load that finds no file must change nothing. The tables are filled by hand first, so a loader
// that cleared them before opening the file would be caught.
void tst_KnowledgeFile::missingFileLeavesTheTablesAlone()
{
    m->PositionCount = 2;
    m->QuestionText[1] = u"kept"_s;
    const LoadResult result = LoadKnowledgeFile(*m);
    QCOMPARE(result.status, LoadResult::CannotOpen);
    QCOMPARE(result.message(), u"A required file, Objects.lst, was not found."_s);
    QCOMPARE(int(m->PositionCount), 2);
    QCOMPARE(m->QuestionText[1], u"kept"_s);
    // The stamp stays unknown, so a file that turns up later counts as changed when
    // checkKnowledgeFile() looks.
    QVERIFY(!m->fileStamp.known);

    // A link that leads nowhere is as missing as a file that is not there.
    QVERIFY(QFile::link(dir->filePath(u"gone"_s), dir->filePath(KnowledgeFileName)));
    QCOMPARE(LoadKnowledgeFile(*m).message(), u"A required file, Objects.lst, was not found."_s);
}

namespace {

// What stands at the knowledge file's path in place of a plain file. The rows carry it as an int
// and the test casts it back.
enum class NotAFile { Folder, Pipe, LinkToPipe, LinkToDevice, Socket };

// Leaves a Unix socket file at path by binding a socket to it. Returns false if there is no socket
// to be had, if the path does not fit into sun_path, or if bind() fails, for instance because the
// name is taken.
bool makeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    // The size check leaves at least one byte after the name, and the struct was zeroed, so the
    // path is NUL-terminated without copying a terminator.
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd); // the socket file stays
    return bound;
}

} // namespace

void tst_KnowledgeFile::whatIsNoPlainFileIsRefusedUnopened_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("what");
    // A named pipe made START wait in the open for ever, and a device such as /dev/zero read
    // on without end.
    QTest::newRow("a folder") << int(NotAFile::Folder) << u"a folder"_s;
    QTest::newRow("a named pipe") << int(NotAFile::Pipe) << u"a named pipe (FIFO)"_s;
    // The message is the same as for the pipe itself: what counts is where the link leads.
    QTest::newRow("a link to a named pipe")
        << int(NotAFile::LinkToPipe) << u"a named pipe (FIFO)"_s;
    QTest::newRow("a link to a device") << int(NotAFile::LinkToDevice) << u"a device"_s;
    QTest::newRow("a socket") << int(NotAFile::Socket) << u"a socket"_s;
}

void tst_KnowledgeFile::whatIsNoPlainFileIsRefusedUnopened()
{
    QFETCH(int, kind);
    QFETCH(QString, what);
    const QString file = dir->filePath(KnowledgeFileName);
    // Declared outside the switch so that the guard is still alive when wasOpened() is asked after
    // the load.
    std::unique_ptr<FifoGuard> pipe;
    switch (NotAFile(kind)) {
    case NotAFile::Folder:
        QVERIFY(QDir(dir->path()).mkdir(KnowledgeFileName));
        break;
    case NotAFile::Pipe:
        pipe = std::make_unique<FifoGuard>(file);
        break;
    case NotAFile::LinkToPipe:
        pipe = std::make_unique<FifoGuard>(dir->filePath(u"pipe"_s));
        QVERIFY(QFile::link(dir->filePath(u"pipe"_s), file));
        break;
    // Creating a device node usually takes privileges, so the row stops here with the reason if it
    // cannot be done. The braces end the scope of why, since a jump to a later case label may not
    // pass its initialisation.
    case NotAFile::LinkToDevice: {
        QString why;
        if (!makeDeviceFile(dir->filePath(u"zero"_s), &why))
            SKIP_UNLESS_CAPABLE(false, why);
        QVERIFY(QFile::link(dir->filePath(u"zero"_s), file));
        break;
    }
    case NotAFile::Socket:
        QVERIFY(makeSocket(file));
        break;
    }
    // Without a working pipe the row would prove nothing. In the rows that need no pipe the
    // pointer is null.
    QVERIFY(!pipe || pipe->isValid());
    m->PositionCount = 1;
    m->QuestionText[1] = u"kept"_s;

    LoadResult result;
    {
        // The block ends the deadline right after the load, so neither the set-up nor the
        // comparisons are timed.
        const Deadline deadline(10000, u"loading "_s + what + u" as the knowledge file"_s);
        result = LoadKnowledgeFile(*m);
    }
    // Coming back in time is not enough: opening a pipe for reading may succeed at once if a
    // writer happens to be there, and that is still an open the loader must not make.
    QVERIFY2(!pipe || !pipe->wasOpened(), "the named pipe was opened");
    QCOMPARE(result.status, LoadResult::CannotRead);
    QCOMPARE(result.message(), u"The knowledge file, Objects.lst, cannot be read: it is "_s + what +
                                   u", not a file."_s);
    QCOMPARE(int(m->PositionCount), 1);
    QCOMPARE(m->QuestionText[1], u"kept"_s);
}

// Root can read a file whatever its mode bits say, so the load runs as an unprivileged user even
// when the tests run as root.
void tst_KnowledgeFile::fileThatCannotBeReadIsNotToldAsMissing()
{
    dir->write(KnowledgeFileName, "q\r\ny\r\nn\r\n"_ba);
    QVERIFY(QFile::setPermissions(dir->filePath(KnowledgeFileName), {}));
    // The user who tries must be able to reach the file, if not to read it.
    QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ExeGroup |
                                                   QFile::ExeOther));
    QString whyNot;
    // The lambda loads into tables of its own and hands back just the message. A reason in whyNot
    // means that the message tells nothing, so whyNot is tested first.
    const QString message = asUnprivilegedUser(
        [] {
            Module1 tables;
            return LoadKnowledgeFile(tables, KnowledgeFileName).message();
        },
        &whyNot);
    QVERIFY2(whyNot.isEmpty(), qPrintable(whyNot));
    QCOMPARE(message, u"The knowledge file, Objects.lst, cannot be read: you have no permission "
                      "to read it."_s);
}

// The counterpart of the refused links: a link is judged by its target, so one that leads to a
// plain file is followed.
void tst_KnowledgeFile::linkToAPlainFileLoads()
{
    dir->write(u"real.lst"_s, "q\r\ny\r\nn\r\n"_ba);
    QVERIFY(QFile::link(dir->filePath(u"real.lst"_s), dir->filePath(KnowledgeFileName)));
    QVERIFY(LoadKnowledgeFile(*m).ok());
    QCOMPARE(m->NoAnswer[1], u"n"_s);
}

void tst_KnowledgeFile::malformedFileIsRefusedWhole_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << QByteArray() << int(LoadResult::Empty) << 0;
    QTest::newRow("one line") << "Is it alive\r\n"_ba << int(LoadResult::BadLineCount) << 1;
    // A single line end makes one empty line, so this file is not Empty; it fails because 1 is no
    // multiple of three.
    QTest::newRow("a lone line end") << "\r\n"_ba << int(LoadResult::BadLineCount) << 1;
    // The further line end counts as a fourth line. Empty lines at the end are not trimmed, as an
    // empty line may be a text.
    QTest::newRow("extra empty line at the end")
        << "q\r\ny\r\nn\r\n\r\n"_ba << int(LoadResult::BadLineCount) << 4;
    QTest::newRow("five lines") << "q\r\ny\r\nn\r\nq\r\ny"_ba << int(LoadResult::BadLineCount) << 5;
    QByteArray many;
    for (int i = 0; i < 3003; ++i)
        many += "x\r\n";
    // The file has 3003 lines, but counting stops at the first one past 3000, so 3001 is expected.
    QTest::newRow("1001 positions") << many << int(LoadResult::TooManyPositions) << 3001;
    // As 37 is odd, 256 steps give each byte value once, with the LF at step 194. The 4000 bytes
    // are 15 such rounds and 160 bytes more, too few to reach another LF. So there are 15 ended
    // lines and a rest, 16 in all, which is no multiple of three.
    QByteArray binary;
    for (int i = 0; i < 4000; ++i)
        binary += char((i * 37) % 256);
    QTest::newRow("binary junk") << binary << int(LoadResult::BadLineCount) << 16;
}

// A refused file must leave no trace in the tables. Position 1 is set by hand and has to survive,
// so lines may not go into the tables before the whole file has been accepted.
void tst_KnowledgeFile::malformedFileIsRefusedWhole()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(int, lines);
    dir->write(KnowledgeFileName, file);
    m->PositionCount = 1;
    m->QuestionText[1] = u"before"_s;

    const LoadResult result = LoadKnowledgeFile(*m);
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.lineCount, qint64(lines));
    QCOMPARE(int(m->PositionCount), 1);
    QCOMPARE(m->QuestionText[1], u"before"_s);
    QCOMPARE(dir->read(KnowledgeFileName), file); // never rewritten
}

void tst_KnowledgeFile::malformedFileMessagesSayWhatIsWrong_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << int(LoadResult::Empty) << 0
                           << u"The knowledge file, Objects.lst, is empty.\r\nIt must hold three "
                              "lines for each position."_s;
    QTest::newRow("one line") << int(LoadResult::BadLineCount) << 1
                              << u"The knowledge file, Objects.lst, has 1 line.\r\nIt must hold "
                                 "three lines for each position, so its number of lines must be "
                                 "a multiple of three."_s;
    QTest::newRow("seven lines") << int(LoadResult::BadLineCount) << 7
                                 << u"The knowledge file, Objects.lst, has 7 lines.\r\nIt must "
                                    "hold three lines for each position, so its number of lines "
                                    "must be a multiple of three."_s;
    QTest::newRow("too many") << int(LoadResult::TooManyPositions) << 3001
                              << u"The knowledge file, Objects.lst, holds more than 1000 "
                                 "positions.\r\nThe program can hold at most 1000."_s;
}

// For these statuses the text depends on status and lineCount alone, so a result put together by
// hand will do and no file is needed.
void tst_KnowledgeFile::malformedFileMessagesSayWhatIsWrong()
{
    QFETCH(int, status);
    QFETCH(int, lines);
    QFETCH(QString, message);
    LoadResult result;
    result.status = LoadResult::Status(status);
    result.lineCount = lines;
    QCOMPARE(result.message(), message);
}

void tst_KnowledgeFile::hugeFileIsRefusedWithoutReadingItAll()
{
    // 10 MB of short lines: refused as too many positions after 3001 lines.
    QByteArray lines;
    lines.reserve(10 * 1024 * 1024);
    while (lines.size() < 10 * 1024 * 1024)
        lines += "a line of text\r\n";
    // readKnowledge() reads from a QIODevice, so a buffer can take the place of the file, and its
    // pos() tells how much was read.
    QBuffer buffer(&lines);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(readKnowledge(buffer, *m).status, LoadResult::TooManyPositions);
    QVERIFY(buffer.pos() < 1024 * 1024);

    // A 10 MB single line is refused as soon as it has passed the longest line there can be.
    QByteArray oneLine(10 * 1024 * 1024, 'x');
    QBuffer single(&oneLine);
    QVERIFY(single.open(QIODevice::ReadOnly));
    const LoadResult result = readKnowledge(single, *m);
    QCOMPARE(result.status, LoadResult::LineTooLong);
    QCOMPARE(result.longLine, qint64(1));
    // Leaves room for reading ahead in blocks past the 4096 characters allowed. A loader that
    // first gathered the whole line would stand at 10 MB.
    QVERIFY(single.pos() <= 128 * 1024);
    // Neither of the two refused reads has put a position into the new tables.
    QCOMPARE(int(m->PositionCount), 0);
}

void tst_KnowledgeFile::longestLinesLoadAndSaveBack()
{
    // Three lines of the longest length taken, with any bytes in them, are one position.
    const QByteArray question(MaxLineLength, 'q');
    // NUL is text like other bytes. Code that took the line for a C string would give back an
    // empty answer.
    const QByteArray yes(MaxLineLength, '\0');
    QByteArray no(MaxLineLength, 'n');
    // A CR inside the line has no LF after it, so it belongs to the text and must come back in its
    // place.
    no[1] = '\r';
    const QByteArray file = question + "\r\n" + yes + "\r\n" + no + "\r\n";
    dir->write(KnowledgeFileName, file);

    const LoadResult result = LoadKnowledgeFile(*m);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    QCOMPARE(int(m->PositionCount), 1);
    QCOMPARE(m->QuestionText[1].size(), question.size());
    QCOMPARE(m->YesAnswer[1], QString(yes.size(), QChar(0)));
    QCOMPARE(m->NoAnswer[1][1], QChar(u'\r'));
    QVERIFY(SaveKnowledgeFile(*m).ok());
    QVERIFY(dir->read(KnowledgeFileName) == file);
}

void tst_KnowledgeFile::lineLongerThanTheBoundIsRefusedWithItsNumber_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line"); // 0: the file loads
    const QByteArray longest(MaxLineLength, 'x');
    const QByteArray position = "q\r\ny\r\nn\r\n";
    QTest::newRow("the first line, one too long") << longest + "x\r\ny\r\nn\r\n" << 1;
    QTest::newRow("the fifth line") << position + "q\r\n" + longest + "xx\r\nn\r\n" << 5;
    QTest::newRow("a last line without a line end") << position + "q\r\ny\r\n" + longest + "x" << 6;
    // The CR of the line end is not part of the text; a lone CR at the very end is.
    QTest::newRow("the longest line with CR LF") << position + "q\r\ny\r\n" + longest + "\r\n" << 0;
    QTest::newRow("the longest line with LF") << position + "q\ny\n" + longest + "\n" << 0;
    // With no LF to follow, the CR is the 4097th character of the line, one more than allowed.
    QTest::newRow("the longest line and a lone CR at the end")
        << position + "q\r\ny\r\n" + longest + "\r" << 6;
    // The longest line ending where the loader's first read of 64 KiB ends: its CR the last
    // byte of that read, its LF the first of the next. 19 lines come before it, 21 in all.
    QByteArray across = position;
    for (int i = 0; i < 15; ++i)
        across += QByteArray(4000, 'p') + "\r\n";
    // The 18 lines so far take 9 + 15 * 4002 = 60039 bytes. This one adds 1398 letters and a line
    // end, which makes 61439. The 4096 characters of the longest line then fill offsets 61439 to
    // 65534, and its CR lands on 65535, the last byte of the first 64 KiB.
    across += QByteArray(65535 - MaxLineLength - across.size() - 2, 'p') + "\r\n";
    QTest::newRow("the longest line's CR LF across two reads")
        << QByteArray(across + longest + "\r\nlast\r\n") << -1;
    QTest::newRow("a sparse 20 MB file of nothing") << QByteArray() << 1;
}

void tst_KnowledgeFile::lineLongerThanTheBoundIsRefusedWithItsNumber()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    if (file.isEmpty()) {
        QFile sparse(dir->filePath(KnowledgeFileName));
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        QVERIFY(sparse.resize(20 * 1024 * 1024)); // takes no room on the disk
    } else {
        dir->write(KnowledgeFileName, file);
    }
    m->PositionCount = 1;
    m->QuestionText[1] = u"before"_s;

    const LoadResult result = LoadKnowledgeFile(*m);
    if (line == 0) {
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(m->QuestionText[2].size(), 1);
        QCOMPARE(m->NoAnswer[2].size(), MaxLineLength);
        return;
    }
    if (line < 0) {
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QCOMPARE(m->YesAnswer[7], QString(MaxLineLength, u'x'));
        QCOMPARE(m->NoAnswer[7], u"last"_s);
        return;
    }
    QCOMPARE(result.status, LoadResult::LineTooLong);
    QCOMPARE(result.longLine, qint64(line));
    QCOMPARE(result.message(),
             u"The knowledge file, Objects.lst, has a line longer than 4096 characters: line "
             "%1.\r\nA question or an object is at most 75 characters long, so the file cannot "
             "be used."_s.arg(line));
    QCOMPARE(int(m->PositionCount), 1);
    QCOMPARE(m->QuestionText[1], u"before"_s);
    // No stamp is kept of a refused file, so a later check cannot take its bytes for those the
    // tables came from.
    QVERIFY(!m->fileStamp.known);
    // The sparse file is left out, as its row has no bytes to compare with.
    if (!file.isEmpty())
        QCOMPARE(dir->read(KnowledgeFileName), file); // never rewritten
}

void tst_KnowledgeFile::fileBeyondTheSizeLimitIsRefusedUnread()
{
    {
        // The block closes the file before the load, so that what was written has left QFile's
        // buffer.
        QFile file(dir->filePath(KnowledgeFileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("q\r\ny\r\nn\r\n") == 9);
        QVERIFY(file.resize(MaxKnowledgeFileSize + 1)); // sparse: takes no room on the disk
    }
    m->PositionCount = 1;
    m->QuestionText[1] = u"before"_s;
    const LoadResult result = LoadKnowledgeFile(*m);
    // The file starts with a whole position, followed by NULs that would make a line far too long.
    // TooLarge instead of LineTooLong shows that the size is looked at before the lines.
    QCOMPARE(result.status, LoadResult::TooLarge);
    QCOMPARE(result.message(), u"The knowledge file, Objects.lst, is larger than 256 MB, too large "
                               "to be a knowledge file."_s);
    QCOMPARE(int(m->PositionCount), 1);
    QCOMPARE(m->QuestionText[1], u"before"_s);
}

void tst_KnowledgeFile::saveWritesCrLfLinesAndNothingElse()
{
    m->PositionCount = 2;
    m->QuestionText[1] = u"Is it an animal"_s;
    m->YesAnswer[1] = u"*2"_s;
    m->NoAnswer[1] = u"a car"_s;
    m->QuestionText[2] = u"Does it purr"_s;
    m->YesAnswer[2] = u"a cat"_s;
    m->NoAnswer[2] = u"a dog"_s;
    // Lies past PositionCount, so a save must leave it out even though the table entry is filled.
    m->QuestionText[3] = u"not in the file"_s;
    // The old file is longer than the new one, so a save that wrote over its start without cutting
    // it off would leave some of these bytes at the end.
    dir->write(KnowledgeFileName, QByteArray(5000, 'z')); // a longer old file

    const SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY2(saved.ok(), qPrintable(saved.error));
    QCOMPARE(dir->read(KnowledgeFileName),
             "Is it an animal\r\n*2\r\na car\r\nDoes it purr\r\na cat\r\na dog\r\n"_ba);
    // One name in the folder means that the save has left no temporary file beside it.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{KnowledgeFileName});
}

void tst_KnowledgeFile::saveAndLoadGiveBackEveryText()
{
    m->PositionCount = Module1::MaxPositions;
    for (int p = 1; p <= Module1::MaxPositions; ++p) {
        m->QuestionText[p] = u"  question %1 "_s.arg(p);
        // Odd positions get a text such as *2 or *1000 and even ones an empty text, so empty lines
        // are spread over the whole file.
        m->YesAnswer[p] = p % 2 ? u"*%1"_s.arg(p + 1) : QString();
        // The pound sign is one byte in the file, and the tab at the end must not be trimmed.
        m->NoAnswer[p] = u"An Object £%1\t"_s.arg(p);
    }
    QVERIFY(SaveKnowledgeFile(*m).ok());
    QCOMPARE(dir->read(KnowledgeFileName).count("\r\n"), qsizetype(3000));

    Module1 loaded;
    QVERIFY(LoadKnowledgeFile(loaded).ok());
    QCOMPARE(int(loaded.PositionCount), 1000);
    // Starts at 0, the entry before the first position, to see that neither the save nor the load
    // moves the texts by one.
    for (int p = 0; p <= Module1::MaxPositions; ++p) {
        QCOMPARE(loaded.QuestionText[p], m->QuestionText[p]);
        QCOMPARE(loaded.YesAnswer[p], m->YesAnswer[p]);
        QCOMPARE(loaded.NoAnswer[p], m->NoAnswer[p]);
    }
}

// Windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D without a character. They must come back as
// well, so decoding may not turn them into a replacement character.
void tst_KnowledgeFile::everyByteButLineEndsSurvivesLoadAndSave()
{
    QByteArray question, yes, no;
    // The limits 86 and 172 spread the 254 values other than LF and CR over the three lines: 84 in
    // the question, 86 in the yes answer and 84 in the no answer.
    for (int b = 0; b < 256; ++b) {
        if (b == '\n' || b == '\r')
            continue;
        (b < 86 ? question : b < 172 ? yes : no) += char(b);
    }
    const QByteArray file = question + "\r\n" + yes + "\r\n" + no + "\r\n";
    dir->write(KnowledgeFileName, file);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    QVERIFY(SaveKnowledgeFile(*m).ok());
    QCOMPARE(dir->read(KnowledgeFileName), file);
}

void tst_KnowledgeFile::saveFailureLeavesTheOldFile_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only folder") << true;
    // No room for the temporary file's longer name beside the old one: fails for root too.
    QTest::newRow("no temporary file can be made") << false;
}

void tst_KnowledgeFile::saveFailureLeavesTheOldFile()
{
    QFETCH(bool, readOnlyFolder);
    const QByteArray old = "old\r\nfile\r\nkept\r\n"_ba;
    m->PositionCount = 1;
    m->QuestionText[1] = u"new"_s;

    SaveResult saved;
    QString file;
    if (readOnlyFolder) {
        ReadOnlyFolder folder(dir->filePath(u"ro"_s), {{KnowledgeFileName, old}});
        if (!folder.isReadOnly())
            SKIP_UNLESS_CAPABLE(ReadOnlyFolder::machineCanMakeOne(), folder.whyNot());
        file = folder.filePath(KnowledgeFileName);
        saved = SaveKnowledgeFile(*m, file);
        // Read inside the branch, while the folder object still exists.
        QCOMPARE(folder.read(KnowledgeFileName), old);
    } else {
        // A file name may usually have 255 bytes. These 250 fit, but the temporary file's name
        // adds ".askalot-saving-" and six characters, 22 more, and 272 do not.
        file = dir->filePath(QString(250, u'k'));
        dir->write(QString(250, u'k'), old);
        saved = SaveKnowledgeFile(*m, file);
        QCOMPARE(dir->read(QString(250, u'k')), old);
    }
    QVERIFY(!saved.ok());
    QVERIFY(!saved.error.isEmpty());
    // A failed save must leave the tables as they are, since they now hold the sole copy of what
    // was learnt.
    QCOMPARE(m->QuestionText[1], u"new"_s);
}

// The Greek letter has no byte in windows-1252. The save must fail and name the position and the
// character, not write a substitute such as a question mark, and the old file must stay.
void tst_KnowledgeFile::unstorableCharacterFailsTheSaveAndSaysWhere()
{
    const QByteArray old = "old\r\nfile\r\nkept\r\n"_ba;
    dir->write(KnowledgeFileName, old);
    m->PositionCount = 2;
    m->NoAnswer[2] = u"a \u03C0 pie"_s;

    const SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY(!saved.ok());
    QCOMPARE(saved.error, u"position 2 holds the character \"\u03C0\", which the knowledge file "
                          "cannot store."_s);
    QCOMPARE(dir->read(KnowledgeFileName), old);
}

void tst_KnowledgeFile::textTheFileCannotHoldFailsTheSave_data()
{
    QTest::addColumn<int>("field"); // 0 question, 1 yes answer, 2 no answer
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    // A line feed written as it stands would split the text over two lines and shift every
    // position after it: the file would no longer load, or would load other tables.
    QTest::newRow("line feed in a question")
        << 0 << u"Is it\nred"_s
        << u"position 2 holds a line break, which the knowledge file cannot store."_s;
    QTest::newRow("CR LF in an answer")
        << 1 << u"a\r\ncow"_s
        << u"position 2 holds a line break, which the knowledge file cannot store."_s;
    // This character takes two UTF-16 units. The error has to quote it whole, not one half of the
    // pair.
    QTest::newRow("character beyond 16 bits")
        << 2 << u"a \U0001F600"_s
        << u"position 2 holds the character \"\U0001F600\", which the knowledge file cannot "
           "store."_s;
}

void tst_KnowledgeFile::textTheFileCannotHoldFailsTheSave()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, error);
    const QByteArray old = "old\r\nfile\r\nkept\r\n"_ba;
    dir->write(KnowledgeFileName, old);
    // With three positions the bad text is in the middle, so the number in the error is neither
    // the first nor the last. The empty texts around it can be stored.
    m->PositionCount = 3;
    (field == 0 ? m->QuestionText : field == 1 ? m->YesAnswer : m->NoAnswer)[2] = text;

    const SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY(!saved.ok());
    QCOMPARE(saved.error, error);
    QCOMPARE(dir->read(KnowledgeFileName), old);
    QString bytesError;
    // knowledgeBytes() refuses with the same error and gives no bytes, so the fault is known
    // before there is something to write.
    QVERIFY(knowledgeBytes(*m, &bytesError).isEmpty());
    QCOMPARE(bytesError, error);
}

void tst_KnowledgeFile::positionCountOutsideTheTablesFailsTheSave_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    // An empty file is one the loader refuses: writing it would lose the knowledge.
    QTest::newRow("no position") << 0 << u"there is no position to save."_s;
    QTest::newRow("negative") << -3 << u"there is no position to save."_s;
    // The highest position is 1000, so the count has to be refused before the tables are read up
    // to it.
    QTest::newRow("past the tables") << 1001 << u"there are more than 1000 positions."_s;
}

void tst_KnowledgeFile::positionCountOutsideTheTablesFailsTheSave()
{
    QFETCH(int, count);
    QFETCH(QString, error);
    const QByteArray old = "old\r\nfile\r\nkept\r\n"_ba;
    dir->write(KnowledgeFileName, old);
    // The counts of the rows fit into 16 bits, so the cast hands them over unchanged.
    m->PositionCount = qint16(count);

    const SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY(!saved.ok());
    QCOMPARE(saved.error, error);
    QCOMPARE(dir->read(KnowledgeFileName), old);
}

// A load replaces the tables as a whole, not just the positions in the file. Text left in position
// 2 would otherwise show up again once PositionCount grows to 2.
void tst_KnowledgeFile::loadClearsPositionsPastTheFile()
{
    m->QuestionText[2] = u"left over"_s;
    dir->write(KnowledgeFileName, "q\r\ny\r\nn\r\n"_ba);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    QVERIFY(m->QuestionText[2].isEmpty());
}

// Works on a copy in the test folder, so the save does not write to the shipped file. Equal bytes
// also require that the shipped file ends its lines with CR LF, the last one included, since that
// is what a save writes.
void tst_KnowledgeFile::shippedFileLoadsAndSavesBackByteForByte()
{
    QFile shipped(QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray bytes = shipped.readAll();
    dir->write(KnowledgeFileName, bytes);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    QVERIFY(m->PositionCount >= 1);
    QVERIFY(SaveKnowledgeFile(*m).ok());
    QCOMPARE(dir->read(KnowledgeFileName), bytes);
}

void tst_KnowledgeFile::loadAndSaveRememberWhatTheFileHolds()
{
    const QByteArray file = "q\r\ny\r\nn\r\n"_ba;
    dir->write(KnowledgeFileName, file);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    QVERIFY(m->fileStamp.known);
    // The stamp keeps the bytes themselves, which is what lets a later check tell a changed file
    // from one merely written again.
    QCOMPARE(m->fileStamp.content, file);

    m->NoAnswer[1] = u"a rock"_s;
    const SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY(saved.ok());
    QVERIFY(saved.written.known);
    // The save hands its new stamp back in the result. It is compared with the disk and not with
    // the tables, so it must describe what was really written.
    QCOMPARE(saved.written.content, dir->read(KnowledgeFileName));
}

namespace {

// What happens to the file between the load and the check. The two NeverRead values leave out the
// load, so the stamp is still unknown when the check looks.
enum class Became {
    Untouched,
    RewrittenTheSame,
    TouchedOnly,
    OneByteChanged,
    Grown,
    Shrunk,
    Removed,
    Folder,
    Pipe,
    LinkToDevice,
    NeverReadAndThere,
    NeverReadAndNotThere,
};

} // namespace

void tst_KnowledgeFile::fileCheckTellsWhatBecameOfTheFile_data()
{
    QTest::addColumn<int>("became");
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("detail");
    // Same bytes lose nothing when written over, whatever the file's times say.
    QTest::newRow("untouched") << int(Became::Untouched) << int(FileCheck::Unchanged) << QString();
    QTest::newRow("rewritten with the same bytes")
        << int(Became::RewrittenTheSame) << int(FileCheck::Unchanged) << QString();
    QTest::newRow("touched") << int(Became::TouchedOnly) << int(FileCheck::Unchanged) << QString();
    // A lesson of another copy changes a few bytes, not always the size.
    QTest::newRow("one byte changed")
        << int(Became::OneByteChanged) << int(FileCheck::Changed) << QString();
    QTest::newRow("grown") << int(Became::Grown) << int(FileCheck::Changed) << QString();
    QTest::newRow("shrunk") << int(Became::Shrunk) << int(FileCheck::Changed) << QString();
    QTest::newRow("removed") << int(Became::Removed) << int(FileCheck::Removed) << QString();
    QTest::newRow("a folder now") << int(Became::Folder) << int(FileCheck::NotAFile)
                                  << u"a folder"_s;
    QTest::newRow("a named pipe now")
        << int(Became::Pipe) << int(FileCheck::NotAFile) << u"a named pipe (FIFO)"_s;
    QTest::newRow("a link to a device now")
        << int(Became::LinkToDevice) << int(FileCheck::NotAFile) << u"a device"_s;
    // If nothing was read before, a file that is there counts as changed, because a save would
    // write over content the game has not seen. With no file there is nothing to lose, so the next
    // row is unchanged.
    QTest::newRow("never read, and there")
        << int(Became::NeverReadAndThere) << int(FileCheck::Changed) << QString();
    QTest::newRow("never read, and not there")
        << int(Became::NeverReadAndNotThere) << int(FileCheck::Unchanged) << QString();
}

void tst_KnowledgeFile::fileCheckTellsWhatBecameOfTheFile()
{
    QFETCH(int, became);
    QFETCH(int, change);
    QFETCH(QString, detail);
    const QByteArray file = "Is it alive\r\na cow\r\na rock\r\n"_ba;
    const QString path = dir->filePath(KnowledgeFileName);
    dir->write(KnowledgeFileName, file);
    if (Became(became) != Became::NeverReadAndThere &&
        Became(became) != Became::NeverReadAndNotThere)
        QVERIFY(LoadKnowledgeFile(*m).ok());

    std::unique_ptr<FifoGuard> pipe;
    switch (Became(became)) {
    case Became::Untouched:
    case Became::NeverReadAndThere:
        break;
    case Became::RewrittenTheSame:
        // Removed first, so that the same bytes lie in a newly made file and not in the old one.
        QVERIFY(QFile::remove(path));
        dir->write(KnowledgeFileName, file);
        break;
    case Became::TouchedOnly: {
        QFile touched(path);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        // A whole day ahead, so that the row does not depend on how finely the file system keeps
        // its times.
        QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addDays(1),
                                    QFileDevice::FileModificationTime));
        break;
    }
    case Became::OneByteChanged:
        // Turning cow into cat keeps the size at 28 bytes, so comparing sizes would miss it.
        dir->write(KnowledgeFileName, "Is it alive\r\na cat\r\na rock\r\n"_ba);
        break;
    case Became::Grown:
        // The old 28 bytes are still the start of the 37, so comparing just the known length would
        // miss what was added.
        dir->write(KnowledgeFileName, file + "q\r\ny\r\nn\r\n");
        break;
    case Became::Shrunk:
        // The ten bytes left are no loadable knowledge file, and the answer is still Changed: the
        // check is about bytes, not about whether they would load.
        dir->write(KnowledgeFileName, file.left(10));
        break;
    case Became::Removed:
    case Became::NeverReadAndNotThere:
        QVERIFY(QFile::remove(path));
        break;
    case Became::Folder:
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir(dir->path()).mkdir(KnowledgeFileName));
        break;
    case Became::Pipe:
        QVERIFY(QFile::remove(path));
        pipe = std::make_unique<FifoGuard>(path);
        QVERIFY(pipe->isValid());
        break;
    case Became::LinkToDevice: {
        QVERIFY(QFile::remove(path));
        QString why;
        if (!makeDeviceFile(dir->filePath(u"zero"_s), &why))
            SKIP_UNLESS_CAPABLE(false, why);
        QVERIFY(QFile::link(dir->filePath(u"zero"_s), path));
        break;
    }
    }

    FileCheck check;
    {
        const Deadline deadline(10000, u"looking at the knowledge file"_s);
        check = checkKnowledgeFile(m->fileStamp);
    }
    QVERIFY2(!pipe || !pipe->wasOpened(), "the named pipe was opened");
    QCOMPARE(int(check.change), change);
    QCOMPARE(check.detail, detail);
    // An empty question and an unchanged file must go together: a change without a question would
    // be replaced unasked, and a question without a change would ask for nothing.
    QCOMPARE(check.question().isEmpty(), check.unchanged());
}

void tst_KnowledgeFile::fileCheckQuestionsSayWhatHappened()
{
    // The ending shared by three of the four questions. The one for a removed file has its own, as
    // there is no file to leave as it is.
    const QString no = u"No leaves the file as it is: what the game has learnt since stays in "
                       "the game until it ends, and the next save asks again."_s;
    FileCheck check;
    check.change = FileCheck::Changed;
    QCOMPARE(check.question(),
             u"Another program has changed the knowledge file, Objects.lst, since Askalot last "
             "read or saved it.\r\n\r\nReplace it with what the game knows now? "_s +
                 no);
    check.change = FileCheck::Removed;
    QCOMPARE(check.question(),
             u"The knowledge file, Objects.lst, has been removed or renamed since Askalot last "
             "read or saved it.\r\n\r\nSave what the game knows now as a new Objects.lst? No "
             "leaves it missing: what the game has learnt since stays in the game until it "
             "ends, and the next save asks again."_s);
    check.change = FileCheck::NotAFile;
    check.detail = u"a folder"_s;
    QCOMPARE(check.question(),
             u"The knowledge file, Objects.lst, has been replaced by a folder since Askalot last "
             "read or saved it.\r\n\r\nReplace it with what the game knows now? "_s +
                 no);
    // detail takes another form here. After "replaced by" it is a few words such as "a folder",
    // while this one is the end of a sentence and brings its own full stop.
    check.change = FileCheck::Unreadable;
    check.detail = u"you have no permission to read it."_s;
    QCOMPARE(check.question(),
             u"The knowledge file, Objects.lst, can no longer be read, so Askalot cannot tell "
             "whether another program has changed it: you have no permission to read it.\r\n\r\n"
             "Replace it with what the game knows now? "_s +
                 no);
    QCOMPARE(FileCheck::title(), u"File changed"_s);
}

namespace {

// Whether the file system of folder can exchange two names in one step, which a save needs to
// see a change made right after its last look.
bool canExchangeNamesIn(const QString& folder)
{
    // The probe runs in the folder the test will use, because support depends on the file system
    // there. An exchange needs both names to exist, so two empty files are made first. They are
    // unlinked whatever the outcome, so the test does not find them in its folder.
    const QByteArray a = QFile::encodeName(folder + u"/exchange-a"_s);
    const QByteArray b = QFile::encodeName(folder + u"/exchange-b"_s);
    for (const QByteArray& name : {a, b})
        QFile(QFile::decodeName(name)).open(QIODevice::WriteOnly);
    const bool exchanged =
        ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
    ::unlink(a.constData());
    ::unlink(b.constData());
    return exchanged;
}

// What another program does to the file right after a save's last look at it.
enum class LateChange {
    Nothing,
    WrittenInPlace, // the same size, so that only the bytes differ
    SameBytesAgain, // nothing lost by writing over it, but a write all the same
    // Afterwards the name leads to another file, as when a program saves by way of a temporary
    // file.
    ReplacedByRename,
    Removed,
    Created, // where there was no file
};

} // namespace

void tst_KnowledgeFile::changeRightAfterTheLastCheckIsNeverWrittenOver_data()
{
    QTest::addColumn<int>("change");
    // Whether the file had been changed before the save already, and the player agreed to
    // replace it: then the save must replace that change, and no later one.
    QTest::addColumn<bool>("agreed");
    QTest::newRow("nothing changes") << int(LateChange::Nothing) << false;
    QTest::newRow("nothing changes, after a change the player agreed to replace")
        << int(LateChange::Nothing) << true;
    QTest::newRow("written in place") << int(LateChange::WrittenInPlace) << false;
    QTest::newRow("written in place, after a change the player agreed to replace")
        << int(LateChange::WrittenInPlace) << true;
    QTest::newRow("the same bytes written again") << int(LateChange::SameBytesAgain) << false;
    QTest::newRow("replaced by another file") << int(LateChange::ReplacedByRename) << false;
    QTest::newRow("replaced, after a change the player agreed to replace")
        << int(LateChange::ReplacedByRename) << true;
    QTest::newRow("removed") << int(LateChange::Removed) << false;
    QTest::newRow("made where there was none") << int(LateChange::Created) << false;
}

void tst_KnowledgeFile::changeRightAfterTheLastCheckIsNeverWrittenOver()
{
    QFETCH(int, change);
    QFETCH(bool, agreed);
    // The rows in which nothing changes do not need the exchange to pass, so they run on the other
    // file systems too.
    if (LateChange(change) != LateChange::Nothing && !canExchangeNamesIn(dir->path()))
        SKIP_UNLESS_CAPABLE(false, u"the test folder's file system cannot exchange two names, "
                                   "so a change right after the last look goes unseen"_s);
    const QByteArray first = "Is it alive\r\na cow\r\na rock\r\n"_ba;
    const QByteArray theirs = "Is it alive\r\na cat\r\na rock\r\n"_ba; // as long as first
    // The one row that starts without a file. The tables are filled by hand and the stamp stays
    // unknown, which the check below takes as unchanged because there is no file.
    const bool none = LateChange(change) == LateChange::Created;
    if (none) {
        m->PositionCount = 1;
        m->QuestionText[1] = u"Is it alive"_s;
        m->YesAnswer[1] = u"a cow"_s;
    } else {
        dir->write(KnowledgeFileName, first);
        QVERIFY(LoadKnowledgeFile(*m).ok());
    }
    // Makes the tables differ from the loaded file, so that a save which wrote over the late
    // change would show in the bytes.
    m->NoAnswer[1] = u"a stone"_s;
    // This change comes before the check, so found reports it and stands for the state the player
    // agreed to replace.
    if (agreed)
        dir->write(KnowledgeFileName, "Is it alive\r\na dog\r\na rock\r\n"_ba);
    const FileCheck found = checkKnowledgeFile(m->fileStamp);
    QCOMPARE(found.unchanged(), !agreed);

    QByteArray left = knowledgeBytes(*m); // what the file must hold after the save
    bool changed = false;
    // The seam runs the lambda between the save's last look and the moment the new file takes the
    // name. found goes along to tell the save which state of the file it may replace.
    const SaveResult saved =
        KnowledgeFileSeam::saveWithWorkAtLastLook(*m, found, KnowledgeFileName, [&] {
            // A QVERIFY in here would leave the lambda and not the test, so the lambda just notes
            // that it ran and what it left, and the comparisons come after the save.
            changed = true;
            const QString file = dir->filePath(KnowledgeFileName);
            switch (LateChange(change)) {
            case LateChange::Nothing:
                return;
            case LateChange::WrittenInPlace:
            // Even the same bytes count as a write: the save must step back, and the file then
            // holds the loaded text and not that of the tables.
            case LateChange::SameBytesAgain: {
                // Not truncated first, as an editor that writes in place may do.
                left = LateChange(change) == LateChange::SameBytesAgain
                           ? dir->read(KnowledgeFileName)
                           : theirs;
                // ReadWrite does not empty the file. The new bytes are as many as the old, 28, so
                // no old tail is left behind them.
                QFile in(file);
                if (in.open(QIODevice::ReadWrite))
                    in.write(left);
                return;
            }
            case LateChange::ReplacedByRename:
                // Written under another name first, so that the rename switches the path from the
                // old file to the new one in a single step.
                dir->write(u"theirs.tmp"_s, theirs);
                ::rename(QFile::encodeName(dir->filePath(u"theirs.tmp"_s)).constData(),
                         QFile::encodeName(file).constData());
                left = theirs;
                return;
            case LateChange::Removed:
                QFile::remove(file);
                left.clear();
                return;
            case LateChange::Created:
                dir->write(KnowledgeFileName, theirs);
                left = theirs;
                return;
            }
        });
    // Without this, a save that skipped its last look would pass the rows in which nothing
    // changes.
    QVERIFY2(changed, "the save made no last check");
    if (LateChange(change) == LateChange::Nothing) {
        QCOMPARE(saved.outcome, SaveResult::Saved);
    } else {
        // This holds after the player's agreement too, since that was given for the state in found
        // and not for a later one.
        QCOMPARE(saved.outcome, SaveResult::ChangedMeanwhile);
        QCOMPARE(saved.error, u"another program changed it while it was being saved."_s);
    }
    // The save must not bring back a file that was removed in the meantime.
    if (LateChange(change) == LateChange::Removed)
        QVERIFY(!dir->exists(KnowledgeFileName));
    else
        QCOMPARE(dir->read(KnowledgeFileName), left);
    // The new file that was not put in place is gone too.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).filter(u"saving"_s),
             QStringList());
}

void tst_KnowledgeFile::leftoverTemporaryFilesAreRemovedAndNothingElse()
{
    // The names of this program's temporary files: the file name, ".askalot-saving-" and six
    // letters or digits.
    const QStringList ours = {u"objects.lst.askalot-saving-Ab3xZ9"_s,
                              u"objects.lst.askalot-saving-000000"_s,
                              u"objects.lst.askalot-saving-zzzzzz"_s};
    // The player's own copies, named as players name them: once taken for QSaveFile's leftovers
    // by the shape of the name alone, a dot and six letters or digits, and deleted.
    const QStringList copies = {u"objects.lst.backup"_s, u"objects.lst.Before"_s,
                                u"objects.lst.123456"_s, u"objects.lst.Ab3xZ9"_s};
    // Near misses: five or seven characters at the end, a dash, space or accented letter among the
    // six, a dot for the last dash, a capital O, or something else in front. A pattern that is not
    // tied to both ends, ignores case or takes letters beyond ASCII would remove some of them.
    const QStringList lookAlikes = {
        u"objects.lst.bak"_s,
        u"objects.lst.Ab3xZ"_s,
        u"objects.lst.Ab3xZ90"_s,
        u"objects.lst.askalot-saving-Ab3xZ"_s,
        u"objects.lst.askalot-saving-Ab3xZ90"_s,
        u"objects.lst.askalot-saving-Ab-xZ9"_s,
        u"objects.lst.askalot-saving-Ab xZ9"_s,
        u"objects.lst.askalot-saving-\u00e9b3xZ9"_s,
        u"objects.lst.askalot-saving.Ab3xZ9"_s,
        u"Objects.lst.askalot-saving-Ab3xZ9"_s,
        u"xobjects.lst.askalot-saving-Ab3xZ9"_s,
        u".objects.lst.askalot-saving-Ab3xZ9"_s,
        u"other.lst.askalot-saving-Ab3xZ9"_s,
    };
    for (const QString& name : ours + copies + lookAlikes)
        dir->write(name, "kept?\r\n"_ba);
    // Not files, or not files of ours, even with our names: a folder and a link.
    QVERIFY(QDir(dir->path()).mkdir(u"objects.lst.askalot-saving-Dir123"_s));
    // The bytes are compared at the end, since cleaning up must not reach through the link to its
    // target either.
    dir->write(u"target"_s, "the link's target\r\n"_ba);
    QVERIFY(QFile::link(dir->filePath(u"target"_s),
                        dir->filePath(u"objects.lst.askalot-saving-Lnk123"_s)));

    // One position with three empty texts is enough for a save to succeed, and the cleaning up
    // comes with the save.
    m->PositionCount = 1;
    QVERIFY(SaveKnowledgeFile(*m).ok());
    for (const QString& name : ours)
        QVERIFY2(!dir->exists(name), qPrintable(name));
    for (const QString& name : copies + lookAlikes) {
        QVERIFY2(dir->exists(name), qPrintable(name));
        QCOMPARE(dir->read(name), "kept?\r\n"_ba);
    }
    QVERIFY(QFileInfo(dir->filePath(u"objects.lst.askalot-saving-Dir123"_s)).isDir());
    QVERIFY(QFileInfo(dir->filePath(u"objects.lst.askalot-saving-Lnk123"_s)).isSymLink());
    QCOMPARE(dir->read(u"target"_s), "the link's target\r\n"_ba);
}

void tst_KnowledgeFile::leftoversOfALinkedFileAreThoseBesideItsTarget()
{
    // The save writes beside the file the link leads to, and cleans up there only.
    QVERIFY(QDir(dir->path()).mkdir(u"elsewhere"_s));
    dir->write(u"elsewhere/real.lst"_s, "q\r\ny\r\nn\r\n"_ba);
    QVERIFY(QFile::link(dir->filePath(u"elsewhere/real.lst"_s), dir->filePath(KnowledgeFileName)));
    dir->write(u"elsewhere/real.lst.askalot-saving-Qw12Er"_s, "left by a killed save\r\n"_ba);
    // Named after the link and not after its target. Cleaning up by the path as given would remove
    // this one and miss the other.
    dir->write(u"objects.lst.askalot-saving-Qw12Er"_s, "not of this file's saves\r\n"_ba);

    QVERIFY(LoadKnowledgeFile(*m).ok());
    m->YesAnswer[1] = u"a cow"_s;
    QVERIFY(SaveKnowledgeFile(*m).ok());
    QVERIFY(!dir->exists(u"elsewhere/real.lst.askalot-saving-Qw12Er"_s));
    QVERIFY(dir->exists(u"objects.lst.askalot-saving-Qw12Er"_s));
    // The link has to stay a link. Putting the new file in its place would leave real.lst with the
    // old text.
    QVERIFY(QFileInfo(dir->filePath(KnowledgeFileName)).isSymLink());
    QCOMPARE(dir->read(u"elsewhere/real.lst"_s), "q\r\na cow\r\nn\r\n"_ba);
}

void tst_KnowledgeFile::leftoverNamedFileOfAnotherUserIsKept()
{
    // Beside a knowledge file in a shared folder, a file of our naming may be another user's:
    // a save run as root must not delete it.
    if (!runningAsRoot())
        SKIP_UNLESS_CAPABLE(false, u"only root can give a file to another user"_s);
    // Both names fit the pattern equally well, so the owner alone tells the files apart. That the
    // second one goes shows that the cleaning up took place.
    const QString theirs = u"objects.lst.askalot-saving-Nb0dy1"_s;
    const QString ours = u"objects.lst.askalot-saving-R00t12"_s;
    dir->write(theirs, "another user's\r\n"_ba);
    dir->write(ours, "left by a killed save\r\n"_ba);
    // What matters about the id is that it is not the one the save runs under.
    QVERIFY(::chown(QFile::encodeName(dir->filePath(theirs)).constData(), 65534, 65534) == 0);

    m->PositionCount = 1;
    QVERIFY(SaveKnowledgeFile(*m).ok());
    QVERIFY(!dir->exists(ours));
    QVERIFY(dir->exists(theirs));
    QCOMPARE(dir->read(theirs), "another user's\r\n"_ba);
    QCOMPARE(QFileInfo(dir->filePath(theirs)).ownerId(), 65534u);
}

void tst_KnowledgeFile::notSavedMessageSaysWhetherAnythingIsLost()
{
    // The outcome stays at its default, which message() words as not saved. The argument says
    // whether the file already holds all the game knows, and so chooses between "nothing is lost"
    // and the changes that stay in the game.
    SaveResult failed;
    failed.error = u"there is no space left on the disk."_s;
    // After an editor session without an edit, the file holds all the game knows.
    QCOMPARE(failed.message(true),
             u"The knowledge file, Objects.lst, could not be saved: there is no space left on "
             "the disk.\r\n\r\nThe file keeps what it held before, which is all that the game "
             "knows: nothing is lost."_s);
    QCOMPARE(failed.message(false),
             u"The knowledge file, Objects.lst, could not be saved: there is no space left on "
             "the disk.\r\n\r\nThe file keeps what it held before. The changes since it was last "
             "saved stay in the game until it ends, and are saved at the next lesson or the next "
             "closing of the editor, if the file can be written by then."_s);
    SaveResult unsynced;
    // The new bytes have been written in this case, so the message may not say that the file keeps
    // what it held before, nor that nothing is lost, even with true passed.
    unsynced.outcome = SaveResult::NotYetSafe;
    unsynced.error = u"the disk reported an error while writing."_s;
    QCOMPARE(unsynced.message(true),
             u"The knowledge file, Objects.lst, has been written, but the system could not make "
             "sure that the disk keeps it: the disk reported an error while writing.\r\n\r\nIf "
             "the computer loses power in the next few seconds, the file may come back as it was "
             "before. The game keeps what it knows until it ends, and saves it again at the next "
             "lesson or the next closing of the editor."_s);

    // Whether the file holds the tables is told from its bytes.
    dir->write(KnowledgeFileName, "q\r\ny\r\nn\r\n"_ba);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    QVERIFY(fileHoldsTables(*m));
    m->NoAnswer[1] = u"m"_s;
    QVERIFY(!fileHoldsTables(*m));
    // Back to the loaded text, so the answers that follow come from the file on the disk and not
    // from a change in the tables.
    m->NoAnswer[1] = u"n"_s;
    // The first three lines still equal the tables, but the file as a whole does not.
    dir->write(KnowledgeFileName, "q\r\ny\r\nn\r\nq\r\ny\r\nn\r\n"_ba);
    QVERIFY(!fileHoldsTables(*m));
    QVERIFY(QFile::remove(dir->filePath(KnowledgeFileName)));
    // A missing file holds nothing, so the answer is false even though the tables are as they were
    // loaded.
    QVERIFY(!fileHoldsTables(*m));
}

// Makes a main() with a QCoreApplication, so the tests run without a display. The moc output is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_KnowledgeFile)
#include "tst_knowledgefile.moc"
