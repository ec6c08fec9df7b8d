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
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

const QByteArray RaiseRequest = "raise\n";
const QByteArray RaisedReply = "raised\n";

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

} // namespace

SingleCopy::SingleCopy(const QString& knowledgeFolder, QObject* parent)
    : QObject(parent)
    , folder(knowledgeFolder)
    , lock(knowledgeFolder)
{}

SingleCopy::~SingleCopy() = default;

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
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!server->listen(serverName(folder))) {
        // Later copies are still refused by the lock; they only cannot bring this one forward.
        delete server;
        server = nullptr;
        return;
    }
    connect(server, &QLocalServer::newConnection, this, &SingleCopy::answer);
}

void SingleCopy::answer()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == RaiseRequest && raiseWindows())
                socket->write(RaisedReply);
            socket->disconnectFromServer();
        });
    }
}

bool SingleCopy::askToRaise()
{
    // The events go on meanwhile, so that a copy in this same process could answer.
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    QEventLoop loop;
    bool raised = false;
    QByteArray reply;
    connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(RaiseRequest); });
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        reply += socket.readAll();
        if (reply.contains('\n')) {
            raised = reply == RaisedReply;
            loop.quit();
        }
    });
    connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(AnswerWaitMs, &loop, &QEventLoop::quit);
    socket.connectToServer(serverName(folder));
    if (socket.state() != QLocalSocket::UnconnectedState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return raised;
}
