// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "app/StartFolder.h"

#include "kb/FileReasons.h"
#include "kb/KnowledgeFile.h"
#include "ui/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StartFolder {

namespace {

// Gets the player's folder ready before the game uses it, and checks that the working folder's
// name survives conversion to text and back. prepareFolder() makes the missing levels of the path,
// changes into the folder and only then copies the seed, since the copy is written under a
// relative name. Failures travel up as errno values and become text in prepareFolder(); an empty
// text means success. prepare() and checkWorkingFolder() are thin covers that show that text in a
// box, so a start without a window can use the same checks.
QString shown(const QByteArray& path)
{
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

void tell(UiServices& ui, const QString& text)
{
    ui.messageBox(nullptr, text, UiServices::Buttons::Ok, UiServices::Icon::Stop,
                  QStringLiteral("Askalot"));
}

// mkdir -p: the errno of the first folder that could not be made, or 0.
int makeFolders(const QByteArray& folder)
{
    // Stops at each slash and at the end: "/a/b" gives "/a", then "/a/b". Starting at 1 skips the
    // root's slash. An empty folder makes nothing and returns 0; the chdir() that follows then
    // fails.
    for (qsizetype at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder.at(at) != '/')
            continue;
        const QByteArray part = folder.left(at);
        if (::mkdir(part.constData(), 0777) == 0)
            continue;
        const int error = errno;
        struct stat status;
        // stat() follows links, so a link to a folder serves as a folder. A link that leads
        // nowhere fails here and is returned as EEXIST.
        if (error == EEXIST && ::stat(part.constData(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                return ENOTDIR;
            continue;
        }
        return error;
    }
    return 0;
}

// write() may take fewer bytes than asked, so the rest is offered again until none is left. On
// false, errno holds the cause.
bool writeAll(int fd, const char* bytes, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, std::size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so one is supplied for the caller to read.
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += n;
        size -= n;
    }
    return true;
}

// Copies seed beside the knowledge file and links it into place, so that an interrupted copy
// never looks like a knowledge file and one made meanwhile is never overwritten. The errno of
// a failure, and whether it was the seed's reading.
int seedFolder(const QByteArray& seed, bool& reading)
{
    const QByteArray temporary = ".objects.lst.seed";
    reading = true;
    // O_NONBLOCK keeps the open from waiting for a writer if the seed is a pipe; the S_ISREG test
    // then turns away whatever is not a regular file.
    const int from = ::open(seed.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (from < 0)
        return errno;
    struct stat status;
    if (::fstat(from, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno == 0 || S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(from);
        return error;
    }
    // From here a failure belongs to the player's folder, until a read() fails and sets the flag
    // again. The caller picks its message by it.
    reading = false;
    ::unlink(temporary.constData());
    // O_EXCL refuses a name that exists, so what an interrupted copy left behind has to be
    // unlinked first.
    const int to =
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (to < 0) {
        const int error = errno;
        ::close(from);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            reading = true;
            break;
        }
        if (got == 0)
            break;
        if (!writeAll(to, buffer, got)) {
            error = errno;
            break;
        }
    }
    ::close(from);
    // Some file systems report a failed write only at close, so the copy counts as whole only
    // after this. An earlier error is kept, being the first cause.
    if (::close(to) != 0 && error == 0)
        error = errno;
    // link() fails with EEXIST where rename() would replace the file; that case counts as success,
    // as the folder then has its knowledge file.
    if (error == 0 &&
        ::link(temporary.constData(), KnowledgeFileName.toLatin1().constData()) != 0 &&
        errno != EEXIST)
        error = errno;
    ::unlink(temporary.constData());
    return error;
}

} // namespace

bool nameIsText(const QByteArray& name)
{
    // Bytes that cannot be decoded become a replacement character: under UTF-8 a lone 0xFF comes
    // back as three other bytes, and the names differ.
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

QString prepareFolder(const QByteArray& folder, const QByteArray& seed)
{
    // chdir() runs only when every level exists, so errno is its own whenever error is 0.
    if (const int error = makeFolders(folder); error != 0 || ::chdir(folder.constData()) != 0) {
        const int cause = error != 0 ? error : errno;
        return QCoreApplication::translate(
                   "StartFolder",
                   "Askalot cannot start: the folder for its knowledge file\r\n%1\r\ncould not "
                   "be made: %2")
            .arg(shown(folder),
                 cause == ENOTDIR
                     ? QCoreApplication::translate("StartFolder",
                                                   "a file that is not a folder stands in its way.")
                     : FileReasons::writeFailure(cause, QFile::decodeName(folder)));
    }
    struct stat status;
    // lstat() does not follow links, so even a link that leads nowhere counts as a file and is
    // left alone. Only ENOENT leads on to seeding.
    if (::lstat(KnowledgeFileName.toLatin1().constData(), &status) == 0 || errno != ENOENT)
        return {};
    bool reading = false;
    const int error = seedFolder(seed, reading);
    if (error == 0)
        return {};
    if (reading)
        return QCoreApplication::translate(
                   "StartFolder",
                   "Askalot cannot start: the knowledge file it comes with\r\n%1\r\ncould "
                   "not be read, to be copied into its folder\r\n%2\r\n%3")
            .arg(shown(seed), shown(folder), FileReasons::readFailure(error));
    return QCoreApplication::translate(
               "StartFolder",
               "Askalot cannot start: its knowledge file could not be copied into its "
               "folder\r\n%1\r\n%2")
        .arg(shown(folder), FileReasons::writeFailure(error, QFile::decodeName(folder)));
}

bool prepare(UiServices& ui, const QByteArray& folder, const QByteArray& seed)
{
    const QString failure = prepareFolder(folder, seed);
    if (!failure.isEmpty())
        tell(ui, failure);
    return failure.isEmpty();
}

QString workingFolderFailure()
{
    QByteArray bytes(PATH_MAX, '\0');
    if (!::getcwd(bytes.data(), std::size_t(bytes.size())))
        return {}; // the lock and the load tell what is wrong
    // Cut at the terminating zero; otherwise the unused rest of the buffer would be compared and
    // shown as part of the name.
    bytes.truncate(qsizetype(std::strlen(bytes.constData())));
    if (nameIsText(bytes))
        return {};
    return QCoreApplication::translate(
               "StartFolder",
               "Askalot cannot use the folder it was started in, as its name is not valid "
               "text for this system:\r\n%1\r\n\r\nPlease rename the folder (or the folder "
               "that holds it) and start Askalot again.")
        .arg(shown(bytes));
}

bool checkWorkingFolder(UiServices& ui)
{
    const QString failure = workingFolderFailure();
    if (!failure.isEmpty())
        tell(ui, failure);
    return failure.isEmpty();
}

} // namespace StartFolder
