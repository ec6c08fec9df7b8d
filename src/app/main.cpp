// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/frmStart.h"
#include "kb/Module1.h"
#include "ui/AppWindows.h"
#include "ui/QtUiServices.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    AppWindows::setUpApplication();

    auto module = std::make_unique<Module1>();
    QtUiServices ui;
    auto* start = new frmStart(*module, ui);
    start->show();
    return QApplication::exec();
}
