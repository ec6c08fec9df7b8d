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
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const double perIteration = run.GetAdjustedRealTime();
            millis[run.benchmark_name()] =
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

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The labels of the rows printed so far, to be checked against BenchmarkRows.
std::vector<std::string_view> printedRows;

void row(const char* what, double value, const char* unit, double floor, double goal)
{
    printedRows.emplace_back(what);
    if (floor > 0) {
        const double ratio = value / floor;
        std::printf("| %-44s | %10.3f %-3s | %10.3f %-3s | %6.2f | %s |\n", what, value, unit,
                    floor, unit, ratio, goal > 0 ? (ratio <= goal ? "met" : "MISSED") : "");
    } else {
        std::printf("| %-44s | %10.3f %-3s | %14s | %6s | %s |\n", what, value, unit, "", "",
                    goal > 0 ? (value <= goal ? "met" : "MISSED") : "");
    }
}

} // namespace

// The offscreen platform says on every window that it cannot pass size hints on.
static QtMessageHandler standardHandler = nullptr;

static void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(u"propagateSizeHints"_s))
        standardHandler(type, context, message);
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler = qInstallMessageHandler(quietHandler);
    // --markdown: the table alone, as docs/DEVELOPERS.md quotes it.
    bool markdown = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--markdown") {
            markdown = true;
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            break;
        }
    }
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

    benchmark::RegisterBenchmark("LoadKnowledgeFile", loadKnowledge)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LoadFloor", loadFloor)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LoadOneLongLine", loadOneLongLine)
        ->Arg(25LL * 1024 * 1024)
        ->Arg(200LL * 1024 * 1024)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SaveKnowledgeFile", saveKnowledge)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SaveFloor", saveFloor)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SaveDurableFloor", saveDurableFloor)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("EncodeKnowledge", encodeKnowledge)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ReplyAt200", replyAt200)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("NotSureAtTheRoot", notSureAtTheRoot)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LadderGame200", ladderGame200)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Open/frmStart", [&](benchmark::State& s) {
        openWindow(s, [&] { return new frmStart(*shared, ui); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Open/frmMain2", [&](benchmark::State& s) {
        openWindow(s, [&] { return new frmMain2(*shared, ui); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Open/frmAdd", [&](benchmark::State& s) {
        openWindow(s, [&] {
            auto* w = new frmAdd(*shared, ui);
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        });
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("Open/frmView", [&](benchmark::State& s) {
        openWindow(s, [&] { return new frmView(*shared, ui); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Open/Form1", [&](benchmark::State& s) {
        openWindow(s, [&] { return new Form1(*shared); });
    })->Unit(benchmark::kMillisecond);
    auto balancedTree = treeTables(false);
    auto deepTree = treeTables(true);
    benchmark::RegisterBenchmark("Open/KnowledgeTree/balanced", [&](benchmark::State& s) {
        openWindow(s, [&] { return new KnowledgeTreeWindow(*balancedTree, ui); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Open/KnowledgeTree/deep", [&](benchmark::State& s) {
        openWindow(s, [&] { return new KnowledgeTreeWindow(*deepTree, ui); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TreeSearchKey/balanced", treeSearchKey<false>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TreeSearchKey/deep", treeSearchKey<true>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TreeFoldAll/balanced", treeFoldAll<false>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TreeFoldAll/deep", treeFoldAll<true>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TreeZoomStep/balanced", treeZoomStep<false>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TreeZoomStep/deep", treeZoomStep<true>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EditorSliderAt1000", editorSliderAt1000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EditorStepAt1000", editorStepAt1000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListFill/questions", listFill<false>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListFloor/questions", listFloor<false, false>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListStrictFloor/questions", listFloor<false, true>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListFill/objects", listFill<true>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListFloor/objects", listFloor<true, false>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListStrictFloor/objects", listFloor<true, true>)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    Collector collector;
    std::ostream discarded(nullptr);
    if (markdown) {
        collector.SetOutputStream(&discarded);
        collector.SetErrorStream(&discarded);
    }
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const QString here = QCoreApplication::applicationDirPath();
    // The program and the floor take turns, so that whatever else the machine does falls on
    // both alike.
    ProcessFigures start, floor, ladderFloor;
    for (int run = 0; run < 31; ++run) {
        const ProcessFigures one =
            runChild(here + u"/askalot_startprobe"_s, {}, {"start-shown", "game-shown"}, 1);
        start.firstMarker.insert(start.firstMarker.end(), one.firstMarker.begin(),
                                 one.firstMarker.end());
        start.secondMarker.insert(start.secondMarker.end(), one.secondMarker.begin(),
                                  one.secondMarker.end());
        const ProcessFigures bare = runChild(here + u"/askalot_floor"_s, {}, {"shown"}, 1);
        floor.firstMarker.insert(floor.firstMarker.end(), bare.firstMarker.begin(),
                                 bare.firstMarker.end());
        floor.peakRss = bare.peakRss;
        // The same visible work as the program's: a small window, then a main window with a
        // menu bar and the 22 rows of the ladder.
        const ProcessFigures ladder = runChild(here + u"/askalot_floor"_s, {u"--two-windows"_s},
                                               {"shown", "second-shown"}, 1);
        ladderFloor.secondMarker.insert(ladderFloor.secondMarker.end(), ladder.secondMarker.begin(),
                                        ladder.secondMarker.end());
        ladderFloor.peakRss = ladder.peakRss;
    }
    const ProcessFigures memory =
        runChild(here + u"/askalot_startprobe"_s, {u"--memory"_s}, {"start-shown"}, 1);
    // Four callers, as many as the machine's share of cores for a benchmark allows.
    const FloodFigures quiet = measureFlood(dir.filePath(u"quiet"_s), 0, 1000);
    const FloodFigures flood = measureFlood(dir.filePath(u"flood"_s), 4, 2000);
    const FloodFigures ownFlood = measureOwnFlood(dir.filePath(u"own-flood"_s), 3, 2000);

    auto ms = [&](const char* name) {
        return collector.millis[name];
    };
    const double frame = 1000.0 / 60;
    if (!markdown) {
        std::printf(
            "\nAskalot benchmarks on %d cores (ratios to a floor measured in this run; goal "
            "in brackets)\n\n",
            QThread::idealThreadCount());
    }
    std::printf("| %-44s | %14s | %14s | %6s | %s |\n", "what", "time", "floor", "ratio", "goal");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(16, '-').c_str(),
                std::string(16, '-').c_str(), std::string(8, '-').c_str(), "------");
    row("load 1000 positions (floor: QFile read) [3x]", ms("LoadKnowledgeFile"), "ms",
        ms("LoadFloor"), 3);
    row("save 1000 positions (floor: QFile write) [3x]", ms("SaveKnowledgeFile"), "ms",
        ms("SaveFloor"), 3);
    row("  (floor: the same write, fsyncs and rename) [3x]", ms("SaveKnowledgeFile"), "ms",
        ms("SaveDurableFloor"), 3);
    row("  of it: turning the tables into bytes", ms("EncodeKnowledge"), "ms", 0, 0);
    row("refuse a 25 MB file of one line [< 1 frame]", ms("LoadOneLongLine/26214400"), "ms", 0,
        frame);
    row("refuse a 200 MB file of one line [< 1 frame]", ms("LoadOneLongLine/209715200"), "ms", 0,
        frame);
    row("reply at reply 200, engine [< 1 frame]", ms("ReplyAt200"), "ms", 0, frame);
    row("not sure at the root of 1000, engine [< 1 frame]", ms("NotSureAtTheRoot"), "ms", 0, frame);
    row("200-reply game, ladder window", ms("LadderGame200"), "ms", 0, 0);
    row("  one reply of it, with repaint [< 1 frame]", ms("LadderGame200") / 200, "ms", 0, frame);
    row("open start window [< 1 frame]", ms("Open/frmStart"), "ms", 0, frame);
    row("open game window [< 1 frame]", ms("Open/frmMain2"), "ms", 0, frame);
    row("open learning window [< 1 frame]", ms("Open/frmAdd"), "ms", 0, frame);
    row("open editor [< 1 frame]", ms("Open/frmView"), "ms", 0, frame);
    row("open list, 1000 questions [< 1 frame]", ms("Open/Form1"), "ms", 0, frame);
    row("open knowledge tree, 1000 balanced [< 1 frame]", ms("Open/KnowledgeTree/balanced"), "ms",
        0, frame);
    row("open knowledge tree, 1000 in a chain [< 1 frame]", ms("Open/KnowledgeTree/deep"), "ms", 0,
        frame);
    row("tree: search keystroke, balanced [< 1 frame]", ms("TreeSearchKey/balanced"), "ms", 0,
        frame);
    row("tree: search keystroke, chain [< 1 frame]", ms("TreeSearchKey/deep"), "ms", 0, frame);
    row("tree: unfold or fold all, balanced [< 1 frame]", ms("TreeFoldAll/balanced"), "ms", 0,
        frame);
    row("tree: unfold or fold all, chain [< 1 frame]", ms("TreeFoldAll/deep"), "ms", 0, frame);
    row("tree: zoom step, balanced [< 1 frame]", ms("TreeZoomStep/balanced"), "ms", 0, frame);
    row("tree: zoom step, chain [< 1 frame]", ms("TreeZoomStep/deep"), "ms", 0, frame);
    row("editor: slider to 1000 of 1000 [< 1 frame]", ms("EditorSliderAt1000"), "ms", 0, frame);
    row("editor: up/down one position at 1000 [< 1 frame]", ms("EditorStepAt1000"), "ms", 0, frame);
    row("list: 1000 questions (floor: bare list) [2x]", ms("ListFill/questions"), "ms",
        ms("ListFloor/questions"), 2);
    row("  (floor: bare list, rows alike, in one go) [2x]", ms("ListFill/questions"), "ms",
        ms("ListStrictFloor/questions"), 2);
    row("list: 2000 objects (floor: bare list) [2x]", ms("ListFill/objects"), "ms",
        ms("ListFloor/objects"), 2);
    row("  (floor: bare list, rows alike, in one go) [2x]", ms("ListFill/objects"), "ms",
        ms("ListStrictFloor/objects"), 2);
    row("start-up to start window (floor: bare Qt) [1.2x]", median(start.firstMarker), "ms",
        median(floor.firstMarker), 1.2);
    row("start-up to first question (floor: bare Qt) [1.2x]", median(start.secondMarker), "ms",
        median(floor.firstMarker), 1.2);
    row("  (floor: two windows, a menu bar, 22 rows) [1.2x]", median(start.secondMarker), "ms",
        median(ladderFloor.secondMarker), 1.2);
    row("peak memory after play (floor: bare Qt) [1.2x]", double(memory.peakRss) / 1024, "MiB",
        double(floor.peakRss) / 1024, 1.2);
    row("  (floor: two windows, a menu bar, 22 rows) [1.2x]", double(memory.peakRss) / 1024, "MiB",
        double(ladderFloor.peakRss) / 1024, 1.2);
    row(flood.otherUser ? "4 other users' callers in a loop: key [< 1 frame]"
                        : "4 callers in a loop: key reaches window [< 1 frame]",
        flood.longestKeyWaitMs, "ms", 0, frame);
    // The table's row, whichever of its two labels tells how it was measured.
    printedRows.back() = "4 other users' callers in a loop: key [< 1 frame]";
    row("  longest turn of the event loop [< 1 frame]", flood.longestTurnMs, "ms", 0, frame);
    row("  without them: key reaches window [< 1 frame]", quiet.longestKeyWaitMs, "ms", 0, frame);
    row("  calls the callers made, thousands a second", flood.callsPerSecond / 1000, "k/s", 0, 0);
    row("3 own callers in a loop, 1000 held: key [< 1 frame]", ownFlood.longestKeyWaitMs, "ms", 0,
        frame);
    row("  longest turn of the event loop [< 1 frame]", ownFlood.longestTurnMs, "ms", 0, frame);
    row("  calls the callers made, thousands a second", ownFlood.callsPerSecond / 1000, "k/s", 0,
        0);
    row("  descriptors left open after them", ownFlood.extraDescriptors, "", 0, 0);
    row("  memory kept after them", ownFlood.extraMemoryMiB, "MiB", 0, 0);
    if (!std::equal(printedRows.begin(), printedRows.end(), std::begin(BenchmarkRows),
                    std::end(BenchmarkRows))) {
        std::fprintf(stderr,
                     "askalot_bench: the rows printed are not those of bench/BenchRows.h\n");
        return 1;
    }
    return 0;
}
