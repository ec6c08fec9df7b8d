// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// Benchmarks of what the player waits for, at the limits: 1000 positions, 200 replies, 2000
// objects. Each figure stands beside a floor measured in the same run, and the table at the
// end gives the ratios.
#include "BenchRows.h"
#include "BenchSupport.h"
#include "Flood.h"

#include "app/frmStart.h"
#include "editor/frmView.h"
#include "game/frmMain2.h"
#include "game/GameEngine.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/frmAdd.h"
#include "listing/Form1.h"
#include "listing/Listing.h"
#include "merge/KnowledgeMerge.h"
#include "players/ScriptedPlayer.h"
#include "tree/KnowledgeTreeWindow.h"
#include "tree/TreePicture.h"
#include "ui/Design.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

// Collects each benchmark's mean wall time per iteration, in milliseconds.
class Collector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // A benchmark repeated gives the median of its repetitions, which a burst of the
            // machine's other work moves less than their mean.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median))
                continue;
            const double perIteration = run.GetAdjustedRealTime();
            // Named without the iteration count that a quick run or a one-off sets, and
            // without the repetitions and their time.
            benchmark::BenchmarkName name = run.run_name;
            name.iterations.clear();
            name.repetitions.clear();
            name.min_time.clear();
            millis[name.str()] =
                perIteration / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> millis;
};

void deleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- The knowledge file -------------------------------------------------------------------

void loadKnowledge(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadKnowledgeFile(*m, u"full.lst"_s).ok());
}

// A file of one line of the given size and no line end: the loader refuses it as soon as the
// line is longer than a line may be, however large the file.
void loadOneLongLine(benchmark::State& state)
{
    const QString name = u"long-%1.lst"_s.arg(state.range(0));
    {
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        const QByteArray block(1024 * 1024, 'x');
        for (qint64 written = 0; written < state.range(0); written += block.size())
            file.write(block);
    }
    auto m = std::make_unique<Module1>();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadKnowledgeFile(*m, name).status);
    QFile::remove(name);
}

void loadFloor(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(u"full.lst"_s);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}

// The least a loader of the same file does: read its bytes, split them into lines at each line
// feed (a carriage return before it belongs to the line end) and make a text of each line.
void loadSplitFloor(benchmark::State& state)
{
    std::vector<QString> lines;
    for (auto _ : state) {
        QFile file(u"full.lst"_s);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        lines.clear();
        lines.reserve(3001);
        QByteArrayView rest(bytes);
        while (!rest.isEmpty()) {
            const qsizetype lf = rest.indexOf('\n');
            QByteArrayView line = lf < 0 ? rest : rest.first(lf);
            if (line.endsWith('\r'))
                line.chop(1);
            lines.push_back(QString::fromLatin1(line));
            rest = lf < 0 ? QByteArrayView() : rest.sliced(lf + 1);
        }
        benchmark::DoNotOptimize(lines.data());
    }
}

void saveKnowledge(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    fillFullTables(*m);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveKnowledgeFile(*m, u"saved.lst"_s).ok());
}

void saveFloor(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    fillFullTables(*m);
    const QByteArray bytes = knowledgeBytes(*m);
    for (auto _ : state) {
        QFile file(u"floor.lst"_s);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        benchmark::DoNotOptimize(file.write(bytes));
    }
}

// The same bytes written as the save writes them, durably: a temporary file beside, flushed to
// the disk, renamed over the old one, and the folder flushed so that the rename outlives a power
// cut; and the encoding of the tables alone.
void saveDurableFloor(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    fillFullTables(*m);
    const QByteArray bytes = knowledgeBytes(*m);
    for (auto _ : state) {
        QFile file(u"floor.tmp"_s);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        benchmark::DoNotOptimize(file.write(bytes));
        ::fsync(file.handle());
        file.close();
        ::rename("floor.tmp", "floor.lst");
        const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(folder);
        ::close(folder);
    }
}

void encodeKnowledge(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    fillFullTables(*m);
    for (auto _ : state)
        benchmark::DoNotOptimize(knowledgeBytes(*m));
}

// --- The game -----------------------------------------------------------------------------

void replyAt200(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    fillChain(*m, 300, 300);
    for (int n = 1; n < 200; ++n)
        m->YesReplies[n] = true;
    for (auto _ : state) {
        m->PageBase = 199;
        m->CurrentRow = 2;
        m->GuessShown = false;
        benchmark::DoNotOptimize(GameEngine::reply(*m, 2, GameEngine::Side::Yes));
    }
}

// "Not sure" at the root counts every object of the 1000 positions on each side.
void notSureAtTheRoot(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    fillFullTables(*m);
    for (auto _ : state) {
        GameEngine::newGame(*m);
        benchmark::DoNotOptimize(GameEngine::replyNotSure(*m));
    }
}

// Two players grown from one question: the merging one taught 200 made-up objects, the friend
// 500 others; the friend's file is merged as the window does it, the preview first, then every
// object, each question answered by the player of the object it is about. The figure is for all
// 500, whether taken in or left out.
void merge500(benchmark::State& state)
{
    Module1 seed;
    seed.PositionCount = 1;
    seed.QuestionText[1] = u"Is it alive"_s;
    seed.YesAnswer[1] = u"a cat"_s;
    seed.NoAnswer[1] = u"a stone"_s;
    ScriptedPlayer mine(1);
    ScriptedPlayer friends(2);
    auto a = std::make_unique<Module1>(seed);
    auto b = std::make_unique<Module1>(seed);
    for (int i = 0; i < 200; ++i)
        mine.teach(*a, ScriptedPlayer::objectName(i));
    int taught = 0;
    for (int i = 200; i < 700; ++i)
        taught += friends.teach(*b, ScriptedPlayer::objectName(i)) ? 1 : 0;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto merged = std::make_unique<Module1>(*a);
        state.ResumeTiming();
        benchmark::DoNotOptimize(KnowledgeMerge::preview(*merged, *b));
        KnowledgeMerge::Merge merge(*merged, *b, u"friend.lst"_s);
        while (!merge.advance()) {
            const auto& q = *merge.question();
            ScriptedPlayer& player = q.forObject == q.object ? friends : mine;
            merge.reply(player.answer(q.question, q.forObject) ? KnowledgeMerge::Merge::Reply::Yes
                                                               : KnowledgeMerge::Merge::Reply::No);
        }
        added = merge.counts().added;
    }
    // Some of the friend's objects no question of the friend's file tells from the object the
    // merging player's tree guesses there: those are left out, after the questions about them.
    state.counters["taken in"] = added;
    if (taught != 500)
        state.SkipWithError("the friend's file does not hold the 500 objects");
}

void ladderGame200(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    fillChain(*m, 300, 200);
    InstantUi ui;
    for (auto _ : state) {
        state.PauseTiming();
        auto* window = new frmMain2(*m, ui);
        window->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (int reply = 0; reply < 200; ++reply) {
            QTest::keyClick(window, Qt::Key_Y);
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        window->close();
        deleteClosedWindows();
        state.ResumeTiming();
    }
}

// --- The editor and the list -------------------------------------------------------------

// Full tables in which nothing links to position 1000, so its back search reads every position.
std::unique_ptr<Module1> unlinkedLast()
{
    auto m = std::make_unique<Module1>();
    fillFullTables(*m);
    m->YesAnswer[500] = u"an object"_s;
    return m;
}

void editorSliderAt1000(benchmark::State& state)
{
    auto m = unlinkedLast();
    InstantUi ui;
    auto* editor = new frmView(*m, ui);
    editor->show();
    QCoreApplication::processEvents();
    auto* slider = editor->findChild<QSlider*>(u"Slider1"_s);
    int value = 999;
    for (auto _ : state) {
        value = value == 1000 ? 999 : 1000;
        slider->setValue(value); // a settled move: one display of the position
        QCoreApplication::processEvents();
    }
    editor->close();
    deleteClosedWindows();
}

void editorStepAt1000(benchmark::State& state)
{
    auto m = unlinkedLast();
    InstantUi ui;
    auto* editor = new frmView(*m, ui);
    editor->show();
    editor->findChild<QSlider*>(u"Slider1"_s)->setValue(999);
    QCoreApplication::processEvents();
    auto* up = editor->findChild<QPushButton*>(u"Command7"_s);
    auto* down = editor->findChild<QPushButton*>(u"Command8"_s);
    bool atTop = false;
    for (auto _ : state) {
        (atTop ? down : up)->click();
        atTop = !atTop;
        QCoreApplication::processEvents();
    }
    editor->close();
    deleteClosedWindows();
}

// 1000 questions and 2000 objects: every answer an object, in no alphabetical order.
std::unique_ptr<Module1> listTables()
{
    auto m = std::make_unique<Module1>();
    m->PositionCount = Module1::MaxPositions;
    for (int p = 1; p <= Module1::MaxPositions; ++p) {
        const int key = (p * 7919) % 1000;
        m->QuestionText[p] = u"is it thing number %1"_s.arg(key);
        m->YesAnswer[p] = u"a yellow object %1"_s.arg(key);
        m->NoAnswer[p] = u"an Orange thing %1"_s.arg(1000 - key);
    }
    return m;
}

QStringList sortedEntries(const Module1& m, bool objects)
{
    QStringList entries = objects ? Listing::objectEntries(m) : Listing::questionEntries(m);
    Listing::sortEntries(entries, Listing::displayCollator());
    return entries;
}

template <bool Objects>
void listFill(benchmark::State& state)
{
    auto m = listTables();
    auto* list = new Form1(*m);
    list->show();
    QCoreApplication::processEvents();
    auto* option = list->findChild<QRadioButton*>(Objects ? u"Option2"_s : u"Option1"_s);
    for (auto _ : state) {
        option->click();
        QCoreApplication::processEvents();
    }
    list->close();
    deleteClosedWindows();
}

// The same texts, already sorted, added to a bare list on screen: one at a time to a list as
// Qt makes it, or (the stricter floor) all at once to a list told that its rows are alike.
template <bool Objects, bool Strict>
void listFloor(benchmark::State& state)
{
    auto m = listTables();
    const QStringList entries = sortedEntries(*m, Objects);
    QListWidget list;
    list.resize(Design::twipsSize(7665, 3765));
    list.setUniformItemSizes(Strict);
    list.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        list.clear();
        if (Strict) {
            list.addItems(entries);
        } else {
            for (const QString& entry : entries)
                list.addItem(entry);
        }
        QCoreApplication::processEvents();
    }
}

// The least a list of the same texts in the locale's order does: the texts in table order, sorted
// by the same collation as Qt's documentation shows (the collator as the comparison), and added
// all at once to a list told that its rows are alike.
template <bool Objects>
void listSortedFloor(benchmark::State& state)
{
    auto m = listTables();
    const QStringList unsorted =
        Objects ? Listing::objectEntries(*m) : Listing::questionEntries(*m);
    const QCollator collator = Listing::displayCollator();
    QListWidget list;
    list.resize(Design::twipsSize(7665, 3765));
    list.setUniformItemSizes(true);
    list.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QStringList entries = unsorted;
        std::stable_sort(entries.begin(), entries.end(), collator);
        list.clear();
        list.addItems(entries);
        QCoreApplication::processEvents();
    }
}

// --- The knowledge tree ------------------------------------------------------------------

// 1000 positions: balanced (ten questions deep), or one chain a thousand questions deep.
std::unique_ptr<Module1> treeTables(bool deep)
{
    auto m = std::make_unique<Module1>();
    if (deep)
        fillChain(*m, Module1::MaxPositions, Module1::MaxPositions);
    else
        fillFullTables(*m);
    return m;
}

// Shows a tree window over 1000 positions, balanced or in one chain, runs what is measured in
// it, and closes it again.
template <typename Measure>
void inTreeWindow(bool deep, Measure measure)
{
    auto m = treeTables(deep);
    InstantUi ui;
    auto* window = new KnowledgeTreeWindow(*m, ui);
    window->show();
    QCoreApplication::processEvents();
    measure(window);
    window->close();
    deleteClosedWindows();
}

// The picture of a tree window, with the keyboard, at position 1.
TreePicture* pictureAtTheTop(QWidget* window)
{
    auto* picture = window->findChild<TreePicture*>(u"picture"_s);
    picture->setFocus();
    QTest::keyClick(picture, Qt::Key_Home);
    return picture;
}

// One key typed into the search and the next one taken back, in turns: each a filter of the
// outline and the marks of the picture, with the repaint.
template <bool Deep>
void treeSearchKey(benchmark::State& state)
{
    inTreeWindow(Deep, [&](QWidget* window) {
        auto* search = window->findChild<QLineEdit*>(u"searchField"_s);
        search->setFocus();
        bool typed = false;
        for (auto _ : state) {
            QTest::keyClick(search, typed ? Qt::Key_Backspace : Qt::Key_1);
            typed = !typed;
            QCoreApplication::processEvents();
        }
    });
}

// Unfolding every question and folding them all again, in turns, from position 1: each a new
// layout of the picture, the outline opened or closed and the repaint.
template <bool Deep>
void treeFoldAll(benchmark::State& state)
{
    inTreeWindow(Deep, [&](QWidget* window) {
        auto* picture = pictureAtTheTop(window);
        bool unfold = false;
        for (auto _ : state) {
            unfold = !unfold;
            QTest::keyClick(picture, unfold ? Qt::Key_Asterisk : Qt::Key_Slash);
            QCoreApplication::processEvents();
        }
    });
}

// Zooming in and out in turns, from the whole tree unfolded in the window: every node is drawn.
template <bool Deep>
void treeZoomStep(benchmark::State& state)
{
    inTreeWindow(Deep, [&](QWidget* window) {
        auto* picture = pictureAtTheTop(window);
        QTest::keyClick(picture, Qt::Key_Asterisk);
        picture->fitToWindow();
        QCoreApplication::processEvents();
        bool in = false;
        for (auto _ : state) {
            in = !in;
            QTest::keyClick(picture, in ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
    });
}

// --- Opening the windows -------------------------------------------------------------------

template <typename Make>
void openWindow(benchmark::State& state, Make make)
{
    for (auto _ : state) {
        QWidget* window = make();
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window->close();
        deleteClosedWindows();
        state.ResumeTiming();
    }
}

// --- Start-up and memory, in child processes ----------------------------------------------

struct ProcessFigures
{
    std::vector<double> firstMarker;  // ms until the first marker
    std::vector<double> secondMarker; // ms until the second, if any
    long peakRss = -1;
};

ProcessFigures runChild(const QString& program, const QStringList& args,
                        const QList<QByteArray>& markers, int times)
{
    ProcessFigures figures;
    for (int i = 0; i < times; ++i) {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(program, args);
        QByteArray out;
        std::size_t next = 0;
        while (next < std::size_t(markers.size()) && child.waitForReadyRead(10000)) {
            out += child.readAllStandardOutput();
            while (next < std::size_t(markers.size()) &&
                   out.contains(QByteArray(markers[qsizetype(next)] + '\n'))) {
                (next == 0 ? figures.firstMarker : figures.secondMarker)
                    .push_back(double(clock.nsecsElapsed()) / 1e6);
                ++next;
            }
        }
        child.waitForFinished(30000);
        out += child.readAllStandardOutput();
        const qsizetype at = out.indexOf("peak-rss ");
        if (at >= 0)
            figures.peakRss = out.mid(at + 9).split('\n').value(0).toLong();
    }
    return figures;
}

// The fastest of the starts: what the machine's other work adds to a start is never less than
// nothing, so the fastest is the least disturbed, for the program and its floors alike.
double fastest(const std::vector<double>& values)
{
    return values.empty() ? -1 : *std::min_element(values.begin(), values.end());
}

// The labels of the rows printed so far, to be checked against BenchmarkRows.
std::vector<std::string_view> printedRows;

// A quick run: every benchmark once, no goal judged; it tells only that each row still runs.
bool quick = false;
// The rows whose figures were not measured.
int rowsNotRun = 0;

// One row of the table, with a floor (rowAgainst) or without. A figure that was not measured
// (its benchmark left out by a filter) says so, and a goal is judged only on figures measured in
// this run, and never in a quick one.
void printRow(const char* what, std::optional<double> value, const char* unit, bool hasFloor,
              std::optional<double> floor, double goal)
{
    printedRows.emplace_back(what);
    const bool judge = goal > 0 && !quick;
    auto judged = [&](bool met) {
        return !judge ? "" : met ? "met" : "MISSED";
    };
    if (!value || (hasFloor && (!floor || *floor <= 0))) {
        ++rowsNotRun;
        auto shown = [unit](std::optional<double> figure) {
            return figure && *figure > 0 ? QString::asprintf("%10.3f %-3s", *figure, unit)
                                         : QStringLiteral("not run");
        };
        std::printf("| %-44s | %14s | %14s | %6s | %s |\n", what, qPrintable(shown(value)),
                    hasFloor ? qPrintable(shown(floor)) : "", "", judge ? "not run" : "");
    } else if (hasFloor) {
        const double ratio = *value / *floor;
        std::printf("| %-44s | %10.3f %-3s | %10.3f %-3s | %6.2f | %s |\n", what, *value, unit,
                    *floor, unit, ratio, judged(ratio <= goal));
    } else {
        std::printf("| %-44s | %10.3f %-3s | %14s | %6s | %s |\n", what, *value, unit, "", "",
                    judged(*value <= goal));
    }
}

void row(const char* what, std::optional<double> value, const char* unit, double goal)
{
    printRow(what, value, unit, false, std::nullopt, goal);
}

void rowAgainst(const char* what, std::optional<double> value, const char* unit,
                std::optional<double> floor, double goal)
{
    printRow(what, value, unit, true, floor, goal);
}

} // namespace

// The offscreen platform says on every window that it cannot pass size hints on.
static QtMessageHandler standardHandler = nullptr;

static void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(u"propagateSizeHints"_s))
        standardHandler(type, context, message);
}

// Takes option out of the arguments, and tells whether it was there.
static bool takeOption(int& argc, char* argv[], std::string_view option)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == option) {
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            return true;
        }
    }
    return false;
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler = qInstallMessageHandler(quietHandler);
    // --markdown: the table alone, as docs/DEVELOPERS.md quotes it. --quick: each benchmark
    // once, and the child processes once each, as the test suite runs it.
    const bool markdown = takeOption(argc, argv, "--markdown");
    quick = takeOption(argc, argv, "--quick");
    const bool filtered = std::any_of(argv + 1, argv + argc, [](const char* arg) {
        return std::string_view(arg).starts_with("--benchmark_filter");
    });
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(u"settings"_s));
    // The settings store of the program and of its start-up probes, which inherit it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(u"settings"_s)));

    auto full = std::make_unique<Module1>();
    fillFullTables(*full);
    QFile fixture(u"full.lst"_s);
    fixture.open(QIODevice::WriteOnly);
    fixture.write(knowledgeBytes(*full));
    fixture.close();
    QFile::copy(u"full.lst"_s, u"objects.lst"_s);

    auto shared = std::make_unique<Module1>();
    fillFullTables(*shared);
    InstantUi ui;

    std::vector<benchmark::internal::Benchmark*> registered;
    std::vector<benchmark::internal::Benchmark*> repeated;
    auto add = [&](const char* name, auto function) {
        benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, function);
        registered.push_back(b);
        return b;
    };
    repeated.push_back(add("LoadKnowledgeFile", loadKnowledge)->Unit(benchmark::kMicrosecond));
    repeated.push_back(add("LoadFloor", loadFloor)->Unit(benchmark::kMicrosecond));
    repeated.push_back(add("LoadSplitFloor", loadSplitFloor)->Unit(benchmark::kMicrosecond));
    add("LoadOneLongLine", loadOneLongLine)
        ->Arg(25LL * 1024 * 1024)
        ->Arg(200LL * 1024 * 1024)
        ->Unit(benchmark::kMicrosecond);
    repeated.push_back(add("SaveKnowledgeFile", saveKnowledge)->Unit(benchmark::kMicrosecond));
    repeated.push_back(add("SaveFloor", saveFloor)->Unit(benchmark::kMicrosecond));
    repeated.push_back(add("SaveDurableFloor", saveDurableFloor)->Unit(benchmark::kMicrosecond));
    add("EncodeKnowledge", encodeKnowledge)->Unit(benchmark::kMicrosecond);
    add("ReplyAt200", replyAt200)->Unit(benchmark::kMicrosecond);
    add("NotSureAtTheRoot", notSureAtTheRoot)->Unit(benchmark::kMicrosecond);
    add("LadderGame200", ladderGame200)->Unit(benchmark::kMillisecond);
    add("Merge500", merge500)->Unit(benchmark::kMillisecond);
    add("Open/frmStart", [&](benchmark::State& s) {
        openWindow(s, [&] { return new frmStart(*shared, ui); });
    })->Unit(benchmark::kMillisecond);
    add("Open/frmMain2", [&](benchmark::State& s) {
        openWindow(s, [&] { return new frmMain2(*shared, ui); });
    })->Unit(benchmark::kMillisecond);
    add("Open/frmAdd", [&](benchmark::State& s) {
        openWindow(s, [&] {
            auto* w = new frmAdd(*shared, ui);
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        });
    })->Unit(benchmark::kMillisecond);
    add("Open/frmView", [&](benchmark::State& s) {
        openWindow(s, [&] { return new frmView(*shared, ui); });
    })->Unit(benchmark::kMillisecond);
    add("Open/Form1", [&](benchmark::State& s) {
        openWindow(s, [&] { return new Form1(*shared); });
    })->Unit(benchmark::kMillisecond);
    auto balancedTree = treeTables(false);
    auto deepTree = treeTables(true);
    add("Open/KnowledgeTree/balanced", [&](benchmark::State& s) {
        openWindow(s, [&] { return new KnowledgeTreeWindow(*balancedTree, ui); });
    })->Unit(benchmark::kMillisecond);
    add("Open/KnowledgeTree/deep", [&](benchmark::State& s) {
        openWindow(s, [&] { return new KnowledgeTreeWindow(*deepTree, ui); });
    })->Unit(benchmark::kMillisecond);
    add("TreeSearchKey/balanced", treeSearchKey<false>)->Unit(benchmark::kMillisecond);
    add("TreeSearchKey/deep", treeSearchKey<true>)->Unit(benchmark::kMillisecond);
    add("TreeFoldAll/balanced", treeFoldAll<false>)->Unit(benchmark::kMillisecond);
    add("TreeFoldAll/deep", treeFoldAll<true>)->Unit(benchmark::kMillisecond);
    add("TreeZoomStep/balanced", treeZoomStep<false>)->Unit(benchmark::kMillisecond);
    add("TreeZoomStep/deep", treeZoomStep<true>)->Unit(benchmark::kMillisecond);
    add("EditorSliderAt1000", editorSliderAt1000)->Unit(benchmark::kMillisecond);
    add("EditorStepAt1000", editorStepAt1000)->Unit(benchmark::kMillisecond);
    repeated.push_back(add("ListFill/questions", listFill<false>)->Unit(benchmark::kMillisecond));
    repeated.push_back(
        add("ListFloor/questions", listFloor<false, false>)->Unit(benchmark::kMillisecond));
    repeated.push_back(
        add("ListStrictFloor/questions", listFloor<false, true>)->Unit(benchmark::kMillisecond));
    repeated.push_back(
        add("ListSortedFloor/questions", listSortedFloor<false>)->Unit(benchmark::kMillisecond));
    repeated.push_back(add("ListFill/objects", listFill<true>)->Unit(benchmark::kMillisecond));
    repeated.push_back(
        add("ListFloor/objects", listFloor<true, false>)->Unit(benchmark::kMillisecond));
    repeated.push_back(
        add("ListStrictFloor/objects", listFloor<true, true>)->Unit(benchmark::kMillisecond));
    repeated.push_back(
        add("ListSortedFloor/objects", listSortedFloor<true>)->Unit(benchmark::kMillisecond));

    // Start-up, memory and the flood are measured in child processes, each set once, as
    // benchmarks of one iteration so that a filter leaves them out as it does the others.
    const QString here = QCoreApplication::applicationDirPath();
    const int starts = quick ? 1 : 31;
    ProcessFigures start, floor, ladderFloor, gameFloor, memory, memoryFloor;
    FloodFigures quiet, flood, ownFlood;
    auto append = [](std::vector<double>& to, const std::vector<double>& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    add("StartUp",
        [&](benchmark::State& s) {
            for (auto _ : s) {
                // The program and the floors take turns, so that whatever else the machine does
                // falls on all of them alike.
                for (int run = 0; run < starts; ++run) {
                    const ProcessFigures one = runChild(here + u"/askalot_startprobe"_s, {},
                                                        {"start-shown", "game-shown"}, 1);
                    append(start.firstMarker, one.firstMarker);
                    append(start.secondMarker, one.secondMarker);
                    const ProcessFigures bare =
                        runChild(here + u"/askalot_floor"_s, {}, {"shown"}, 1);
                    append(floor.firstMarker, bare.firstMarker);
                    floor.peakRss = bare.peakRss;
                    // The same visible work as the program's: a small window, then a main window
                    // with a menu bar and the 22 rows of the ladder; and the same with the start
                    // counted and the knowledge file read between the two.
                    const ProcessFigures ladder =
                        runChild(here + u"/askalot_floor"_s, {u"--two-windows"_s},
                                 {"shown", "second-shown"}, 1);
                    append(ladderFloor.secondMarker, ladder.secondMarker);
                    ladderFloor.peakRss = ladder.peakRss;
                    const ProcessFigures game =
                        runChild(here + u"/askalot_floor"_s, {u"--game-start"_s},
                                 {"shown", "second-shown"}, 1);
                    append(gameFloor.secondMarker, game.secondMarker);
                }
            }
        })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    add("Memory",
        [&](benchmark::State& s) {
            for (auto _ : s) {
                memory =
                    runChild(here + u"/askalot_startprobe"_s, {u"--memory"_s}, {"start-shown"}, 1);
                memoryFloor = runChild(here + u"/askalot_floor"_s,
                                       {u"--game-start"_s, u"--memory"_s}, {"shown"}, 1);
            }
        })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    add("Flood",
        [&](benchmark::State& s) {
            for (auto _ : s) {
                // Four callers, as many as the machine's share of cores for a benchmark allows.
                quiet = measureFlood(dir.filePath(u"quiet"_s), 0, quick ? 200 : 1000);
                flood = measureFlood(dir.filePath(u"flood"_s), 4, quick ? 200 : 2000);
            }
        })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    add("OwnFlood",
        [&](benchmark::State& s) {
            for (auto _ : s) {
                // The player's own callers: three that connect and hang up in a loop, and one
                // that holds a thousand connections open.
                ownFlood = measureOwnFlood(dir.filePath(u"own-flood"_s), 3, quick ? 200 : 2000);
            }
        })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    // Those measured against a floor, and their floors, are repeated, and the median taken.
    if (quick) {
        for (benchmark::internal::Benchmark* b : registered)
            b->Iterations(1);
    } else {
        for (benchmark::internal::Benchmark* b : repeated)
            b->Repetitions(7)->MinTime(0.1)->ReportAggregatesOnly(true);
    }

    // The repetitions of all benchmarks in a random order, so that a burst of the machine's other
    // work falls on a figure and its floor alike.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (!quick)
        arguments.insert(arguments.begin() + 1, interleave.data());
    arguments.push_back(nullptr);
    int count = int(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    Collector collector;
    std::ostream discarded(nullptr);
    if (markdown) {
        collector.SetOutputStream(&discarded);
        collector.SetErrorStream(&discarded);
    }
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    // The figure of a benchmark, if it ran.
    auto ms = [&](const char* name) -> std::optional<double> {
        const auto found = collector.millis.find(name);
        if (found == collector.millis.end())
            return std::nullopt;
        return found->second;
    };
    auto ran = [&](const char* name) {
        return collector.millis.count(name) > 0;
    };
    auto ifRan = [&](const char* name, double value) -> std::optional<double> {
        if (!ran(name) || value < 0)
            return std::nullopt;
        return value;
    };
    const double frame = 1000.0 / 60;
    if (!markdown) {
        std::printf(
            "\nAskalot benchmarks on %d cores (ratios to a floor measured in this run; goal "
            "in brackets%s)\n\n",
            QThread::idealThreadCount(), quick ? "; a quick run, which judges no goal" : "");
    }
    std::printf("| %-44s | %14s | %14s | %6s | %s |\n", "what", "time", "floor", "ratio", "goal");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(16, '-').c_str(),
                std::string(16, '-').c_str(), std::string(8, '-').c_str(), "------");
    rowAgainst("load 1000 positions (floor: read, split, decode) [3x]", ms("LoadKnowledgeFile"),
               "ms", ms("LoadSplitFloor"), 3);
    rowAgainst("  (floor: QFile read of the bytes alone)", ms("LoadKnowledgeFile"), "ms",
               ms("LoadFloor"), 0);
    rowAgainst("save 1000 positions (floor: QFile write) [3x]", ms("SaveKnowledgeFile"), "ms",
               ms("SaveFloor"), 3);
    rowAgainst("  (floor: the same write, fsyncs and rename) [3x]", ms("SaveKnowledgeFile"), "ms",
               ms("SaveDurableFloor"), 3);
    row("  of it: turning the tables into bytes", ms("EncodeKnowledge"), "ms", 0);
    row("refuse a 25 MB file of one line [< 1 frame]", ms("LoadOneLongLine/26214400"), "ms", frame);
    row("refuse a 200 MB file of one line [< 1 frame]", ms("LoadOneLongLine/209715200"), "ms",
        frame);
    row("reply at reply 200, engine [< 1 frame]", ms("ReplyAt200"), "ms", frame);
    row("not sure at the root of 1000, engine [< 1 frame]", ms("NotSureAtTheRoot"), "ms", frame);
    const std::optional<double> game200 = ms("LadderGame200");
    row("200-reply game, ladder window", game200, "ms", 0);
    row("  one reply of it, with repaint [< 1 frame]",
        game200 ? std::optional<double>(*game200 / 200) : std::nullopt, "ms", frame);
    const std::optional<double> merged = ms("Merge500");
    row("merge 500 objects, preview and answers [< 1 s]", merged, "ms", 1000);
    row("  one object of it [< 1 frame]",
        merged ? std::optional<double>(*merged / 500) : std::nullopt, "ms", frame);
    row("open start window [< 1 frame]", ms("Open/frmStart"), "ms", frame);
    row("open game window [< 1 frame]", ms("Open/frmMain2"), "ms", frame);
    row("open learning window [< 1 frame]", ms("Open/frmAdd"), "ms", frame);
    row("open editor [< 1 frame]", ms("Open/frmView"), "ms", frame);
    row("open list, 1000 questions [< 1 frame]", ms("Open/Form1"), "ms", frame);
    row("open knowledge tree, 1000 balanced [< 1 frame]", ms("Open/KnowledgeTree/balanced"), "ms",
        frame);
    row("open knowledge tree, 1000 in a chain [< 1 frame]", ms("Open/KnowledgeTree/deep"), "ms",
        frame);
    row("tree: search keystroke, balanced [< 1 frame]", ms("TreeSearchKey/balanced"), "ms", frame);
    row("tree: search keystroke, chain [< 1 frame]", ms("TreeSearchKey/deep"), "ms", frame);
    row("tree: unfold or fold all, balanced [< 1 frame]", ms("TreeFoldAll/balanced"), "ms", frame);
    row("tree: unfold or fold all, chain [< 1 frame]", ms("TreeFoldAll/deep"), "ms", frame);
    row("tree: zoom step, balanced [< 1 frame]", ms("TreeZoomStep/balanced"), "ms", frame);
    row("tree: zoom step, chain [< 1 frame]", ms("TreeZoomStep/deep"), "ms", frame);
    row("editor: slider to 1000 of 1000 [< 1 frame]", ms("EditorSliderAt1000"), "ms", frame);
    row("editor: up/down one position at 1000 [< 1 frame]", ms("EditorStepAt1000"), "ms", frame);
    rowAgainst("list: 1000 questions (floor: bare list) [2x]", ms("ListFill/questions"), "ms",
               ms("ListFloor/questions"), 2);
    rowAgainst("  (floor: sorted alike, in one go) [2x]", ms("ListFill/questions"), "ms",
               ms("ListSortedFloor/questions"), 2);
    rowAgainst("  (floor: sorted texts alone, in one go)", ms("ListFill/questions"), "ms",
               ms("ListStrictFloor/questions"), 0);
    rowAgainst("list: 2000 objects (floor: bare list) [2x]", ms("ListFill/objects"), "ms",
               ms("ListFloor/objects"), 2);
    rowAgainst("  (floor: sorted alike, in one go) [2x]", ms("ListFill/objects"), "ms",
               ms("ListSortedFloor/objects"), 2);
    rowAgainst("  (floor: sorted texts alone, in one go)", ms("ListFill/objects"), "ms",
               ms("ListStrictFloor/objects"), 0);
    rowAgainst("start-up to start window (floor: bare Qt) [1.2x]",
               ifRan("StartUp", fastest(start.firstMarker)), "ms",
               ifRan("StartUp", fastest(floor.firstMarker)), 1.2);
    const std::optional<double> firstQuestion = ifRan("StartUp", fastest(start.secondMarker));
    rowAgainst("start-up to first question (floor: bare Qt)", firstQuestion, "ms",
               ifRan("StartUp", fastest(floor.firstMarker)), 0);
    rowAgainst("  (floor: two windows, a menu bar, 22 rows)", firstQuestion, "ms",
               ifRan("StartUp", fastest(ladderFloor.secondMarker)), 0);
    rowAgainst("  (floor: the same, the start counted, file read) [1.2x]", firstQuestion, "ms",
               ifRan("StartUp", fastest(gameFloor.secondMarker)), 1.2);
    auto mib = [](long kib) {
        return kib < 0 ? -1.0 : double(kib) / 1024;
    };
    const std::optional<double> played = ifRan("Memory", mib(memory.peakRss));
    rowAgainst("peak memory after play (floor: bare Qt)", played, "MiB",
               ifRan("StartUp", mib(floor.peakRss)), 0);
    rowAgainst("  (floor: two windows, a menu bar, 22 rows)", played, "MiB",
               ifRan("StartUp", mib(ladderFloor.peakRss)), 0);
    rowAgainst("  (floor: the same, a sorted list, an editor) [1.2x]", played, "MiB",
               ifRan("Memory", mib(memoryFloor.peakRss)), 1.2);
    row(flood.otherUser || !ran("Flood") ? "4 other users' callers in a loop: key [< 1 frame]"
                                         : "4 callers in a loop: key reaches window [< 1 frame]",
        ifRan("Flood", flood.longestKeyWaitMs), "ms", frame);
    // The table's row, whichever of its two labels tells how it was measured.
    printedRows.back() = "4 other users' callers in a loop: key [< 1 frame]";
    row("  longest turn of the event loop [< 1 frame]", ifRan("Flood", flood.longestTurnMs), "ms",
        frame);
    row("  without them: key reaches window [< 1 frame]", ifRan("Flood", quiet.longestKeyWaitMs),
        "ms", frame);
    row("  calls the callers made, thousands a second", ifRan("Flood", flood.callsPerSecond / 1000),
        "k/s", 0);
    row("3 own callers in a loop, 1000 held: key [< 1 frame]",
        ifRan("OwnFlood", ownFlood.longestKeyWaitMs), "ms", frame);
    row("  longest turn of the event loop [< 1 frame]", ifRan("OwnFlood", ownFlood.longestTurnMs),
        "ms", frame);
    row("  calls the callers made, thousands a second",
        ifRan("OwnFlood", ownFlood.callsPerSecond / 1000), "k/s", 0);
    row("  descriptors left open after them", ifRan("OwnFlood", ownFlood.extraDescriptors), "", 0);
    row("  memory kept after them", ifRan("OwnFlood", std::max(0.0, ownFlood.extraMemoryMiB)),
        "MiB", 0);
    if (!std::equal(printedRows.begin(), printedRows.end(), std::begin(BenchmarkRows),
                    std::end(BenchmarkRows))) {
        std::fprintf(stderr,
                     "askalot_bench: the rows printed are not those of bench/BenchRows.h\n");
        return 1;
    }
    // Unfiltered, every row is measured: a benchmark that failed to run fails the run.
    if (!filtered && rowsNotRun > 0) {
        std::fprintf(stderr, "askalot_bench: %d rows were not measured\n", rowsNotRun);
        return 1;
    }
    return 0;
}
