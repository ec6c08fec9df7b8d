// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// The floor for start-up and memory: a bare Qt Widgets program that shows one window, says so on
// its standard output once the window has been painted, and exits.
#include "BenchSupport.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, qApp, [] {
                std::printf("shown\n");
                std::printf("peak-rss %ld\n", peakRssKiB());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return false;
    }
    bool seen = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Floor"));
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
