// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "editor/Browser.h"
#include "kb/KnowledgeBase.h"
#include "kb/Module1.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Browser::EditReply;
using Browser::PositionReply;

namespace {

// Tables of count positions, every one asking "q<p>" with object answers, then the answers
// given as "position:yes" or "position:no" = text.
std::unique_ptr<Module1> tables(qint16 count, const QMap<QString, QString>& answers = {})
{
    // PositionCount marks the positions in use and is kept apart from the size of the arrays: with
    // a count of 12, a link to 450 is still inside the tables but leads to no position.
    auto m = std::make_unique<Module1>();
    m->PositionCount = count;
    // Positions count from 1 and entry 0 stays as it was built. The loop variable is 16 bits wide,
    // so count has to stay below 32767 for the loop to end.
    for (qint16 p = 1; p <= count; ++p) {
        m->QuestionText[p] = u"q"_s + QString::number(p);
        m->YesAnswer[p] = u"a cow"_s;
        m->NoAnswer[p] = u"a rock"_s;
    }
    // The given answers go in after the defaults and replace them. "7:no" splits into 7 and "no"
    // and sets NoAnswer[7]; a second part other than "yes" also lands on the no side. A key must
    // hold the colon, and its number must be an index of the arrays, as neither is checked here.
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        const QStringList place = it.key().split(u':');
        const int p = place[0].toInt();
        (place[1] == u"yes"_s ? m->YesAnswer : m->NoAnswer)[std::size_t(p)] = it.value();
    }
    return m;
}

} // namespace

// Checks the functions of Browser directly on texts and tables, without a window. For the slots
// that have a partner ending in _data, the partner fills a table of inputs and expected results,
// and the test then runs once for each row. The links, the rounding and the reply limits tested
// here are met again in the tests of the editor window.
class tst_Browser : public QObject
{
    Q_OBJECT

private slots:
    void positionCaption();
    void answerCaption_data();
    void answerCaption();
    void tickSpacing_data();
    void tickSpacing();
    void backSearch_data();
    void backSearch();
    void backSearchStaysInTheTables();
    void backCaption_data();
    void backCaption();
    void followLinkOnlyToPositionsInUse_data();
    void followLinkOnlyToPositionsInUse();
    void missingPositionTextNamesTheLinkAndTheRange();
    void editTexts();
    void answerEditDefault_data();
    void answerEditDefault();
    void checkQuestionReply_data();
    void checkQuestionReply();
    void checkAnswerReply_data();
    void checkAnswerReply();
    void readPositionReply_data();
    void readPositionReply();
};

void tst_Browser::positionCaption()
{
    QCOMPARE(Browser::positionCaption(12), u"Position number: 12"_s);
    // A four-digit number shows that the caption has no digit grouping.
    QCOMPARE(Browser::positionCaption(1000), u"Position number: 1000"_s);
}

void tst_Browser::answerCaption_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("caption");
    // An answer that begins with a star is a link, and its caption shows the number read after the
    // star. Other answers are shown in sentence case.
    QTest::newRow("link") << u"*12"_s << u"Position no. 12"_s;
    // No digits after the star read as 0, which is shown although no position has that number.
    QTest::newRow("lone star") << u"*"_s << u"Position no. 0"_s;
    QTest::newRow("blank after the star") << u"* 7"_s << u"Position no. 7"_s;
    // The caption keeps the fraction, while following the same link goes to position 2.
    QTest::newRow("fraction shown unrounded") << u"*2.5"_s << u"Position no. 2.5"_s;
    QTest::newRow("trailing text ignored") << u"*12abc"_s << u"Position no. 12"_s;
    QTest::newRow("leading zeros") << u"*007"_s << u"Position no. 7"_s;
    QTest::newRow("exponent") << u"*1e3"_s << u"Position no. 1000"_s;
    QTest::newRow("negative") << u"*-3"_s << u"Position no. -3"_s;
    // 99999 does not fit in a qint16, so the caption cannot be made by way of the position type.
    QTest::newRow("beyond 16 bits") << u"*99999"_s << u"Position no. 99999"_s;
    QTest::newRow("object") << u"a Blue whale"_s << u"A blue whale"_s;
    QTest::newRow("object with digits") << u"a 747"_s << u"A 747"_s;
    // The star counts only as the first character. With a blank before it the text is an object,
    // and sentence case finds no letter to change.
    QTest::newRow("star not first") << u" *5"_s << u" *5"_s;
    QTest::newRow("empty object") << QString() << QString();
}

void tst_Browser::answerCaption()
{
    QFETCH(QString, answer);
    QFETCH(QString, caption);
    QCOMPARE(Browser::answerCaption(answer), caption);
}

void tst_Browser::tickSpacing_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("spacing");
    // The expected values are count / 14 in whole numbers: 13 gives 0, 27 gives 1, 28 gives 2, 500
    // gives 35 and 1000 gives 71. A spacing of 0 stands for no ticks.
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("13") << 13 << 0;
    QTest::newRow("14") << 14 << 1;
    QTest::newRow("27") << 27 << 1;
    QTest::newRow("28") << 28 << 2;
    QTest::newRow("500") << 500 << 35;
    QTest::newRow("1000") << 1000 << 71;
}

void tst_Browser::tickSpacing()
{
    QFETCH(int, count);
    QFETCH(int, spacing);
    QCOMPARE(Browser::tickSpacing(qint16(count)), spacing);
}

void tst_Browser::backSearch_data()
{
    using Answers = QMap<QString, QString>;
    QTest::addColumn<int>("count");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("back");

    // The search starts at the viewed position and goes down to 1, looking at both answers of
    // each. Here 9 and 8 hold no link to 9, so 7 is the first find; 0 means that nothing was
    // found.
    QTest::newRow("no link from 7") << 12 << Answers{{u"7:no"_s, u"*9"_s}} << 9 << 7;
    QTest::newRow("yes link from 7") << 12 << Answers{{u"7:yes"_s, u"*9"_s}} << 9 << 7;
    QTest::newRow("3 and 7 link: the higher wins")
        << 12 << Answers{{u"3:yes"_s, u"*9"_s}, {u"7:no"_s, u"*9"_s}} << 9 << 7;
    // Position 12 does link to 9 but lies above it, where the search does not look.
    QTest::newRow("linked only from above") << 12 << Answers{{u"12:yes"_s, u"*9"_s}} << 9 << 0;
    QTest::newRow("the one below wins over one above")
        << 12 << Answers{{u"2:no"_s, u"*9"_s}, {u"11:no"_s, u"*9"_s}} << 9 << 2;
    // The viewed position is itself the first one looked at, so a link to itself is found, and
    // before a link from a lower position.
    QTest::newRow("self link") << 12 << Answers{{u"5:yes"_s, u"*5"_s}} << 5 << 5;
    QTest::newRow("self link beats a lower one")
        << 12 << Answers{{u"2:yes"_s, u"*5"_s}, {u"5:no"_s, u"*5"_s}} << 5 << 5;
    // 800 positions make 747 a real one, so that the missing star is what rules the match out.
    QTest::newRow("object with digits is no link")
        << 800 << Answers{{u"5:yes"_s, u"a 747"_s}} << 747 << 0;
    // Followed, this link would round to 9. The search compares the number unrounded, and 9.4 is
    // not 9; "* 9.0" in the next row is equal to 9 and matches.
    QTest::newRow("number as written, not rounded")
        << 12 << Answers{{u"4:yes"_s, u"*9.4"_s}} << 9 << 0;
    QTest::newRow("same number written otherwise")
        << 12 << Answers{{u"4:yes"_s, u"* 9.0"_s}} << 9 << 4;
    QTest::newRow("star not first is no link") << 12 << Answers{{u"4:yes"_s, u" *9"_s}} << 9 << 0;
    QTest::newRow("nothing links") << 12 << Answers{} << 9 << 0;
}

void tst_Browser::backSearch()
{
    using Answers = QMap<QString, QString>;
    QFETCH(int, count);
    // QFETCH is a macro, and the comma in QMap<QString, QString> would split its arguments, hence
    // the alias.
    QFETCH(Answers, answers);
    QFETCH(int, view);
    QFETCH(int, back);
    const auto m = tables(qint16(count), answers);
    QCOMPARE(int(Browser::backSearch(*m, qint16(view))), back);
}

void tst_Browser::backSearchStaysInTheTables()
{
    // The link sits in the last position in use, so the search has to read the top entry before it
    // goes down.
    auto m = tables(1000, {{u"1000:yes"_s, u"*1000"_s}});
    QCOMPARE(int(Browser::backSearch(*m, 1000)), 1000);
    // A position beyond the tables is looked for from the last one down.
    m->NoAnswer[3] = u"*2000"_s;
    // The link of position 1000 points to 1000, not 2000, so the search passes it and goes on down
    // to 3.
    QCOMPARE(int(Browser::backSearch(*m, 2000)), 3);
}

void tst_Browser::backCaption_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("back");
    QTest::addColumn<QString>("caption");
    QTest::newRow("position 1") << 1 << 0 << u"Cannot go back"_s;
    // Position 1 is tested before the find: a 7 left in the second argument does not bring back
    // the caption with a number.
    QTest::newRow("position 1 with an old find") << 1 << 7 << u"Cannot go back"_s;
    QTest::newRow("none found") << 9 << 0 << u"Cannot go back - no position found"_s;
    QTest::newRow("found") << 9 << 7 << u"&Back in thread (No. 7)"_s;
    QTest::newRow("found itself") << 12 << 12 << u"&Back in thread (No. 12)"_s;
}

void tst_Browser::backCaption()
{
    QFETCH(int, view);
    QFETCH(int, back);
    QFETCH(QString, caption);
    QCOMPARE(Browser::backCaption(qint16(view), qint16(back)), caption);
}

void tst_Browser::followLinkOnlyToPositionsInUse_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("target"); // 0: none
    QTest::newRow("last position") << u"*12"_s << 12;
    QTest::newRow("first position") << u"*1"_s << 1;
    // The number is rounded first, half to even, and then tested against 1 to PositionCount. So
    // 0.6 becomes 1 and 12.5 becomes 12, which are followed, while 12.6 becomes 13 and is refused.
    QTest::newRow("fraction rounds down") << u"*2.4"_s << 2;
    QTest::newRow("half to even, down") << u"*2.5"_s << 2;
    QTest::newRow("half to even, up") << u"*3.5"_s << 4;
    QTest::newRow("rounds up into range") << u"*0.6"_s << 1;
    QTest::newRow("rounds down into range") << u"*12.4"_s << 12;
    QTest::newRow("half rounds into range") << u"*12.5"_s << 12;
    // Blanks between the digits are skipped, so "1 1" reads as 11, and the x ends the number.
    QTest::newRow("blanks and trailing text") << u"* 1 1x"_s << 11;
    QTest::newRow("zero") << u"*0"_s << 0;
    QTest::newRow("lone star") << u"*"_s << 0;
    QTest::newRow("one past the end") << u"*13"_s << 0;
    QTest::newRow("rounds past the end") << u"*12.6"_s << 0;
    QTest::newRow("inside the tables, outside the file") << u"*450"_s << 0;
    QTest::newRow("beyond the tables") << u"*1001"_s << 0;
    // Cut down to 16 bits, 40000 would turn into -25536, so the range has to be tested on the
    // wider number.
    QTest::newRow("beyond 16 bits") << u"*40000"_s << 0;
    QTest::newRow("negative") << u"*-2"_s << 0;
    QTest::newRow("infinite") << u"*1e400"_s << 0;
    QTest::newRow("object") << u"an owl"_s << 0;
}

void tst_Browser::followLinkOnlyToPositionsInUse()
{
    QFETCH(QString, answer);
    QFETCH(int, target);
    const auto m = tables(12);
    const std::optional<qint16> followed = Browser::followLink(*m, answer);
    // A refused link must give an empty optional, not a position 0, so the presence of a value is
    // compared before the value itself.
    QCOMPARE(followed.has_value(), target != 0);
    if (followed)
        QCOMPARE(int(*followed), target);
}

void tst_Browser::missingPositionTextNamesTheLinkAndTheRange()
{
    QCOMPARE(Browser::missingPositionText(u"*450", 12),
             u"Position no. 450 does not exist.\r\nThe positions go from 1 to 12."_s);
    // The number is read as in the caption, so a lone star is reported as position 0.
    QCOMPARE(Browser::missingPositionText(u"*", 3),
             u"Position no. 0 does not exist.\r\nThe positions go from 1 to 3."_s);
}

void tst_Browser::editTexts()
{
    QCOMPARE(Browser::editQuestionTitle(12), u"Edit question number 12"_s);
    QCOMPARE(Browser::editYesTitle(3), u"Edit YES answer, number 3"_s);
    QCOMPARE(Browser::editNoTitle(450), u"Edit NO answer, number 450"_s);
    QCOMPARE(Browser::editYesPrompt(),
             u"Enter in the object for if the user chooses yes.\r\nIf you wish to type in a "
             "position number, type a *, then the number, e.g. *450 to go to position 450."_s);
    QCOMPARE(Browser::editNoPrompt(),
             u"Enter in the object for if the user chooses no.\r\nIf you wish to type in a "
             "position number, type a *, then the number, e.g. *511 to go to position 511."_s);
}

void tst_Browser::answerEditDefault_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("defaultText");
    QTest::newRow("object in sentence case") << u"a Blue whale"_s << u"A blue whale"_s;
    // A link is offered as stored, not as its caption: accepting the default then writes "*12"
    // back, where "Position no. 12" would turn the link into an object.
    QTest::newRow("link as stored") << u"*12"_s << u"*12"_s;
    QTest::newRow("link with text as stored") << u"* 7 AND"_s << u"* 7 AND"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_Browser::answerEditDefault()
{
    QFETCH(QString, answer);
    QFETCH(QString, defaultText);
    QCOMPARE(Browser::answerEditDefault(answer), defaultText);
}

namespace {

void addReplyColumns()
{
    QTest::addColumn<QString>("reply");
    // Outcomes travel as int, so the rows cast the EditReply values and the tests cast the result
    // before they compare.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
}

} // namespace

void tst_Browser::checkQuestionReply_data()
{
    addReplyColumns();
    const QString pi = u"is it \u03C0"_s;
    QTest::newRow("75 characters") << QString(75, u'q') << int(EditReply::Store) << QString();
    QTest::newRow("76 characters")
        << QString(76, u'q') << int(EditReply::Refused) << u"That question is too long."_s;
    // An empty reply leaves the stored text alone. A reply of blanks, in the next row, is not
    // empty and is stored.
    QTest::newRow("empty") << QString() << int(EditReply::Unchanged) << QString();
    QTest::newRow("blanks only") << u"  "_s << int(EditReply::Store) << QString();
    QTest::newRow("an answer's limit does not apply")
        << QString(61, u'q') << int(EditReply::Store) << QString();
    QTest::newRow("line break") << u"is it\r\nred"_s << int(EditReply::Refused)
                                << unstorableReason(u"is it\r\nred");
    // The expected reason is asked for the line feed alone, so it must not depend on the text
    // around the break.
    QTest::newRow("lone line feed")
        << u"is it\nred"_s << int(EditReply::Refused) << unstorableReason(u"\n");
    QTest::newRow("outside the character set")
        << pi << int(EditReply::Refused) << unstorableReason(pi);
    // This reply breaks two rules, 76 characters and a character that cannot be stored, and the
    // length is the one reported.
    QTest::newRow("too long comes first")
        << QString(76, u'\u03C0') << int(EditReply::Refused) << u"That question is too long."_s;
    QTest::newRow("windows-1252 letters")
        << u"is it a \u0152uvre \u20AC"_s << int(EditReply::Store) << QString();
}

void tst_Browser::checkQuestionReply()
{
    QFETCH(QString, reply);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    const EditReply checked = Browser::checkQuestionReply(reply);
    QCOMPARE(int(checked.outcome), outcome);
    QCOMPARE(checked.message, message);
    // The expected reasons come from unstorableReason, so two empty texts would compare equal;
    // this makes sure that a refusal does say something.
    if (outcome == EditReply::Refused)
        QVERIFY(!message.isEmpty());
}

void tst_Browser::checkAnswerReply_data()
{
    addReplyColumns();
    // Answers have a limit of 60 characters, where questions have 75.
    QTest::newRow("60 characters") << QString(60, u'a') << int(EditReply::Store) << QString();
    QTest::newRow("61 characters")
        << QString(61, u'a') << int(EditReply::Refused) << u"That object is too long."_s;
    QTest::newRow("link") << u"*450"_s << int(EditReply::Store) << QString();
    QTest::newRow("no form checks") << u"cow"_s << int(EditReply::Store) << QString();
    QTest::newRow("empty") << QString() << int(EditReply::Unchanged) << QString();
    QTest::newRow("line break") << u"a\r\ncow"_s << int(EditReply::Refused)
                                << unstorableReason(u"\r\n");
    QTest::newRow("outside the character set")
        << u"a \u4E00"_s << int(EditReply::Refused) << unstorableReason(u"a \u4E00");
}

void tst_Browser::checkAnswerReply()
{
    QFETCH(QString, reply);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    const EditReply checked = Browser::checkAnswerReply(reply);
    QCOMPARE(int(checked.outcome), outcome);
    QCOMPARE(checked.message, message);
}

void tst_Browser::readPositionReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("position");
    const int go = PositionReply::Go;
    const int out = PositionReply::OutOfRange;
    const int none = PositionReply::Unchanged;

    // 12 positions.
    QTest::newRow("zero") << u"0"_s << out << 0;
    QTest::newRow("one past the end") << u"13"_s << out << 0;
    QTest::newRow("last") << u"12"_s << go << 12;
    QTest::newRow("first") << u"1"_s << go << 1;
    QTest::newRow("2.5 rounds to even 2") << u"2.5"_s << go << 2;
    QTest::newRow("3.5 rounds to even 4") << u"3.5"_s << go << 4;
    // Typed positions are tested before they are rounded, unlike links: 0.7 is below 1 and
    // refused, although it would round to 1, and 12.4 is above 12. 1.5 is in range and then rounds
    // to 2.
    QTest::newRow("0.7 is tested unrounded") << u"0.7"_s << out << 0;
    QTest::newRow("12.4 is tested unrounded") << u"12.4"_s << out << 0;
    QTest::newRow("1.5") << u"1.5"_s << go << 2;
    QTest::newRow("negative") << u"-3"_s << out << 0;
    QTest::newRow("minus zero") << u"-0"_s << out << 0;
    QTest::newRow("blanks around") << u"  7 \t"_s << go << 7;
    QTest::newRow("plus sign") << u"+7"_s << go << 7;
    QTest::newRow("leading zeros") << u"007"_s << go << 7;
    QTest::newRow("point without fraction") << u"7."_s << go << 7;
    QTest::newRow("fraction without whole part") << u".5e1"_s << go << 5;
    QTest::newRow("exponent") << u"1e1"_s << go << 10;
    QTest::newRow("exponent with sign") << u"120E-1"_s << go << 12;
    QTest::newRow("huge") << u"1e400"_s << out << 0;
    // Only the empty reply counts as no answer. Blanks alone are an answer that is not a number,
    // and are out of range.
    QTest::newRow("empty, as Cancel gives") << QString() << none << 0;
    QTest::newRow("blanks only") << u"   "_s << out << 0;
    QTest::newRow("word") << u"abc"_s << out << 0;
    QTest::newRow("trailing text") << u"7abc"_s << out << 0;
    QTest::newRow("blank inside") << u"1 2"_s << out << 0;
    QTest::newRow("decimal comma") << u"2,5"_s << out << 0;
    QTest::newRow("lone point") << u"."_s << out << 0;
    QTest::newRow("exponent without digits") << u"1e"_s << out << 0;
    // Read as hexadecimal this would be 10 and in range, so the row shows that the form is
    // refused, not the value.
    QTest::newRow("hexadecimal") << u"0x0A"_s << out << 0;
    QTest::newRow("star of a link") << u"*7"_s << out << 0;
    // This is the Arabic-Indic digit three, which would be in range if digits outside ASCII were
    // read.
    QTest::newRow("other digits") << u"\u0663"_s << out << 0;
}

void tst_Browser::readPositionReply()
{
    QFETCH(QString, reply);
    QFETCH(int, outcome);
    QFETCH(int, position);
    const PositionReply read = Browser::readPositionReply(reply, 12);
    QCOMPARE(int(read.outcome), outcome);
    // The 0 in the other rows is a filler: position has a meaning only together with Go.
    if (outcome == PositionReply::Go)
        QCOMPARE(int(read.position), position);
}

QTEST_GUILESS_MAIN(tst_Browser)
#include "tst_browser.moc"
