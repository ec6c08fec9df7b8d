// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

struct Module1;

// Positions 1 to count in a chain: a yes leads on to the next question ("question <p>"), a no to
// the object "object <p>"; the last yes answer is the object "the end".
void makeChain(Module1& m, qint16 count);

// Three positions: "is it ALIVE" leads on to "Does it bark?" (a Dog, a cat) for yes and to
// "can you sit on it" (a chair, a cup) for no.
void makeAnimalTree(Module1& m);

// One position's three texts, as they are stored.
struct Record
{
    QString question;
    QString yes;
    QString no;
};

// Tables holding records as positions 1, 2, ...; fill() puts them into m.
std::unique_ptr<Module1> tables(const QList<Record>& records);
void fill(Module1& m, const QList<Record>& records);
