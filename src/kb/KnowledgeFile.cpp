// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeFile.h"

#include "kb/Charset.h"
#include "kb/FileReasons.h"
#include "kb/Module1.h"
#include "kb/PlainFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MaxLines = 3 * Module1::MaxPositions;

QString linesText(qint64 n)
{
    return n == 1 ? QCoreApplication::translate("KnowledgeFile", "1 line")
                  : QCoreApplication::translate("KnowledgeFile", "%1 lines").arg(n);
}

// What a plain file that could not be opened is told as: a clause ending in a full stop.
QString whyNotReadable(const PlainFile& file)
{
    if (!file.kind.isEmpty())
        return QCoreApplication::translate("KnowledgeFile", "it is %1, not a file.").arg(file.kind);
    return FileReasons::readFailure(file.error);
}

// Up to limit bytes of an open file and one more, to tell a longer file; false on a read error.
bool readUpTo(int fd, qint64 limit, QByteArray& bytes, int& error)
{
    bytes.resize(qsizetype(limit + 1));
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    return true;
}

} // namespace

QString LoadResult::message() const
{
    switch (status) {
    case Loaded:
        return {};
    case CannotOpen:
        return QCoreApplication::translate("KnowledgeFile",
                                           "A required file, Objects.lst, was not found.");
    case CannotRead:
    case ReadError:
        return QCoreApplication::translate("KnowledgeFile",
                                           "The knowledge file, Objects.lst, cannot be read: %1")
            .arg(detail);
    case Empty:
        return QCoreApplication::translate("KnowledgeFile",
                                           "The knowledge file, Objects.lst, is empty.\r\nIt "
                                           "must hold three lines for each position.");
    case BadLineCount:
        //: %1 is "1 line" or "<n> lines".
        return QCoreApplication::translate(
                   "KnowledgeFile",
                   "The knowledge file, Objects.lst, has %1.\r\nIt must hold three lines for each "
                   "position, so its number of lines must be a multiple of three.")
            .arg(linesText(lineCount));
    case TooManyPositions:
        return QCoreApplication::translate("KnowledgeFile",
                                           "The knowledge file, Objects.lst, holds more than 1000 "
                                           "positions.\r\nThe program can hold at most 1000.");
    case TooLarge:
        return QCoreApplication::translate("KnowledgeFile",
                                           "The knowledge file, Objects.lst, is larger than 256 "
                                           "MB, too large to be a knowledge file.");
    case LineTooLong:
        return QCoreApplication::translate(
                   "KnowledgeFile", "The knowledge file, Objects.lst, has a line longer than %1 "
                                    "characters: line %2.\r\nA question or an object is at most 75 "
                                    "characters long, so the file cannot be used.")
            .arg(MaxLineLength)
            .arg(longLine);
    }
    return {};
}

QString SaveResult::message(bool nothingLost) const
{
    if (ok)
        return {};
    if (replaced) {
        return QCoreApplication::translate(
                   "KnowledgeFile",
                   "The knowledge file, Objects.lst, has been written, but the system "
                   "could not make sure that the disk keeps it: %1\r\n\r\nIf the computer "
                   "loses power in the next few seconds, the file may come back as it "
                   "was before. The game keeps what it knows until it ends, and saves it "
                   "again at the next lesson or the next closing of the editor.")
            .arg(error);
    }
    const QString failed =
        QCoreApplication::translate("KnowledgeFile",
                                    "The knowledge file, Objects.lst, could not be saved: %1")
            .arg(error);
    if (nothingLost) {
        return failed + u"\r\n\r\n"_s +
               QCoreApplication::translate(
                   "KnowledgeFile",
                   "The file keeps what it held before, which is all that the game "
                   "knows: nothing is lost.");
    }
    return failed + u"\r\n\r\n"_s +
           QCoreApplication::translate(
               "KnowledgeFile",
               "The file keeps what it held before. The changes since it was last saved "
               "stay in the game until it ends, and are saved at the next lesson or the "
               "next closing of the editor, if the file can be written by then.");
}

namespace {

// The lines of the file, split on LF; a CR just before it belongs to the line end. content
// receives every byte read. Reading stops as soon as the file is known to be refused: past 3000
// lines, or at a line longer than MaxLineLength, so that no file costs more than about 12 MB.
// Each byte is looked at once, however long the lines. The status is Loaded when the lines
// could all be read, whatever their number.
LoadResult readLines(QIODevice& device, std::vector<QString>& lines, QByteArray& content)
{
    LoadResult result;
    const qint64 size = device.size();
    if (size > MaxKnowledgeFileSize) {
        result.status = LoadResult::TooLarge;
        return result;
    }

    constexpr qint64 Chunk = 65536;
    constexpr qint64 LargestAccepted = (MaxLineLength + 2) * MaxLines;
    lines.reserve(std::size_t(MaxLines + 1));
    content.clear();
    content.reserve(qsizetype(std::min(size, LargestAccepted) + Chunk));
    qsizetype lineStart = 0; // where the line being read begins in content
    auto tooLong = [&] {
        result.status = LoadResult::LineTooLong;
        result.lineCount = qint64(lines.size());
        result.longLine = qint64(lines.size()) + 1;
        return result;
    };
    for (;;) {
        const qsizetype searched = content.size();
        content.resize(searched + Chunk);
        errno = 0;
        const qint64 n = device.read(content.data() + searched, Chunk);
        content.resize(searched + std::max<qint64>(n, 0));
        if (n < 0) {
            const int error = errno;
            result.status = LoadResult::ReadError;
            result.detail = error ? FileReasons::readFailure(error) : device.errorString();
            return result;
        }
        if (n == 0)
            break;
        const char* const base = content.constData();
        const char* const end = base + content.size();
        const char* from = base + searched; // the bytes before hold no line feed
        while (const auto* lf = static_cast<const char*>(std::memchr(from, '\n', end - from))) {
            const char* begin = base + lineStart;
            const char* lineEnd = lf > begin && lf[-1] == '\r' ? lf - 1 : lf;
            if (lineEnd - begin > MaxLineLength)
                return tooLong();
            lines.push_back(Charset::decode(QByteArrayView(begin, lineEnd - begin)));
            lineStart = lf + 1 - base;
            from = lf + 1;
            if (qint64(lines.size()) > MaxLines) {
                result.status = LoadResult::TooManyPositions;
                result.lineCount = qint64(lines.size());
                return result;
            }
        }
        // The line not yet ended may take one more byte, the CR of its line end.
        if (content.size() - lineStart > MaxLineLength + 1)
            return tooLong();
    }
    if (lineStart < content.size()) {
        // A last line without a line end; a lone CR at its end is part of the text.
        if (content.size() - lineStart > MaxLineLength)
            return tooLong();
        lines.push_back(Charset::decode(QByteArrayView(content).sliced(lineStart)));
    }
    result.lineCount = qint64(lines.size());
    result.status = LoadResult::Loaded;
    return result;
}

// Whether the lines make whole positions, and no more than the tables hold.
LoadResult::Status checkLineCount(qint64 lineCount)
{
    if (lineCount == 0)
        return LoadResult::Empty;
    if (lineCount > MaxLines)
        return LoadResult::TooManyPositions;
    if (lineCount % 3 != 0)
        return LoadResult::BadLineCount;
    return LoadResult::Loaded;
}

// Three lines a position from position 1 on; every position after the last is emptied.
void fillTables(std::vector<QString>& lines, Module1& m)
{
    const auto count = qint16(lines.size() / 3);
    for (qint16 p = 1; p <= Module1::MaxPositions; ++p) {
        const bool inFile = p <= count;
        const auto base = std::size_t(3 * (p - 1));
        m.QuestionText[p] = inFile ? std::move(lines[base]) : QString();
        m.YesAnswer[p] = inFile ? std::move(lines[base + 1]) : QString();
        m.NoAnswer[p] = inFile ? std::move(lines[base + 2]) : QString();
    }
    m.PositionCount = count;
}

// The tables from the device; content receives the bytes read.
LoadResult readKnowledgeInto(QIODevice& device, Module1& m, QByteArray& content)
{
    std::vector<QString> lines;
    LoadResult result = readLines(device, lines, content);
    if (!result.ok())
        return result;
    result.status = checkLineCount(result.lineCount);
    if (result.ok())
        fillTables(lines, m);
    return result;
}

} // namespace

LoadResult readKnowledge(QIODevice& device, Module1& m)
{
    QByteArray content;
    return readKnowledgeInto(device, m, content);
}

LoadResult LoadKnowledgeFile(Module1& m, const QString& fileName)
{
    LoadResult result;
    const PlainFile plain = openPlainFile(fileName);
    if (!plain.isOpen()) {
        result.status = plain.missing ? LoadResult::CannotOpen : LoadResult::CannotRead;
        result.detail = whyNotReadable(plain);
        return result;
    }
    QFile file;
    if (!file.open(plain.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(plain.fd);
        result.status = LoadResult::CannotRead;
        result.detail = FileReasons::readFailure(errno);
        return result;
    }
    QByteArray content;
    result = readKnowledgeInto(file, m, content);
    if (result.ok())
        m.fileStamp = FileStamp{true, std::move(content)};
    return result;
}

QByteArray knowledgeBytes(const Module1& m, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (m.PositionCount < 1)
        return fail(QCoreApplication::translate("KnowledgeFile", "there is no position to save."));
    if (m.PositionCount > Module1::MaxPositions) {
        return fail(
            QCoreApplication::translate("KnowledgeFile", "there are more than 1000 positions."));
    }

    qsizetype size = 0;
    for (qint16 p = 1; p <= m.PositionCount; ++p)
        size += m.QuestionText[p].size() + m.YesAnswer[p].size() + m.NoAnswer[p].size() + 6;
    QByteArray bytes(size, Qt::Uninitialized);
    char* out = bytes.data();
    for (qint16 p = 1; p <= m.PositionCount; ++p) {
        for (const QString* text : {&m.QuestionText[p], &m.YesAnswer[p], &m.NoAnswer[p]}) {
            // A line feed would end the line early and shift every text after it; a lone
            // carriage return is kept, as the loader reads it back.
            if (text->contains(u'\n')) {
                return fail(QCoreApplication::translate("KnowledgeFile",
                                                        "position %1 holds a line break, which "
                                                        "the knowledge file cannot store.")
                                .arg(p));
            }
            out = Charset::encodeTo(out, *text);
            if (!out) {
                return fail(
                    QCoreApplication::translate("KnowledgeFile", "position %1 holds the character "
                                                                 "\"%2\", which the knowledge file "
                                                                 "cannot store.")
                        .arg(QString::number(p), QString(*Charset::firstUnencodable(*text))));
            }
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    return bytes;
}

namespace {

// The file a save writes: links followed as QSaveFile follows them, so that the temporary files
// looked for and the folder synced are those beside the file itself.
QString savedFilePath(const QString& fileName)
{
    QFileInfo info(fileName);
    int depth = 128;
    while (--depth && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.absoluteFilePath() : QFileInfo(fileName).absoluteFilePath();
}

// A temporary file of QSaveFile's making for the file named name: the name, a dot and six
// letters or digits.
bool isTemporaryFileOf(const QString& candidate, const QString& name)
{
    if (candidate.size() != name.size() + 7 || !candidate.startsWith(name) ||
        candidate[name.size()] != u'.')
        return false;
    for (qsizetype i = name.size() + 1; i < candidate.size(); ++i) {
        const char16_t c = candidate[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// A save killed between linking its temporary file and renaming it over the old one leaves
// the temporary file behind; nothing else of that name is ours, and nothing else is touched.
void removeLeftoverTemporaryFiles(const QString& target)
{
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!isTemporaryFileOf(name, info.fileName()))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat status;
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(path.constData());
    }
}

// Every byte, or the error that stopped the write: a write cut short without an error means
// that the disk is full.
int writeAll(int fd, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        next += n;
        left -= n;
    }
    return 0;
}

// After the rename, the folder's new entry reaches the disk only with the folder itself: until
// then a power cut can bring back the old file. A file system that cannot sync a folder at all
// (EINVAL) has no more to offer.
int syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    ::close(fd);
    return error;
}

} // namespace

SaveResult SaveKnowledgeFile(const Module1& m, const QString& fileName)
{
    SaveResult result;
    QByteArray bytes = knowledgeBytes(m, &result.error);
    if (!result.error.isEmpty())
        return result;

    const QString target = savedFilePath(fileName);
    const QString folder = QFileInfo(target).absolutePath();
    const QByteArray targetPath = QFile::encodeName(target);
    // What QSaveFile refuses with a message of its own, in the player's words.
    struct stat status;
    if (::stat(targetPath.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            result.error = FileReasons::writeFailure(EISDIR, folder);
            return result;
        }
        if (::access(targetPath.constData(), W_OK) != 0) {
            result.error =
                errno == EACCES || errno == EPERM
                    ? QCoreApplication::translate(
                          "KnowledgeFile", "it is write-protected: you have no permission to "
                                           "change it.")
                    : FileReasons::writeFailure(errno, folder);
            return result;
        }
    }
    removeLeftoverTemporaryFiles(target);

    // Written straight to the file's descriptor, so that a full disk fails the write itself with
    // the system's reason: QSaveFile does not notice a failure of the flush that commit() would
    // otherwise make, and puts the short file in place of the old one.
    QSaveFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.error = FileReasons::writeFailure(errno, folder);
        return result;
    }
    if (const int error = writeAll(file.handle(), bytes)) {
        result.error = FileReasons::writeFailure(error, folder);
        file.cancelWriting();
        return result;
    }
    // Some file systems report a write that cannot be kept only here; commit() ignores it.
    if (::fsync(file.handle()) != 0) {
        result.error = FileReasons::writeFailure(errno, folder);
        file.cancelWriting();
        return result;
    }
    errno = 0;
    if (!file.commit()) {
        result.error = FileReasons::writeFailure(errno, folder);
        return result;
    }
    result.written = FileStamp{true, std::move(bytes)};
    if (const int error = syncFolder(folder)) {
        result.replaced = true;
        result.error = FileReasons::writeFailure(error, folder);
        return result;
    }
    result.ok = true;
    return result;
}

FileCheck checkKnowledgeFile(const FileStamp& known, const QString& fileName)
{
    FileCheck check;
    const PlainFile plain = openPlainFile(fileName);
    if (plain.missing) {
        check.change = known.known ? FileCheck::Removed : FileCheck::Unchanged;
        return check;
    }
    if (!plain.kind.isEmpty()) {
        check.change = FileCheck::NotAFile;
        check.detail = plain.kind;
        return check;
    }
    if (!plain.isOpen()) {
        check.change = FileCheck::Unreadable;
        check.detail = FileReasons::readFailure(plain.error);
        return check;
    }
    QByteArray now;
    int error = 0;
    const bool read = readUpTo(plain.fd, known.content.size(), now, error);
    ::close(plain.fd);
    if (!read) {
        check.change = FileCheck::Unreadable;
        check.detail = FileReasons::readFailure(error);
    } else if (!known.known || now != known.content) {
        check.change = FileCheck::Changed;
    }
    return check;
}

QString FileCheck::title()
{
    return QCoreApplication::translate("KnowledgeFile", "File changed");
}

QString FileCheck::question() const
{
    const QString keep = QCoreApplication::translate(
        "KnowledgeFile", "No leaves the file as it is: what the game has learnt "
                         "since stays in the game until it ends, and the next save "
                         "asks again.");
    switch (change) {
    case Unchanged:
        return {};
    case Changed:
        return QCoreApplication::translate(
                   "KnowledgeFile",
                   "Another program has changed the knowledge file, Objects.lst, since "
                   "Askalot last read or saved it.\r\n\r\nReplace it with what the game "
                   "knows now? ") +
               keep;
    case Removed:
        return QCoreApplication::translate(
                   "KnowledgeFile",
                   "The knowledge file, Objects.lst, has been removed or renamed since "
                   "Askalot last read or saved it.\r\n\r\nSave what the game knows now as "
                   "a new Objects.lst? ") +
               QCoreApplication::translate(
                   "KnowledgeFile",
                   "No leaves it missing: what the game has learnt since stays in the "
                   "game until it ends, and the next save asks again.");
    case NotAFile:
        return QCoreApplication::translate(
                   "KnowledgeFile",
                   "The knowledge file, Objects.lst, has been replaced by %1 since Askalot "
                   "last read or saved it.\r\n\r\nReplace it with what the game knows "
                   "now? ")
                   .arg(detail) +
               keep;
    case Unreadable:
        return QCoreApplication::translate(
                   "KnowledgeFile",
                   "The knowledge file, Objects.lst, can no longer be read, so Askalot "
                   "cannot tell whether another program has changed it: %1\r\n\r\n"
                   "Replace it with what the game knows now? ")
                   .arg(detail) +
               keep;
    }
    return {};
}

bool fileHoldsTables(const Module1& m, const QString& fileName)
{
    const QByteArray tables = knowledgeBytes(m);
    return !tables.isEmpty() && checkKnowledgeFile(FileStamp{true, tables}, fileName).unchanged();
}
