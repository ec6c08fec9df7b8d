// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeFile.h"

#include "kb/Charset.h"
#include "kb/Module1.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr qint64 MaxLines = 3 * Module1::MaxPositions;

QString linesText(qint64 n)
{
    return n == 1 ? QCoreApplication::translate("KnowledgeFile", "1 line")
                  : QCoreApplication::translate("KnowledgeFile", "%1 lines").arg(n);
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
    case ReadError:
        return QCoreApplication::translate("KnowledgeFile",
                                           "The knowledge file, Objects.lst, could not be read: "
                                           "%1")
            .arg(detail);
    }
    return {};
}

QString SaveResult::message() const
{
    if (ok)
        return {};
    return QCoreApplication::translate(
               "KnowledgeFile",
               "The knowledge file, Objects.lst, could not be saved: %1\r\n\r\nThe file keeps "
               "what it held before. The changes since are kept until the program ends, and "
               "saved with the next change if the file can be written by then.")
        .arg(error);
}

namespace {

// The lines of the file, split on LF; a CR just before it belongs to the line end. Reading stops
// as soon as the file is known to hold too many lines, so a huge file costs no more than 3001
// lines. The status is Loaded when the lines could all be read, whatever their number.
LoadResult readLines(QIODevice& device, std::vector<QString>& lines)
{
    LoadResult result;
    if (device.size() > MaxKnowledgeFileSize) {
        result.status = LoadResult::TooLarge;
        return result;
    }

    lines.reserve(std::size_t(MaxLines + 1));
    QByteArray data; // what has been read and not yet cut into lines
    qint64 total = 0;
    constexpr qint64 Chunk = 65536;
    for (;;) {
        const qsizetype kept = data.size();
        data.resize(kept + Chunk);
        const qint64 n = device.read(data.data() + kept, Chunk);
        data.resize(kept + std::max<qint64>(n, 0));
        if (n < 0) {
            result.status = LoadResult::ReadError;
            result.detail = device.errorString();
            return result;
        }
        if (n == 0)
            break;
        total += n;
        if (total > MaxKnowledgeFileSize) {
            result.status = LoadResult::TooLarge;
            return result;
        }
        const char* begin = data.constData();
        const char* const end = begin + data.size();
        while (const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', end - begin))) {
            const char* lineEnd = lf > begin && lf[-1] == '\r' ? lf - 1 : lf;
            lines.push_back(Charset::decode(QByteArrayView(begin, lineEnd - begin)));
            begin = lf + 1;
            if (qint64(lines.size()) > MaxLines) {
                result.status = LoadResult::TooManyPositions;
                result.lineCount = qint64(lines.size());
                return result;
            }
        }
        data.remove(0, begin - data.constData());
    }
    if (!data.isEmpty()) {
        // A last line without a line end; a lone CR at its end is part of the text.
        lines.push_back(Charset::decode(data));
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

} // namespace

LoadResult readKnowledge(QIODevice& device, Module1& m)
{
    std::vector<QString> lines;
    LoadResult result = readLines(device, lines);
    if (!result.ok())
        return result;
    result.status = checkLineCount(result.lineCount);
    if (result.ok())
        fillTables(lines, m);
    return result;
}

LoadResult LoadKnowledgeFile(Module1& m, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        LoadResult result;
        result.status = LoadResult::CannotOpen;
        result.detail = file.errorString();
        return result;
    }
    return readKnowledge(file, m);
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

SaveResult SaveKnowledgeFile(const Module1& m, const QString& fileName)
{
    SaveResult result;
    const QByteArray bytes = knowledgeBytes(m, &result.error);
    if (!result.error.isEmpty())
        return result;

    // Unbuffered, so that a full disk fails the write itself: QSaveFile does not notice a
    // failure of the flush that commit() would otherwise make, and puts the short file in
    // place of the old one.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.error = file.errorString();
        return result;
    }
    if (file.write(bytes) != bytes.size()) {
        result.error = file.errorString();
        file.cancelWriting();
        return result;
    }
#ifdef Q_OS_UNIX
    // Some file systems report a write that cannot be kept only here; commit() ignores it.
    if (::fsync(file.handle()) != 0) {
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return result;
    }
#endif
    if (!file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}
