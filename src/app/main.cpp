// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/frmStart.h"
#include "app/QtUiServices.h"
#include "app/Windows.h"
#include "kb/Module1.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Windows::SetUpApplication();

    auto module = std::make_unique<Module1>();
    QtUiServices ui;
    auto* start = new frmStart(*module, ui);
    start->show();
    return QApplication::exec();
}
