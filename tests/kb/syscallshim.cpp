// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
// Loaded with LD_PRELOAD into a program under test: logs the calls that make a save durable
// (syncs, links and renames) to the file named by ASKALOT_SHIM_LOG, one line each, with the
// paths they act on; with ASKALOT_SHIM_FAIL_FOLDER_SYNC set to an errno value, a sync of a
// folder fails with it, and with ASKALOT_SHIM_FAIL_FILE_SYNC, a sync of anything else (both are
// read at each call, so a program may set and unset them as it goes); with ASKALOT_SHIM_FAIL_OPEN
// set to an errno value, a colon and a file name ("5:.askalot.lock"), every open of a file of
// that name fails with it; with ASKALOT_SHIM_PAUSE_FLOCK set to a folder, the first flock()
// makes the file "paused" there and waits until a file "go" is there too, so that a test can
// change the world between a program's open() and its flock(). With ASKALOT_SHIM_FAIL_RENAMEAT2 set
// to an errno value, every renameat2() fails with it, as on a kernel or file system that has none.
// The log also tells the mode each temporary file of a save is made with ("create PATH 600"), each
// fchmod() ("fchmod PATH 644") and the mode of what is renamed, just before ("renaming PATH 644").
// With ASKALOT_SHIM_FREEZE_STAT set to a file name, the first stat() of a file of that name is what
// every later stat(), lstat() and fstat() of the same file gives, whatever is done to it since:
// a file system that caches the attributes, or writes within one tick of its clock.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename F>
F real(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void log(const char* line)
{
    const char* file = std::getenv("ASKALOT_SHIM_LOG");
    if (!file)
        return;
    using Open = int (*)(const char*, int, ...);
    static Open realOpen = real<Open>("open");
    const int saved = errno;
    const int fd = realOpen(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, line, std::strlen(line));
        ::close(fd);
    }
    errno = saved;
}

// "fsync folder /path" or "fsync file /path".
void logSync(const char* call, int fd, bool folder)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096] = {};
    if (::readlink(link, path, sizeof path - 1) < 0)
        std::strcpy(path, "?");
    char line[4200];
    std::snprintf(line, sizeof line, "%s %s %s\n", call, folder ? "folder" : "file", path);
    log(line);
}

bool isFolder(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

// A path as the call got it, made absolute against the working directory or dirfd.
void absolute(int dirfd, const char* path, char* out, std::size_t size)
{
    if (path[0] == '/') {
        std::snprintf(out, size, "%s", path);
        return;
    }
    char base[4096] = {};
    if (dirfd == AT_FDCWD) {
        if (!::getcwd(base, sizeof base))
            std::strcpy(base, "?");
    } else {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        if (::readlink(link, base, sizeof base - 1) < 0)
            std::strcpy(base, "?");
    }
    std::snprintf(out, size, "%s/%s", base, path);
}

void logPair(const char* call, int fromFd, const char* from, int toFd, const char* to)
{
    char a[4200], b[4200], line[8500];
    absolute(fromFd, from, a, sizeof a);
    absolute(toFd, to, b, sizeof b);
    std::snprintf(line, sizeof line, "%s %s %s\n", call, a, b);
    log(line);
}

int syncCall(const char* name, int fd)
{
    using Sync = int (*)(int);
    static Sync realFsync = real<Sync>("fsync");
    static Sync realFdatasync = real<Sync>("fdatasync");
    const bool folder = isFolder(fd);
    logSync(name, fd, folder);
    if (const char* fail =
            std::getenv(folder ? "ASKALOT_SHIM_FAIL_FOLDER_SYNC" : "ASKALOT_SHIM_FAIL_FILE_SYNC")) {
        errno = std::atoi(fail);
        return -1;
    }
    return (std::strcmp(name, "fsync") == 0 ? realFsync : realFdatasync)(fd);
}

// Whether the open of path is to fail by ASKALOT_SHIM_FAIL_OPEN; errno is then set.
bool openFails(const char* path)
{
    const char* rule = std::getenv("ASKALOT_SHIM_FAIL_OPEN");
    if (!rule || !path)
        return false;
    char* end = nullptr;
    const long error = std::strtol(rule, &end, 10);
    if (end == rule || *end != ':')
        return false;
    const char* slash = std::strrchr(path, '/');
    if (std::strcmp(slash ? slash + 1 : path, end + 1) != 0)
        return false;
    errno = int(error);
    return true;
}

// The path an open file descriptor stands for, or "?".
void pathOf(int fd, char* path, std::size_t size)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, size - 1);
    if (n < 0)
        std::snprintf(path, size, "?");
    else
        path[n] = 0;
}

void logMode(const char* call, const char* path, mode_t mode)
{
    char line[4400];
    std::snprintf(line, sizeof line, "%s %s %o\n", call, path, unsigned(mode & 07777));
    log(line);
}

// "renaming PATH MODE", for the file about to be renamed.
void logRenaming(int dirfd, const char* from)
{
    char path[4200];
    absolute(dirfd, from, path, sizeof path);
    struct stat status;
    if (::fstatat(dirfd, from, &status, AT_SYMLINK_NOFOLLOW) == 0)
        logMode("renaming", path, status.st_mode);
}

bool isTemporaryName(const char* path)
{
    return path && std::strstr(path, ".askalot-saving-");
}

// The file whose attributes ASKALOT_SHIM_FREEZE_STAT keeps, once it has been looked at.
struct Frozen
{
    bool taken = false;
    struct stat status;
};
Frozen frozen;

// Gives status the frozen attributes when it is of the frozen file; takes them first when
// nothing is frozen yet and the file is of the name (path, or that of fd when path is null).
void freeze(const char* path, int fd, struct stat* status)
{
    const char* name = std::getenv("ASKALOT_SHIM_FREEZE_STAT");
    if (!name)
        return;
    if (frozen.taken) {
        if (status->st_dev == frozen.status.st_dev && status->st_ino == frozen.status.st_ino)
            *status = frozen.status;
        return;
    }
    char opened[4096];
    if (!path) {
        pathOf(fd, opened, sizeof opened);
        path = opened;
    }
    const char* slash = std::strrchr(path, '/');
    if (std::strcmp(slash ? slash + 1 : path, name) == 0 && S_ISREG(status->st_mode)) {
        frozen.taken = true;
        frozen.status = *status;
    }
}

// The mode argument, there when the flags create a file.
mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

} // namespace

extern "C" {

int fsync(int fd)
{
    return syncCall("fsync", fd);
}

int fdatasync(int fd)
{
    return syncCall("fdatasync", fd);
}

int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static Rename realRename = real<Rename>("rename");
    logRenaming(AT_FDCWD, from);
    const int result = realRename(from, to);
    if (result == 0)
        logPair("rename", AT_FDCWD, from, AT_FDCWD, to);
    return result;
}

int renameat(int fromFd, const char* from, int toFd, const char* to)
{
    using Renameat = int (*)(int, const char*, int, const char*);
    static Renameat realRenameat = real<Renameat>("renameat");
    logRenaming(fromFd, from);
    const int result = realRenameat(fromFd, from, toFd, to);
    if (result == 0)
        logPair("rename", fromFd, from, toFd, to);
    return result;
}

int renameat2(int fromFd, const char* from, int toFd, const char* to, unsigned flags)
{
    using Renameat2 = int (*)(int, const char*, int, const char*, unsigned);
    static Renameat2 realRenameat2 = real<Renameat2>("renameat2");
    if (const char* fail = std::getenv("ASKALOT_SHIM_FAIL_RENAMEAT2")) {
        char line[64];
        std::snprintf(line, sizeof line, "renameat2 failed %s\n", fail);
        log(line);
        errno = std::atoi(fail);
        return -1;
    }
    logRenaming(fromFd, from);
    const int result = realRenameat2(fromFd, from, toFd, to, flags);
    if (result == 0)
        logPair("rename", fromFd, from, toFd, to);
    return result;
}

int linkat(int fromFd, const char* from, int toFd, const char* to, int flags)
{
    using Linkat = int (*)(int, const char*, int, const char*, int);
    static Linkat realLinkat = real<Linkat>("linkat");
    const int result = realLinkat(fromFd, from, toFd, to, flags);
    if (result == 0)
        logPair("link", fromFd, from, toFd, to);
    return result;
}

int flock(int fd, int operation)
{
    using Flock = int (*)(int, int);
    static Flock realFlock = real<Flock>("flock");
    static bool paused = false;
    const char* folder = std::getenv("ASKALOT_SHIM_PAUSE_FLOCK");
    if (folder && !paused) {
        paused = true;
        const int saved = errno;
        char mark[4200], go[4200];
        std::snprintf(mark, sizeof mark, "%s/paused", folder);
        std::snprintf(go, sizeof go, "%s/go", folder);
        using Open = int (*)(const char*, int, ...);
        static Open realOpen = real<Open>("open");
        const int made = realOpen(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (made >= 0)
            ::close(made);
        // A minute at most, should the test never say go.
        for (int i = 0; i < 6000 && ::access(go, F_OK) != 0; ++i)
            ::usleep(10000);
        errno = saved;
    }
    return realFlock(fd, operation);
}

#define ASKALOT_SHIM_OPEN(name)                                                                    \
    int name(const char* path, int flags, ...)                                                     \
    {                                                                                              \
        using Open = int (*)(const char*, int, ...);                                               \
        static Open realOpen = real<Open>(#name);                                                  \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = modeOf(flags, arguments);                                              \
        va_end(arguments);                                                                         \
        if ((flags & O_CREAT) && isTemporaryName(path))                                            \
            logMode("create", path, mode);                                                         \
        return openFails(path) ? -1 : realOpen(path, flags, mode);                                 \
    }
#define ASKALOT_SHIM_OPENAT(name)                                                                  \
    int name(int dirfd, const char* path, int flags, ...)                                          \
    {                                                                                              \
        using Openat = int (*)(int, const char*, int, ...);                                        \
        static Openat realOpenat = real<Openat>(#name);                                            \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        const mode_t mode = modeOf(flags, arguments);                                              \
        va_end(arguments);                                                                         \
        if ((flags & O_CREAT) && isTemporaryName(path))                                            \
            logMode("create", path, mode);                                                         \
        return openFails(path) ? -1 : realOpenat(dirfd, path, flags, mode);                        \
    }

int fchmod(int fd, mode_t mode)
{
    using Fchmod = int (*)(int, mode_t);
    static Fchmod realFchmod = real<Fchmod>("fchmod");
    char path[4096];
    pathOf(fd, path, sizeof path);
    logMode("fchmod", path, mode);
    return realFchmod(fd, mode);
}

#define ASKALOT_SHIM_STAT(name)                                                                    \
    int name(const char* path, struct stat* status)                                                \
    {                                                                                              \
        using Stat = int (*)(const char*, struct stat*);                                           \
        static Stat realStat = real<Stat>(#name);                                                  \
        const int result = realStat(path, status);                                                 \
        if (result == 0)                                                                           \
            freeze(path, -1, status);                                                              \
        return result;                                                                             \
    }

ASKALOT_SHIM_STAT(stat)
ASKALOT_SHIM_STAT(lstat)

int fstat(int fd, struct stat* status)
{
    using Fstat = int (*)(int, struct stat*);
    static Fstat realFstat = real<Fstat>("fstat");
    const int result = realFstat(fd, status);
    if (result == 0)
        freeze(nullptr, fd, status);
    return result;
}

ASKALOT_SHIM_OPEN(open)
ASKALOT_SHIM_OPEN(open64)
ASKALOT_SHIM_OPENAT(openat)
ASKALOT_SHIM_OPENAT(openat64)

} // extern "C"
