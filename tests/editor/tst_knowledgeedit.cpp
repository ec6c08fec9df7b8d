// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "editor/KnowledgeEdit.h"
#include "kb/Module1.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using KnowledgeEdit::Field;

// Checks the knowledge editor's text functions directly on a Module1 table, with no window and no
// file. Each test starts from twelve identical positions, so an expected text holds for any of
// them and a stray write stands out. The _data slots supply rows of input, and the slot of the
// same name without the suffix runs once per row. The tests cover what the edit box offers, which
// replies are accepted, and which cells a store may touch. The metatype declaration lets Field
// travel through the QVariant-based test columns.
Q_DECLARE_METATYPE(KnowledgeEdit::Field)

class tst_KnowledgeEdit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before each data row, so no row sees
    // another row's edits.
    void init();
    void editBoxOfEachField_data();
    void editBoxOfEachField();
    void replyIsReadAgainstTheFieldsLimit();
    void storeChangesOnlyTheFieldShown_data();
    void storeChangesOnlyTheFieldShown();
    void storeNeverWritesOutsideThePositionsInUse_data();
    void storeNeverWritesOutsideThePositionsInUse();

private:
    std::unique_ptr<Module1> m;
};

void tst_KnowledgeEdit::init()
{
    // Replacing the pointer frees the previous table, so nothing may keep a reference to it
    // between rows.
    m = std::make_unique<Module1>();
    m->PositionCount = 12;
    for (qint16 p = 1; p <= 12; ++p) {
        m->QuestionText[p] = u"is it red"_s;
        m->YesAnswer[p] = u"*12"_s;
        // The capital B in mid-sentence shows whether a text comes back as stored or in its
        // displayed form, "A blue whale".
        m->NoAnswer[p] = u"a Blue whale"_s;
    }
}

void tst_KnowledgeEdit::editBoxOfEachField_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("defaultText");
    QTest::newRow("question, as shown") << Field::Question << u"Enter in the new question."_s
                                        << u"Edit question number 7"_s << u"Is it red?"_s;
    // A link has no displayed form here: "*12" must come back unchanged, or storing the default
    // text would alter where the answer leads.
    QTest::newRow("yes answer, a link as stored")
        << Field::YesAnswer
        << u"Enter in the object for if the user chooses yes.\r\nIf you wish to type in a "
           "position number, type a *, then the number, e.g. *450 to go to position 450."_s
        << u"Edit YES answer, number 7"_s << u"*12"_s;
    QTest::newRow("no answer, an object as shown")
        << Field::NoAnswer
        << u"Enter in the object for if the user chooses no.\r\nIf you wish to type in a "
           "position number, type a *, then the number, e.g. *511 to go to position 511."_s
        << u"Edit NO answer, number 7"_s << u"A blue whale"_s;
}

void tst_KnowledgeEdit::editBoxOfEachField()
{
    QFETCH(Field, field);
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QFETCH(QString, defaultText);
    const KnowledgeEdit::EditBox box = KnowledgeEdit::editBox(*m, 7, field);
    QCOMPARE(box.prompt, prompt);
    QCOMPARE(box.title, title);
    QCOMPARE(box.defaultText, defaultText);
}

void tst_KnowledgeEdit::replyIsReadAgainstTheFieldsLimit()
{
    // 61 characters fit a question but not an answer; 76 fit neither.
    const QString sixtyOne(61, u'q');
    // With 76 refused below, this places the question limit between 61 and 75 characters.
    QCOMPARE(KnowledgeEdit::checkReply(Field::Question, sixtyOne).outcome,
             Browser::EditReply::Store);
    for (Field answer : {Field::YesAnswer, Field::NoAnswer}) {
        const Browser::EditReply checked = KnowledgeEdit::checkReply(answer, sixtyOne);
        QCOMPARE(checked.outcome, Browser::EditReply::Refused);
        QCOMPARE(checked.message, u"That object is too long."_s);
    }
    QCOMPARE(KnowledgeEdit::checkReply(Field::Question, QString(76, u'q')).message,
             u"That question is too long."_s);
}

void tst_KnowledgeEdit::storeChangesOnlyTheFieldShown_data()
{
    QTest::addColumn<Field>("field");
    QTest::newRow("question") << Field::Question;
    QTest::newRow("yes answer") << Field::YesAnswer;
    QTest::newRow("no answer") << Field::NoAnswer;
}

void tst_KnowledgeEdit::storeChangesOnlyTheFieldShown()
{
    QFETCH(Field, field);
    // A full copy taken before the store; without it there would be nothing to compare the other
    // cells with.
    const Module1 before = *m;
    // The outer spaces and odd capitals must survive, which shows that storing neither trims nor
    // tidies the text.
    QVERIFY(KnowledgeEdit::storeText(*m, 5, field, u" typed As Is "_s));
    QCOMPARE(KnowledgeEdit::storedText(*m, 5, field), u" typed As Is "_s);
    for (qint16 p = 0; p <= Module1::MaxPositions; ++p) {
        for (Field other : {Field::Question, Field::YesAnswer, Field::NoAnswer}) {
            // Skips just the edited cell; the other two fields of position 5 are still compared.
            if (p != 5 || other != field)
                QCOMPARE(KnowledgeEdit::storedText(*m, p, other),
                         KnowledgeEdit::storedText(before, p, other));
        }
    }
    QCOMPARE(m->PositionCount, before.PositionCount);
}

void tst_KnowledgeEdit::storeNeverWritesOutsideThePositionsInUse_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("the empty record 0") << 0;
    QTest::newRow("one past the count") << 13;
    QTest::newRow("past the tables") << 1001;
    QTest::newRow("negative") << -1;
}

void tst_KnowledgeEdit::storeNeverWritesOutsideThePositionsInUse()
{
    QFETCH(int, position);
    QVERIFY(!KnowledgeEdit::storeText(*m, qint16(position), Field::Question, u"lost"_s));
    // Reads the table itself, because storedText gives an empty text outside 1 to 12 and would
    // hide a stray write at 13.
    for (qint16 p = 0; p <= Module1::MaxPositions; ++p)
        QVERIFY(m->QuestionText[p] != u"lost"_s);
    // Each row lies outside 1 to 12, so the right side is true and reading must give an empty
    // text, even for -1 and 1001.
    QCOMPARE(KnowledgeEdit::storedText(*m, qint16(position), Field::Question).isEmpty(),
             position < 1 || position > 12);
}

QTEST_GUILESS_MAIN(tst_KnowledgeEdit)
#include "tst_knowledgeedit.moc"
