// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/Module1.h"
#include "listing/Form1.h"
#include "listing/Listing.h"

#include <QCollator>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Full tables, 2000 distinct objects in an order unlike the alphabet: short ones as players
// type them ('a red fox'), or long ones.
std::unique_ptr<Module1> fullTables(bool longTexts)
{
    // Built once and shared by later calls. The 8 adjectives and 10 nouns give 80 combinations,
    // which the arithmetic on key below relies on.
    static const QStringList adjectives{u"red"_s,  u"big"_s,   u"small"_s, u"old"_s,
                                        u"wild"_s, u"green"_s, u"tame"_s,  u"blue"_s};
    static const QStringList nouns{u"fox"_s,  u"cat"_s,  u"owl"_s,  u"car"_s,   u"tree"_s,
                                   u"ship"_s, u"rock"_s, u"lamp"_s, u"horse"_s, u"apple"_s};
    auto m = std::make_unique<Module1>();
    m->PositionCount = Module1::MaxPositions;
    for (int p = 1; p <= Module1::MaxPositions; ++p) {
        // 7919 shares no factor with 1000, so p from 1 to 1000 gives each key from 0 to 999 once,
        // in a scattered order: 919, 838, 757 and so on. A factor in common would repeat keys, and
        // the texts would no longer be distinct.
        const int key = (p * 7919) % 1000;
        const auto i = std::size_t(p);
        m->QuestionText[i] = u"is it thing %1"_s.arg(key);
        if (longTexts) {
            m->YesAnswer[i] = u"a thing numbered %1"_s.arg(key);
            m->NoAnswer[i] = u"an Other thing %1"_s.arg(1000 - key);
        } else {
            // The three parts take key apart without loss: key = 80 * (key / 80) + 8 * (key / 8 %
            // 10) + key % 8. Key 919 gives 'blue' (7), 'tree' (114 % 10 = 4) and 11, so the
            // answers are 'a blue tree 11' and 'the blue tree 11'.
            const QString kind = adjectives[key % 8] + u' ' + nouns[key / 8 % 10];
            m->YesAnswer[i] = u"a "_s + kind + u' ' + QString::number(key / 80);
            m->NoAnswer[i] = u"the "_s + kind + u' ' + QString::number(key / 80);
        }
    }
    return m;
}

} // namespace

// The object list of full tables (2000 entries) against the least any list could cost: the same
// texts, already sorted, added to a bare list widget.
class bench_Form1 : public QObject
{
    Q_OBJECT

private slots:
    void fillObjects_data() { addRows(); }
    void fillObjects();
    void bareListAddItem_data() { addRows(); }
    void bareListAddItem();
    void bareListAddItems_data() { addRows(); }
    void bareListAddItems();
    void bareSortingListWidget_data() { addRows(); }
    void bareSortingListWidget();

private:
    // Qt Test pairs a slot with the one named like it plus _data, so each benchmark has its own
    // data slot, and they share these rows.
    static void addRows();
    static QStringList sortedObjects(const Module1& m);
};

void bench_Form1::addRows()
{
    QTest::addColumn<bool>("longTexts");
    QTest::newRow("short texts") << false;
    QTest::newRow("long texts") << true;
}

QStringList bench_Form1::sortedObjects(const Module1& m)
{
    QStringList sorted = Listing::ObjectEntries(m);
    Listing::SortEntries(sorted, Listing::DisplayCollator());
    return sorted;
}

void bench_Form1::fillObjects()
{
    QFETCH(bool, longTexts);
    const auto m = fullTables(longTexts);
    // The window reads the tables it is given by reference, so m is declared first and outlives
    // it.
    Form1 window(*m);
    window.show();
    auto* objects = window.findChild<QRadioButton*>(u"Option2"_s);
    // The option stays selected after the first round, yet each further click fills the list
    // again, so each round measures a full fill.
    QBENCHMARK
    {
        objects->click();
    }
    // 1000 positions with two answers each, none of them a link or a marker. Checked after the
    // timing, so that a click that filled nothing cannot pass for a fast one.
    QCOMPARE(window.findChild<QListWidget*>(u"List"_s)->count(), 2000);
}

void bench_Form1::bareListAddItem()
{
    QFETCH(bool, longTexts);
    // The tables are a temporary that is gone after this statement; the sorted texts are copied
    // out and prepared outside the measured block.
    const QStringList sorted = sortedObjects(*fullTables(longTexts));
    QListWidget list;
    list.show();
    // Clearing belongs to the measured block, as each round has to start from an empty list.
    QBENCHMARK
    {
        list.clear();
        for (const QString& text : sorted)
            list.addItem(text);
    }
}

void bench_Form1::bareListAddItems()
{
    QFETCH(bool, longTexts);
    const QStringList sorted = sortedObjects(*fullTables(longTexts));
    QListWidget list;
    list.show();
    QBENCHMARK
    {
        list.clear();
        list.addItems(sorted);
    }
}

// What leaving the order to the list widget would cost: it sorts on every insert.
void bench_Form1::bareSortingListWidget()
{
    QFETCH(bool, longTexts);
    // The texts stay in table order, so that the widget has to find the place of each one.
    const QStringList unsorted = Listing::ObjectEntries(*fullTables(longTexts));
    QListWidget list;
    list.setSortingEnabled(true);
    list.show();
    QBENCHMARK
    {
        list.clear();
        for (const QString& text : unsorted)
            list.addItem(text);
    }
}

QTEST_MAIN(bench_Form1)
#include "bench_form1.moc"
