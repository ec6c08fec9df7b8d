// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#pragma once

#include "kb/KnowledgeFolderLock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;
class UiServices;

// One copy of the game for each knowledge folder, so that two copies never write the same
// knowledge file over each other's lessons. The first copy holds the folder's lock and the
// name of a local socket for as long as the object lives, and listens there for later copies:
// a later copy asks it to bring its windows to the front (passing on the desktop's activation
// token) and, once one of them is active, ends without a word; when it does not answer so, the
// later copy says in a box that the game runs already, and where, and ends. The socket's name
// is a second lock: when the lock file cannot serve (it is a folder, a pipe, a link, another
// user's), a copy that cannot claim the name is a later copy all the same; one that can tells
// the player what is wrong with the lock file and where, and lets them choose. Neither touches
// the knowledge file or the settings store. The socket lives in the player's runtime folder,
// which no other user can enter, or where there is none in the system's abstract namespace,
// named after the folder and the user. Either side hangs up on a peer that runs as another
// user. What a caller can cost is bounded: a few calls a turn of the event loop, so that no
// flood keeps the windows from answering; a few callers held at once, the rest hung up on at
// once; one timer for all of them; and nothing kept of a caller once it is gone.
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

    // The token a later copy passes on with its request, read when the object is made;
    // setActivationToken() gives the one the program was started with, taken before the
    // window system could use it up.
    void setActivationToken(const QByteArray& startToken) { token = startToken; }
    // The desktop's activation token in the environment: XDG_ACTIVATION_TOKEN (Wayland), or
    // else DESKTOP_STARTUP_ID (X11).
    static QByteArray activationToken();

    // The local socket's name for folder.
    static QString serverName(const QString& folder);
    // Its address, the bytes of sun_path: the socket's path in the runtime folder, or a zero
    // byte and the name in the abstract namespace.
    static QByteArray socketAddress(const QString& folder);

    // How long a later copy waits for the first to answer.
    static constexpr int AnswerWaitMs = 3000;
    // The most calls the first copy takes in one turn of its event loop.
    static constexpr int CallsPerTurn = 8;
    // The most callers the first copy keeps at once.
    static constexpr qsizetype CallsHeld = 16;

private:
    class Call;
    enum class Name { Claimed, Held, Unavailable };

    Name claimName();
    void stopListening();
    bool askToRaise();
    void answer();
    void hangUpOnLateCallers();
    void forget(Call* call);
    void beginRaise(const QByteArray& callerToken);
    void endRaise();
    void endBySignal();

    QString folder;
    KnowledgeFolderLock lock;
    QByteArray token;
    int listener = -1;     // the listening socket, or -1
    int nameLock = -1;     // the lock on the name in the runtime folder, or -1
    QByteArray socketPath; // the socket in the runtime folder, removed at the end
    QSocketNotifier* calls = nullptr;
    QSocketNotifier* ending = nullptr;
    QList<Call*> pending;
    QTimer sweep;
    int raisers = 0;
    bool hadToken = false;
    QByteArray previousToken;
    QMetaObject::Connection activeWatch;
};
