// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/KnowledgeFormat.h"

#include "kb/Charset.h"
#include "kb/FileReasons.h"
#include "kb/Module1.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr qint64 MaxLines = 3 * Module1::MaxPositions;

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

} // namespace

LoadResult KnowledgeFormat::read(QIODevice& device, Module1& m, QByteArray& content)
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

LoadResult readKnowledge(QIODevice& device, Module1& m)
{
    QByteArray content;
    return KnowledgeFormat::read(device, m, content);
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
