// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/KnowledgeFolderLock.h"

#include <QObject>
#include <QString>

class QSocketNotifier;
class UiServices;

// One copy of the game for each knowledge folder, so that two copies never write the same
// knowledge file over each other's lessons. The first copy holds the folder's lock for as long
// as the object lives, and listens for later copies: a later copy asks it to bring its windows
// to the front and, once it has, ends without a word; when it does not answer, the later copy
// says in a box that the game runs already and ends. When the lock file cannot serve (it is a
// folder, a pipe, or cannot be read), the later copy still asks, and otherwise tells the player
// what is wrong and where, and lets them choose. Neither touches the knowledge file or the
// settings store. The lock lives in the folder itself; the call travels on a local socket of
// the system's abstract namespace, named after the folder and the user, which vanishes with
// its process. Either side hangs up on a peer that runs as another user, and the first copy
// takes a bounded number of calls per turn of its event loop, so that no flood of calls keeps
// its windows from answering.
class SingleCopy : public QObject
{
    Q_OBJECT

public:
    enum class Claim {
        First,   // this copy runs the game
        Raised,  // another copy runs it, and has come to the front
        Refused, // another copy runs it, or the player chose to end; the player has been told
    };

    explicit SingleCopy(const QString& folder, QObject* parent = nullptr);
    ~SingleCopy() override;

    Claim claim(UiServices& ui);

    // Ends the program on SIGTERM or SIGHUP (a desktop's logout, a closed terminal) between
    // two events, never within one, after letting the lock go; the program still ends by the
    // signal, as its parent expects. Called before claim(), so that the lock is never held
    // without it. For one copy at a time in a process.
    void endCleanlyOnSignals();

    // The local socket's name for folder.
    static QString serverName(const QString& folder);

    // How long a later copy waits for the first to answer.
    static constexpr int AnswerWaitMs = 3000;
    // The most calls the first copy takes in one turn of its event loop.
    static constexpr int CallsPerTurn = 8;

private:
    void listen();
    bool askToRaise();
    void answer();
    void endBySignal();

    QString folder;
    KnowledgeFolderLock lock;
    int listener = -1; // the listening socket, or -1
    QSocketNotifier* calls = nullptr;
    QSocketNotifier* ending = nullptr;
};
