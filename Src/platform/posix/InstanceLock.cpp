// The one-copy-per-user lock on a file in the user's data folder.
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Kernel.h"

namespace {
int gLockFd = -1;

long ReadHolder(int fd)
{
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 ? pid : 0;
}
} // namespace

InstanceLockResult KernelLockInstance(long* holder)
{
    if (holder) *holder = 0;
    if (gLockFd >= 0) return INSTANCE_LOCK_TAKEN;
    const std::string folder = KernelUserDir();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + INSTANCE_LOCK_FILE;
    // A link in the lock's place is not followed: the note below would overwrite
    // whatever it points at.
    const int fd = KernelOpenPlainForWriting(path);
    if (fd < 0) return INSTANCE_LOCK_UNAVAILABLE;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (holder) *holder = ReadHolder(fd);
        close(fd);
        return err == EWOULDBLOCK ? INSTANCE_LOCK_HELD : INSTANCE_LOCK_UNAVAILABLE;
    }
    // Ours now, whatever an earlier copy that died wrote into it.
    char text[32];
    const int len = std::snprintf(text, sizeof text, "%ld\n", long(getpid()));
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text, size_t(len), 0) != len) {
        // The lock holds without the note; only the message of a second copy is poorer.
    }
    gLockFd = fd;
    return INSTANCE_LOCK_TAKEN;
}

void KernelUnlockInstance()
{
    if (gLockFd < 0) return;
    // The file stays: removing it would race a copy that opened it meanwhile.
    if (ftruncate(gLockFd, 0) != 0) {
    }
    flock(gLockFd, LOCK_UN);
    close(gLockFd);
    gLockFd = -1;
}
