// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/StartupCounter.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Feeds StartupCounter through its static functions alone, with no stored settings. The private
// slots come in pairs: a _data slot fills a table, and the slot of the same name runs once per row
// and fetches the columns by name, so both must agree on column names and types. Together the
// tables follow a count from stored text to the new count, past the wrap and back to text.
class tst_StartupCounter : public QObject
{
    Q_OBJECT

private slots:
    void countsThisStart_data();
    void countsThisStart();
    void wrapsPast30000_data();
    void wrapsPast30000();
    void storedForm_data();
    void storedForm();
};

void tst_StartupCounter::countsThisStart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("count");
    QTest::newRow("default of a missing entry") << u"0"_s << 1;
    QTest::newRow("stored form") << u" 41"_s << 42;
    QTest::newRow("trailing text") << u" 7 starts"_s << 8;
    QTest::newRow("not a number") << u"hello"_s << 1;
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("negative") << u"-5"_s << -4;
    // The one is added before the rounding: 1.5 becomes 2.5 and rounds to the even 2, while 2.5
    // becomes 3.5 and rounds to 4. Rounding first would give 3 for both.
    QTest::newRow("fraction, half to even") << u"1.5"_s << 2;
    QTest::newRow("fraction, half to even upward") << u"2.5"_s << 4;
    QTest::newRow("largest") << u" 32766"_s << 32767;
    QTest::newRow("beyond 16 bits held at the top") << u" 32767"_s << 32767;
    QTest::newRow("huge") << u"99999999999999999999"_s << 32767;
    QTest::newRow("hugely negative held at the bottom") << u"-99999999"_s << -32768;
    QTest::newRow("beyond a double") << u"1e400"_s << 32767;
    QTest::newRow("beyond a double, negative") << u"-1e400"_s << -32768;
    QTest::newRow("thousands of digits") << QString(5000, u'7') << 32767;
    QTest::newRow("below the smallest double") << u"1e-400"_s << 1;
    QTest::newRow("half past the top rounds beyond it") << u"32766.5"_s << 32767;
    QTest::newRow("half below the bottom") << u"-32769.5"_s << -32768;
    QTest::newRow("exponent") << u"5e-1"_s << 2;
    // Tabs and spaces are skipped even between digits, so this reads as 34.
    QTest::newRow("blanks inside") << u"\t 3 \t4"_s << 35;
    QTest::newRow("hexadecimal is not read") << u"0x1F"_s << 1;
    QTest::newRow("two signs") << u"--5"_s << 1;
    QTest::newRow("words for numbers") << u"inf"_s << 1;
    QTest::newRow("nan") << u"nan"_s << 1;
    QTest::newRow("NUL ends the number") << u"4\u00005"_s << 5;
    QTest::newRow("characters beyond the set") << u"\U0001F600 9"_s << 1;
}

void tst_StartupCounter::countsThisStart()
{
    QFETCH(QString, stored);
    QFETCH(int, count);
    // The cast gives both sides of the comparison the type of the fetched column.
    QCOMPARE(int(StartupCounter::countThisStart(stored)), count);
}

void tst_StartupCounter::wrapsPast30000_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("kept");
    QTest::newRow("30000 stays") << 30000 << 30000;
    // The wrap goes to 20000, not to 0 or 1.
    QTest::newRow("30001 wraps") << 30001 << 20000;
    QTest::newRow("top wraps") << 32767 << 20000;
    QTest::newRow("small stays") << 1 << 1;
}

void tst_StartupCounter::wrapsPast30000()
{
    QFETCH(int, count);
    QFETCH(int, kept);
    QCOMPARE(int(StartupCounter::wrap(qint16(count))), kept);
}

void tst_StartupCounter::storedForm_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // The leading blank takes the place of a sign; a negative count has its minus there instead.
    QTest::newRow("one") << 1 << u" 1"_s;
    QTest::newRow("zero") << 0 << u" 0"_s;
    QTest::newRow("negative") << -4 << u"-4"_s;
    QTest::newRow("20000") << 20000 << u" 20000"_s;
}

void tst_StartupCounter::storedForm()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(StartupCounter::toText(qint16(count)), text);
    // The written form must also read back: " 20000" gives 20001 as the count of the next start.
    QCOMPARE(int(StartupCounter::countThisStart(text)), count + 1);
}

QTEST_GUILESS_MAIN(tst_StartupCounter)
#include "tst_startupcounter.moc"
