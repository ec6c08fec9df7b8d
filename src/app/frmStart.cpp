// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/frmStart.h"

#include "app/Design.h"
#include "app/StartupCounter.h"
#include "app/UiServices.h"
#include "app/Windows.h"
#include "game/frmMain2.h"
#include "kb/KnowledgeFile.h"
#include "kb/Module1.h"

#include <QLabel>
#include <QPushButton>

using Design::TwipsRect;

frmStart::frmStart(Module1& module, UiServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    , m(module)
    , ui(services)
    , Label1(new QLabel(QStringLiteral("Askalot"), this))
    , Command1(new QPushButton(QStringLiteral("START"), this))
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(QStringLiteral("Askalot - the guessing game that learns"));
    setFixedSize(Design::TwipsSize(5220, 3195));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(Design::Font(QStringLiteral("Arial"), 48, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setGeometry(TwipsRect(0, 0, 5175, 2250));

    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(Design::Font(Design::SansSerif, 13.5, true));
    Command1->setGeometry(TwipsRect(1440, 2340, 2265, 735));
    connect(Command1, &QPushButton::clicked, this, &frmStart::Command1_Click);

    setAttribute(Qt::WA_DeleteOnClose);
    Windows::CentreWhenShown(this);
}

void frmStart::Command1_Click()
{
    using namespace StartupCounter;
    m.RunCount = CountThisStart(ui.GetSetting(Application, Section, Key, Default));
    if (m.RunCount == 1) {
        ui.MsgBox(this,
                  QStringLiteral("Hi!  Since this is the first running of this program, it is "
                                 "really important that you please read the Readme file.  Please "
                                 "take the time to open it and read it."),
                  UiServices::Buttons::Ok, UiServices::Icon::Exclamation,
                  QStringLiteral("Welcome"));
    }
    m.RunCount = Wrap(m.RunCount);
    ui.SaveSetting(Application, Section, Key, ToText(m.RunCount));

    const LoadResult loaded = LoadKnowledgeFile(m);
    if (!loaded.ok()) {
        ui.MsgBox(this, loaded.message(), UiServices::Buttons::Ok, UiServices::Icon::Stop,
                  QStringLiteral("Critical stop"));
        close();
        return;
    }

    ui.MsgBox(this, QStringLiteral("Think of an object.\r\nThen answer the questions that follow."),
              UiServices::Buttons::Ok, UiServices::Icon::Information, QStringLiteral("Askalot"));
    Windows::ShowModeless(new frmMain2(m, ui));
    close();
}
