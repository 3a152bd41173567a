// The buffer is a POSIX shared memory object, one for each user. Such an object outlives its users, and a process
// that is killed cleans nothing up, so the buffer is cleared on the way in: by the loader that finds itself alone.
//
// Two bytes of the object serve as locks, which the kernel drops when their holder dies. Every process holds
// `presence` shared for as long as it has the library loaded, so whoever gets it exclusively is alone. `entrance`
// lets in one loader at a time. The locks belong to the open file, so a forked child keeps the buffer alive too.
#include "mailbox/tasklink.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

asm(".ident \"v 1.00 ZOLT command mailbox\"");

namespace zolt::mailbox {
namespace {

constexpr mode_t owner_only = S_IRUSR | S_IWUSR;

enum class lock_byte : off_t { entrance, presence };

bool set_lock(int descriptor, int command, lock_byte byte, short type) {
    const struct flock range = {.l_type = type, .l_whence = SEEK_SET, .l_start = static_cast<off_t>(byte), .l_len = 1};
    while (::fcntl(descriptor, command, &range) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

/// Negative on failure, which includes an object that another user has put there under this user's name.
int open_object() {
    char name[64];
    std::snprintf(name, sizeof name, "/zolt-tasklink-%u", ::geteuid());
    const int descriptor = ::shm_open(name, O_RDWR | O_CREAT, owner_only);
    if (descriptor < 0)
        return descriptor;
    struct stat object {};
    if (::fstat(descriptor, &object) == 0 && object.st_uid == ::geteuid() && ::fchmod(descriptor, owner_only) == 0)
        return descriptor;
    ::close(descriptor);
    return -1;
}

bool clear(int descriptor) {
    const char zeros[TASKLINK_BUFFER_SIZE] = {};
    return ::pwrite(descriptor, zeros, sizeof zeros, 0) == sizeof zeros;
}

bool join_users(int descriptor) {
    if (!set_lock(descriptor, F_OFD_SETLKW, lock_byte::entrance, F_WRLCK))
        return false;
    const bool alone = set_lock(descriptor, F_OFD_SETLK, lock_byte::presence, F_WRLCK);
    return (!alone || clear(descriptor)) && set_lock(descriptor, F_OFD_SETLKW, lock_byte::presence, F_RDLCK) &&
           set_lock(descriptor, F_OFD_SETLK, lock_byte::entrance, F_UNLCK);
}

struct attachment {
    int descriptor = -1;
    char* buffer = nullptr;
};

attachment attach() {
    const int descriptor = open_object();
    if (descriptor < 0)
        return {};
    if (join_users(descriptor)) {
        void* buffer = ::mmap(nullptr, TASKLINK_BUFFER_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
        if (buffer != MAP_FAILED)
            return {descriptor, static_cast<char*>(buffer)};
    }
    ::close(descriptor);
    return {};
}

const attachment loaded = attach();

/// Not a C++ destructor, which could run before an exit handler of the program that still uses the buffer.
[[gnu::destructor]] void detach() {
    if (loaded.buffer == nullptr)
        return;
    ::munmap(loaded.buffer, TASKLINK_BUFFER_SIZE);
    ::close(loaded.descriptor);
}

} // namespace
} // namespace zolt::mailbox

char* _getXferCmdBuf() {
    return zolt::mailbox::loaded.buffer;
}
