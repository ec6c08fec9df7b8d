// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT

// The one save every window makes: it looks first whether another program changed the file.

#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "kb/SaveLoopContents.h"
#include "learn/Learning.h"
#include "support/ModalWatcher.h"
#include "support/Preload.h"
#include "support/SaveTexts.h"
#include "support/ScriptedUi.h"
#include "support/TestDir.h"
#include "ui/KnowledgeSave.h"

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <memory>
#include <variant>

using namespace Qt::StringLiterals;
using Answer = UiServices::Answer;
using Buttons = UiServices::Buttons;
using Icon = UiServices::Icon;

namespace {

const QByteArray AnimalFile = "Is it an animal\r\na dog\r\na car\r\n"_ba;
const QString& Changed = FileChangedQuestion;

// A lesson on the guess "a dog", as the learning window gives it.
bool learn(Module1& m, const QString& question, const QString& object)
{
    m.CurrentPosition = 1;
    m.LastBranch = 1;
    m.PendingAnswer = u"a dog"_s;
    return std::holds_alternative<Learning::Lesson>(
        Learning::insertPosition(m, question, object, true));
}

} // namespace

class tst_KnowledgeSave : public QObject
{
    Q_OBJECT

private slots:
    void twoGamesOnOneFileNeverWriteOverEachOthersLessons();
    void saveWhoseFolderWasNotSyncedIsDoneAndTheNextAsksNothing();
    void enterOnFileChangedKeepsTheOtherProgramsFile();
    void changeWhileFileChangedIsUpIsAskedAboutAgain_data();
    void changeWhileFileChangedIsUpIsAskedAboutAgain();
};

void tst_KnowledgeSave::twoGamesOnOneFileNeverWriteOverEachOthersLessons()
{
    TestDir dir;
    dir.write(KnowledgeFileName, AnimalFile);
    auto a = std::make_unique<Module1>();
    auto b = std::make_unique<Module1>();
    QVERIFY(LoadKnowledgeFile(*a).ok());
    QVERIFY(LoadKnowledgeFile(*b).ok());
    ScriptedUi ui;

    // A learns the cat and saves: the file is as A last read it.
    QVERIFY(learn(*a, u"Does it purr"_s, u"a cat"_s));
    QVERIFY(KnowledgeSave::saveTables(*a, ui, nullptr));
    const QByteArray afterA = dir.read(KnowledgeFileName);
    QCOMPARE(afterA, knowledgeBytes(*a));

    // B learns the wolf; its save would have thrown A's cat away without a word.
    QVERIFY(learn(*b, u"Does it howl"_s, u"a wolf"_s));
    ui.expectMessage(u"File changed"_s, Changed, Buttons::YesNo, Icon::Question, Answer::No);
    QVERIFY(!KnowledgeSave::saveTables(*b, ui, nullptr));
    VERIFY_SCRIPT(ui);
    QCOMPARE(dir.read(KnowledgeFileName), afterA);
    QCOMPARE(b->YesAnswer[2], u"a wolf"_s); // kept in B's game

    // A saves again: the file is still A's own, so nothing is asked.
    QVERIFY(KnowledgeSave::saveTables(*a, ui, nullptr));
    QCOMPARE(ui.shownCount(), 1);

    // B's player decides to replace it after all; from then on the file is B's.
    ui.expectMessage(u"File changed"_s, Changed, Buttons::YesNo, Icon::Question, Answer::Yes);
    QVERIFY(KnowledgeSave::saveTables(*b, ui, nullptr));
    VERIFY_SCRIPT(ui);
    QCOMPARE(dir.read(KnowledgeFileName), knowledgeBytes(*b));
    QVERIFY(KnowledgeSave::saveTables(*b, ui, nullptr));
    VERIFY_SCRIPT(ui);
}

void tst_KnowledgeSave::saveWhoseFolderWasNotSyncedIsDoneAndTheNextAsksNothing()
{
    // The new file is in place even though its folder could not be synced: it is this run's own
    // file from then on, and the next save must not take it for another program's.
    TestDir dir;
    dir.write(KnowledgeFileName, knowledgeBytes(*saveLoopContents(0)));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    preloadLibrary(environment, QStringLiteral(ASKALOT_SYSCALLSHIM));
    environment.insert(u"ASKALOT_SHIM_FAIL_FOLDER_SYNC"_s, QString::number(EIO));
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(dir.path());
    child.start(QStringLiteral(ASKALOT_SAVETABLES), {});
    QVERIFY2(child.waitForFinished(30000), qPrintable(child.errorString()));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()),
             u"box Saved, but not yet safe\nThe knowledge file, Objects.lst, has been written, but "
             "the system could not make sure that the disk keeps it: the disk reported an error "
             "while writing.\r\n\r\nIf the computer loses power in the next few seconds, the "
             "file may come back as it was before. The game keeps what it knows until it ends, "
             "and saves it again at the next lesson or the next closing of the editor.\n"
             "saved true\nsaved true\n"_s);
    QCOMPARE(dir.read(KnowledgeFileName), knowledgeBytes(*saveLoopContents(2)));
}

void tst_KnowledgeSave::enterOnFileChangedKeepsTheOtherProgramsFile()
{
    // Players press Enter on a box out of habit; on this one it threw the other program's change
    // away.
    TestDir dir;
    dir.write(KnowledgeFileName, AnimalFile);
    auto m = std::make_unique<Module1>();
    QVERIFY(LoadKnowledgeFile(*m).ok());
    QVERIFY(learn(*m, u"Does it purr"_s, u"a cat"_s));
    const QByteArray other = "Is it alive\r\na dog\r\na stone\r\n"_ba;
    dir.write(KnowledgeFileName, other);

    QtUiServices ui;
    QString title, text;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QVERIFY(!KnowledgeSave::saveTables(*m, ui, nullptr));
    QVERIFY(watcher.ran());
    QCOMPARE(title, u"File changed"_s);
    QCOMPARE(text, QString(Changed).replace(u"\r\n"_s, u"\n"_s));
    QCOMPARE(dir.read(KnowledgeFileName), other);
    QCOMPARE(m->YesAnswer[2], u"a cat"_s); // kept in the game

    // The scripted box is told the same default.
    ScriptedUi scripted;
    scripted.expectMessage(u"File changed"_s, Changed, Buttons::YesNo, Icon::Question, Answer::No);
    QVERIFY(!KnowledgeSave::saveTables(*m, scripted, nullptr));
    VERIFY_SCRIPT(scripted);
    QCOMPARE(scripted.enterAnswers, QList<Answer>{Answer::No});
}

void tst_KnowledgeSave::changeWhileFileChangedIsUpIsAskedAboutAgain_data()
{
    QTest::addColumn<Answer>("second");
    QTest::newRow("replaced after all") << Answer::Yes;
    QTest::newRow("kept") << Answer::No;
}

void tst_KnowledgeSave::changeWhileFileChangedIsUpIsAskedAboutAgain()
{
    // The player agreed to replace the change they were told of, not the one made while they
    // read the box.
    QFETCH(Answer, second);
    TestDir dir;
    dir.write(KnowledgeFileName, AnimalFile);
    auto m = std::make_unique<Module1>();
    QVERIFY(LoadKnowledgeFile(*m).ok());
    QVERIFY(learn(*m, u"Does it purr"_s, u"a cat"_s));
    dir.write(KnowledgeFileName, "Is it alive\r\na dog\r\na stone\r\n"_ba);
    const QByteArray later = "Is it alive\r\na wolf\r\na stone\r\n"_ba;

    ScriptedUi ui;
    ui.expectMessage(u"File changed"_s, Changed, Buttons::YesNo, Icon::Question, Answer::Yes, [&] {
          dir.write(KnowledgeFileName, later);
      }).expectMessage(u"File changed"_s, Changed, Buttons::YesNo, Icon::Question, second);
    QCOMPARE(KnowledgeSave::saveTables(*m, ui, nullptr), second == Answer::Yes);
    VERIFY_SCRIPT(ui);
    QCOMPARE(dir.read(KnowledgeFileName), second == Answer::Yes ? knowledgeBytes(*m) : later);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).filter(u"saving"_s), QStringList());
}

QTEST_MAIN(tst_KnowledgeSave)
#include "tst_knowledgesave.moc"
