// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "ui/QtUiServices.h"

#include <QByteArray>

struct Module1;

// Boxes answered at once: OK, Yes, or the empty text (also for the file dialog); the settings store
// is the real one.
class InstantUi : public QtUiServices
{
public:
    Answer messageBox(QWidget*, const QString&, Buttons buttons, Icon, const QString&) override
    {
        ++boxes;
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override
    {
        ++boxes;
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
                         QString* = nullptr, QList<SaveChoice>* = nullptr) override
    {
        ++boxes;
        return {};
    }
    int boxes = 0;
};

// A full table of 1000 positions with texts of everyday length: a balanced tree of questions
// whose leaves are objects.
void fillFullTables(Module1& m);

// Positions 1 to count in a chain: each yes leads on, and the yes answer of position
// guessAt is an object, so that game takes exactly guessAt replies.
void fillChain(Module1& m, int count, int guessAt);

// Peak resident set of this process, in KiB.
long peakRssKiB();
