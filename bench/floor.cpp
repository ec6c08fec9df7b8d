// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// The floor for start-up and memory: a bare Qt Widgets program that shows one window, says so on
// its standard output once the window has been painted, and exits. With --two-windows it does
// the visible work of the game's start with nothing of ours: a small window, then, once that is
// painted, a main window with a menu bar and 22 rows of a label and two option buttons, told
// once painted as well. With --game-start it also does, between the two windows, what the
// game cannot start without, in plain Qt calls: it counts the start in a settings store (read,
// written and flushed to the disk) and reads the knowledge file objects.lst of the current
// folder into a text for each line. With --memory besides, it then does the work of the game's
// other windows: a list of the 1000 questions of that file sorted in the locale's order, and a
// window of labels and buttons as the editor has, before it tells its peak resident set.
#include "BenchSupport.h"

#include <QApplication>
#include <QCollator>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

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

// What the game does before its first question: the start counted in a settings store, and the
// knowledge file read into a text for each of its lines.
std::vector<QString> countTheStartAndRead()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("AskalotFloor"),
                       QStringLiteral("Floor"));
    settings.setValue(QStringLiteral("Settings/Data"),
                      settings.value(QStringLiteral("Settings/Data")).toInt() + 1);
    settings.sync();
    std::vector<QString> lines;
    QFile file(QStringLiteral("objects.lst"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        QByteArrayView rest(bytes);
        while (!rest.isEmpty()) {
            const qsizetype lf = rest.indexOf('\n');
            QByteArrayView line = lf < 0 ? rest : rest.first(lf);
            if (line.endsWith('\r'))
                line.chop(1);
            lines.push_back(QString::fromLatin1(line));
            rest = lf < 0 ? QByteArrayView() : rest.sliced(lf + 1);
        }
    }
    return lines;
}

// The questions of the file (each third line), sorted in the locale's order, in a list window,
// as the list window opens; and a window of labels and buttons, as the editor has.
void showTheOtherWindows(const std::vector<QString>& lines)
{
    QStringList questions;
    for (std::size_t i = 0; i < lines.size(); i += 3)
        questions.append(lines[i]);
    QCollator collator{QLocale(QLocale::English, QLocale::UnitedStates)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(questions.begin(), questions.end(), collator);
    auto* list = new QListWidget;
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->setUniformItemSizes(true);
    list->addItems(questions);
    list->show();
    auto* editor = new QWidget;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(editor);
    for (int i = 0; i < 6; ++i)
        column->addWidget(
            new QLabel(QStringLiteral("Is it bigger than a breadbox number %1").arg(i)));
    for (int i = 0; i < 12; ++i)
        column->addWidget(new QPushButton(QStringLiteral("Go to 'yes' position %1").arg(i)));
    editor->show();
    QCoreApplication::processEvents();
    list->close();
    editor->close();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[])
{
    const auto given = [&](const char* option) {
        return std::any_of(argv + 1, argv + argc,
                           [option](const char* arg) { return std::strcmp(arg, option) == 0; });
    };
    const bool gameStart = given("--game-start");
    const bool memory = given("--memory");
    const bool twoWindows = gameStart || given("--two-windows");
    QApplication app(argc, argv);
    std::vector<QString> lines;
    QLabel window(QStringLiteral("Floor"));
    QMainWindow* ladder = nullptr;
    FirstPaint ladderPainted([&] {
        say("second-shown");
        if (memory)
            showTheOtherWindows(lines);
        sayPeakAndQuit();
    });
    FirstPaint probe([&] {
        say("shown");
        if (!twoWindows) {
            sayPeakAndQuit();
            return;
        }
        window.hide();
        if (gameStart)
            lines = countTheStartAndRead();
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
