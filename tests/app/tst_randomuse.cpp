// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// A long, seeded run of random clicks and keys over every window, with every box answered at
// random, checking after each step that the shared state stays sound and, after each run of the
// program, that the knowledge file still loads and has lost no position.
#include "app/frmStart.h"
#include "app/WindowFlow.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "support/TestDir.h"
#include "support/TopLevelWindows.h"
#include "ui/QtUiServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QRandomGenerator>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QByteArray StartingFile =
    "Is it alive\r\n*2\r\n*3\r\nIs it an animal\r\n*4\r\na tree\r\nIs it used for writing\r\n"
    "a pencil\r\n*5\r\nDoes it have four legs\r\na dog\r\na bird\r\nIs it bigger than a car\r\n"
    "a house\r\na cup\r\n"_ba;

// Texts a player might type, or paste, into a box: ordinary, empty, only spaces, too long, a
// link anywhere, the deletion marker, numbers of every form, and what the file cannot store.
QString randomText(QRandomGenerator& random)
{
    static const QStringList samples{
        QString(),
        u"   "_s,
        u"a cat"_s,
        u"Cat"_s,
        u"elephant"_s,
        u"Does it purr?"_s,
        u"Is it bigger than them"_s,
        u"?"_s,
        u"DELETED"_s,
        u"deleted"_s,
        u"*1"_s,
        u"*2"_s,
        u"*"_s,
        u"*0"_s,
        u"*999"_s,
        u"*1001"_s,
        u"*-4"_s,
        u"*70000"_s,
        u"*1e400"_s,
        u"2.5"_s,
        u"0.7"_s,
        u"1e1"_s,
        u"abc"_s,
        u"-3"_s,
        u"  a dog  "_s,
        u"a \u03C0 pie"_s,
        u"line\nbreak"_s,
        u"tab\there"_s,
        u"\u00e9clair \u00c0 la cr\u00e8me"_s,
        u"\U0001F600"_s,
    };
    if (random.bounded(6) == 0) {
        const int length = int(random.bounded(90));
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar(u' ' + char16_t(random.bounded(95)));
        return text;
    }
    return samples[int(random.bounded(samples.size()))];
}

// Boxes answered at random, each with one of the answers its buttons allow.
class RandomUi : public QtUiServices
{
public:
    explicit RandomUi(QRandomGenerator& random)
        : random(random)
    {}

    Answer messageBox(QWidget*, const QString&, Buttons buttons, Icon, const QString&) override
    {
        ++boxes;
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return random.bounded(2) ? Answer::Yes : Answer::No;
        case Buttons::YesNoCancel:
            return std::array{Answer::Yes, Answer::No, Answer::Cancel}[random.bounded(3)];
        }
        return Answer::Ok;
    }

    QString inputBox(QWidget*, const QString&, const QString&, const QString& defaultText) override
    {
        ++boxes;
        // A long run of too-long replies would loop; give up after a few as a player would.
        if (++inputsInARow > 4 || random.bounded(4) == 0) {
            inputsInARow = 0;
            return random.bounded(2) ? defaultText : QString();
        }
        return randomText(random);
    }

    // Somewhere in the working folder, in either format or none, in a folder that is not
    // there, the knowledge file itself (which must never be overwritten by a picture), or Cancel.
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
                         QString* = nullptr, QList<SaveChoice>* = nullptr) override
    {
        ++boxes;
        static const QStringList names{QString(),       u"tree.svg"_s, u"tree.png"_s,
                                       u"tree"_s,       u"tree.jpg"_s, u"no/such/tree.svg"_s,
                                       u"objects.lst"_s};
        return names[int(random.bounded(names.size()))];
    }

    // A file to merge: the knowledge file itself, one of another player's with objects of its
    // own, a picture, one that is not there, or Cancel.
    QString openFileName(QWidget*, const QString&, const QString&) override
    {
        ++boxes;
        static const QStringList names{QString(), u"objects.lst"_s, u"friend.lst"_s, u"tree.png"_s,
                                       u"no/such/friend.lst"_s};
        const QString name = names[int(random.bounded(names.size()))];
        if (name == u"friend.lst"_s) {
            QFile file(name);
            if (file.open(QIODevice::WriteOnly))
                file.write("Is it alive\r\n*2\r\na rock\r\nDoes it bark\r\na dog\r\n*3\r\n"
                           "Does it purr\r\na cat\r\na fish\r\n");
        }
        return name;
    }

    void userActed() { inputsInARow = 0; }

    QRandomGenerator& random;
    int boxes = 0;
    int inputsInARow = 0;
};

// The player: one random action at a time, each from its own single-shot timer so that it also
// runs inside the event loop of a modal window (a timer never fires again while its own slot is
// still running).
class Player : public QObject
{
public:
    Player(quint32 seed, int steps)
        : random(seed)
        , ui(random)
        , stepsLeft(steps)
    {}

    void run()
    {
        startProgram();
        QTimer::singleShot(0, this, [this] { step(); });
        loop.exec();
    }

    QStringList failures;
    QMap<QString, int> visits; // events by window
    int events = 0;
    int programRuns = 0;
    int boxes() const { return ui.boxes; }
    int positionsLearnt() const { return positionsBefore - 5; }

private:
    static QList<QWidget*> windows()
    {
        QList<QWidget*> open;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->parentWidget() && w->isVisible())
                open << w;
        }
        return open;
    }

    void fail(const QString& what) { failures << u"step %1: "_s.arg(events) + what; }

    void startProgram()
    {
        // The program ended: the file it leaves behind must load, with no position lost.
        auto next = std::make_unique<Module1>();
        const LoadResult loaded = LoadKnowledgeFile(*next);
        if (!loaded.ok())
            fail(u"the knowledge file no longer loads: "_s + loaded.message());
        else if (next->PositionCount < positionsBefore)
            fail(u"positions were lost: %1 before, %2 now"_s.arg(positionsBefore)
                     .arg(next->PositionCount));
        positionsBefore = next->PositionCount;
        // Closed windows of the last run may still wait to be deleted: its state stays alive.
        *next = Module1();
        runs.push_back(std::move(next));
        m = runs.back().get();
        ++programRuns;
        auto* start = WindowFlow::startWindow(*m, ui);
        start->show();
    }

    void checkState()
    {
        if (m->PositionCount < 0 || m->PositionCount > Module1::MaxPositions)
            fail(u"PositionCount %1"_s.arg(m->PositionCount));
        if (m->CurrentRow < 0 || m->CurrentRow > 22)
            fail(u"CurrentRow %1"_s.arg(m->CurrentRow));
        if (m->PageBase < 0 || m->PageBase > Module1::MaxReplies)
            fail(u"PageBase %1"_s.arg(m->PageBase));
        if (m->CurrentPosition < 0 || m->CurrentPosition > Module1::MaxPositions)
            fail(u"CurrentPosition %1"_s.arg(m->CurrentPosition));
    }

    void step()
    {
        if (finishing)
            return;
        if (!failures.isEmpty() || stepsLeft <= 0) {
            finishing = true;
            QTimer::singleShot(0, this, [this] { finish(); });
            return;
        }
        --stepsLeft;
        QTimer::singleShot(0, this, [this] { step(); });
        ++events;
        ui.userActed();
        const QList<QWidget*> open = windows();
        if (open.isEmpty()) {
            startProgram();
            return;
        }
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            window = open[int(random.bounded(open.size()))];
        ++visits[window->objectName()];
        act(window);
        checkState();
    }

    void act(QWidget* window)
    {
        QList<QAbstractButton*> buttons;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->isEnabled())
                buttons << b;
        }
        const auto edits = window->findChildren<QLineEdit*>();
        const auto actions = window->findChildren<QAction*>();
        auto* slider = window->findChild<QSlider*>();

        switch (random.bounded(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
            if (!buttons.isEmpty()) {
                QAbstractButton* b = buttons[int(random.bounded(buttons.size()))];
                // Buttons that end a window are pressed less often, so the windows get used.
                const bool ends = b->text() == u"Exit"_s || b->text().startsWith(u"&Return"_s);
                if (!ends || random.bounded(25) == 0)
                    QTest::mouseClick(b, Qt::LeftButton);
            }
            break;
        case 4:
            for (QLineEdit* edit : edits) {
                if (edit->isEnabled() && random.bounded(2)) {
                    edit->setFocus(Qt::MouseFocusReason);
                    if (random.bounded(3) == 0)
                        edit->selectAll();
                    const QString text = randomText(random);
                    for (QChar c : text) {
                        if (c.unicode() < 0x80 && c != u'\n')
                            QTest::keyClick(edit, char(c.unicode()));
                        else
                            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c),
                                                Qt::NoModifier);
                    }
                }
            }
            break;
        case 5: {
            static const std::array keys{Qt::Key_Y,     Qt::Key_N,      Qt::Key_Tab,
                                         Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape,
                                         Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Backspace,
                                         Qt::Key_A,     Qt::Key_End,    Qt::Key_PageUp};
            QWidget* target =
                QApplication::focusWidget() && QApplication::focusWidget()->window() == window
                    ? QApplication::focusWidget()
                    : window;
            const auto key = keys[random.bounded(quint32(keys.size()))];
            QTest::keyClick(target, key,
                            random.bounded(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        }
        case 6:
            if (slider) {
                if (random.bounded(2)) {
                    slider->setValue(int(random.bounded(slider->minimum(), slider->maximum() + 1)));
                } else {
                    slider->setSliderDown(true);
                    slider->setSliderPosition(
                        int(random.bounded(slider->minimum(), slider->maximum() + 1)));
                    slider->setSliderDown(false);
                }
            }
            break;
        case 7:
            if (!actions.isEmpty()) {
                QAction* action = actions[int(random.bounded(actions.size()))];
                const bool ends = action->objectName() == u"mnuExit"_s;
                if (action->isEnabled() && !action->menu() && (!ends || random.bounded(25) == 0))
                    action->trigger();
            }
            break;
        case 8:
            // Y and N are what a player presses most in the game window.
            QTest::keyClick(window, random.bounded(2) ? Qt::Key_Y : Qt::Key_N);
            break;
        case 9:
            // The close box, now and then; the list window has no other way out.
            if (random.bounded(window->objectName() == u"Form1"_s ? 3 : 30) == 0)
                window->close();
            break;
        }
    }

    // Closes what is open, modal windows first, until every handler that was waiting for one
    // has returned and no window is left.
    void finish()
    {
        finishing = true;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        } else if (const QList<QWidget*> open = windows(); !open.isEmpty()) {
            for (QWidget* w : open)
                w->close();
        } else {
            takeLeftoverWindows();
            if (failures.isEmpty())
                startProgramCheckOnly();
            loop.quit();
            return;
        }
        QTimer::singleShot(0, this, [this] { finish(); });
    }

    void startProgramCheckOnly()
    {
        auto last = std::make_unique<Module1>();
        const LoadResult loaded = LoadKnowledgeFile(*last);
        if (!loaded.ok())
            fail(u"the knowledge file no longer loads: "_s + loaded.message());
        else if (last->PositionCount < positionsBefore)
            fail(u"positions were lost"_s);
    }

    QRandomGenerator random;
    RandomUi ui;
    int stepsLeft;
    bool finishing = false;
    std::vector<std::unique_ptr<Module1>> runs;
    Module1* m = nullptr;
    qint16 positionsBefore = 0;
    QEventLoop loop;
};

} // namespace

class tst_RandomUse : public QObject
{
    Q_OBJECT

private slots:
    void randomClicksAndKeysOverEveryWindow_data();
    void randomClicksAndKeysOverEveryWindow();
};

void tst_RandomUse::randomClicksAndKeysOverEveryWindow_data()
{
    // ASKALOT_WINDOWS_RUNS and ASKALOT_WINDOWS_STEPS make a longer run; ASKALOT_WINDOWS_SEED
    // replays one seed.
    const int runs = qEnvironmentVariableIntValue("ASKALOT_WINDOWS_RUNS");
    const int seed = qEnvironmentVariableIntValue("ASKALOT_WINDOWS_SEED");
    QTest::addColumn<quint32>("seed");
    if (seed > 0) {
        QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << quint32(seed);
        return;
    }
    for (int i = 1; i <= (runs > 0 ? runs : 12); ++i)
        QTest::newRow(qPrintable(u"seed %1"_s.arg(i * 7919))) << quint32(i * 7919);
}

void tst_RandomUse::randomClicksAndKeysOverEveryWindow()
{
    QFETCH(quint32, seed);
    const int steps = qEnvironmentVariableIntValue("ASKALOT_WINDOWS_STEPS");
    TestDir dir;
    dir.write(KnowledgeFileName, StartingFile);

    Player player(seed, steps > 0 ? steps : 4000);
    player.run();
    QStringList visits;
    for (auto it = player.visits.cbegin(); it != player.visits.cend(); ++it)
        visits << u"%1 %2"_s.arg(it.key()).arg(it.value());
    qInfo("seed %u: %d random events (%s), %d boxes answered, %d runs of the program, %d "
          "positions learnt",
          seed, player.events, qPrintable(visits.join(u", "_s)), player.boxes(), player.programRuns,
          player.positionsLearnt());
    QVERIFY2(player.failures.isEmpty(),
             qPrintable(u"replay with ASKALOT_WINDOWS_SEED=%1: "_s.arg(seed) +
                        player.failures.join(u"; "_s)));
    const QStringList left = takeLeftoverWindows();
    QVERIFY2(left.isEmpty(), qPrintable(u"windows left: "_s + left.join(u", "_s)));
}

QTEST_MAIN(tst_RandomUse)
#include "tst_randomuse.moc"
