// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// docs/DEVELOPERS.md in step with the code: its Layout table names every folder of the sources,
// and it quotes one benchmark table, with the rows the benchmark prints (not its figures, which
// are the machine's).

#include "BenchRows.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

const QString Source = QStringLiteral(ASKALOT_SOURCE_DIR);

QStringList documentLines()
{
    QFile file(Source + u"/docs/DEVELOPERS.md"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

// The first cell of each row of the table that starts at line from, header and rule left out.
QStringList firstCells(const QStringList& lines, qsizetype from)
{
    QStringList cells;
    for (qsizetype i = from + 2; i < lines.size() && lines[i].startsWith(u'|'); ++i)
        cells.append(lines[i].section(u'|', 1, 1).trimmed());
    return cells;
}

} // namespace

class tst_DeveloperDocs : public QObject
{
    Q_OBJECT

private slots:
    void layoutNamesTheFolder_data();
    void layoutNamesTheFolder();
    void benchmarkTableHasTheBenchmarksRows();
};

void tst_DeveloperDocs::layoutNamesTheFolder_data()
{
    QTest::addColumn<QString>("folder");
    const QDir src(Source + u"/src"_s);
    const QStringList modules = src.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY(modules.size() >= 8);
    for (const QString& module : modules)
        QTest::newRow(qPrintable(module)) << u"src/"_s + module + u'/';
    for (const char* folder : {"data", "tools", "translations", "cmake", "packaging", "tests",
                               "bench", "fuzz", "scripts", "docs"}) {
        QVERIFY2(QDir(Source).exists(QString::fromLatin1(folder)), folder);
        QTest::newRow(folder) << QString::fromLatin1(folder) + u'/';
    }
}

void tst_DeveloperDocs::layoutNamesTheFolder()
{
    QFETCH(QString, folder);
    const QStringList lines = documentLines();
    const qsizetype heading = lines.indexOf(u"## Layout"_s);
    QVERIFY(heading >= 0);
    qsizetype table = heading;
    while (table < lines.size() && !lines[table].startsWith(u'|'))
        ++table;
    QCOMPARE(lines.value(table), u"| Folder | What it holds |"_s);
    QVERIFY2(firstCells(lines, table).contains(u'`' + folder + u'`'),
             qPrintable(folder + u" has no row in the Layout table"_s));
}

void tst_DeveloperDocs::benchmarkTableHasTheBenchmarksRows()
{
    const QStringList lines = documentLines();
    const QString begin = u"<!-- ./bench.sh --markdown: begin -->"_s;
    const QString end = u"<!-- ./bench.sh --markdown: end -->"_s;
    QCOMPARE(lines.count(begin), 1);
    QCOMPARE(lines.count(end), 1);
    const qsizetype from = lines.indexOf(begin) + 1;
    QVERIFY(lines.indexOf(end) > from);
    // One benchmark table in the whole document, the one between the markers.
    qsizetype tables = 0;
    for (const QString& line : lines)
        tables += line.startsWith(u"| what "_s) ? 1 : 0;
    QCOMPARE(tables, 1);
    QVERIFY(lines[from].startsWith(u"| what "_s));
    QCOMPARE(from + 2 + qsizetype(std::size(BenchmarkRows)), lines.indexOf(end));

    QStringList expected;
    for (std::string_view row : BenchmarkRows)
        expected.append(QString::fromUtf8(row.data(), qsizetype(row.size())).trimmed());
    QCOMPARE(firstCells(lines, from), expected);
}

QTEST_GUILESS_MAIN(tst_DeveloperDocs)
#include "tst_developerdocs.moc"
