// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "support/OtherUser.h"

#include <QByteArray>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Calls the work directly unless the process is root. For root it forks, gives up the privileges
// in the child, and brings the text back through a pipe as UTF-8. The child's exit status then
// tells a result, which may be empty, from a failure.
QString asUnprivilegedUser(const std::function<QString()>& work, QString* whyNot)
{
    if (::geteuid() != 0)
        return work();

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        if (whyNot)
            *whyNot = QStringLiteral("no pipe to the child");
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const gid_t nobody = 65534;
        // The user goes last: after setuid() the process would no longer have the right to change
        // its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        const QByteArray text = work().toUtf8();
        qsizetype written = 0;
        // write() may take only part of the text, so each round goes on from what has been
        // written.
        while (written < text.size()) {
            const ssize_t n = ::write(pipeEnds[1], text.constData() + written,
                                      std::size_t(text.size() - written));
            if (n <= 0)
                break;
            written += n;
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray text;
    char buffer[4096];
    // Read to the end before waitpid(): a child with more text than the pipe holds would block in
    // write() and never exit. The end comes only because the parent has closed its own writing
    // end.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (whyNot)
            *whyNot = QStringLiteral("the child could not become the user nobody");
        return {};
    }
    return QString::fromUtf8(text);
}
