/*
 * Runs the path, input, output and stop-signal functions of zolt::files against real files and
 * checks what is left on disk. A workspace gives a test its own current folder, so relative names
 * such as "d/a" land there. Results go through a staged_file, which holds its text in a temporary
 * whose name starts with ".zolt-" until commit, so many tests end by listing the folder to show
 * that no temporary stayed. Where a test changes its user, limits, system calls or signals for
 * good, it forks; the child reports by its exit code and the parent judges that and the folder.
 * Tests that need several users are skipped unless run by the superuser.
 */
#include "lib/files/input.hpp"
#include "lib/files/output.hpp"
#include "lib/files/path.hpp"
#include "lib/files/stopped_run.hpp"
#include "tests/support/workspace.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zolt::files {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Only a dot after the last slash counts, and of several the last one: "../w/cpu.v2.zbs" has the
// stem "cpu.v2" and the extension ".zbs", while the dot in "Some.Dir/cpu" gives no extension at
// all.
TEST(path, the_extension_belongs_to_the_last_component) {
    struct {
        const char *path, *stem, *extension, *replaced, *defaulted;
    } cases[] = {
        {"../w/cpu.v2.zbs", "cpu.v2", ".zbs", "../w/cpu.v2.tnc", "../w/cpu.v2.zbs"},
        {"Some.Dir/cpu", "cpu", "", "Some.Dir/cpu.tnc", "Some.Dir/cpu.tnc"},
        {"cpu.", "cpu", ".", "cpu.tnc", "cpu."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stem_of(c.path), c.stem);
        EXPECT_EQ(extension_of(c.path), c.extension);
        EXPECT_EQ(with_extension(c.path, ".tnc"), c.replaced);
        // A bare final dot counts as an extension that was given: "cpu." stays as it is here,
        // while with_extension above swaps the dot for ".tnc". So a user can ask for a name
        // without an extension by ending it in a dot.
        EXPECT_EQ(with_default_extension(c.path, ".tnc"), c.defaulted);
    }
}

TEST(path, an_input_in_another_letter_case_is_found_only_when_it_is_the_only_one) {
    const test::workspace folder;
    folder.write("d/Cpu.zbs", "one");
    // The answer carries the spelling on disk, not the one asked for, because only that name can
    // be opened where letter case counts.
    EXPECT_EQ(find_input("d/CPU.ZBS"), "d/Cpu.zbs");
    EXPECT_EQ(read_file("d/cpu.zbs"), "one");
    folder.write("d/cpu.zbs", "two");
    // With both spellings present the exact one wins, so the search in other letter cases must not
    // make a name that exists ambiguous.
    EXPECT_EQ(read_file("d/cpu.zbs"), "two");
    // Neither "d/Cpu.zbs" nor "d/cpu.zbs" is spelled like this, and with two candidates there is
    // no answer instead of an arbitrary pick.
    EXPECT_EQ(find_input("d/CPU.ZBS"), std::nullopt);
    // A folder exists under this name but has no contents to read, so the result is empty just as
    // for a file that is not there.
    EXPECT_EQ(read_file("d"), std::nullopt);
}

TEST(path, one_file_is_known_under_every_spelling_even_before_it_exists) {
    const test::workspace folder;
    folder.write("d/a", "");
    folder.write("d/A", "");
    fs::create_hard_link("d/a", "hard");
    // The link "dangling" points to "d/new", which is never created here. The comparisons below
    // must therefore resolve the names themselves and cannot rely on the identity that the file
    // system gives to an existing file.
    fs::create_symlink("d/new", "dangling");
    EXPECT_TRUE(same_file("d/a", "./d/../d/a"));
    EXPECT_TRUE(same_file("d/a", "hard"));
    EXPECT_TRUE(same_file("d/new", folder.path("d/new")));
    EXPECT_TRUE(same_file("d/new", "dangling"));
    // Two names that differ only in letter case are two files here, so the lenient matching of
    // find_input must not leak into this comparison. The test needs a file system that tells the
    // two apart.
    EXPECT_FALSE(same_file("d/a", "d/A"));
    EXPECT_FALSE(same_file("d/new", "new"));
    // Even the very same name gives false for a device, so a caller that uses this to keep an
    // output off its input does not reject /dev/null given for both.
    EXPECT_FALSE(same_file("/dev/null", "/dev/null"));
}

TEST(input, lines_end_in_either_way_and_a_final_control_z_is_dropped) {
    // The carriage return goes with the line feed, the empty line between two endings is kept, and
    // so is the blank after "b". The control-Z at the very end does not become part of "c".
    EXPECT_THAT(split_lines("a\r\n\nb \nc\x1a"), ElementsAre("a", "", "b ", "c"));
    line_reader reader("a\r\nb");
    // The reader hands out the ending with its line, so a caller can write the line back as it
    // was. A last line without an ending gives "", and only the call after that gives nothing.
    EXPECT_EQ(reader.next()->ending, "\r\n");
    EXPECT_EQ(reader.next()->ending, "");
    EXPECT_FALSE(reader.next());
}

TEST(input, the_open_file_list_finds_the_newest_stream_and_closes_all_of_a_name) {
    const test::workspace folder;
    folder.write("A.TRE", "");
    open_file_list list;
    EXPECT_EQ(list.open("missing"), nullptr);
    ASSERT_NE(list.open("A.TRE"), nullptr);
    // The same file is opened twice on purpose: the list then holds two streams under one name,
    // and the lookup in another letter case must give the later one.
    std::FILE* second = list.open("A.TRE");
    EXPECT_EQ(list.find("a.tre"), second);
    // A stream that the list did not open is not its to close, so this returns false and leaves
    // standard input open.
    EXPECT_FALSE(list.close(stdin));
    EXPECT_TRUE(list.close_name("a.tre"));
    // The call before closed both streams of the name, not just the newest, so none is left to
    // close here.
    EXPECT_FALSE(list.close_name("A.TRE"));
}

TEST(output, a_replaced_file_keeps_its_links_and_permissions) {
    const test::workspace folder;
    folder.write("real", "old");
    fs::permissions("real", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real", "link");
    {
        // This one goes out of scope without a commit, which must drop its text and leave the file
        // behind the link as it was.
        const staged_file dropped("link", "never");
        EXPECT_EQ(folder.read("real"), "old");
    }
    write_file("link", "new");
    EXPECT_EQ(folder.read("real"), "new");
    // The new text has to replace the file that the link leads to. A rename onto the link's own
    // name would turn "link" into a regular file and leave "real" with the old text.
    EXPECT_TRUE(fs::is_symlink("link"));
    EXPECT_EQ(fs::status("real").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THAT(folder.listing(), ElementsAre("link", "real"));
}

// A link is refused only when its folder is both sticky and writable by everyone, and the link
// belongs neither to the user nor to the folder's owner. Thus 01777 with folder owner 0 and link
// owner 54321 is refused; making 54321 the folder's owner, or taking the mode 00777 or 01775, lets
// it through.
TEST(output, a_link_is_followed_only_where_the_kernel_would_follow_it_in_a_folder_like_tmp) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a link to another user";
    constexpr uid_t me = 0;
    constexpr uid_t other = 54321;
    const struct {
        mode_t folder_mode;
        uid_t folder_owner, link_owner;
        bool followed;
    } cases[] = {
        {01777, me, other, false}, {01777, me, me, true},    {01777, other, other, true},
        {00777, me, other, true},  {01775, me, other, true},
    };
    const test::workspace folder;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        const std::string shared = "shared" + std::to_string(i);
        const std::string planted = shared + "/VORTEN2.TRE";
        // Written afresh in each round, since a round that follows the link leaves "new" in the
        // file and the next round compares with "precious".
        folder.write("mine", "precious");
        fs::create_directory(shared);
        // A link's target is read from the folder that holds the link, so "../mine" leads from the
        // shared folder back to the file in the workspace.
        fs::create_symlink("../mine", planted);
        // lchown changes the link itself, where chown would go through it and give away "mine".
        // The group -1 leaves the group alone.
        ASSERT_EQ(::lchown(planted.c_str(), c.link_owner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.folder_owner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folder_mode), 0);
        fs::create_symlink(planted, "own" + std::to_string(i)); // a link of one's own that leads through the other
        const std::string folder_link = shared + "/work";       // the kernel's rule holds for a folder on the way too
        fs::create_directory_symlink("..", folder_link);
        ASSERT_EQ(::lchown(folder_link.c_str(), c.link_owner, static_cast<gid_t>(-1)), 0);

        // Three ways to the same file: the foreign link itself, an own link that leads through it,
        // and a path with a foreign link as a folder on the way. A check of the last component of
        // the given name alone would miss the latter two.
        for (const auto& name : {planted, "own" + std::to_string(i), folder_link + "/mine"}) {
            if (c.followed) {
                EXPECT_NO_THROW(write_file(name, "new"));
                // Opened for appending and closed with nothing written, so the file must still
                // hold exactly "new" afterwards.
                EXPECT_NO_THROW(log_file(name, log_file::mode::append).close());
                EXPECT_EQ(folder.read("mine"), "new");
            } else {
                try {
                    write_file(name, "new");
                    ADD_FAILURE() << "written through " << name;
                } catch (const write_error& refused) {
                    EXPECT_THAT(refused.what(), ::testing::HasSubstr("another user's link"));
                }
                EXPECT_THROW(log_file(name, log_file::mode::append), write_error);
                EXPECT_THROW(log_file{name}, write_error);
                // can_create has to agree with the writers, so that a caller who asks first gets
                // the same answer as one who simply writes.
                EXPECT_FALSE(can_create(name));
                EXPECT_FALSE(remove_file(name)) << "an output that was not written is deleted through the link";
                EXPECT_EQ(folder.read("mine"), "precious");
            }
            // The link survives in both outcomes: it is neither replaced by a result nor deleted
            // by remove_file.
            EXPECT_TRUE(fs::is_symlink(planted));
        }
    }
}

// Opening in place is what a log does with a regular file, and what both a log and a result do
// with a pipe. Write permission for the group is enough to make a sticky folder count, hence the
// refusals for 01770 and 01730, while 01755 lets only the owner write and is no obstacle.
TEST(output, a_file_of_another_user_is_written_in_place_only_where_the_kernel_would_open_it_in_a_folder_like_tmp) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    constexpr uid_t me = 0;
    constexpr uid_t other = 54321;
    constexpr uid_t third = 54322;
    enum class kind { regular, pipe };
    // As the kernel's fs.protected_regular=2 and fs.protected_fifos=2 would have it: in a sticky folder that others
    // may write, a file is opened in place only when it is the user's own or the folder owner's.
    const struct {
        mode_t folder_mode;
        uid_t folder_owner, file_owner;
        kind what;
        bool opened;
    } cases[] = {
        {01777, me, other, kind::regular, false},    {01777, me, other, kind::pipe, false},
        {01770, me, other, kind::regular, false},    {01730, me, other, kind::pipe, false},
        {01777, third, other, kind::regular, false}, {01777, other, other, kind::regular, true},
        {01777, other, other, kind::pipe, true},     {01777, me, me, kind::pipe, true},
        {00777, me, other, kind::regular, true},     {00777, me, other, kind::pipe, true},
        {01755, me, other, kind::regular, true},
    };
    const test::workspace folder;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        const std::string shared = "shared" + std::to_string(i);
        const std::string planted = shared + "/counter.lis";
        fs::create_directory(shared);
        if (c.what == kind::pipe)
            ASSERT_EQ(::mkfifo(planted.c_str(), 0666), 0);
        else
            folder.write(planted, "theirs");
        // The mode given at creation is cut by the umask, so it is set again here. With 0666 the
        // file's own permissions forbid nobody to write, and a refusal can only come from the rule
        // under test.
        ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
        ASSERT_EQ(::chown(planted.c_str(), c.file_owner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.folder_owner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folder_mode), 0);
        // A reader, so that a pipe that is opened does not wait for one, and so that what reaches it can be seen.
        const int reader = c.what == kind::pipe ? ::open(planted.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        // Tells whether any text got through. For a file the contents are compared; a pipe is
        // drained, and as its reader does not block, the loop ends both when no data is waiting
        // and when no writer is left.
        const auto reached = [&] {
            if (c.what == kind::regular)
                return folder.read(planted) != "theirs";
            char byte = 0;
            bool any = false;
            while (::read(reader, &byte, 1) == 1)
                any = true;
            return any;
        };
        const std::string own_link = "own" + std::to_string(i); // a link of one's own that leads there
        fs::create_symlink(planted, own_link);

        for (const auto& name : {planted, own_link}) {
            SCOPED_TRACE(name);
            if (c.opened) {
                EXPECT_NO_THROW(write_file(name, "new"));
                EXPECT_NO_THROW({
                    log_file log(name, log_file::mode::append);
                    log.write("more");
                    log.close();
                });
                EXPECT_TRUE(reached());
            } else {
                // The message must name the planted file even when it was reached through the own
                // link, because that is the file the user has to deal with.
                const auto refused = [&](const std::function<void()>& open) {
                    try {
                        open();
                        ADD_FAILURE() << "opened";
                    } catch (const write_error& failure) {
                        EXPECT_THAT(failure.what(), ::testing::HasSubstr(planted + " is another user's file"));
                    }
                };
                refused([&] { log_file(name).write("new"); });
                refused([&] { log_file(name, log_file::mode::append).write("new"); });
                if (c.what == kind::pipe) { // which a result is written to in place; a file it replaces
                    refused([&] { write_file(name, "new"); });
                    EXPECT_FALSE(can_create(name));
                    // The return value is of no interest here; the check of the file type below
                    // shows that the pipe is still in its place.
                    remove_file(name);
                }
                EXPECT_FALSE(reached());
                EXPECT_EQ(fs::status(planted).type(),
                          c.what == kind::pipe ? fs::file_type::fifo : fs::file_type::regular);
            }
        }
        if (reader >= 0)
            ::close(reader);
    }
}

// A looping child keeps taking the name while the parent removes it and opens its log there. Each
// attempt must end either with the log in a file of its own or with planted_output, but never with
// the text in the other user's file.
TEST(output, a_log_never_opens_what_another_user_puts_at_its_name_while_it_is_opened) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as two users";
    const test::workspace folder;
    ASSERT_EQ(::chmod(".", 01777), 0);
    const std::string name = "counter.lis";
    const pid_t other = ::fork();
    if (other == 0) { // takes the name whenever it is free
        // The group goes first, since after setuid the process no longer has the right to change
        // its group.
        if (::setgid(54321) != 0 || ::setuid(54321) != 0)
            ::_exit(2);
        for (;;) {
            // O_EXCL makes the child create the file or fail, so it never opens the parent's log,
            // and what it gets is a file that it owns.
            const int theirs = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (theirs >= 0) {
                ::fchmod(theirs, 0666);
                ::close(theirs);
            }
        }
    }
    // Where a check and the open are apart, the other user's file is opened in about one of a thousand tries here.
    constexpr int tries = 20000;
    int written_to_theirs = 0;
    int refused = 0;
    for (int attempt = 0; attempt < tries; ++attempt) {
        ::unlink(name.c_str());
        try {
            log_file log(name);
            log.write("mine");
            log.close();
        } catch (const planted_output&) {
            ++refused;
        }
        struct stat now {};
        // Both parts are needed: a foreign file alone may just have been put there after the
        // attempt, but a foreign file that holds "mine" was opened and written by the log.
        if (::stat(name.c_str(), &now) == 0 && now.st_uid != 0 && folder.read(name) == "mine")
            ++written_to_theirs;
    }
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    EXPECT_EQ(written_to_theirs, 0) << "of " << tries;
    // Without one refusal the two processes never met at the name, and the zero above would prove
    // nothing.
    EXPECT_GT(refused, 0) << "the other user never took the name, so nothing was tried";
}

TEST(output, a_pipe_without_a_reader_is_waited_for_if_it_may_be_written_and_else_refused_at_once) {
    const test::workspace folder;
    ASSERT_EQ(::mkfifo("own", 0600), 0);
    std::string received;
    // The constructor of the log has to wait for this thread to open the other end. An open that
    // gave up without a reader would throw before the 200 milliseconds are over.
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // so that the log is opened before its reader
        const int end = ::open("own", O_RDONLY);
        char piece[64];
        // The read gives 0 once the log has closed its end, which ends the loop; the text may come
        // in several pieces before that.
        for (ssize_t length; (length = ::read(end, piece, sizeof piece)) > 0;)
            received.append(piece, static_cast<std::size_t>(length));
        ::close(end);
    });
    {
        log_file log("own");
        log.write("through the pipe");
        log.close();
    }
    // The join comes before the comparison because the thread is still filling the string until
    // then.
    reader.join();
    EXPECT_EQ(received, "through the pipe");

    if (::geteuid() != 0)
        return;
    ASSERT_EQ(::chmod(".", 01777), 0);
    ASSERT_EQ(::mkfifo("theirs", 0666), 0);
    ASSERT_EQ(::chown("theirs", 54321, static_cast<gid_t>(-1)), 0);
    // No reader is ever started for this pipe, so the refusal must come before the open can wait;
    // otherwise the test would hang here and not fail.
    EXPECT_THROW(log_file("theirs"), planted_output);
    EXPECT_THROW(log_file("theirs", log_file::mode::append), planted_output);
}

TEST(output, a_result_replaces_or_deletes_another_users_file_as_the_folders_sticky_bit_allows) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as several users";
    constexpr uid_t user = 54321;
    constexpr uid_t other = 54322;
    // A rename writes nothing into the file that it replaces, so only the sticky bit counts: the file's owner, the
    // folder's and the superuser may replace or delete it.
    const struct {
        // The planted file belongs to 54322 throughout. So user 54321 is refused in a folder of
        // the superuser but may replace the file in a folder of their own.
        uid_t me, folder_owner;
        bool may;
    } cases[] = {{0, 0, true}, {user, 0, false}, {user, user, true}};
    const test::workspace folder;
    // The acting user must be able to pass through the workspace to reach the shared folder,
    // whatever mode the workspace was made with.
    ASSERT_EQ(::chmod(".", 0755), 0);
    // The umask can only be read by setting it, so it is set to some value and put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        const std::string shared = "shared" + std::to_string(i);
        const std::string planted = shared + "/VORTEN2.TRE";
        fs::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), c.folder_owner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
        const auto plant = [&] {
            folder.write(planted, "theirs");
            // Both calls give 0 on success and -1 on failure, so the sum is 0 only when both
            // succeeded.
            ASSERT_EQ(::chmod(planted.c_str(), 0666) + ::chown(planted.c_str(), other, static_cast<gid_t>(-1)), 0);
        };
        plant();
        const pid_t child = ::fork();
        if (child == 0) {
            // Done in a child so that the tests that follow keep their rights. The exit codes tell
            // the failures apart: 3 for the change of user, 5 for a wrong owner or mode, 4 for a
            // wrong message and 1 for a wrong outcome.
            if (::seteuid(c.me) != 0)
                ::_exit(3);
            std::string said;
            try {
                write_file(planted, "new");
            } catch (const write_error& failure) {
                said = failure.what();
            }
            const bool replaced = said.empty();
            struct stat result {};
            // The new file belongs to the acting user and gets the mode of any new file, 0644
            // under a umask of 022, and not the 0666 of the planted one.
            if (replaced && (::stat(planted.c_str(), &result) != 0 || result.st_uid != c.me ||
                             (result.st_mode & 0777) != (0666 & ~mask))) // whoever put it there chose its mode
                ::_exit(5);
            if (!c.may && said.find(planted + " is another user's file") == std::string::npos) {
                std::fprintf(stderr, "%s\n", said.c_str());
                ::_exit(4);
            }
            // In the permitted cases this deletes the result just written; in the refused one it
            // tries the other user's file, which has to stay.
            const bool deleted = remove_file(planted) && !exists(planted);
            ::_exit(replaced == c.may && deleted == c.may ? 0 : 1);
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(exists(planted), !c.may);
        if (!c.may) {
            EXPECT_EQ(folder.read(planted), "theirs");
        }
        // A refused rename must also clean up after itself, so that no temporary is left in a
        // folder that others use.
        const auto left = fs::directory_iterator(shared);
        EXPECT_TRUE(std::none_of(fs::begin(left), fs::end(left), [](const fs::directory_entry& entry) {
            return entry.path().filename().string().starts_with(".zolt-");
        }));
    }
}

TEST(output, a_copy_gives_nobody_more_than_its_original) {
    const test::workspace folder;
    // Fixed for the whole test because the row without an original expects 0666 & ~022, which is
    // 0644.
    const mode_t mask = ::umask(022);
    const gid_t own_group = ::getegid();
    constexpr gid_t other_group = 54321;
    const struct {
        // A right survives only if the original grants it, and an earlier copy can narrow it
        // further: an original of 0644 over a copy of 0600 gives 0600. The owner can write in any
        // case, so 0444 over 0666 gives 0644. When the original belongs to another group its group
        // rights are dropped, as 0664 becomes 0604, since they were meant for different people.
        mode_t original;
        bool own_group;
        mode_t earlier_copy; // none where 0
        mode_t copy;
    } cases[] = {
        {0600, true, 0, 0600},    {0640, true, 0, 0640},    {0640, false, 0, 0600}, {0664, false, 0, 0604},
        {0444, true, 0666, 0644}, {0644, true, 0600, 0600}, {0, true, 0, 0644}, // no original: as any new file
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        if (!c.own_group && ::geteuid() != 0)
            continue; // only the superuser can give a file to a group that it is not in
        // Both go at the start of a round, or the mode of the last copy would count as that of an
        // earlier one. Removing a file that is not there is no error.
        fs::remove("original");
        fs::remove("copy");
        if (c.original != 0) {
            folder.write("original", "x");
            ASSERT_EQ(::chmod("original", c.original), 0);
            ASSERT_EQ(::chown("original", static_cast<uid_t>(-1), c.own_group ? own_group : other_group), 0);
        }
        if (c.earlier_copy != 0) {
            folder.write("copy", "older");
            ASSERT_EQ(::chmod("copy", c.earlier_copy), 0);
        }
        // The original only supplies the permissions; the text of the copy is the one passed in.
        staged_file("copy", "x", durability::cached, copy_of{"original"}).commit();
        EXPECT_EQ(static_cast<mode_t>(fs::status("copy").permissions()), c.copy);
        EXPECT_EQ(folder.read("copy"), "x");
    }
    ::umask(mask);
}

TEST(output, a_result_keeps_the_group_of_the_file_that_it_replaces_where_the_user_may_give_it) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as a member of chosen groups";
    constexpr uid_t user = 54321;
    constexpr gid_t own_group = 54321;
    constexpr gid_t joined = 54330;  // a group that the user is a member of
    constexpr gid_t foreign = 54340; // and one that they are not
    const test::workspace folder;
    ASSERT_EQ(::chmod(".", 0777), 0);
    const struct {
        // With a group the user has joined, the file keeps group and mode. With a foreign one the
        // result falls to the user's own group, and the rights of the old group are taken off
        // instead of being handed to the new: 0664 in group 54340 becomes 0604 in 54321.
        gid_t before;
        mode_t mode;
        bool copy; // of a file of the group that it had
        gid_t after;
        mode_t mode_after;
    } cases[] = {
        {joined, 0640, false, joined, 0640},
        {joined, 0660, true, joined, 0660},
        {foreign, 0640, false, own_group, 0600}, // the user cannot give it that group, nor its rights to another
        {foreign, 0664, false, own_group, 0604},
        {foreign, 0664, true, own_group, 0604}, // nor the copy the group's rights on the original
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        for (const std::string name : {"result", "original"}) {
            folder.write(name, "old");
            ASSERT_EQ(::chown(name.c_str(), user, c.before) + ::chmod(name.c_str(), c.mode), 0);
        }
        const pid_t child = ::fork();
        if (child == 0) {
            const gid_t groups[] = {joined};
            // The order matters: setgroups and setgid need the superuser's rights, which setuid
            // gives up for good. Setting the list also drops the groups inherited from the parent.
            if (::setgroups(1, groups) != 0 || ::setgid(own_group) != 0 || ::setuid(user) != 0)
                ::_exit(3);
            try {
                if (c.copy)
                    staged_file("result", "new", durability::cached, copy_of{"original"}).commit();
                else
                    write_file("result", "new");
            } catch (const write_error&) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(status, 0);
        struct stat result {};
        ASSERT_EQ(::stat("result", &result), 0);
        EXPECT_EQ(folder.read("result"), "new");
        EXPECT_EQ(result.st_gid, c.after);
        EXPECT_EQ(result.st_mode & 0777, c.mode_after);
    }
}

TEST(output, nobody_else_can_read_a_result_before_it_is_whole) {
    const test::workspace folder;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    folder.write("private", "old");
    fs::permissions("private", fs::perms::owner_read | fs::perms::owner_write);

    // Looks at the mode of the temporary from within the writing function, after a first piece was
    // handed over and before the commit. If no temporary were found the result would be 0, so
    // comparing with 0600 also proves that there was one.
    const auto permissions_while_written = [](const std::string& name) {
        mode_t seen = 0;
        staged_file::piecewise(name, [&](const text_sink& write) {
            write("new");
            for (const auto& entry : fs::directory_iterator("."))
                if (entry.path().filename().string().starts_with(".zolt-"))
                    seen = static_cast<mode_t>(entry.status().permissions());
        }).commit();
        return seen;
    };
    EXPECT_EQ(permissions_while_written("private"), 0600U);
    // A new file is to end with wider rights than this, 0644 under a umask of 022, but gets them
    // only with the commit.
    EXPECT_EQ(permissions_while_written("fresh"), 0600U);
    EXPECT_EQ(static_cast<mode_t>(fs::status("private").permissions()), 0600U);
    EXPECT_EQ(static_cast<mode_t>(fs::status("fresh").permissions()), 0666U & ~mask);

    // A result that grows while the run goes on is as private until its commit.
    staged_file growing("growing", "");
    // Appending twice makes sure that the temporary is in use and still closed to others after it
    // was first written.
    growing.append("first page");
    growing.append("second page");
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().filename().string().starts_with(".zolt-")) {
            EXPECT_EQ(static_cast<mode_t>(entry.status().permissions()), 0600U) << "while it grows";
        }
    }
    growing.commit();
    EXPECT_EQ(static_cast<mode_t>(fs::status("growing").permissions()), 0666U & ~mask);
    EXPECT_EQ(folder.read("growing"), "first pagesecond page");
}

/// Whether replacing the file "old" is reported as failed, in a process that `restrict` has hobbled.
bool replacing_fails(void (*restrict)()) {
    // The limits and the user set by `restrict` cannot all be taken back, so they are left to die
    // with the child.
    const pid_t child = ::fork();
    if (child == 0) {
        restrict();
        try {
            write_file("old", std::string(5000, 'x'));
        } catch (const write_error&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    // Only a caught write_error ends the child with 0. A write that succeeds gives 1, and a child
    // that could not be set up or was killed by a signal counts as false too.
    return status == 0;
}

TEST(output, a_failed_write_is_reported_and_leaves_the_old_file) {
    const test::workspace folder;
    folder.write("old", "precious");
    EXPECT_TRUE(replacing_fails([] {
        // The 5000 bytes that replacing_fails writes are far beyond a limit of 100, so the write
        // breaks off midway as on a full disk.
        const rlimit full_disk{100, 100};
        // The default action of this signal ends the process. Ignored, it lets the write return an
        // error that can be reported.
        std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &full_disk);
    }));

    // Everybody may write the old file itself, so it is only the folder, which takes no new names,
    // that makes the replacement fail. Writing into the old file instead would be no way out, as
    // it could leave it half written.
    fs::permissions("old", fs::perms::all);
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_exec);
    EXPECT_TRUE(replacing_fails([] {
        constexpr uid_t nobody = 65534; // the superuser writes in any folder
        if (::geteuid() == 0 && ::setuid(nobody) != 0)
            ::_exit(2);
    }));
    // The folder has to be writable again before the workspace can be cleared.
    fs::permissions(".", fs::perms::owner_all);

    EXPECT_EQ(folder.read("old"), "precious");
    EXPECT_THAT(folder.listing(), ElementsAre("old"));
    EXPECT_THROW(write_file("/dev/full", "x"), write_error);
    EXPECT_THROW(write_file("no/such/folder", "x"), write_error);
    log_file log("/dev/full");
    log.write("x");
    // The write before is not expected to throw; a log may hold its text back, and then the close
    // is the last place where the loss can be reported.
    EXPECT_THROW(log.close(), write_error);
}

/// The calls with which a file system exchanges two names and links a file. Not every one has them: NFS can exchange
/// no names, and FAT has no links.
struct file_system_calls {
    bool exchange = true;
    bool link = true;
};

/// Has the kernel refuse, in this process, the calls that `calls` says the file system lacks, with the errors that
/// such a file system gives. False when it cannot.
bool take_away(file_system_calls calls) {
    // The first instruction loads the number of the system call, with which the later ones
    // compare. With all three calls refused the program has 1 + 3 * 2 + 1 = 8 instructions.
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    const auto refuse = [&](long call, int error) {
        // On a match the jump goes on to the next instruction, which returns the error; otherwise
        // it skips that one and reaches the next comparison.
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(error)));
    };
    if (!calls.exchange)
        refuse(SYS_renameat2, EINVAL);
    if (!calls.link) {
        refuse(SYS_link, EPERM);
        refuse(SYS_linkat, EPERM);
    }
    // Must come last: it lets through whatever no comparison caught, and a filter has to end in a
    // return.
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // The kernel takes a filter from an ordinary user only after the first call, so the order is
    // fixed. A filter cannot be removed again, which is why take_away belongs in a child.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

TEST(output, files_committed_together_are_both_replaced_or_neither_on_every_file_system) {
    constexpr int cannot_filter = 3;
    // A file system with both calls, one without exchange and one with neither, each with and
    // without an older backup and with and without a failure: twelve rounds, each in a workspace
    // of its own.
    for (const auto calls : {file_system_calls{}, {.exchange = false}, {.exchange = false, .link = false}}) {
        for (const bool older : {true, false}) {
            for (const bool second_fails : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "exchange " << calls.exchange << ", link " << calls.link << ", an older first file "
                             << older << ", the second fails " << second_fails);
                const test::workspace folder;
                if (older)
                    folder.write("a.bak", "older backup");
                folder.write("a.zbs", "source");
                const pid_t child = ::fork();
                if (child == 0) {
                    if (!take_away(calls))
                        ::_exit(cannot_filter);
                    try {
                        // Both are staged before either is committed, so that running out of room
                        // shows up while the two old files are still untouched.
                        staged_file backup("a.bak", "source");
                        staged_file source("a.zbs", "annotated");
                        // The obstacle appears after staging, so only the commit can run into it.
                        // The file inside keeps the folder from being removed as an empty one and
                        // shows up in the listing.
                        if (second_fails) { // a folder in the way, which no rename replaces
                            fs::remove("a.zbs");
                            fs::create_directory("a.zbs");
                            std::ofstream("a.zbs/in the way");
                        }
                        // The backup may already be in place when the source fails, and must then
                        // be undone: an older "a.bak" comes back with its text, and where there
                        // was none the new one disappears.
                        staged_file::commit_together(backup, source);
                    } catch (const write_error&) {
                        ::_exit(1);
                    }
                    ::_exit(0);
                }
                int status = -1;
                ::waitpid(child, &status, 0);
                // Exit code 3 is kept apart from the 0 and 1 of the commit itself, so a kernel
                // without filters skips the test and does not fail it.
                if (WEXITSTATUS(status) == cannot_filter)
                    GTEST_SKIP() << "this kernel does not let a process filter its system calls";
                EXPECT_EQ(WEXITSTATUS(status), second_fails ? 1 : 0);
                if (second_fails) {
                    std::vector<std::string> left{"a.zbs/in the way"};
                    if (older)
                        left.insert(left.begin(), "a.bak");
                    EXPECT_EQ(folder.listing(), left);
                    EXPECT_EQ(older ? folder.read("a.bak") : "", older ? "older backup" : "");
                } else {
                    EXPECT_THAT(folder.listing(), ElementsAre("a.bak", "a.zbs"));
                    EXPECT_EQ(folder.read("a.bak"), "source");
                    EXPECT_EQ(folder.read("a.zbs"), "annotated");
                }
            }
        }
    }
}

/// Until the child has written the file "ready" in the current folder.
void wait_until_ready() {
    // Gives up after 10000 waits of 5 milliseconds, about 50 seconds, so that a child that died
    // early cannot hang the tests; the checks of the caller then fail.
    for (int wait = 0; wait < 10000 && !fs::exists("ready"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

/// A child that takes the stop signals, with a result staged as "result" and a hook that writes "left" when it is
/// stopped, and that waits for a signal once it is ready. `prepare` runs first in the child.
pid_t start_a_run_to_stop(void (*prepare)()) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Runs before the signals are taken, since what it sets, such as an ignored hangup, has to
        // be there for take_stop_signals to find.
        prepare();
        take_stop_signals();
        const staged_file unfinished("result", "never");
        const stop_hook on_stop([] { write_file("left", "stopped"); });
        // Written last, as its appearance tells the parent that the result is staged and the hook
        // in place. A signal sent sooner could find the child half prepared.
        write_file("ready", "");
        // Never returns, so neither destructor runs and the temporary can only be deleted by the
        // handling of the stop.
        for (;;)
            ::pause();
    }
    wait_until_ready();
    return child;
}

TEST(stopped_run, deletes_the_temporaries_leaves_what_it_was_asked_to_and_dies_of_the_signal) {
    const test::workspace folder;
    const pid_t child = start_a_run_to_stop([] { std::signal(SIGHUP, SIG_IGN); }); // as under nohup
    EXPECT_THAT(folder.listing(), ElementsAre(::testing::StartsWith(".zolt-"), "ready"));

    ::kill(child, SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int status = 0;
    // With WNOHANG a result of 0 means that the child is still running, which after the pause
    // shows that the hangup did nothing.
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "a signal ignored from the start stopped the run";
    ::kill(child, SIGTERM);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The run has to die of the signal itself and not leave with an exit code, so that a shell or
    // script that started it can tell that it was stopped.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_THAT(folder.listing(), ElementsAre("left", "ready"));
    EXPECT_EQ(folder.read("left"), "stopped");
}

TEST(stopped_run, every_signal_that_would_end_the_process_stops_it_so) {
    // Those that others send to end a process, with or without a core dump: Ctrl-\ among them, the timers', the
    // limit on processor time and the signals that have no meaning of their own.
    for (const int signal : {SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL, SIGPWR,
                             SIGRTMIN, SIGRTMAX}) {
        SCOPED_TRACE(strsignal(signal));
        const test::workspace folder;
        const pid_t child = start_a_run_to_stop([] {
            // Some of these signals dump core by default. Without the limit a core file could turn
            // up in the folder and upset the listing.
            const rlimit no_core{0, 0};
            ::setrlimit(RLIMIT_CORE, &no_core);
        });
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_THAT(folder.listing(), ElementsAre("left", "ready"));
    }
}

TEST(stopped_run, a_signal_after_the_run_is_over_ends_it_at_once_with_its_status) {
    // Once the last hook has ended the run is over but for its status, so a stop waits for the status and then ends
    // the run with it at once, although the run itself would never end.
    const test::workspace folder;
    const pid_t child = ::fork();
    if (child == 0) {
        take_stop_signals();
        {
            // The hook ends with this block, before "ready" is written, so the signal comes when
            // no hook is left to run.
            const stop_hook on_stop([] { write_file("left", "stopped"); });
        }
        write_file("ready", "");
        while (!fs::exists("go"))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Supplies the way to end the run with its status. The endless loop after it shows that
        // the child need not finish by itself once a stop is pending.
        end_stops([] { std::_Exit(7); });
        for (;;)
            ::pause();
    }
    wait_until_ready();
    ::kill(child, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int status = 0;
    // The child has not passed end_stops yet, as it waits for "go", so the signal must be held
    // back and not end it without a status.
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the stop did not wait for the run's status";
    folder.write("go", "");
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The status 7 wins over the signal: the run had done its work, and its caller should learn
    // the outcome.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
    // There is no "left", so the hook that had already ended was not called by the late signal.
    EXPECT_THAT(folder.listing(), ElementsAre("go", "ready"));
}

/// The temporaries of the running process in the current folder.
std::vector<std::string> temporaries_here() {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().filename().string().starts_with(".zolt-"))
            found.push_back(entry.path().filename().string());
    return found;
}

TEST(output, a_temporary_that_another_user_swapped_for_a_link_leads_nowhere) {
    // In a folder that others may write, and that is not sticky, another user can put a link in place of the
    // temporary while the result grows. Neither its pieces nor its final mode may then reach the file it leads to.
    const test::workspace folder;
    // The first round swaps the temporary while it holds only the text given at construction, the
    // second after a piece was appended, since the file may be opened at different moments in the
    // two.
    for (const bool before_the_first_piece : {true, false}) {
        SCOPED_TRACE(before_the_first_piece);
        folder.write("key", "secret");
        fs::permissions("key", fs::perms::owner_read | fs::perms::owner_write);
        staged_file growing("result", "heading\n");
        if (!before_the_first_piece)
            growing.append("first page\n");
        const auto swapped = temporaries_here();
        // Exactly one is expected; the test takes the first entry for the temporary of this
        // result, and an empty list would have none.
        ASSERT_EQ(swapped.size(), 1U);
        fs::remove(swapped.front());
        fs::create_symlink("key", swapped.front());
        std::string staged;
        try {
            growing.read([&](std::string_view piece) { staged += piece; });
        } catch (const write_error&) { // NOLINT(bugprone-empty-catch): refusing is what it may do
        }
        // The read may fail or give the result's own text, but must not return what lies behind
        // the link.
        EXPECT_THAT(staged, ::testing::Not(::testing::HasSubstr("secret")));
        try {
            growing.append("next page\n");
            growing.commit();
        } catch (const write_error&) { // NOLINT(bugprone-empty-catch): refusing is what it may do
        }
        EXPECT_EQ(folder.read("key"), "secret");
        // The commit sets the final mode, and done by name that would go through the link and open
        // the private file to others.
        EXPECT_EQ(fs::status("key").permissions(), fs::perms::owner_read | fs::perms::owner_write);
        // Depending on where the refusal came there may be a result, a link or nothing, so both
        // are cleared to let the next round start with one temporary.
        fs::remove("result");
        for (const auto& left : temporaries_here())
            fs::remove(left);
    }
}

TEST(output, a_file_that_another_user_puts_in_the_way_of_a_staged_result_is_named_as_theirs) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can act as two users";
    const test::workspace folder;
    ASSERT_EQ(::chmod(".", 01777), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The result is staged and committed by one user; another puts a file in its place in between, which the
        // kernel does not let the first replace in such a folder.
        constexpr uid_t user = 54321;
        constexpr uid_t other = 54322;
        // Only the effective user changes, which lets the child return to the superuser to plant
        // the pipe and then go back.
        if (::seteuid(user) != 0)
            ::_exit(2);
        std::string said;
        {
            // Lives in a block of its own because _exit runs no destructors: leaving the block is
            // what deletes the temporary that the parent looks for at the end.
            staged_file listing("counter.lis", "new");
            if (::seteuid(0) != 0 || ::mkfifo("counter.lis", 0666) != 0 || ::chown("counter.lis", other, 0) != 0 ||
                ::seteuid(user) != 0)
                ::_exit(2);
            try {
                listing.commit();
            } catch (const planted_output& refused) {
                // Only this kind of failure fills the message. Another write_error is printed and
                // leaves it empty, so the child ends with 1.
                said = refused.what();
            } catch (const write_error& failure) {
                std::fputs(failure.what(), stderr);
            }
        }
        ::_exit(said.find("counter.lis is another user's file") != std::string::npos ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::is_fifo("counter.lis"));
    EXPECT_TRUE(temporaries_here().empty());
}

TEST(output, a_result_that_grows_with_the_run_replaces_the_old_file_only_when_committed) {
    const test::workspace folder;
    folder.write("old", "precious");
    std::string pieces;
    {
        staged_file growing("old", "");
        // The numbers with their line feeds make 108,890 bytes in 20,000 small pieces, so a piece
        // that is lost, doubled or out of order shows in the comparison.
        for (int piece = 0; piece < 20'000; ++piece) {
            pieces += std::to_string(piece) + "\n";
            growing.append(std::to_string(piece) + "\n");
        }
        EXPECT_EQ(folder.read("old"), "precious");
        std::string staged;
        // Reading back in the middle must include what was appended last, and must not disturb the
        // position: the piece appended next still goes to the end.
        growing.read([&](std::string_view piece) { staged += piece; });
        EXPECT_EQ(staged, pieces);
        growing.append("last\n");
        growing.commit();
    }
    EXPECT_EQ(folder.read("old"), pieces + "last\n");
    EXPECT_THAT(folder.listing(), ElementsAre("old"));
    {
        // Dropped after it has grown, so the temporary already has contents and must go all the
        // same.
        staged_file dropped("old", "");
        dropped.append("never");
    }
    EXPECT_EQ(folder.read("old"), pieces + "last\n");
    EXPECT_THAT(folder.listing(), ElementsAre("old"));
}

TEST(output, what_grows_for_a_device_waits_in_the_temporary_folder_until_the_commit) {
    const test::workspace folder;
    fs::create_directory("spool");
    ::setenv("TMPDIR", folder.path("spool").c_str(), 1);
    fs::create_symlink("/dev/null", "nothing");
    {
        staged_file growing("nothing", "first\n");
        growing.append("second\n");
        // A device cannot be replaced by a rename, so the text waits in a file in TMPDIR and not
        // beside the link. The iterator built without arguments is the end, so the distance counts
        // the entries.
        EXPECT_EQ(std::distance(fs::directory_iterator("spool"), fs::directory_iterator()), 1);
        std::string staged;
        growing.read([&](std::string_view piece) { staged += piece; });
        EXPECT_EQ(staged, "first\nsecond\n");
        growing.commit();
    }
    // A temporary folder that is not there is a result that cannot be written, as any other.
    ::setenv("TMPDIR", folder.path("gone").c_str(), 1);
    {
        // Built outside the try: with no text yet, the missing folder must not matter before the
        // first piece needs a file.
        staged_file growing("nothing", "");
        try {
            growing.append("first\n");
            ADD_FAILURE() << "appended without a temporary folder";
        } catch (const write_error& failure) {
            // The user knows the result by this name; that of a temporary or its folder would mean
            // nothing to them.
            EXPECT_EQ(failure.path(), "nothing");
        }
    }
    ::unsetenv("TMPDIR");
    EXPECT_THAT(folder.listing(), ElementsAre("nothing")); // and the folder spool, empty
}

TEST(output, a_piece_that_cannot_be_written_is_reported_under_the_name_of_the_result) {
    const test::workspace folder;
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit full_disk{100'000, 100'000};
        std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &full_disk);
        int result = 1;
        {
            // A hundred pieces of 10,000 bytes are ten times the limit. No append here is expected
            // to throw, so a failure on the way has to be remembered until the close.
            staged_file growing("result", "");
            for (int piece = 0; piece < 100; ++piece)
                growing.append(std::string(10'000, 'x'));
            try {
                growing.close();
            } catch (const write_error& failure) {
                // The whole message is compared, so the name of the temporary must not appear in
                // it. Exit code 2 stands for a wrong message and 1 for a close that reported
                // nothing.
                result = failure.what() == std::string("result: ") + std::strerror(EFBIG) ? 0 : 2;
            }
        }
        ::_exit(result);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    // The block in the child ended before its _exit, so the partly written temporary is gone as
    // well.
    EXPECT_THAT(folder.listing(), ElementsAre());
}

} // namespace
} // namespace zolt::files
