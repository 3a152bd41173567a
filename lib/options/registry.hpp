#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::options {

/// The options that a program accepts, and what its command line gave for them.
///
/// Every option may be followed by a value. A word stands for the first option, in the order of registration, that
/// begins with it in any letter case. Asking for a name that was not registered throws `std::invalid_argument`.
class registry {
public:
    /// The names include their '-'.
    explicit registry(std::initializer_list<std::string_view> names);
    explicit registry(std::span<const std::string_view> names);

    /// Takes the command line without the program's name. A bare first word is the value of "-in"; other words that
    /// follow no option are ignored.
    void parse(std::span<const std::string> words);

    /// Records one option as if it were on the command line. An empty value leaves an earlier one in place.
    void set(std::string_view word, std::string_view value);

    /// Whether some word matched no option.
    bool saw_unknown_option() const { return saw_unknown_option_; }

    bool given(std::string_view name) const;

    /// The option's file name: its value, with `extension` added when it has none; without a value, `default_base`
    /// and `extension`; empty when there is no base either. The answer becomes the option's value.
    std::string value(std::string_view name, std::string_view default_base = {}, std::string_view extension = {});
    /// `value` for an output: a value that `files::is_device_or_pipe` is taken as it is written.
    std::string output_value(std::string_view name, std::string_view default_base, std::string_view extension);

    /// False when another option's value names the same file, under any spelling.
    bool value_unique(std::string_view name) const;

private:
    struct option {
        std::string name;
        std::string value;
        bool given = false;
    };

    std::size_t index_of(std::string_view name) const;

    std::vector<option> options_;
    bool saw_unknown_option_ = false;
};

} // namespace zolt::options
