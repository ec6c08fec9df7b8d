// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/SingleCopy.h"

#include "ui/UiServices.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray RaiseRequest = "raise\n";
const QByteArray RaisedReply = "raised\n";

// The longest line either side reads: longer, it is neither a request nor a reply.
constexpr qsizetype LineLimit = 64;

// Whether the peer of a connected socket runs as this user: anyone on the machine may reach a
// name in the abstract namespace.
bool peerIsThisUser(qintptr fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

// Brings the program's windows to the front, a modal window over the others, and activates
// the topmost; false when none is shown.
bool raiseWindows()
{
    QWidget* top = QApplication::activeModalWidget();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible() || window == top || window->windowType() == Qt::Popup ||
            window->windowType() == Qt::ToolTip)
            continue;
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        if (!top)
            top = window;
    }
    if (!top)
        return false;
    if (top->isMinimized())
        top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    top->raise();
    top->activateWindow();
    return true;
}

// A later copy's call on the first: it reads the request, answers, and hangs up. A caller that
// says nothing is hung up on once a later copy would have stopped waiting for the answer.
class Call : public QObject
{
public:
    Call(QLocalSocket* socket, QObject* parent)
        : QObject(parent)
        , socket(socket)
    {
        socket->setParent(this);
        socket->setReadBufferSize(LineLimit);
        connect(socket, &QLocalSocket::readyRead, this, [this] { read(); });
        connect(socket, &QLocalSocket::disconnected, this, [this] { hangUp(); });
        connect(socket, &QLocalSocket::errorOccurred, this, [this] { hangUp(); });
        QTimer::singleShot(SingleCopy::AnswerWaitMs, this, [this] { hangUp(); });
    }

private:
    void read()
    {
        if (over)
            return;
        request += socket->read(LineLimit - request.size());
        const qsizetype end = request.indexOf('\n');
        if (end < 0 && request.size() < LineLimit)
            return;
        if (end >= 0 && request.left(end + 1) == RaiseRequest && raiseWindows()) {
            socket->write(RaisedReply);
            socket->flush(); // an empty socket takes a line at once
        }
        hangUp();
    }

    // The caller sees the end at once; the object goes once the events are through with it.
    void hangUp()
    {
        if (over)
            return;
        over = true;
        socket->abort();
        deleteLater();
    }

    QLocalSocket* socket;
    QByteArray request;
    bool over = false;
};

// The first copy's listener. Qt accepts one call each time the listening socket is reported
// ready, that is once per turn of the event loop, however many wait: a flood of calls costs
// the windows one accept per turn. A caller of another user is hung up on at once, before
// anything is made for it.
class Listener : public QLocalServer
{
public:
    using QLocalServer::QLocalServer;

protected:
    void incomingConnection(quintptr descriptor) override
    {
        if (!peerIsThisUser(qintptr(descriptor))) {
            ::close(int(descriptor));
            return;
        }
        auto* socket = new QLocalSocket;
        if (!socket->setSocketDescriptor(qintptr(descriptor))) {
            delete socket;
            ::close(int(descriptor));
            return;
        }
        new Call(socket, this);
    }
};

// A later copy's call on the first, from connecting to the answer.
class Ask
{
public:
    explicit Ask(const QString& name)
    {
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        QObject::connect(&socket, &QLocalSocket::connected, &loop, [this] { connected(); });
        QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [this] { read(); });
        QObject::connect(&socket, &QLocalSocket::disconnected, &loop, [this] { finish(); });
        QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, [this] { finish(); });
        socket.setServerName(name);
    }

    // Whether the first copy answered that it has come to the front. The events go on
    // meanwhile, so that a copy in this same process could answer.
    bool run()
    {
        QTimer::singleShot(SingleCopy::AnswerWaitMs, &loop, [this] { finish(); });
        socket.connectToServer();
        if (!over)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        socket.abort();
        return raised;
    }

private:
    void connected()
    {
        if (over)
            return;
        if (!peerIsThisUser(socket.socketDescriptor()))
            return finish();
        socket.write(RaiseRequest);
        socket.flush();
    }

    void read()
    {
        if (over)
            return;
        reply += socket.read(LineLimit - reply.size());
        if (!reply.contains('\n') && reply.size() < LineLimit)
            return;
        raised = reply == RaisedReply;
        finish();
    }

    void finish()
    {
        over = true;
        loop.quit();
    }

    QEventLoop loop;
    QLocalSocket socket;
    QByteArray reply;
    bool over = false;
    bool raised = false;
};

// The pipe on which the handler of an ending signal tells the event loop, made once for the
// process: a signal handler can reach nothing else.
int endingPipe[2] = {-1, -1};

void onEndingSignal(int signal)
{
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(endingPipe[1], &byte, 1);
}

} // namespace

SingleCopy::SingleCopy(const QString& knowledgeFolder, QObject* parent)
    : QObject(parent)
    , folder(knowledgeFolder)
    , lock(knowledgeFolder)
{}

// The calls still open are the server's children, and hang up as they go.
SingleCopy::~SingleCopy()
{
    delete server;
    delete ending;
}

QString SingleCopy::serverName(const QString& folder)
{
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir(folder).absolutePath();
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("askalot-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

SingleCopy::Claim SingleCopy::claim(UiServices& ui)
{
    switch (lock.take()) {
    case KnowledgeFolderLock::Outcome::Taken:
        listen();
        return Claim::First;
    case KnowledgeFolderLock::Outcome::Unavailable:
        // A folder that takes no lock file takes no knowledge file either: every save there
        // fails and says so, so a second copy loses nothing by running.
        return Claim::First;
    case KnowledgeFolderLock::Outcome::Unusable: {
        // A copy that runs here answers all the same; only when none does is the player asked,
        // the default being the choice that loses nothing.
        if (askToRaise())
            return Claim::Raised;
        const auto answer = ui.messageBox(
            nullptr,
            tr("Askalot cannot tell whether another copy of it is running in this folder. Its "
               "lock file\r\n%1\r\n%2\r\n\r\nTwo copies in one folder write the knowledge file "
               "over each other's lessons. Is another copy running here?\r\n\r\nYes ends this "
               "copy. No plays on; remove or mend the lock file to be asked no more.")
                .arg(QDir::toNativeSeparators(
                         QDir(folder).absoluteFilePath(KnowledgeFolderLock::LockFileName)),
                     lock.problem()),
            UiServices::Buttons::YesNo, UiServices::Icon::Exclamation, QStringLiteral("Askalot"));
        if (answer != UiServices::Answer::No)
            return Claim::Refused;
        listen();
        return Claim::First;
    }
    case KnowledgeFolderLock::Outcome::HeldByAnother:
        break;
    }
    if (askToRaise())
        return Claim::Raised;
    ui.messageBox(nullptr,
                  tr("Askalot is already running in this folder:\r\n%1\r\n\r\nOnly one copy at a "
                     "time can use its knowledge file, so this one ends. Please go on in the "
                     "copy that is running.")
                      .arg(QDir::toNativeSeparators(QDir(folder).absolutePath())),
                  UiServices::Buttons::Ok, UiServices::Icon::Information,
                  QStringLiteral("Askalot"));
    return Claim::Refused;
}

void SingleCopy::listen()
{
    // When the name cannot be had, later copies are still refused by the lock; they only cannot
    // bring this one forward.
    server = new Listener(this);
    server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!server->listen(serverName(folder))) {
        delete server;
        server = nullptr;
    }
}

bool SingleCopy::askToRaise()
{
    Ask ask(serverName(folder));
    return ask.run();
}

void SingleCopy::endCleanlyOnSignals()
{
    if (ending || endingPipe[0] >= 0 || ::pipe2(endingPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    ending = new QSocketNotifier(endingPipe[0], QSocketNotifier::Read);
    connect(ending, &QSocketNotifier::activated, this, &SingleCopy::endBySignal);
    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

// The program writes nothing at its end (a lesson is saved as it is made, the editor's edits as
// the editor closes), so the lock goes and the signal, back to its default, ends the program as
// it would have.
void SingleCopy::endBySignal()
{
    unsigned char signal = 0;
    if (::read(endingPipe[0], &signal, 1) != 1)
        return;
    delete server;
    server = nullptr;
    lock.release();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}
