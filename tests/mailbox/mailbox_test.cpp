// Real processes load the real library. The test process never does, or it would keep the buffer alive itself.
#include "mailbox/tasklink.h"
#include "tests/support/workspace.hpp"

#include <array>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace zolt::mailbox {
namespace {

using contents = std::array<char, TASKLINK_BUFFER_SIZE>;

const std::string library_path = test::build_directory() + "/lib/libtasklink.so";
// The name holds the effective user id, so each user has a mailbox of their own.
const std::string object_path = "/dev/shm/zolt-tasklink-" + std::to_string(::geteuid());

/// A process that has the library loaded and does as it is told.
class user {
public:
    // SOCK_SEQPACKET keeps message bounds, so one recv takes one whole order. The parent closes
    // its copy of the child's end; otherwise recv in ask() would wait for ever on a child that has
    // died.
    user() {
        int ends[2];
        ::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends);
        process_ = ::fork();
        if (process_ == 0)
            serve(ends[1]);
        ::close(ends[1]);
        socket_ = ends[0];
        read(); // it has loaded the library once it answers
    }
    user(const user&) = delete;
    ~user() {
        if (process_ != 0)
            leave();
        ::close(socket_);
    }

    contents read() { return ask({action::read}); }
    void write(const contents& bytes) { ask({action::write, bytes}); }
    void unload() { ask({action::unload}); }
    // SIGKILL lets no clean-up code run in the process. Waiting for it makes sure that it is gone
    // on return, and the 0 left in process_ keeps the destructor from calling leave().
    void kill() {
        ::kill(process_, SIGKILL);
        ::waitpid(std::exchange(process_, 0), nullptr, 0);
    }

private:
    enum class action { read, write, unload, leave };
    struct order {
        action what = action::read;
        contents bytes{};
    };

    // Runs in the child and ends with _exit, which skips the exit handlers and static destructors
    // inherited from the test program. After an unload the buffer pointer is stale, so no read or
    // write may follow.
    [[noreturn]] static void serve(int socket) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        void* library = ::dlopen(library_path.c_str(), RTLD_NOW);
        // decltype takes the function's type from the header without using the function, so the
        // test program need not link the library.
        char* buffer = reinterpret_cast<decltype(&_getXferCmdBuf)>(::dlsym(library, "_getXferCmdBuf"))();
        for (order told; ::recv(socket, &told, sizeof told, 0) > 0 && told.what != action::leave;) {
            if (told.what == action::write)
                std::memcpy(buffer, told.bytes.data(), told.bytes.size());
            else if (told.what == action::read)
                std::memcpy(told.bytes.data(), buffer, told.bytes.size());
            else
                ::dlclose(library);
            ::send(socket, told.bytes.data(), told.bytes.size(), 0);
        }
        ::_exit(0);
    }

    // Each order but leave is answered, so a write has reached the buffer once this returns.
    // MSG_NOSIGNAL turns a send to a dead child into an error instead of a SIGPIPE that would end
    // the test run.
    contents ask(order told) {
        ::send(socket_, &told, sizeof told, MSG_NOSIGNAL);
        EXPECT_EQ(::recv(socket_, told.bytes.data(), told.bytes.size(), 0), TASKLINK_BUFFER_SIZE);
        return told.bytes;
    }

    void leave() {
        const order told{action::leave};
        ::send(socket_, &told, sizeof told, MSG_NOSIGNAL);
        ::waitpid(process_, nullptr, 0);
    }

    pid_t process_ = 0;
    int socket_ = -1;
};

/// A user has one mailbox, so test runs that go on side by side must take turns.
class mailbox : public testing::Test {
protected:
    // Blocks until no other run holds the lock. Forked users inherit the descriptor and share the
    // lock, but they end with the test body, before the fixture closes it.
    mailbox() { ::flock(turn_, LOCK_EX); }
    ~mailbox() override { ::close(turn_); }

    static contents text() {
        contents bytes{"zoltpar cpu.zbs"};
        // A mark in the last byte shows that the whole buffer is shared, not just the text at its
        // start.
        bytes.back() = '!';
        return bytes;
    }

private:
    int turn_ = ::open("/dev/shm", O_RDONLY | O_DIRECTORY);
};

TEST_F(mailbox, a_text_lasts_for_as_long_as_any_process_has_the_library) {
    user writer;
    EXPECT_EQ(writer.read(), contents{});
    user reader;
    writer.write(text());
    EXPECT_EQ(reader.read(), text());
    writer.kill();
    // This process starts after the writer has died, so only the reader can have kept the text.
    EXPECT_EQ(user().read(), text());

    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(object_path).permissions(), perms::owner_read | perms::owner_write);
}

TEST_F(mailbox, it_is_zero_again_however_the_last_process_went) {
    user().write(text());
    user killed;
    EXPECT_EQ(killed.read(), contents{}) << "after an exit";
    killed.write(text());
    killed.kill();

    user unloading;
    EXPECT_EQ(unloading.read(), contents{}) << "after a kill";
    unloading.write(text());
    // The process lives on after dlclose, so it is the unloading that clears the text here, not an
    // exit.
    unloading.unload();
    EXPECT_EQ(user().read(), contents{}) << "after dlclose";
}

TEST(library, exports_one_name) {
    const test::workspace folder;
    EXPECT_EQ(folder.run("nm", {"-D", "--defined-only", "--format=just-symbols", library_path}).out,
              "_getXferCmdBuf\n");
}

} // namespace
} // namespace zolt::mailbox
