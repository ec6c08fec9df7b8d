// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/Charset.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "support/ReadOnlyFolder.h"
#include "support/Skips.h"
#include "support/TestDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class tst_KnowledgeFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsThreeLinesAPosition_data();
    void loadsThreeLinesAPosition();
    void missingFileLeavesTheTablesAlone();
    void malformedFileIsRefusedWhole_data();
    void malformedFileIsRefusedWhole();
    void malformedFileMessagesSayWhatIsWrong_data();
    void malformedFileMessagesSayWhatIsWrong();
    void hugeFileIsRefusedWithoutReadingItAll();
    void hugeLinesLoadAndSaveBack();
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
    void shippedFileLoadsAndSavesBackByteForByte();

private:
    std::unique_ptr<TestDir> dir;
    std::unique_ptr<Module1> m;
};

void tst_KnowledgeFile::init()
{
    dir.reset();
    dir = std::make_unique<TestDir>();
    m = std::make_unique<Module1>();
}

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
    QTest::newRow("no line end after the last line")
        << "Is it alive\r\na cow\r\na rock"_ba
        << QStringList{u"Is it alive"_s, u"a cow"_s, u"a rock"_s};
    QTest::newRow("LF alone") << "Is it alive\na cow\na rock\n"_ba
                              << QStringList{u"Is it alive"_s, u"a cow"_s, u"a rock"_s};
    QTest::newRow("empty line in the middle")
        << "q1\r\n\r\n*2\r\nq2\r\nyes\r\nno\r\n"_ba
        << QStringList{u"q1"_s, QString(), u"*2"_s, u"q2"_s, u"yes"_s, u"no"_s};
    QTest::newRow("spaces kept") << "  is it big \r\n a cow\r\nrock  \r\n"_ba
                                 << QStringList{u"  is it big "_s, u" a cow"_s, u"rock  "_s};
    QTest::newRow("lone CR is part of the text")
        << "a\rb\r\nc\r\r\nd\r"_ba << QStringList{u"a\rb"_s, u"c\r"_s, u"d\r"_s};
    QTest::newRow("windows-1252 text")
        << "Is it a caf\xe9\r\na cr\xe8me br\xfbl\xe9\x65\r\n\x80uro coin\r\n"_ba
        << QStringList{u"Is it a café"_s, u"a crème brûlée"_s, u"€uro coin"_s};
}

void tst_KnowledgeFile::loadsThreeLinesAPosition()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, texts);
    dir->write(KnowledgeFileName, file);

    const LoadResult result = LoadKnowledgeFile(*m);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    QCOMPARE(int(m->PositionCount), int(texts.size() / 3));
    for (int p = 1; p <= m->PositionCount; ++p) {
        QCOMPARE(m->QuestionText[p], texts[3 * (p - 1)]);
        QCOMPARE(m->YesAnswer[p], texts[3 * (p - 1) + 1]);
        QCOMPARE(m->NoAnswer[p], texts[3 * (p - 1) + 2]);
    }
    QVERIFY(m->QuestionText[0].isEmpty());
}

void tst_KnowledgeFile::missingFileLeavesTheTablesAlone()
{
    m->PositionCount = 2;
    m->QuestionText[1] = u"kept"_s;
    const LoadResult result = LoadKnowledgeFile(*m);
    QCOMPARE(result.status, LoadResult::CannotOpen);
    QCOMPARE(result.message(), u"A required file, Objects.lst, was not found."_s);
    QCOMPARE(int(m->PositionCount), 2);
    QCOMPARE(m->QuestionText[1], u"kept"_s);

    // A folder by that name cannot be opened as a file either.
    QVERIFY(QDir(dir->path()).mkdir(KnowledgeFileName));
    QCOMPARE(LoadKnowledgeFile(*m).status, LoadResult::CannotOpen);
}

void tst_KnowledgeFile::malformedFileIsRefusedWhole_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << QByteArray() << int(LoadResult::Empty) << 0;
    QTest::newRow("one line") << "Is it alive\r\n"_ba << int(LoadResult::BadLineCount) << 1;
    QTest::newRow("a lone line end") << "\r\n"_ba << int(LoadResult::BadLineCount) << 1;
    QTest::newRow("extra empty line at the end")
        << "q\r\ny\r\nn\r\n\r\n"_ba << int(LoadResult::BadLineCount) << 4;
    QTest::newRow("five lines") << "q\r\ny\r\nn\r\nq\r\ny"_ba << int(LoadResult::BadLineCount) << 5;
    QByteArray many;
    for (int i = 0; i < 3003; ++i)
        many += "x\r\n";
    QTest::newRow("1001 positions") << many << int(LoadResult::TooManyPositions) << 3001;
    QByteArray binary;
    for (int i = 0; i < 4000; ++i)
        binary += char((i * 37) % 256);
    QTest::newRow("binary junk") << binary << int(LoadResult::BadLineCount) << 16;
}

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
    QBuffer buffer(&lines);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(readKnowledge(buffer, *m).status, LoadResult::TooManyPositions);
    QVERIFY(buffer.pos() < 1024 * 1024);

    // A 10 MB single line is only one line.
    QByteArray oneLine(10 * 1024 * 1024, 'x');
    QBuffer single(&oneLine);
    QVERIFY(single.open(QIODevice::ReadOnly));
    const LoadResult result = readKnowledge(single, *m);
    QCOMPARE(result.status, LoadResult::BadLineCount);
    QCOMPARE(result.lineCount, qint64(1));
    QCOMPARE(int(m->PositionCount), 0);
}

void tst_KnowledgeFile::hugeLinesLoadAndSaveBack()
{
    // The loader takes lines of any length: 10 MB in three lines is one position.
    const QByteArray question(4 * 1024 * 1024, 'q');
    const QByteArray yes(3 * 1024 * 1024, '\0');
    QByteArray no(3 * 1024 * 1024, 'n');
    no[1] = '\r';
    const QByteArray file = question + "\r\n" + yes + "\r\n" + no + "\r\n";
    dir->write(KnowledgeFileName, file);

    const LoadResult result = LoadKnowledgeFile(*m);
    QVERIFY2(result.ok(), qPrintable(result.message()));
    QCOMPARE(int(m->PositionCount), 1);
    QCOMPARE(m->QuestionText[1].size(), question.size());
    QCOMPARE(m->YesAnswer[1], QString(yes.size(), QChar(0)));
    QCOMPARE(m->NoAnswer[1][1], QChar(u'\r'));
    QVERIFY(SaveKnowledgeFile(*m).ok);
    QVERIFY(dir->read(KnowledgeFileName) == file);
}

void tst_KnowledgeFile::fileBeyondTheSizeLimitIsRefusedUnread()
{
    {
        QFile file(dir->filePath(KnowledgeFileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("q\r\ny\r\nn\r\n") == 9);
        QVERIFY(file.resize(MaxKnowledgeFileSize + 1)); // sparse: takes no room on the disk
    }
    m->PositionCount = 1;
    m->QuestionText[1] = u"before"_s;
    const LoadResult result = LoadKnowledgeFile(*m);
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
    m->QuestionText[3] = u"not in the file"_s;
    dir->write(KnowledgeFileName, QByteArray(5000, 'z')); // a longer old file

    const SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(dir->read(KnowledgeFileName),
             "Is it an animal\r\n*2\r\na car\r\nDoes it purr\r\na cat\r\na dog\r\n"_ba);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{KnowledgeFileName});
}

void tst_KnowledgeFile::saveAndLoadGiveBackEveryText()
{
    m->PositionCount = Module1::MaxPositions;
    for (int p = 1; p <= Module1::MaxPositions; ++p) {
        m->QuestionText[p] = u"  question %1 "_s.arg(p);
        m->YesAnswer[p] = p % 2 ? u"*%1"_s.arg(p + 1) : QString();
        m->NoAnswer[p] = u"An Object £%1\t"_s.arg(p);
    }
    QVERIFY(SaveKnowledgeFile(*m).ok);
    QCOMPARE(dir->read(KnowledgeFileName).count("\r\n"), qsizetype(3000));

    Module1 loaded;
    QVERIFY(LoadKnowledgeFile(loaded).ok());
    QCOMPARE(int(loaded.PositionCount), 1000);
    for (int p = 0; p <= Module1::MaxPositions; ++p) {
        QCOMPARE(loaded.QuestionText[p], m->QuestionText[p]);
        QCOMPARE(loaded.YesAnswer[p], m->YesAnswer[p]);
        QCOMPARE(loaded.NoAnswer[p], m->NoAnswer[p]);
    }
}

void tst_KnowledgeFile::everyByteButLineEndsSurvivesLoadAndSave()
{
    QByteArray question, yes, no;
    for (int b = 0; b < 256; ++b) {
        if (b == '\n' || b == '\r')
            continue;
        (b < 86 ? question : b < 172 ? yes : no) += char(b);
    }
    const QByteArray file = question + "\r\n" + yes + "\r\n" + no + "\r\n";
    dir->write(KnowledgeFileName, file);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    QVERIFY(SaveKnowledgeFile(*m).ok);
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
            SKIP_UNLESS_CAPABLE(true, folder.whyNot());
        file = folder.filePath(KnowledgeFileName);
        saved = SaveKnowledgeFile(*m, file);
        QCOMPARE(folder.read(KnowledgeFileName), old);
    } else {
        file = dir->filePath(QString(250, u'k'));
        dir->write(QString(250, u'k'), old);
        saved = SaveKnowledgeFile(*m, file);
        QCOMPARE(dir->read(QString(250, u'k')), old);
    }
    QVERIFY(!saved.ok);
    QVERIFY(!saved.error.isEmpty());
    QCOMPARE(m->QuestionText[1], u"new"_s);
}

void tst_KnowledgeFile::unstorableCharacterFailsTheSaveAndSaysWhere()
{
    const QByteArray old = "old\r\nfile\r\nkept\r\n"_ba;
    dir->write(KnowledgeFileName, old);
    m->PositionCount = 2;
    m->NoAnswer[2] = u"a \u03C0 pie"_s;

    const SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY(!saved.ok);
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
    m->PositionCount = 3;
    (field == 0 ? m->QuestionText : field == 1 ? m->YesAnswer : m->NoAnswer)[2] = text;

    const SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY(!saved.ok);
    QCOMPARE(saved.error, error);
    QCOMPARE(dir->read(KnowledgeFileName), old);
    QString bytesError;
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
    QTest::newRow("past the tables") << 1001 << u"there are more than 1000 positions."_s;
}

void tst_KnowledgeFile::positionCountOutsideTheTablesFailsTheSave()
{
    QFETCH(int, count);
    QFETCH(QString, error);
    const QByteArray old = "old\r\nfile\r\nkept\r\n"_ba;
    dir->write(KnowledgeFileName, old);
    m->PositionCount = qint16(count);

    const SaveResult saved = SaveKnowledgeFile(*m);
    QVERIFY(!saved.ok);
    QCOMPARE(saved.error, error);
    QCOMPARE(dir->read(KnowledgeFileName), old);
}

void tst_KnowledgeFile::loadClearsPositionsPastTheFile()
{
    m->QuestionText[2] = u"left over"_s;
    dir->write(KnowledgeFileName, "q\r\ny\r\nn\r\n"_ba);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    QVERIFY(m->QuestionText[2].isEmpty());
}

void tst_KnowledgeFile::shippedFileLoadsAndSavesBackByteForByte()
{
    QFile shipped(QStringLiteral(ASKALOT_SHIPPED_KNOWLEDGE));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray bytes = shipped.readAll();
    dir->write(KnowledgeFileName, bytes);
    QVERIFY(LoadKnowledgeFile(*m).ok());
    QVERIFY(m->PositionCount >= 1);
    QVERIFY(SaveKnowledgeFile(*m).ok);
    QCOMPARE(dir->read(KnowledgeFileName), bytes);
}

QTEST_GUILESS_MAIN(tst_KnowledgeFile)
#include "tst_knowledgefile.moc"
