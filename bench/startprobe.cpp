// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// The program as main() starts it, with every box answered at once, telling on its standard
// output when the start window and then the game window's first question have been painted.
// With --start-only it ends once the start window is up; with --memory it plays a 200-reply
// game, opens the editor and the list, and tells its peak resident set.
#include "BenchSupport.h"

#include "app/frmStart.h"
#include "app/ProgramSetUp.h"
#include "app/SingleCopy.h"
#include "app/WindowFlow.h"
#include "kb/Module1.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

void playAndOpenEverything(QWidget* game)
{
    for (int reply = 0; reply < 200; ++reply) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
        QApplication::sendEvent(game, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
        QApplication::sendEvent(game, &release);
        QCoreApplication::processEvents();
    }
    for (const char* item : {"mnuEdit", "mnuShow"}) {
        auto* action = game->findChild<QAction*>(QString::fromLatin1(item));
        if (!action)
            continue;
        // The window opens modally; close it once it is up.
        QTimer::singleShot(50, qApp, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        action->trigger();
    }
    std::printf("peak-rss %ld\n", peakRssKiB());
    std::fflush(stdout);
}

// Watches for the first paint of each window by its object name.
class Probe : public QObject
{
public:
    Probe(bool memory, bool startOnly)
        : memory(memory)
        , startOnly(startOnly)
    {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // The window paints first, then its controls in the same pass; the timer fires once
        // the whole window is on screen.
        if (widget->objectName() == QLatin1String("frmStart") && !startSeen) {
            startSeen = true;
            QTimer::singleShot(0, widget, [this, widget] {
                say("start-shown");
                if (startOnly)
                    QApplication::quit();
                else
                    widget->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            });
        } else if (widget->objectName() == QLatin1String("frmMain2") && !gameSeen) {
            gameSeen = true;
            QTimer::singleShot(0, widget, [this, widget] {
                say("game-shown");
                if (memory)
                    playAndOpenEverything(widget);
                QApplication::quit();
            });
        }
        return false;
    }

private:
    bool memory;
    bool startOnly;
    bool startSeen = false;
    bool gameSeen = false;
};

} // namespace

int main(int argc, char* argv[])
{
    const bool memory = argc > 1 && std::strcmp(argv[1], "--memory") == 0;
    const bool startOnly = argc > 1 && std::strcmp(argv[1], "--start-only") == 0;
    QApplication app(argc, argv);
    ProgramSetUp::setUpApplication();
    Probe probe(memory, startOnly);
    app.installEventFilter(&probe);

    auto module = std::make_unique<Module1>();
    InstantUi ui;
    SingleCopy copy(QDir::currentPath());
    if (copy.claim(ui) != SingleCopy::Claim::First)
        return 1;
    auto* start = WindowFlow::startWindow(*module, ui);
    start->show();
    return QApplication::exec();
}
