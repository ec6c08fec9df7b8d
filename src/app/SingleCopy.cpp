// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/SingleCopy.h"

#include "ui/AppWindows.h"
#include "ui/UiServices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The socket is spoken here with the system's calls, watched by QtCore, rather than through
// QLocalServer and QLocalSocket: Qt Network, with the nine libraries it loads (Kerberos,
// libproxy, the resolver...), takes the start to the start window past the goal of the
// benchmark. The figures are in docs/DEVELOPERS.md, under Performance.
namespace {

const QByteArray RaiseRequest = "raise\n";
const QByteArray RaisedReply = "raised\n";

// The longest line either side reads: longer, it is neither a request nor a reply.
constexpr qsizetype LineLimit = 64;

// How long to leave a socket alone after the system has no room for it (no descriptor left, or
// the first copy's queue of calls full) before trying again.
constexpr int RetryMs = 50;

// A socket descriptor, closed with its owner.
class Socket
{
public:
    // A new local stream socket that never blocks and is not passed on to programs started
    // from this one; not open when the system has none to give.
    Socket()
        : fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    {}
    explicit Socket(int fd)
        : fd(fd)
    {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { close(); }

    int get() const { return fd; }
    bool isOpen() const { return fd >= 0; }
    // Hands the descriptor over to the caller, who closes it.
    int release() { return std::exchange(fd, -1); }
    // On Linux the descriptor is gone even when close() is interrupted: never try it again.
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

private:
    int fd;
};

// The address of name in the abstract namespace: a zero byte, then the name, with no
// terminator; its length is part of the address.
struct Address
{
    sockaddr_un un{};
    socklen_t size = 0;

    explicit Address(const QString& name)
    {
        un.sun_family = AF_UNIX;
        const QByteArray bytes = name.toUtf8();
        const auto length =
            std::min<std::size_t>(std::size_t(bytes.size()), sizeof un.sun_path - 1);
        std::memcpy(un.sun_path + 1, bytes.constData(), length);
        size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
    }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&un); }
};

// Whether the peer of a connected socket runs as this user: anyone on the machine may reach a
// name in the abstract namespace.
bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

bool wouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

enum class Reading {
    Waiting, // the line is not complete yet
    Line,    // line holds a whole line, and perhaps more after it
    Over,    // the peer hung up, failed, or sent too much
};

// Adds what has arrived on fd to line, up to LineLimit bytes, without waiting.
Reading readLine(int fd, QByteArray& line)
{
    char buffer[LineLimit];
    for (;;) {
        if (line.contains('\n'))
            return Reading::Line;
        if (line.size() >= LineLimit)
            return Reading::Over;
        const ssize_t got = ::recv(fd, buffer, std::size_t(LineLimit - line.size()), 0);
        if (got > 0)
            line.append(buffer, got);
        else if (got == 0)
            return Reading::Over;
        else if (errno != EINTR)
            return wouldBlock() ? Reading::Waiting : Reading::Over;
    }
}

// Sends as much of data as fd takes without waiting, and drops it from data; false on failure.
bool sendSome(int fd, QByteArray& data)
{
    while (!data.isEmpty()) {
        const ssize_t sent = ::send(fd, data.constData(), std::size_t(data.size()), MSG_NOSIGNAL);
        if (sent >= 0)
            data.remove(0, sent);
        else if (errno != EINTR)
            return wouldBlock();
    }
    return true;
}

// A later copy's call on the first: it reads the request, answers, and hangs up. A caller that
// says nothing is hung up on once a later copy would have stopped waiting for the answer.
class Call : public QObject
{
public:
    Call(int fd, QObject* parent)
        : QObject(parent)
        , socket(fd)
        , readable(fd, QSocketNotifier::Read)
    {
        connect(&readable, &QSocketNotifier::activated, this, [this] { read(); });
        QTimer::singleShot(SingleCopy::AnswerWaitMs, this, [this] { hangUp(); });
    }

private:
    void read()
    {
        switch (readLine(socket.get(), request)) {
        case Reading::Waiting:
            return;
        case Reading::Line:
            if (request.left(request.indexOf('\n') + 1) == RaiseRequest &&
                AppWindows::bringToFront()) {
                QByteArray reply = RaisedReply;
                sendSome(socket.get(), reply); // an empty socket takes a line at once
            }
            break;
        case Reading::Over:
            break;
        }
        hangUp();
    }

    // The caller sees the end at once; the object goes once the events are through with it.
    void hangUp()
    {
        if (!socket.isOpen())
            return;
        readable.setEnabled(false);
        socket.close();
        deleteLater();
    }

    // The notifier goes before its socket is closed.
    Socket socket;
    QSocketNotifier readable;
    QByteArray request;
};

// A later copy's call on the first, from connecting to the answer.
class Ask
{
public:
    explicit Ask(const QString& name)
        : address(name)
        , writable(QSocketNotifier::Write)
        , readable(QSocketNotifier::Read)
    {
        if (socket.isOpen()) {
            writable.setSocket(socket.get());
            readable.setSocket(socket.get());
        }
        QObject::connect(&writable, &QSocketNotifier::activated, &loop, [this] { step(); });
        QObject::connect(&readable, &QSocketNotifier::activated, &loop, [this] { step(); });
    }

    // Whether the first copy answered that it has come to the front. The events go on
    // meanwhile, so that a copy in this same process could answer.
    bool run()
    {
        if (!socket.isOpen())
            return false;
        QTimer::singleShot(SingleCopy::AnswerWaitMs, &loop, [this] { finish(); });
        connectOrWait();
        if (!over)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        return raised;
    }

private:
    enum class Stage { Connecting, Sending, Reading };

    // Connecting to a local socket succeeds or fails at once, but for a full queue of calls on
    // the first copy: then it is tried again in a while (the socket, not connected, would
    // read as writable at once).
    void connectOrWait()
    {
        for (;;) {
            if (::connect(socket.get(), address.get(), address.size) == 0 || errno == EISCONN)
                return connected();
            if (errno == EINTR)
                continue;
            if (errno == EINPROGRESS || errno == EALREADY) {
                stage = Stage::Connecting;
                writable.setEnabled(true);
                return;
            }
            if (errno == EAGAIN) {
                QTimer::singleShot(RetryMs, &loop, [this] { connectOrWait(); });
                return;
            }
            return finish();
        }
    }

    void connected()
    {
        if (!peerIsThisUser(socket.get()))
            return finish();
        stage = Stage::Sending;
        step();
    }

    void step()
    {
        if (over)
            return;
        switch (stage) {
        case Stage::Connecting: {
            writable.setEnabled(false);
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                return finish();
            return connected();
        }
        case Stage::Sending:
            if (!sendSome(socket.get(), request))
                return finish();
            writable.setEnabled(!request.isEmpty());
            if (!request.isEmpty())
                return;
            stage = Stage::Reading;
            readable.setEnabled(true);
            [[fallthrough]];
        case Stage::Reading:
            switch (readLine(socket.get(), reply)) {
            case Reading::Waiting:
                return;
            case Reading::Line:
                raised = reply == RaisedReply;
                break;
            case Reading::Over:
                break;
            }
            return finish();
        }
    }

    void finish()
    {
        over = true;
        writable.setEnabled(false);
        readable.setEnabled(false);
        loop.quit();
    }

    // The notifiers go before their socket is closed.
    Socket socket;
    Address address;
    QSocketNotifier writable;
    QSocketNotifier readable;
    QEventLoop loop;
    Stage stage = Stage::Connecting;
    QByteArray request = RaiseRequest;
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

// The calls still open are children, and close their sockets as they go.
SingleCopy::~SingleCopy()
{
    delete calls;
    if (ending) {
        // Nothing would read the pipe any more: the signals end the program as before.
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        delete ending;
    }
    if (listener >= 0)
        ::close(listener);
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
    Socket socket;
    const Address address(serverName(folder));
    if (!socket.isOpen() || ::bind(socket.get(), address.get(), address.size) != 0 ||
        ::listen(socket.get(), SOMAXCONN) != 0)
        return;
    listener = socket.release();
    calls = new QSocketNotifier(listener, QSocketNotifier::Read, this);
    connect(calls, &QSocketNotifier::activated, this, &SingleCopy::answer);
}

// At most CallsPerTurn calls each time the listener is ready, and the rest on the next turns,
// so that the windows' own events come between however many callers wait. A caller of another
// user costs one accept and one look at who it is.
void SingleCopy::answer()
{
    for (int taken = 0; taken < CallsPerTurn;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            ++taken;
            if (peerIsThisUser(fd))
                new Call(fd, this);
            else
                ::close(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (wouldBlock())
            return;
        // No descriptor left, say: the call stays queued, and the listener would be ready
        // again at once, so look again in a while.
        calls->setEnabled(false);
        QTimer::singleShot(RetryMs, calls, [notifier = calls] { notifier->setEnabled(true); });
        return;
    }
}

bool SingleCopy::askToRaise()
{
    Ask ask(serverName(folder));
    return ask.run();
}

void SingleCopy::endCleanlyOnSignals()
{
    if (ending || (endingPipe[0] < 0 && ::pipe2(endingPipe, O_CLOEXEC | O_NONBLOCK) != 0))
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
    delete calls;
    calls = nullptr;
    if (listener >= 0)
        ::close(listener);
    listener = -1;
    lock.release();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}
