// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// askalot-outline OUTLINE FILE          writes the knowledge file FILE from OUTLINE
// askalot-outline --check OUTLINE FILE  fails unless FILE is exactly what OUTLINE gives
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "knowledge/KnowledgeOutline.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <memory>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    err() << "usage: askalot-outline [--check] OUTLINE OBJECTS.LST\n";
    return 2;
}

// The line, from 1, where two knowledge files first differ.
qsizetype firstDifferentLine(const QByteArray& a, const QByteArray& b)
{
    qsizetype line = 1;
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            return line;
        if (a[i] == '\n')
            ++line;
    }
    return line;
}

// Questions that ask two things at once split the players; they are reported, not refused, so
// that an outline being written can still be tried; the shipped-knowledge test refuses them.
void reportTwoPartQuestions(const QString& outlineName, const OutlineResult& read)
{
    if (read.twoPartQuestions.isEmpty())
        return;
    out() << read.twoPartQuestions.size() << " questions ask two things at once:\n";
    for (const TwoPartQuestion& q : read.twoPartQuestions)
        out() << outlineName << ':' << q.line << ": level " << q.level << ": " << q.question
              << '\n';
}

// A property asked in two wordings may be answered two ways by one player.
void reportRewordedQuestions(const QString& outlineName, const OutlineResult& read)
{
    if (read.rewordedQuestions.isEmpty())
        return;
    out() << read.rewordedQuestions.size()
          << " questions ask a property that another question asks in other words:\n";
    for (const RewordedQuestion& q : read.rewordedQuestions)
        out() << outlineName << ':' << q.line << ": " << q.question << " (line " << q.firstLine
              << ": " << q.first << ")\n";
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool check = !args.isEmpty() && args.front() == QStringLiteral("--check");
    if (check)
        args.removeFirst();
    if (args.size() != 2)
        return usage();
    const QString& outlineName = args[0];
    const QString& fileName = args[1];

    QFile outline(outlineName);
    if (!outline.open(QIODevice::ReadOnly)) {
        err() << outlineName << ": " << outline.errorString() << '\n';
        return 1;
    }
    auto m = std::make_unique<Module1>();
    const OutlineResult read = readOutline(outline.readAll(), *m);
    if (!read.ok()) {
        err() << outlineName << ": " << read.message() << '\n';
        return 1;
    }
    const QByteArray bytes = knowledgeBytes(*m);

    if (check) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            err() << fileName << ": " << file.errorString() << '\n';
            return 1;
        }
        const QByteArray shipped = file.readAll();
        if (shipped != bytes) {
            err() << fileName << " is not what " << outlineName << " gives (they differ from line "
                  << firstDifferentLine(shipped, bytes)
                  << " on); build the target \"knowledge\" to write it again\n";
            return 1;
        }
        out() << fileName << " is what " << outlineName << " gives\n";
        return 0;
    }

    const SaveResult saved = SaveKnowledgeFile(*m, fileName);
    if (!saved.ok()) {
        err() << fileName << ": " << saved.error << '\n';
        return 1;
    }
    const TreeFigures figures = measureTree(*m);
    out() << "Wrote " << fileName << ": " << figures.objects << " objects in " << figures.places
          << " places (" << read.secondPlaces.size() << " marked second places), "
          << figures.positions << " positions, " << QString::number(figures.average, 'f', 2)
          << " questions on average before a guess, at most " << figures.deepest << '\n';
    reportTwoPartQuestions(outlineName, read);
    reportRewordedQuestions(outlineName, read);
    return 0;
}
