// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// Benchmarks of what the player waits for, at the limits: 1000 positions, 200 replies, 2000
// objects. Each figure stands beside a floor measured in the same run, and the table at the
// end gives the ratios.
#include "BenchSupport.h"

#include "app/frmStart.h"
#include "game/frmMain2.h"
#include "game/GameEngine.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "learn/frmAdd.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

void LoadKnowledge(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadKnowledgeFile(*m, u"full.lst"_s).ok());
}

void LoadFloor(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(u"full.lst"_s);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}

void SaveKnowledge(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    FillFullTables(*m);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveKnowledgeFile(*m, u"saved.lst"_s).ok);
}

void SaveFloor(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    FillFullTables(*m);
    const QByteArray bytes = KnowledgeBytes(*m);
    for (auto _ : state) {
        QFile file(u"floor.lst"_s);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        benchmark::DoNotOptimize(file.write(bytes));
    }
}

// --- The game -----------------------------------------------------------------------------

void ReplyAt200(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    FillChain(*m, 300, 300);
    for (int n = 1; n < 200; ++n)
        m->YesReplies[n] = true;
    const QString prompt = u"Is it number 200?"_s;
    for (auto _ : state) {
        m->PageBase = 199;
        m->CurrentRow = 2;
        benchmark::DoNotOptimize(GameEngine::Reply(*m, 2, GameEngine::Side::Yes, prompt));
    }
}

void LadderGame200(benchmark::State& state)
{
    auto m = std::make_unique<Module1>();
    FillChain(*m, 300, 200);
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

// --- Opening the windows -------------------------------------------------------------------

template <typename Make>
void OpenWindow(benchmark::State& state, Make make)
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

void row(const char* what, double value, const char* unit, double floor, double goal)
{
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
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(u"settings"_s));

    auto full = std::make_unique<Module1>();
    FillFullTables(*full);
    QFile fixture(u"full.lst"_s);
    fixture.open(QIODevice::WriteOnly);
    fixture.write(KnowledgeBytes(*full));
    fixture.close();
    QFile::copy(u"full.lst"_s, u"objects.lst"_s);

    auto shared = std::make_unique<Module1>();
    FillFullTables(*shared);
    InstantUi ui;

    benchmark::RegisterBenchmark("LoadKnowledgeFile", LoadKnowledge)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LoadFloor", LoadFloor)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SaveKnowledgeFile", SaveKnowledge)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SaveFloor", SaveFloor)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ReplyAt200", ReplyAt200)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LadderGame200", LadderGame200)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Open/frmStart", [&](benchmark::State& s) {
        OpenWindow(s, [&] { return new frmStart(*shared, ui); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Open/frmMain2", [&](benchmark::State& s) {
        OpenWindow(s, [&] { return new frmMain2(*shared, ui); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Open/frmAdd", [&](benchmark::State& s) {
        OpenWindow(s, [&] {
            auto* w = new frmAdd(*shared, ui);
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        });
    })->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const QString here = QCoreApplication::applicationDirPath();
    const int runs = 15;
    const ProcessFigures start =
        runChild(here + u"/askalot_startprobe"_s, {}, {"start-shown", "game-shown"}, runs);
    const ProcessFigures floor = runChild(here + u"/askalot_floor"_s, {}, {"shown"}, runs);
    const ProcessFigures memory =
        runChild(here + u"/askalot_startprobe"_s, {u"--memory"_s}, {"start-shown"}, 1);

    auto ms = [&](const char* name) {
        return collector.millis[name];
    };
    const double frame = 1000.0 / 60;
    std::printf("\nAskalot benchmarks on %d cores (ratios to a floor measured in this run; goal in "
                "brackets)\n\n",
                QThread::idealThreadCount());
    std::printf("| %-44s | %14s | %14s | %6s | %s |\n", "what", "time", "floor", "ratio", "goal");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(16, '-').c_str(),
                std::string(16, '-').c_str(), std::string(8, '-').c_str(), "------");
    row("load 1000 positions (floor: QFile read) [3x]", ms("LoadKnowledgeFile"), "ms",
        ms("LoadFloor"), 3);
    row("save 1000 positions (floor: QFile write) [3x]", ms("SaveKnowledgeFile"), "ms",
        ms("SaveFloor"), 3);
    row("reply at reply 200, engine [< 1 frame]", ms("ReplyAt200"), "ms", 0, frame);
    row("200-reply game, ladder window", ms("LadderGame200"), "ms", 0, 0);
    row("  one reply of it, with repaint [< 1 frame]", ms("LadderGame200") / 200, "ms", 0, frame);
    row("open start window [< 1 frame]", ms("Open/frmStart"), "ms", 0, frame);
    row("open game window [< 1 frame]", ms("Open/frmMain2"), "ms", 0, frame);
    row("open learning window [< 1 frame]", ms("Open/frmAdd"), "ms", 0, frame);
    row("start-up to start window (floor: bare Qt) [1.2x]", median(start.firstMarker), "ms",
        median(floor.firstMarker), 1.2);
    row("start-up to first question (floor: bare Qt) [1.2x]", median(start.secondMarker), "ms",
        median(floor.firstMarker), 1.2);
    row("peak memory after play (floor: bare Qt) [1.2x]", double(memory.peakRss) / 1024, "MiB",
        double(floor.peakRss) / 1024, 1.2);
    return 0;
}
