// A scratch folder in which a test writes files and runs the real programs.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::test {

/// The build folder, which holds bin/, lib/ and dat/; and the root of the source tree.
std::string build_directory();
std::string source_directory();

/// Points VORTEN at the build folder, for this process and those it starts.
void use_build_as_installation();

struct run_options {
    std::map<std::string, std::string> environment; ///< added to, or replacing, this process's variables
    std::vector<std::string> unset;                 ///< variables that the program does not get
    std::string input;                              ///< the program's standard input
    std::optional<std::size_t> file_size_limit;     ///< a write beyond it fails, as on a full disk
};

struct run_result {
    int status = 0;    ///< the exit status, or 128 + the signal that ended the program
    std::string out;   ///< standard output
    std::string err;   ///< standard error
    long peak_kib = 0; ///< the largest resident size that the program reached, in KiB

    std::string output() const { return out + err; }
    bool says(std::string_view text) const { return output().find(text) != std::string::npos; }
};

/// A copy of programs of the build, with its dat/, in a folder of its own that every user may read and that is deleted
/// with the object. A test that runs a program as another user runs it from here: that user may not be able to reach
/// the build, whose checkout may stand in a folder that only its owner can enter, such as /root.
class shared_installation {
public:
    explicit shared_installation(const std::vector<std::string>& programs);
    shared_installation(const shared_installation&) = delete;
    shared_installation& operator=(const shared_installation&) = delete;
    ~shared_installation();

    /// For VORTEN.
    const std::string& path() const { return root_; }
    std::string program(const std::string& name) const { return root_ + "/bin/" + name; }

private:
    std::string root_;
};

/// A new empty folder, which is the current directory for as long as the object lives and is then deleted.
class workspace {
public:
    workspace();
    workspace(const workspace&) = delete;
    workspace& operator=(const workspace&) = delete;
    ~workspace();

    std::string path(const std::string& name = {}) const;

    /// Makes the folders on the way, too.
    void write(const std::string& name, std::string_view contents) const;
    /// Throws when there is no such file, spelled exactly so.
    std::string read(const std::string& name) const;
    bool has(const std::string& name) const;
    /// The names of all files, hidden ones and those in folders included, sorted.
    std::vector<std::string> listing() const;

    /// Runs a program of the build's bin/, else one on the PATH, in this folder. A sanitizer report gives status 99,
    /// and a program that does not end by itself is killed.
    run_result run(const std::string& program, const std::vector<std::string>& arguments = {},
                   const run_options& options = {}) const;
    /// For a step that only prepares a test: throws with the program's output unless it succeeds, warnings or not.
    void must_run(const std::string& program, const std::vector<std::string>& arguments = {}) const;

private:
    std::string root_;
    std::string previous_directory_;
};

} // namespace zolt::test
