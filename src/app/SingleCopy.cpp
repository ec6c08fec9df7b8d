// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/SingleCopy.h"

#include "ui/AppWindows.h"
#include "ui/UiServices.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The socket is spoken here with the system's calls, watched by QtCore, rather than through
// QLocalServer and QLocalSocket: Qt Network, with the nine libraries it loads (Kerberos,
// libproxy, the resolver...), takes the start to the start window past the goal of the
// benchmark. The figures are in docs/DEVELOPERS.md, under Performance.
namespace {

const QByteArray RaiseRequest = "raise";
const QByteArray RaisedReply = "raised\n";

// The longest line either side reads: longer, it is neither a request nor a reply. A request
// carries the desktop's activation token, which is far shorter.
constexpr qsizetype LineLimit = 512;

// How long the first copy waits for the desktop to make one of its windows active after a
// raise, well within the later copy's wait for the answer.
constexpr int ActivationWaitMs = 1500;

// A token is passed on only when it is one word of printable characters.
bool isToken(const QByteArray& token)
{
    return !token.isEmpty() && token.size() <= LineLimit - RaiseRequest.size() - 2 &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 127; });
}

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

// A socket address from SingleCopy::socketAddress(): a path, or a name in the abstract
// namespace (a zero byte, then the name, with no terminator; its length is part of it).
struct Address
{
    sockaddr_un un{};
    socklen_t size = 0;

    explicit Address(const QByteArray& bytes)
    {
        un.sun_family = AF_UNIX;
        const auto length = std::min<std::size_t>(std::size_t(bytes.size()), sizeof un.sun_path);
        std::memcpy(un.sun_path, bytes.constData(), length);
        size = socklen_t(offsetof(sockaddr_un, sun_path) + length);
        if (!bytes.startsWith('\0'))
            size += 1; // a path's terminator
    }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&un); }
};

// The player's runtime folder, when it is one that only they can enter: a folder of theirs,
// not a link, closed to everyone else.
QByteArray privateRuntimeFolder()
{
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat status;
    if (!folder.startsWith('/') || ::lstat(folder.constData(), &status) != 0 ||
        !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)
        return {};
    return folder;
}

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

} // namespace

// A later copy's call on the first: it reads the request, brings the windows forward, answers
// once one of them is active, and hangs up. The first copy's one timer hangs up on a caller
// that has not been answered once a later copy would have stopped waiting.
class SingleCopy::Call : public QObject
{
public:
    Call(int fd, SingleCopy& owner)
        : QObject(&owner)
        , owner(owner)
        , socket(fd)
        , readable(fd, QSocketNotifier::Read)
    {
        due.start();
        connect(&readable, &QSocketNotifier::activated, this, [this] { read(); });
    }

    qint64 age() const { return due.elapsed(); }
    bool raising() const { return raisingSince >= 0; }
    qint64 raisingFor() const { return due.elapsed() - raisingSince; }

    // The caller sees the end at once; the object goes once the events are through with it.
    void hangUp()
    {
        if (!socket.isOpen())
            return;
        readable.setEnabled(false);
        socket.close();
        if (raising())
            owner.endRaise();
        owner.forget(this);
        deleteLater();
    }

    // Answers a caller waiting for the windows once one of them is active.
    void answerIfActive()
    {
        if (!raising() || !QApplication::activeWindow())
            return;
        QByteArray reply = RaisedReply;
        sendSome(socket.get(), reply); // an empty socket takes a line at once
        hangUp();
    }

private:
    void read()
    {
        switch (readLine(socket.get(), request)) {
        case Reading::Waiting:
            return;
        case Reading::Line: {
            const QByteArray line = request.left(request.indexOf('\n'));
            const QByteArray token = line.mid(RaiseRequest.size() + 1);
            if (line == RaiseRequest ||
                (line.startsWith(QByteArray(RaiseRequest + ' ')) && isToken(token))) {
                readable.setEnabled(false);
                owner.beginRaise(token);
                raisingSince = due.elapsed();
                answerIfActive();
                if (socket.isOpen())
                    owner.hangUpOnLateCallers(); // the timer, for the raise's own wait
                return;
            }
            break;
        }
        case Reading::Over:
            break;
        }
        hangUp();
    }

    SingleCopy& owner;
    QElapsedTimer due;
    qint64 raisingSince = -1;
    // The notifier goes before its socket is closed.
    Socket socket;
    QSocketNotifier readable;
    QByteArray request;
};

namespace {

// A later copy's call on the first, from connecting to the answer.
class Ask
{
public:
    Ask(const QByteArray& name, const QByteArray& token)
        : address(name)
        , writable(QSocketNotifier::Write)
        , readable(QSocketNotifier::Read)
    {
        if (socket.isOpen()) {
            writable.setSocket(socket.get());
            readable.setSocket(socket.get());
        }
        request = RaiseRequest + (isToken(token) ? ' ' + token : QByteArray()) + '\n';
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
    QByteArray request;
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
    , token(activationToken())
{
    sweep.setSingleShot(true);
    connect(&sweep, &QTimer::timeout, this, &SingleCopy::hangUpOnLateCallers);
}

SingleCopy::~SingleCopy()
{
    stopListening();
    if (ending) {
        // Nothing would read the pipe any more: the signals end the program as before.
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        delete ending;
    }
}

QByteArray SingleCopy::activationToken()
{
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : wayland;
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

QByteArray SingleCopy::socketAddress(const QString& folder)
{
    const QByteArray name = serverName(folder).toUtf8();
    const QByteArray runtime = privateRuntimeFolder();
    const QByteArray path = runtime + '/' + name + ".socket";
    if (!runtime.isEmpty() && std::size_t(path.size()) < sizeof(sockaddr_un::sun_path))
        return path;
    return '\0' + name.left(qsizetype(sizeof(sockaddr_un::sun_path)) - 1);
}

SingleCopy::Claim SingleCopy::claim(UiServices& ui)
{
    const KnowledgeFolderLock::Outcome outcome = lock.take();
    // The socket's name is this player's second lock on the folder: a copy that holds it runs
    // here, whatever became of the lock file (removed, replaced, or unusable).
    const Name name =
        outcome == KnowledgeFolderLock::Outcome::HeldByAnother ? Name::Held : claimName();
    if (name == Name::Held) {
        lock.release();
        if (askToRaise())
            return Claim::Raised;
        ui.messageBox(
            nullptr,
            tr("Askalot is already running in this folder:\r\n%1\r\n\r\nOnly one copy at a "
               "time can use its knowledge file, so this one ends. Please go on in the copy "
               "that is running.")
                .arg(QDir::toNativeSeparators(QDir(folder).absolutePath())),
            UiServices::Buttons::Ok, UiServices::Icon::Information, QStringLiteral("Askalot"));
        stopListening();
        return Claim::Refused;
    }
    if (outcome != KnowledgeFolderLock::Outcome::Unusable)
        // Where no lock file can be made, no knowledge file can be written either: every save
        // there fails and says so, so a second copy loses nothing by running.
        return Claim::First;

    // A copy that runs here answers all the same; only when none does is the player asked, the
    // default being the choice that loses nothing.
    if (name == Name::Unavailable && askToRaise())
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
    if (answer != UiServices::Answer::No) {
        stopListening();
        return Claim::Refused;
    }
    return Claim::First;
}

// In the runtime folder, the name is claimed by a lock beside the socket, so that a copy that
// finds the socket of one that was killed can remove it without removing another's; in the
// abstract namespace, the system gives a name to one socket alone, and one held by another
// user's process is none of this player's.
SingleCopy::Name SingleCopy::claimName()
{
    const QByteArray bytes = socketAddress(folder);
    const bool inFolder = !bytes.startsWith('\0');
    if (inFolder) {
        const QByteArray lockName = bytes.chopped(int(sizeof ".socket") - 1) + ".lock";
        const int fd =
            ::open(lockName.constData(),
                   O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
        if (fd < 0)
            return Name::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Name::Held : Name::Unavailable;
        }
        nameLock = fd;
        ::unlink(bytes.constData());
    }
    Socket socket;
    const Address address(bytes);
    if (!socket.isOpen())
        return Name::Unavailable;
    if (::bind(socket.get(), address.get(), address.size) != 0) {
        if (inFolder || errno != EADDRINUSE)
            return Name::Unavailable;
        Socket probe;
        const bool ours = probe.isOpen() &&
                          ::connect(probe.get(), address.get(), address.size) == 0 &&
                          peerIsThisUser(probe.get());
        return ours ? Name::Held : Name::Unavailable;
    }
    if (::listen(socket.get(), SOMAXCONN) != 0)
        return Name::Unavailable;
    if (inFolder)
        socketPath = bytes;
    listener = socket.release();
    calls = new QSocketNotifier(listener, QSocketNotifier::Read, this);
    connect(calls, &QSocketNotifier::activated, this, &SingleCopy::answer);
    return Name::Claimed;
}

// The calls still open close their sockets as they go.
void SingleCopy::stopListening()
{
    const auto open = pending;
    for (Call* call : open)
        call->hangUp();
    delete calls;
    calls = nullptr;
    if (listener >= 0)
        ::close(listener);
    listener = -1;
    if (!socketPath.isEmpty())
        ::unlink(socketPath.constData());
    socketPath.clear();
    if (nameLock >= 0)
        ::close(nameLock);
    nameLock = -1;
}

// At most CallsPerTurn calls each time the listener is ready, and the rest on the next turns,
// so that the windows' own events come between however many callers wait. A caller of another
// user costs one accept and one look at who it is; beyond CallsHeld callers at once, a caller
// of this user costs no more.
void SingleCopy::answer()
{
    for (int taken = 0; taken < CallsPerTurn;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            ++taken;
            if (pending.size() < CallsHeld && peerIsThisUser(fd)) {
                pending.append(new Call(fd, *this));
                if (!sweep.isActive())
                    sweep.start(AnswerWaitMs);
            } else {
                ::close(fd);
            }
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

// One timer for every caller: it fires when the oldest is due.
void SingleCopy::hangUpOnLateCallers()
{
    const auto open = pending;
    for (Call* call : open) {
        if (call->age() >= AnswerWaitMs ||
            (call->raising() && call->raisingFor() >= ActivationWaitMs))
            call->hangUp();
    }
    qint64 next = -1;
    for (const Call* call : std::as_const(pending)) {
        qint64 left = AnswerWaitMs - call->age();
        if (call->raising())
            left = std::min(left, ActivationWaitMs - call->raisingFor());
        next = next < 0 ? left : std::min(next, left);
    }
    if (next >= 0)
        sweep.start(int(std::max<qint64>(next, 1)));
}

void SingleCopy::forget(Call* call)
{
    pending.removeOne(call);
}

// The desktop may refuse to bring a window forward unless it is given the token of the start
// that asked for it: Qt's Wayland windows take it from the environment when they ask to be
// activated, so it stays there until the raise is over. An X11 start id travels the same way,
// though Qt's X11 windows cannot take one once the program runs; there, as everywhere, the
// answer waits until a window has really become active.
void SingleCopy::beginRaise(const QByteArray& callerToken)
{
    if (raisers++ == 0) {
        hadToken = qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN");
        previousToken = qgetenv("XDG_ACTIVATION_TOKEN");
        activeWatch = connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
            const auto open = pending;
            for (Call* call : open)
                call->answerIfActive();
        });
    }
    if (!callerToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", callerToken);
    // A copy that has only just started may have no window up yet (its first box comes right
    // after it has claimed the name): the caller waits all the same, and the first window that
    // becomes active answers it, as a raised one does.
    AppWindows::bringToFront();
}

void SingleCopy::endRaise()
{
    if (--raisers > 0)
        return;
    disconnect(activeWatch);
    if (hadToken)
        qputenv("XDG_ACTIVATION_TOKEN", previousToken);
    else
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

bool SingleCopy::askToRaise()
{
    Ask ask(socketAddress(folder), token);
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
    stopListening();
    lock.release();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}
