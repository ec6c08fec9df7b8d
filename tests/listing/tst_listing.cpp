// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/Module1.h"
#include "listing/Listing.h"
#include "support/Tables.h"

#include <QCollator>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Sorts a copy, so the caller's list stays as it is. The collator is built for the given locale
// and so does not depend on the default locale of the machine.
QStringList sorted(QStringList entries, const QLocale& locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    Listing::sortEntries(entries, collator);
    return entries;
}

} // namespace

// The tests take the two halves of the listing apart: which entries the tables give, in table
// order and display form, and how a collator sorts them. The entry tests use small tables and no
// sorting; the sort tests use plain string lists and no tables.
class tst_Listing : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void questionEntries_data();
    void questionEntries();
    void objectEntries_data();
    void objectEntries();
    void onlyPositionsInUseAreListed();
    void sortOrder_data();
    void sortOrder();
    void sortIsTheCollatorsOrderWhateverTheInputOrder();
    void displayCollatorFollowsTheLocaleAndIgnoresCase();
};

// One test changes the default locale of the whole process. Restoring it here and not at the end
// of that test covers a failed check too, as that returns early.
void tst_Listing::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

void tst_Listing::questionEntries_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("without question mark") << u"is it red"_s << QStringList{u"Is it red?"_s};
    QTest::newRow("with question mark") << u"Is it red?"_s << QStringList{u"Is it red?"_s};
    QTest::newRow("capitals") << u"IS IT RED"_s << QStringList{u"Is it red?"_s};
    // The marker counts for questions in capitals alone: this row lists nothing, while 'deleted'
    // and 'Deleted' in the next ones are listed as questions.
    QTest::newRow("marker as stored is left out") << u"DELETED"_s << QStringList{};
    QTest::newRow("marker in small letters is listed")
        << u"deleted"_s << QStringList{u"Deleted?"_s};
    QTest::newRow("marker in sentence case is listed")
        << u"Deleted"_s << QStringList{u"Deleted?"_s};
    // The comparison does not trim. The blank also stays in the display form, so the question mark
    // follows it: 'Deleted ?'.
    QTest::newRow("marker with a blank is listed") << u"DELETED "_s << QStringList{u"Deleted ?"_s};
    QTest::newRow("empty") << QString() << QStringList{u"?"_s};
}

void tst_Listing::questionEntries()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, listed);
    // Both answers are plain objects, so the one question under test is all that can vary.
    const auto m = tables({{stored, u"a cow"_s, u"a rock"_s}});
    QCOMPARE(Listing::questionEntries(*m), listed);
}

void tst_Listing::objectEntries_data()
{
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QStringList>("listed");
    // The result keeps table order: 'An owl' comes before 'A cat', although sorting would turn
    // them round.
    QTest::newRow("objects in sentence case, yes first")
        << u"an Owl"_s << u"A CAT"_s << QStringList{u"An owl"_s, u"A cat"_s};
    QTest::newRow("links left out") << u"*12"_s << u"*3"_s << QStringList{};
    // The first character alone makes an answer a link, with or without a number after it. With a
    // blank in front, as in the next row, the star is part of an object.
    QTest::newRow("lone star left out") << u"*"_s << u"a cow"_s << QStringList{u"A cow"_s};
    QTest::newRow("star not first is an object")
        << u" *5"_s << u"a cow"_s << QStringList{u" *5"_s, u"A cow"_s};
    // Unlike for questions, the marker is left out here in whatever case it is stored.
    QTest::newRow("marker in capitals left out") << u"DELETED"_s << u"deleted"_s << QStringList{};
    QTest::newRow("marker in mixed case left out") << u"Deleted"_s << u"dElEtEd"_s << QStringList{};
    QTest::newRow("marker with a blank is listed")
        << u"deleted "_s << u"a cow"_s << QStringList{u"Deleted "_s, u"A cow"_s};
    QTest::newRow("the same object twice")
        << u"a cat"_s << u"a Cat"_s << QStringList{u"A cat"_s, u"A cat"_s};
    // An empty answer is kept as an entry, so the number of entries is that of the answers that
    // are neither link nor marker.
    QTest::newRow("empty answer is an empty entry")
        << QString() << u"a cow"_s << QStringList{QString(), u"A cow"_s};
}

void tst_Listing::objectEntries()
{
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QFETCH(QStringList, listed);
    const auto m = tables({{u"is it alive"_s, yes, no}});
    QCOMPARE(Listing::objectEntries(*m), listed);
}

void tst_Listing::onlyPositionsInUseAreListed()
{
    auto m = tables(
        {{u"is it alive"_s, u"*2"_s, u"a rock"_s}, {u"does it bark"_s, u"a dog"_s, u"a cat"_s}});
    // Position 3 gets texts while PositionCount stays 2. The listing has to stop at the count and
    // not at the first empty text, or 'Left over?' and 'A ghost' would show up.
    m->QuestionText[3] = u"left over"_s;
    m->YesAnswer[3] = u"a ghost"_s;
    QCOMPARE(Listing::questionEntries(*m), (QStringList{u"Is it alive?"_s, u"Does it bark?"_s}));
    QCOMPARE(Listing::objectEntries(*m), (QStringList{u"A rock"_s, u"A dog"_s, u"A cat"_s}));
}

void tst_Listing::sortOrder_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("expected");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Sorted by character code, capitals would come first: Cherry, Zebra, apple, banana.
    QTest::newRow("case does not come first")
        << english << QStringList{u"banana"_s, u"Zebra"_s, u"apple"_s, u"Cherry"_s}
        << QStringList{u"apple"_s, u"banana"_s, u"Cherry"_s, u"Zebra"_s};
    QTest::newRow("accented letters beside their base letter")
        << english << QStringList{u"Zoo"_s, u"\u00C9mu"_s, u"Fox"_s, u"Eagle"_s}
        << QStringList{u"Eagle"_s, u"\u00C9mu"_s, u"Fox"_s, u"Zoo"_s};
    // Character codes would give another order here too: the apostrophe, then 747, then the
    // question mark.
    QTest::newRow("punctuation and digits before letters")
        << english << QStringList{u"A cat"_s, u"747"_s, u"'tis"_s, u"?"_s}
        << QStringList{u"?"_s, u"'tis"_s, u"747"_s, u"A cat"_s};
    // The blank counts as a character of its own. If it were skipped, 'A b' and 'Ab' would compare
    // as equal.
    QTest::newRow("blank before letters") << english << QStringList{u"Ab"_s, u"A b"_s, QString()}
                                          << QStringList{QString(), u"A b"_s, u"Ab"_s};
    QTest::newRow("swedish puts \u00C4 after z")
        << QLocale(QLocale::Swedish) << QStringList{u"\u00C4lg"_s, u"Zebra"_s, u"Ara"_s}
        << QStringList{u"Ara"_s, u"Zebra"_s, u"\u00C4lg"_s};
    QTest::newRow("german puts \u00C4 with a")
        << QLocale(QLocale::German) << QStringList{u"\u00C4lg"_s, u"Zebra"_s, u"Ara"_s}
        << QStringList{u"\u00C4lg"_s, u"Ara"_s, u"Zebra"_s};
    QTest::newRow("repeated entries stay")
        << english << QStringList{u"B"_s, u"A"_s, u"B"_s} << QStringList{u"A"_s, u"B"_s, u"B"_s};
}

void tst_Listing::sortOrder()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, expected);
    QCOMPARE(sorted(entries, locale), expected);
}

void tst_Listing::sortIsTheCollatorsOrderWhateverTheInputOrder()
{
    QStringList entries;
    // The factor 7919 has nothing in common with 500, so the 500 numbers all differ: 0, 419, 338
    // and so on, with letters going round from a to z. No two entries compare as equal, so there
    // is one right order and the two results can be compared exactly.
    for (int i = 0; i < 500; ++i)
        entries << u"Entry %1 %2"_s.arg((i * 7919) % 500).arg(QChar(u'a' + i % 26));
    const QCollator collator = Listing::displayCollator();
    QStringList forward = entries;
    Listing::sortEntries(forward, collator);
    // The same entries from last to first. A sort whose result hung on the input order would
    // differ here.
    QStringList backward(entries.crbegin(), entries.crend());
    Listing::sortEntries(backward, collator);
    QCOMPARE(forward, backward);
    QCOMPARE(forward.size(), entries.size());
    for (qsizetype i = 1; i < forward.size(); ++i)
        QVERIFY2(collator.compare(forward[i - 1], forward[i]) <= 0, qPrintable(forward[i]));
}

void tst_Listing::displayCollatorFollowsTheLocaleAndIgnoresCase()
{
    // The C locale would sort by character code, with 'Banana' and 'Zoo' before 'apple'. The
    // collator has to fall back to English instead.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(Listing::displayCollator().locale().language(), QLocale::English);
    QCOMPARE(Listing::displayCollator().caseSensitivity(), Qt::CaseInsensitive);
    QStringList entries{u"\u00C9mu"_s, u"apple"_s, u"Zoo"_s, u"Banana"_s};
    Listing::sortEntries(entries, Listing::displayCollator());
    QCOMPARE(entries, (QStringList{u"apple"_s, u"Banana"_s, u"\u00C9mu"_s, u"Zoo"_s}));

    // The collator is asked for anew after each change, as it takes the default locale at the time
    // of the call.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    QCOMPARE(Listing::displayCollator().locale().language(), QLocale::Swedish);
    QCOMPARE(Listing::displayCollator().caseSensitivity(), Qt::CaseInsensitive);
}

// Sorting and listing need no window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_Listing)
#include "tst_listing.moc"
