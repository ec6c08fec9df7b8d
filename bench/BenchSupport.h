// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "app/QtUiServices.h"

#include <QByteArray>

struct Module1;

// Boxes answered at once: OK, Yes, or the empty text; the settings store is the real one.
class InstantUi : public QtUiServices
{
public:
    Answer MsgBox(QWidget*, const QString&, Buttons buttons, Icon, const QString&) override
    {
        ++boxes;
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    QString InputBox(QWidget*, const QString&, const QString&, const QString&) override
    {
        ++boxes;
        return {};
    }
    int boxes = 0;
};

// A full table of 1000 positions with texts of everyday length: a balanced tree of questions
// whose leaves are objects.
void FillFullTables(Module1& m);

// Positions 1 to count in a chain: each yes leads on, and the yes answer of position
// guessAt is an object, so that game takes exactly guessAt replies.
void FillChain(Module1& m, int count, int guessAt);

// Peak resident set of this process, in KiB.
long PeakRssKiB();
