/*
 * Matches command line words to registered options and completes the file names given with them.
 * parse passes each option to set, and value fills in defaults and extensions when asked.
 * Completed names are stored, so value_unique sees them only for options already asked for.
 */
#include "lib/options/registry.hpp"

#include "lib/files/path.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <stdexcept>

namespace zolt::options {
namespace {

bool is_option(std::string_view word) {
    return word.starts_with('-');
}

/// The dot that begins a hidden file's name is no extension.
bool has_extension(std::string_view path) {
    return !files::extension_of(path).empty() && !files::stem_of(path).empty();
}

} // namespace

registry::registry(std::initializer_list<std::string_view> names)
    : registry(std::span<const std::string_view>(names.begin(), names.size())) {}

registry::registry(std::span<const std::string_view> names) {
    for (const auto name : names)
        options_.push_back({std::string(name)});
}

void registry::parse(std::span<const std::string> words) {
    // A leading bare word is the input: "design -out x" acts like "-in design -out x". The loop
    // passes over it, as over any bare word that follows no option.
    if (!words.empty() && !is_option(words.front()))
        set("-in", words.front());
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A word that starts with '-' is never taken as a value, but as the next option.
        const bool has_value = i + 1 < words.size() && !is_option(words[i + 1]);
        if (is_option(words[i]))
            set(words[i], has_value ? std::string_view(words[i + 1]) : std::string_view());
    }
}

void registry::set(std::string_view word, std::string_view value) {
    // Any abbreviation matches, and the first registered name wins: with "-out" before "-opt",
    // "-o" means "-out".
    const auto match = std::ranges::find_if(
        options_, [&](const option& known) { return support::starts_with_nocase(known.name, word); });
    if (match == options_.end()) {
        saw_unknown_option_ = true;
        return;
    }
    match->given = true;
    // An option repeated without a value keeps the earlier one; with a value, the last wins.
    if (!value.empty())
        match->value = value;
}

bool registry::given(std::string_view name) const {
    return options_[index_of(name)].given;
}

std::string registry::value(std::string_view name, std::string_view default_base, std::string_view extension) {
    auto& stored = options_[index_of(name)].value;
    // With extension ".x", an empty value and default "d" give "d.x", "a" gives "a.x", and "a.b"
    // stays. The result is stored, so the default of the first call holds for later ones.
    if (stored.empty() && !default_base.empty())
        stored.append(default_base).append(extension);
    else if (!stored.empty() && !has_extension(stored))
        stored.append(extension);
    return stored;
}

std::string registry::output_value(std::string_view name, std::string_view default_base, std::string_view extension) {
    const auto& stored = options_[index_of(name)].value;
    // A device or pipe keeps its exact name, since an added extension would name something else.
    return files::is_device_or_pipe(stored) ? stored : value(name, default_base, extension);
}

bool registry::value_unique(std::string_view name) const {
    const auto& asked = options_[index_of(name)];
    // The option itself is left out by address, as it would match its own value.
    return std::ranges::none_of(
        options_, [&](const option& other) { return &other != &asked && files::same_file(other.value, asked.value); });
}

std::size_t registry::index_of(std::string_view name) const {
    // Needs the full name, unlike set: the program asks here, not the user, so an unregistered
    // name throws.
    const auto match =
        std::ranges::find_if(options_, [&](const option& known) { return support::equal_nocase(known.name, name); });
    if (match == options_.end())
        throw std::invalid_argument("no option " + std::string(name) + " was registered");
    return static_cast<std::size_t>(match - options_.begin());
}

} // namespace zolt::options
