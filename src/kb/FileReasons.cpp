// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/FileReasons.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// The system's own words, for the few errors that have none of ours.
QString systemWords(int error)
{
    // strerror() answers in the encoding of the current locale and may reuse its buffer at the
    // next call, so the text is converted into a string of its own at once.
    QString words = QString::fromLocal8Bit(std::strerror(error));
    // The words go in the middle of a sentence, hence the small first letter; an empty string has
    // no words[0] to change.
    if (!words.isEmpty())
        words[0] = words[0].toLower();
    return QCoreApplication::translate("FileReasons", "the system reports \"%1\".").arg(words);
}

} // namespace

namespace FileReasons {

QString kindOf(unsigned mode)
{
    // The type is a number within the S_IFMT bits, not a set of flags, so it is masked out and
    // compared whole: on Linux 0100644 leaves 0100000, a plain file, and the permission bits play
    // no part.
    switch (mode & S_IFMT) {
    case S_IFREG:
        return {};
    case S_IFDIR:
        return QCoreApplication::translate("FileReasons", "a folder");
    case S_IFIFO:
        return QCoreApplication::translate("FileReasons", "a named pipe (FIFO)");
    case S_IFCHR:
    case S_IFBLK:
        return QCoreApplication::translate("FileReasons", "a device");
    case S_IFSOCK:
        return QCoreApplication::translate("FileReasons", "a socket");
    default:
        return QCoreApplication::translate("FileReasons", "something other than a plain file");
    }
}

// Errors without a case here, ENOENT among them, get the system's wording through systemWords().
QString readFailure(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("FileReasons", "you have no permission to read it.");
    case EISDIR:
        return QCoreApplication::translate("FileReasons", "it is a folder, not a file.");
    case ELOOP:
        return QCoreApplication::translate("FileReasons",
                                           "it is a link that leads round in a circle.");
    case ENAMETOOLONG:
        return QCoreApplication::translate("FileReasons", "its name is too long.");
    case EIO:
        return QCoreApplication::translate("FileReasons",
                                           "the disk reported an error while reading it.");
    // EMFILE is the limit of this process and ENFILE that of the whole system; the player is told
    // the same for both.
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate("FileReasons", "too many files are open.");
    case ENOMEM:
        return QCoreApplication::translate("FileReasons", "there is not enough memory.");
    case ENXIO:
    case ENODEV:
        return QCoreApplication::translate("FileReasons", "the device it is on is not there.");
    // A network file system gives ESTALE when the server no longer knows the file that a handle
    // stands for.
    case ESTALE:
        return QCoreApplication::translate("FileReasons",
                                           "it is on a network drive that no longer has it.");
    default:
        return systemWords(error);
    }
}

// DurableWrite passes in the errno of whichever step failed, from creating the temporary file to
// syncing the folder, so one switch has to cover them all. The folder is used only to tell the two
// kinds of ENOSPC apart.
QString writeFailure(int error, const QString& folder)
{
    switch (error) {
    // DurableWrite::write() reports a write-protected target itself before it creates anything, so
    // from there these errors usually mean that the folder refuses the temporary file.
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("FileReasons",
                                           "you have no permission to write in its folder.");
    case EROFS:
        return QCoreApplication::translate("FileReasons", "the disk it is on is read-only.");
    case ENOSPC: {
        // The same error for both: no more bytes, or no more files.
        struct statvfs disk;
        // Some file systems have no fixed number of files and report 0 for both counts, so
        // f_favail alone would wrongly look exhausted. With f_files 1000 and f_favail 0 the file
        // sentence is given; with both 0, or when statvfs() fails, the one about space. f_favail
        // counts what is open to ordinary users, without any reserve for root.
        if (::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 && disk.f_files > 0 &&
            disk.f_favail == 0)
            return QCoreApplication::translate("FileReasons",
                                               "there is no room for another file on the disk.");
        return QCoreApplication::translate("FileReasons", "there is no space left on the disk.");
    }
    // Kept apart from ENOSPC because the disk may still have room for other users, so freeing
    // space elsewhere need not help.
    case EDQUOT:
        return QCoreApplication::translate("FileReasons",
                                           "your share of the disk (your quota) is used up.");
    case EFBIG:
        return QCoreApplication::translate("FileReasons",
                                           "the file would be too large for the disk.");
    case EIO:
        return QCoreApplication::translate("FileReasons",
                                           "the disk reported an error while writing.");
    case ENAMETOOLONG:
        return QCoreApplication::translate("FileReasons",
                                           "the file's name is too long for the disk.");
    case EISDIR:
        return QCoreApplication::translate("FileReasons", "it is a folder, not a file.");
    // A missing file is no error when it is about to be created, so ENOENT from creating it points
    // to the folder.
    case ENOENT:
        return QCoreApplication::translate("FileReasons", "its folder is no longer there.");
    case ENOTDIR:
        return QCoreApplication::translate("FileReasons", "its folder is not a folder.");
    case EMLINK:
        return QCoreApplication::translate("FileReasons", "its folder holds too many files.");
    case EBUSY:
    case ETXTBSY:
        return QCoreApplication::translate("FileReasons", "the file is in use.");
    case ELOOP:
        return QCoreApplication::translate("FileReasons",
                                           "it is a link that leads round in a circle.");
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate("FileReasons", "too many files are open.");
    // Without this case 0 would reach strerror(), whose text for it speaks of success, in the
    // middle of a message about a failure.
    case 0:
        return QCoreApplication::translate("FileReasons", "the system gave no reason.");
    default:
        return systemWords(error);
    }
}

} // namespace FileReasons
