// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/frmStart.h"

#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"
#include "kb/StartupCounter.h"
#include "ui/AppWindows.h"
#include "ui/Design.h"
#include "ui/UiServices.h"

#include <QLabel>
#include <QPushButton>

using Design::twipsRect;

// Shows the title and a START button in a window of fixed size, and runs the whole start from that
// button's click. The click counts the start, greets a first-time player, saves the count, loads
// the knowledge file into the shared module, and then emits gameWanted() and closes. A failed load
// closes the window without the signal, while trouble with the settings store only brings up a
// box. The module and the services are held by reference and must outlive the window, which
// deletes itself on closing.
frmStart::frmStart(Module1& module, UiServices& services, QWidget* parent)
    : QWidget(parent, AppWindows::fixedWindowFlags(AppWindows::Minimize::Yes))
    , m(module)
    , ui(services)
    , Label1(new QLabel(tr("Askalot"), this))
    , Command1(new QPushButton(tr("START"), this))
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(tr("Askalot - a game that learns"));
    setFixedSize(Design::twipsSize(5220, 3195));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(Design::font(QStringLiteral("Arial"), 48, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setGeometry(twipsRect(0, 0, 5175, 2250));

    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(Design::font(Design::SansSerif, 13.5, true));
    Command1->setGeometry(twipsRect(1440, 2340, 2265, 735));
    connect(Command1, &QPushButton::clicked, this, &frmStart::Command1_Click);
    AppWindows::pressButtonsWithEnter(this);

    setAttribute(Qt::WA_DeleteOnClose);
    AppWindows::centreWhenShown(this);
}

void frmStart::Command1_Click()
{
    using namespace StartupCounter;
    // A store that cannot be read is not written either: it may hold a count that a save
    // would put back to 1. The player hears of it once, and the game goes on.
    QString settingsFailure;
    m.RunCount =
        countThisStart(ui.readSetting(Application, Section, Key, Default, &settingsFailure));
    // Tested before wrap() and the save, on the count that includes this start.
    if (m.RunCount == 1) {
        ui.messageBox(this,
                      tr("Hi!  Since this is the first running of this program, it is really "
                         "important that you please read the Readme file.  Please take the time "
                         "to open it and read it."),
                      UiServices::Buttons::Ok, UiServices::Icon::Exclamation, tr("Welcome"));
    }
    m.RunCount = wrap(m.RunCount);
    // One text serves both the read and the save: a failed read skips the save, and a failure of
    // either leads to the single box below.
    if (settingsFailure.isEmpty())
        ui.saveSetting(Application, Section, Key, toText(m.RunCount), &settingsFailure);
    if (!settingsFailure.isEmpty()) {
        ui.messageBox(this, notKeptMessage(settingsFailure), UiServices::Buttons::Ok,
                      UiServices::Icon::Exclamation, QStringLiteral("Askalot"));
    }

    // The wait cursor spans the load alone and is put back before the result is looked at, so
    // neither box below appears under it.
    AppWindows::setWaitCursor(this);
    const LoadResult loaded = LoadKnowledgeFile(m);
    AppWindows::setArrowCursor(this);
    if (!loaded.ok()) {
        ui.messageBox(this, loaded.message(), UiServices::Buttons::Ok, UiServices::Icon::Stop,
                      tr("Critical stop"));
        // The deletion that close() brings is deferred to the event loop, so this method can still
        // return normally.
        close();
        return;
    }

    ui.messageBox(this, tr("Think of an object.\r\nThen answer the questions that follow."),
                  UiServices::Buttons::Ok, UiServices::Icon::Information, tr("Askalot"));
    // Emitted before close(), so that the receiver can show the game while this window is still
    // open. Closing first could leave no window at all, at which Qt by default ends the event
    // loop.
    emit gameWanted();
    close();
}
