// File names: their parts, finding an input whose letter case differs, and telling whether two names are one file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::files {

/// The last component: "cpu.v2.zbs" of "../w/cpu.v2.zbs".
std::string file_name(std::string_view path);

/// Everything before the last component, with its closing '/': "../w/", or "" for a bare name.
std::string directory_of(std::string_view path);

/// The last component without its extension: "cpu.v2".
std::string stem_of(std::string_view path);

/// The last '.' of the last component and what follows it: ".zbs", or "" when there is no such dot.
std::string extension_of(std::string_view path);

/// `path` with its extension replaced by, or else extended with, `extension` (which includes the dot).
std::string with_extension(std::string_view path, std::string_view extension);

/// `path` as it stands when it has an extension, else with `extension` added.
std::string with_default_extension(std::string_view path, std::string_view extension);

/// The file that the value of an option names. An empty value or a folder stands for `default_name` there; any other
/// gets the extension of `default_name` when it has none.
std::string with_default_name(std::string_view value, std::string_view default_name);

/// Whether `path` names a file that is neither a regular one nor a folder: a device such as /dev/null, or a pipe. A
/// name given for an output that is such a file stands for it as it is written, and gets no extension: under any other
/// name the output would be a new file beside it. Every program names its outputs by this rule, but not its inputs,
/// whose names its outputs may be made from.
bool is_device_or_pipe(const std::string& path);

/// `with_default_name` for an output: a value that `is_device_or_pipe` is taken as it is written.
std::string output_name(std::string_view value, std::string_view default_name);

/// `name` inside `directory`, which may be empty (the current one) or end in '/'.
std::string join(std::string_view directory, std::string_view name);

/// The file that the name of an input stands for: the name itself when that exists, else the one file of its
/// directory that differs only in letter case. Nothing when there is no such file, or more than one.
std::optional<std::string> find_input(const std::string& path);

/// `find_input`, or the name as spelled when that finds nothing. A program resolves each input once, and uses the
/// result both for `same_file` and for rewriting it.
std::string resolve_input(const std::string& path);

/// Whether writing to one name would write to the other. Links and different spellings are seen through, also when
/// the file does not exist yet. An empty name is no file, and devices such as /dev/null never clash.
bool same_file(const std::string& a, const std::string& b);

/// Whether `same_file` holds for `path` and one of `others`.
bool is_among(const std::string& path, const std::vector<std::string>& others);

/// The name that `path` leads to when its last component is a symbolic link, even a dangling one; else `path`.
std::string follow_links(const std::string& path);

/// The first link on the way from `path` to its file, a folder's on the way included, that the kernel's rule for
/// folders such as /tmp would not follow for this user: one in a folder that everyone may write and only owners may
/// delete from, which belongs neither to the user nor to the folder's owner. Nothing when every link may be followed.
std::optional<std::string> planted_link(const std::string& path);

/// The file that `path` leads to when the kernel's rule for folders such as /tmp would not let this user open it in
/// place, as `fs.protected_regular` and `fs.protected_fifos` at 2 refuse it: a regular file or a pipe in a sticky
/// folder whose group or others may write it, which belongs neither to the user nor to the folder's owner. Whoever put
/// it there chose who reads what is written to it, and a pipe without a reader would hold the run for ever. Nothing
/// when it may be opened or is not there. The rule is only for what is written in place: a result that is renamed over
/// such a file writes nothing into it, and the folder's sticky bit decides whether it may replace it.
std::optional<std::string> planted_file(const std::string& path);

/// `planted_file` for the file that is open as `descriptor` under the name `path`, which is what a check must look at
/// when another user could put something else at the name in between.
std::optional<std::string> planted_file(const std::string& path, int descriptor);

bool exists(const std::string& path);

/// Deletes a regular file or a link to one, and leaves anything else alone, as well as whatever is reached through a
/// link that `planted_link` names. In a sticky folder the kernel lets only the file's owner, the folder's and the
/// superuser delete it. False when a file is still there.
bool remove_file(const std::string& path);

/// The directory of the running executable, with its closing '/'.
std::string program_directory();

} // namespace zolt::files
