// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "listing/Form1.h"

#include "listing/Listing.h"
#include "ui/AppWindows.h"
#include "ui/Design.h"

#include <QCollator>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

using Design::twipsRect;

Form1::Form1(Module1& module, QWidget* parent)
    : AppDialog(parent, AppWindows::fixedWindowFlags(AppWindows::Minimize::No))
    , m(module)
    , Label1(new QLabel(tr("Display the list of:"), this))
    , Option1(new QRadioButton(tr("Questions"), this))
    , Option2(new QRadioButton(tr("Objects"), this))
    , List(new QListWidget(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Display"));
    setFixedSize(Design::twipsSize(7650, 4755));
    setFont(Design::font(Design::SansSerif, 8.25));
    setAttribute(Qt::WA_DeleteOnClose);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(90, 90, 7485, 195));

    // One group: the two are the window's only option buttons, and auto-exclusive.
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(Design::lineRect(90, 360, 1635, 195, Option1));
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(Design::lineRect(90, 630, 1725, 195, Option2));

    // The entries come sorted from Fill; the widget's own sorting would re-sort on every insert.
    List->setObjectName(QStringLiteral("List"));
    List->setGeometry(twipsRect(0, 900, 7665, 3765));
    List->setSortingEnabled(false);
    List->setUniformItemSizes(true);

    // A click fills the list anew, also on the option that is already selected.
    connect(Option1, &QRadioButton::clicked, this, &Form1::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form1::Option2_Click);

    Form_Load();
}

void Form1::Form_Load()
{
    AppWindows::setArrowCursor(this);
    Option1->setChecked(true);
    Option1_Click(); // selecting from code counts as a click
}

void Form1::Option1_Click()
{
    AppWindows::setWaitCursor(this);
    fill(Listing::questionEntries(m));
    AppWindows::setArrowCursor(this);
}

void Form1::Option2_Click()
{
    AppWindows::setWaitCursor(this);
    fill(Listing::objectEntries(m));
    AppWindows::setArrowCursor(this);
}

void Form1::fill(QStringList entries)
{
    Listing::sortEntries(entries, Listing::displayCollator());
    List->clear();
    List->addItems(entries);
}
