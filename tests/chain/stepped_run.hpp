// Runs a program one system call at a time. Files change only in system calls, so at each stop the folder is just as it
// would be left if the program were killed there.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zolt::chain {

/// `command` is one program of the build with its words, as a shell takes them. Gives its exit status, or nothing where
/// this process may not trace another.
std::optional<int> stepped_run(const std::string& command, const std::function<void()>& at_each_stop);

} // namespace zolt::chain
