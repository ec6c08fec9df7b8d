// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// scripts/summary.sh, the last word of the test command: fed small ctest JUnit files and fuzz
// result files, its last line sums up what passed, failed and was skipped, and its exit status
// fails the run on any failure or on a step that left no results.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A results file of one step: its name in the summary and its content; no content, no file.
struct Step
{
    QString name;
    QString file;
    QByteArray content;
};
using Steps = QList<Step>;

// ctest's JUnit file (ctest --output-junit) with tests of each status; a test's output may hold
// anything, escaped.
QByteArray junit(int run, int failed, int notRun = 0, int disabled = 0)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="Linux-c++"
	tests="0"
	failures="0"
	>
)";
    int n = 0;
    const auto add = [&](int count, const char* status, const QByteArray& inner) {
        for (int i = 0; i < count; ++i) {
            const QByteArray name = "t" + QByteArray::number(++n);
            xml += "\t<testcase name=\"" + name + "\" classname=\"" + name +
                   "\" time=\"0.01\" status=\"" + status + "\">\n" + inner + "\t</testcase>\n";
        }
    };
    add(run, "run", "\t\t<system-out>PASS   : x &lt;testcase status=\"fail\"&gt;</system-out>\n");
    add(failed, "fail", "\t\t<failure message=\"Failed\"/>\n");
    add(notRun, "notrun", "\t\t<skipped message=\"SKIP_REGULAR_EXPRESSION_MATCHED\"/>\n");
    add(disabled, "disabled", "\t\t<skipped message=\"Disabled\"/>\n");
    return xml + "</testsuite>\n";
}

QByteArray fuzz(const QList<QByteArray>& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + '\n';
    return text;
}

} // namespace
Q_DECLARE_METATYPE(Steps)

class tst_Summary : public QObject
{
    Q_OBJECT

private slots:
    void lastLineAndStatus_data();
    void lastLineAndStatus();
};

void tst_Summary::lastLineAndStatus_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<int>("status");

    QTest::newRow("all passed") << Steps{{u"tests"_s, u"results.xml"_s, junit(3, 0)}}
                                << u"all: 3 passed, 0 failed, 0 skipped"_s << 0;
    QTest::newRow("skipped and disabled tests are skips, not passes")
        << Steps{{u"tests"_s, u"results.xml"_s, junit(2, 0, 1, 1)}}
        << u"all: 2 passed, 0 failed, 2 skipped"_s << 0;
    QTest::newRow("a failed test fails the run")
        << Steps{{u"tests"_s, u"results.xml"_s, junit(2, 1)}}
        << u"all: 2 passed, 1 failed, 0 skipped"_s << 1;
    QTest::newRow("fuzz targets all passed")
        << Steps{{u"fuzz targets"_s, u"fuzz-results"_s, fuzz({"a passed", "b passed"})}}
        << u"all: 2 passed, 0 failed, 0 skipped"_s << 0;
    QTest::newRow("fuzz failures are counted")
        << Steps{{u"fuzz targets"_s, u"fuzz-results"_s, fuzz({"a passed", "b failed", "c failed"})}}
        << u"all: 1 passed, 2 failed, 0 skipped"_s << 1;
    QTest::newRow("a step without results is a failure")
        << Steps{{u"tests"_s, u"results.xml"_s, junit(3, 0)},
                 {u"sanitized tests"_s, u"never written.xml"_s, {}}}
        << u"all: 3 passed, 1 failed, 0 skipped"_s << 1;
    QTest::newRow("an empty results file is a failure")
        << Steps{{u"fuzz targets"_s, u"fuzz-results"_s, ""}}
        << u"all: 0 passed, 1 failed, 0 skipped"_s << 1;
    QTest::newRow("the three steps summed")
        << Steps{{u"tests"_s, u"build/results.xml"_s, junit(3, 0, 1)},
                 {u"sanitized tests"_s, u"build-asan/results.xml"_s, junit(2, 1, 0, 1)},
                 {u"fuzz targets"_s, u"build-asan/fuzz-results"_s,
                  fuzz({"a passed", "b passed", "c failed"})}}
        << u"all: 7 passed, 2 failed, 2 skipped"_s << 1;
}

void tst_Summary::lastLineAndStatus()
{
    QFETCH(Steps, steps);
    QFETCH(QString, lastLine);
    QFETCH(int, status);

    // In a folder with a space in its name, as a clone may be.
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir folder(temporary.filePath(u"clean run"_s));
    QStringList arguments{QStringLiteral(ASKALOT_SUMMARY_SCRIPT)};
    for (const Step& step : steps) {
        const QString path = folder.filePath(step.file);
        if (!step.content.isNull()) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(step.content);
        }
        arguments.append(step.name + u'=' + path);
    }

    QProcess summary;
    summary.start(u"bash"_s, arguments);
    QVERIFY(summary.waitForFinished(20000));
    QCOMPARE(summary.exitStatus(), QProcess::NormalExit);
    const QStringList lines =
        QString::fromUtf8(summary.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.size(), steps.size() + 1);
    QCOMPARE(lines.last(), lastLine);
    QCOMPARE(summary.exitCode(), status);
}

QTEST_GUILESS_MAIN(tst_Summary)
#include "tst_summary.moc"
