// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// The floor for start-up and memory: a bare Qt Widgets program that shows one window, says so on
// its standard output once the window has been painted, and exits. With --two-windows it does
// the visible work of the game's start with nothing of ours: a small window, then, once that is
// painted, a main window with a menu bar and 22 rows of a label and two option buttons, told
// once painted as well.
#include "BenchSupport.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Calls then once, after the first paint of the window it watches.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<void()> then)
        : then(std::move(then))
    {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, qApp, then);
        }
        return false;
    }

private:
    std::function<void()> then;
    bool seen = false;
};

void say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

void sayPeakAndQuit()
{
    std::printf("peak-rss %ld\n", peakRssKiB());
    std::fflush(stdout);
    QApplication::quit();
}

// A main window as the game's is laid out: a menu bar of two menus, and rows of a question and
// its two choices.
QMainWindow* ladderWindow()
{
    auto* window = new QMainWindow;
    QMenu* game = window->menuBar()->addMenu(QStringLiteral("&Menu"));
    game->addAction(QStringLiteral("&New game"));
    game->addAction(QStringLiteral("E&xit"));
    window->menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    for (int row = 0; row < 22; ++row) {
        // Each row's pair in a widget of its own, so that the two are exclusive in that row only.
        auto* choices = new QWidget;
        auto* pair = new QHBoxLayout(choices);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->addWidget(new QRadioButton(QStringLiteral("Yes")));
        pair->addWidget(new QRadioButton(QStringLiteral("No")));
        grid->addWidget(choices, row, 0);
        grid->addWidget(new QLabel(QStringLiteral("Is it something you can hold? ")), row, 1);
    }
    window->setCentralWidget(rows);
    return window;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool twoWindows = argc > 1 && std::strcmp(argv[1], "--two-windows") == 0;
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Floor"));
    QMainWindow* ladder = nullptr;
    FirstPaint ladderPainted([] {
        say("second-shown");
        sayPeakAndQuit();
    });
    FirstPaint probe([&] {
        say("shown");
        if (!twoWindows) {
            sayPeakAndQuit();
            return;
        }
        window.hide();
        ladder = ladderWindow();
        ladder->installEventFilter(&ladderPainted);
        ladder->show();
    });
    window.installEventFilter(&probe);
    window.show();
    const int status = QApplication::exec();
    delete ladder;
    return status;
}
