// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/Charset.h"
#include "kb/KnowledgeBase.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

// Checks the rules for display case, link answers, lenient numbers, rounding and the character set
// of the knowledge base, one call at a time. Most tests come in pairs: a slot ending in _data
// fills a table of named rows, and Qt Test then runs the slot of the same name once for each row,
// which fetches its columns by name. Expected values are written out as literals, except in the
// round trips, which compare a result with their own input. The class has no fields, so no test
// depends on another having run first.
class tst_KnowledgeBase : public QObject
{
    Q_OBJECT

private slots:
    void sentenceCase_data();
    void sentenceCase();
    void questionCaption_data();
    void questionCaption();
    void linkTarget_data();
    void linkTarget();
    void isLink_data();
    void isLink();
    void makeLinkReadsBack();
    void linkedPositionStaysInTheTables_data();
    void linkedPositionStaysInTheTables();
    void roundToInt16_data();
    void roundToInt16();
    void lenientNumberTellsWhetherDigitsWereRead_data();
    void lenientNumberTellsWhetherDigitsWereRead();
    void formatNumber_data();
    void formatNumber();
    void deletionMarker_data();
    void deletionMarker();
    void everyByteDecodesAndEncodesBack();
    void charactersOutsideTheSetAreNotEncoded();
    void caseChangesOnlyWithinTheSet_data();
    void caseChangesOnlyWithinTheSet();
    void sentenceCaseIsStableUnderItself();
    void unstorableReasonNamesTheWholeCharacter_data();
    void unstorableReasonNamesTheWholeCharacter();
};

void tst_KnowledgeBase::sentenceCase_data()
{
    // The column names and types must match the QFETCH lines of the test, and each row must give
    // its values in the order of the columns; Qt checks both only at run time.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("article") << u"a cow"_s << u"A cow"_s;
    QTest::newRow("all capitals") << u"IS IT RED"_s << u"Is it red"_s;
    QTest::newRow("inner capitals") << u"a Blue whale"_s << u"A blue whale"_s;
    // Only the very first character is raised, not the first letter: here that is the space, so
    // the c stays small. In the next row the star takes that place, and OR is still lowered.
    QTest::newRow("leading space") << u" cow"_s << u" cow"_s;
    QTest::newRow("digits and marks") << u"*12 OR"_s << u"*12 or"_s;
    QTest::newRow("latin-1 letters") << u"éCLAIR À"_s << u"Éclair à"_s;
    QTest::newRow("windows-1252 letters") << u"šKODA ŽŒ"_s << u"Škoda žœ"_s;
    // Full Unicode capitals would turn ß into two letters, so it stays as it is, while the rest is
    // lowered as usual.
    QTest::newRow("sharp s stays") << u"ßTRASSE"_s << u"ßtrasse"_s;
    // The Unicode capital of the micro sign is a Greek letter that Windows-1252 does not have, so
    // raising it would make the text impossible to store.
    QTest::newRow("micro stays") << u"µM"_s << u"µm"_s;
    // The two forms lie far apart, ÿ at U+00FF and Ÿ at U+0178, so a fixed offset between small
    // and capital letters would miss this pair.
    QTest::newRow("y with diaeresis") << u"ÿŸ"_s << u"Ÿÿ"_s;
}

void tst_KnowledgeBase::sentenceCase()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SentenceCase(text), expected);
}

void tst_KnowledgeBase::questionCaption_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty gives a lone mark") << QString() << u"?"_s;
    QTest::newRow("mark added") << u"is it red"_s << u"Is it red?"_s;
    QTest::newRow("no second mark") << u"is it red?"_s << u"Is it red?"_s;
    QTest::newRow("capitals") << u"IS IT RED"_s << u"Is it red?"_s;
    // Only the last character decides whether a mark is added, so existing marks are neither
    // counted nor reduced.
    QTest::newRow("two marks kept, none added") << u"Is it red??"_s << u"Is it red??"_s;
    // Nothing is trimmed: the text ends in a space, not in a mark, so a second mark follows the
    // space.
    QTest::newRow("trailing space gets a mark") << u"is it red? "_s << u"Is it red? ?"_s;
}

void tst_KnowledgeBase::questionCaption()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(QuestionCaption(text), expected);
}

void tst_KnowledgeBase::linkTarget_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("target");
    QTest::newRow("plain") << u"*12"_s << 12;
    QTest::newRow("lone star") << u"*"_s << 0;
    QTest::newRow("space before digits") << u"* 7"_s << 7;
    // Blanks and tabs between digits are skipped rather than ending the number, so 1, 2 and 3 join
    // into 123.
    QTest::newRow("blanks inside the digits") << u"*1 2\t3"_s << 123;
    QTest::newRow("trailing text") << u"*12abc"_s << 12;
    QTest::newRow("leading zeros") << u"*007"_s << 7;
    // A value halfway between two whole numbers goes to the even one: 2.5 gives 2, and 3.5 in the
    // next row gives 4.
    QTest::newRow("half rounds to even, down") << u"*2.5"_s << 2;
    QTest::newRow("half rounds to even, up") << u"*3.5"_s << 4;
    QTest::newRow("fraction below half") << u"*0.4"_s << 0;
    QTest::newRow("fraction above half") << u"*0.7"_s << 1;
    QTest::newRow("leading point") << u"*.6"_s << 1;
    QTest::newRow("negative") << u"*-3"_s << -3;
    QTest::newRow("plus sign") << u"*+9"_s << 9;
    QTest::newRow("exponent") << u"*1e3"_s << 1000;
    // An e counts as an exponent only when digits follow it, with or without a sign; otherwise the
    // number ends before it.
    QTest::newRow("exponent without digits stops") << u"*4e"_s << 4;
    QTest::newRow("exponent sign without digits") << u"*4e+x"_s << 4;
    QTest::newRow("no digits") << u"*abc"_s << 0;
    QTest::newRow("lone sign") << u"*-"_s << 0;
    QTest::newRow("lone point") << u"*."_s << 0;
    // Reading stops at the second point with 1.5, which then rounds to the even 2.
    QTest::newRow("second point stops") << u"*1.5.5"_s << 2;
    QTest::newRow("hex prefix is not read") << u"*&H10"_s << 0;
    QTest::newRow("largest 16-bit") << u"*32767"_s << 32767;
    QTest::newRow("smallest 16-bit") << u"*-32768"_s << -32768;
    // Out of range gives 0, the same as no digits at all, so a caller cannot tell the two apart by
    // the target.
    QTest::newRow("beyond 16-bit") << u"*32768"_s << 0;
    // The range applies to the rounded value: 32767.5 goes to the even 32768, one past the
    // largest.
    QTest::newRow("rounds beyond 16-bit") << u"*32767.5"_s << 0;
    QTest::newRow("far beyond") << u"*99999999999999999999999"_s << 0;
    QTest::newRow("beyond a double") << u"*1e999"_s << 0;
    QTest::newRow("tiny") << u"*1e-999"_s << 0;
}

void tst_KnowledgeBase::linkTarget()
{
    QFETCH(QString, answer);
    QFETCH(int, target);
    QCOMPARE(int(LinkTarget(answer)), target);
}

void tst_KnowledgeBase::isLink_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("link");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("star first") << u"*12"_s << true;
    QTest::newRow("lone star") << u"*"_s << true;
    // The star must be the very first character; after a space the text is an ordinary answer.
    QTest::newRow("space before star") << u" *12"_s << false;
    QTest::newRow("object") << u"a cow"_s << false;
}

void tst_KnowledgeBase::isLink()
{
    QFETCH(QString, answer);
    QFETCH(bool, link);
    QCOMPARE(IsLink(answer), link);
}

void tst_KnowledgeBase::makeLinkReadsBack()
{
    QCOMPARE(MakeLink(12), u"*12"_s);
    // Runs up to 1000, the highest position that linkedPosition accepts in the rows below.
    for (qint16 p = 1; p <= 1000; ++p)
        QCOMPARE(LinkTarget(MakeLink(p)), p);
}

void tst_KnowledgeBase::linkedPositionStaysInTheTables_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("position");
    QTest::newRow("inside") << u"*1000"_s << 1000;
    QTest::newRow("zero") << u"*0"_s << 0;
    // 1001 fits in 16 bits, so the limit of the tables alone must refuse it; the same goes for -1
    // in the next row.
    QTest::newRow("past the tables") << u"*1001"_s << 0;
    QTest::newRow("negative") << u"*-1"_s << 0;
    QTest::newRow("beyond 16-bit") << u"*70000"_s << 0;
}

void tst_KnowledgeBase::linkedPositionStaysInTheTables()
{
    QFETCH(QString, answer);
    QFETCH(int, position);
    QCOMPARE(int(linkedPosition(answer)), position);
}

void tst_KnowledgeBase::roundToInt16_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("inRange");
    QTest::addColumn<int>("expected");
    QTest::newRow("half to even 0.5") << 0.5 << true << 0;
    QTest::newRow("half to even 1.5") << 1.5 << true << 2;
    QTest::newRow("half to even -2.5") << -2.5 << true << -2;
    // Halfway between -32769 and -32768, this goes to the even -32768 and so just stays in range,
    // while 32767.5 at the other end does not.
    QTest::newRow("lowest half") << -32768.5 << true << -32768;
    QTest::newRow("below") << -32769.0 << false << 0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << 0;
    // Every ordered comparison with NaN is false, so a check that only asks whether the value is
    // too small or too large would let it through.
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false << 0;
}

void tst_KnowledgeBase::roundToInt16()
{
    QFETCH(double, value);
    QFETCH(bool, inRange);
    QFETCH(int, expected);
    // The leading colons reach the free function; the bare name would find this slot instead.
    const auto rounded = ::roundToInt16(value);
    QCOMPARE(rounded.has_value(), inRange);
    // QCOMPARE leaves the slot when it fails, so the value is read here only when there is one.
    if (inRange)
        QCOMPARE(int(*rounded), expected);
}

void tst_KnowledgeBase::lenientNumberTellsWhetherDigitsWereRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasDigits");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << QString() << false << 0.0;
    QTest::newRow("word") << u"twelve"_s << false << 0.0;
    QTest::newRow("stored count") << u" 29999"_s << true << 29999.0;
    QTest::newRow("negative count") << u"-5"_s << true << -5.0;
    QTest::newRow("decimal") << u" 2.5 "_s << true << 2.5;
    QTest::newRow("trailing junk") << u"17 apples"_s << true << 17.0;
    // The comma ends the number like any other foreign character, leaving 2 and not 2.5.
    QTest::newRow("comma is no decimal point") << u"2,5"_s << true << 2.0;
}

void tst_KnowledgeBase::lenientNumberTellsWhetherDigitsWereRead()
{
    QFETCH(QString, text);
    QFETCH(bool, hasDigits);
    QFETCH(double, value);
    const LenientNumber number = readLenientNumber(text);
    QCOMPARE(number.hasDigits, hasDigits);
    // Compared even when no digits were read, so the value must then be 0.
    QCOMPARE(number.value, value);
}

void tst_KnowledgeBase::formatNumber_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << u"*12"_s << u"12"_s;
    QTest::newRow("lone star") << u"*"_s << u"0"_s;
    // The number is shown unrounded, although LinkTarget takes the same answer as 2.
    QTest::newRow("fraction kept") << u"*2.5"_s << u"2.5"_s;
    QTest::newRow("leading zeros dropped") << u"*0012"_s << u"12"_s;
    // A negative zero must lose its sign, which ordinary number formatting may keep.
    QTest::newRow("negative zero") << u"*-0"_s << u"0"_s;
    QTest::newRow("negative") << u"*-4"_s << u"-4"_s;
}

void tst_KnowledgeBase::formatNumber()
{
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    QCOMPARE(::formatNumber(linkNumber(answer)), shown);
}

void tst_KnowledgeBase::deletionMarker_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marker");
    QTest::newRow("capitals") << u"DELETED"_s << true;
    QTest::newRow("small") << u"deleted"_s << true;
    QTest::newRow("mixed") << u"DeLeTeD"_s << true;
    QTest::newRow("with space") << u"DELETED "_s << false;
    QTest::newRow("other word") << u"DELETE"_s << false;
}

void tst_KnowledgeBase::deletionMarker()
{
    QFETCH(QString, text);
    QFETCH(bool, marker);
    QCOMPARE(isDeletionMarker(text), marker);
}

void tst_KnowledgeBase::everyByteDecodesAndEncodesBack()
{
    QByteArray all;
    // The counter is an int because a char cannot reach 256, and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = Charset::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(text[0x80], QChar(0x20AC));
    // Windows-1252 assigns no character to byte 0x81; it decodes to the control character of the
    // same value, so that encoding can give the byte back.
    QCOMPARE(text[0x81], QChar(0x81));
    QCOMPARE(text[0x9F], QChar(0x178));
    QCOMPARE(text[0xE9], QChar(0xE9));
    const auto encoded = Charset::encode(text);
    QVERIFY(encoded);
    QCOMPARE(*encoded, all);
}

void tst_KnowledgeBase::charactersOutsideTheSetAreNotEncoded()
{
    QVERIFY(!Charset::encode(u"a \u03C0 pie").has_value());
    // A missing result becomes an empty text and fails the comparison, instead of being
    // dereferenced.
    QCOMPARE(Charset::firstUnencodable(u"ok \u4E2D!").value_or(QString()), u"\u4E2D"_s);
    QVERIFY(!Charset::canEncode(u"\U0001F600"));
    QVERIFY(!Charset::canEncode(QChar(0x80))); // its byte stands for the euro sign
    QVERIFY(Charset::canEncode(u"€ – Ÿ"));
}

void tst_KnowledgeBase::caseChangesOnlyWithinTheSet_data()
{
    QTest::addColumn<QChar>("c");
    QTest::addColumn<QChar>("upper");
    QTest::addColumn<QChar>("lower");
    QTest::newRow("ascii") << QChar(u'q') << QChar(u'Q') << QChar(u'q');
    QTest::newRow("e acute") << QChar(0xC9) << QChar(0xC9) << QChar(0xE9);
    QTest::newRow("s caron") << QChar(0x161) << QChar(0x160) << QChar(0x161);
    QTest::newRow("y diaeresis") << QChar(0xFF) << QChar(0x178) << QChar(0xFF);
    QTest::newRow("sharp s") << QChar(0xDF) << QChar(0xDF) << QChar(0xDF);
    QTest::newRow("micro") << QChar(0xB5) << QChar(0xB5) << QChar(0xB5);
    // Alpha has a capital in Unicode, but neither form is in the set, so both calls return it
    // unchanged.
    QTest::newRow("greek is outside") << QChar(0x3B1) << QChar(0x3B1) << QChar(0x3B1);
    QTest::newRow("control") << QChar(0x81) << QChar(0x81) << QChar(0x81);
}

void tst_KnowledgeBase::caseChangesOnlyWithinTheSet()
{
    QFETCH(QChar, c);
    QFETCH(QChar, upper);
    QFETCH(QChar, lower);
    QCOMPARE(Charset::toUpper(c), upper);
    QCOMPARE(Charset::toLower(c), lower);
}

void tst_KnowledgeBase::sentenceCaseIsStableUnderItself()
{
    // A text shown in its display form and stored back must stay storable and unchanged.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    const QString text = Charset::decode(all);
    // Each pass drops one more character from the front, so every character comes first once,
    // where it is raised, and the later ones are lowered.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString once = SentenceCase(text.mid(i));
        QVERIFY(Charset::canEncode(once));
        QCOMPARE(SentenceCase(once), once);
    }
}

void tst_KnowledgeBase::unstorableReasonNamesTheWholeCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    const QString lineBreak =
        u"The knowledge file cannot store a line break.\r\nPlease type the text "
        "on one line."_s;
    // Takes a string because one character may need two UTF-16 units. The return type is spelled
    // out so that joining with + gives a real QString even if Qt is set to build such sums lazily.
    auto character = [](const QString& c) -> QString {
        return u"The knowledge file cannot store the character \""_s + c +
               u"\".\r\nPlease type the text without it."_s;
    };
    QTest::newRow("plain") << u"a cow"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    // A tab and the control character U+0081 can be stored; among control characters, the rows
    // below refuse the two line breaks.
    QTest::newRow("every character of the set") << u"€ – Ÿ ÿ \t \u0081"_s << QString();
    QTest::newRow("line feed") << u"two\nlines"_s << lineBreak;
    QTest::newRow("carriage return") << u"two\rlines"_s << lineBreak;
    QTest::newRow("greek") << u"a \u03C0 pie"_s << character(u"\u03C0"_s);
    // Beyond the Basic Multilingual Plane a character is two UTF-16 units; half of it would
    // show as garbage in the message.
    QTest::newRow("emoji") << u"a \U0001F600 face"_s << character(u"\U0001F600"_s);
    QTest::newRow("first of several") << u"\U0001D11E and \u03C0"_s << character(u"\U0001D11E"_s);
    // A high surrogate followed by y forms no pair, so it is named alone and the y is not drawn
    // into the message.
    QTest::newRow("unpaired surrogate") << u"x\xD83Dy"_s << character(QString(QChar(0xD83D)));
    // Here nothing follows the high surrogate, so looking for its other half must not go past the
    // end.
    QTest::newRow("surrogate at the end") << u"x\xD83D"_s << character(QString(QChar(0xD83D)));
    // A low surrogate cannot begin a pair, so these two units are separate characters and the
    // first is named.
    QTest::newRow("reversed pair") << u"\xDE00\xD83D"_s << character(QString(QChar(0xDE00)));
}

void tst_KnowledgeBase::unstorableReasonNamesTheWholeCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QCOMPARE(unstorableReason(text), reason);
}

// Creates an application object without a GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_KnowledgeBase)
#include "tst_knowledgebase.moc"
