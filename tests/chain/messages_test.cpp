// Holds the programs' sources against their message files. Every number that a program has a name for must have a text,
// and wherever a call names its message, it must bring as many values as the text has places, of the right kinds as far
// as the source shows them.
//
// A message that reaches the log through a table or a parameter is out of this test's sight. For those, and for the
// kinds of variables, the build with sanitizers checks each text message as it is issued, in whichever test that
// happens.
#include "lib/files/input.hpp"
#include "lib/msgsys/message_file.hpp"
#include "lib/support/catalogue.hpp"
#include "lib/support/data_files.hpp"
#include "lib/support/text.hpp"
#include "tests/support/workspace.hpp"

#include <filesystem>
#include <gmock/gmock.h>
#include <regex>
#include <set>

namespace zolt::chain {
namespace {

/// A letter for each value: 'd' for a number, 's' for a text, '?' for either or for not known.
using kinds = std::string;
using message_places = std::map<int, kinds>;

message_places text_file_places(const std::string& name) {
    message_places places;
    for (const auto& [number, text] : support::parse_catalogue(support::require_data_file(name)))
        places[number] = support::placeholder_kinds(text);
    return places;
}

message_places binary_file_places(const std::string& name) {
    const auto file = msgsys::parse_message_file(files::read_file(support::data_file_path(name)).value());
    message_places places;
    for (const auto& [number, record] : std::get<msgsys::message_index>(file))
        places[number] = kinds(std::ranges::count(record.value().text, msgsys::insertion_point), '?');
    return places;
}

message_places compiler_places(const std::string& name) {
    const auto file = support::require_data_file(name);
    message_places places;
    int number = 0;
    for (const auto line : files::split_lines(std::string_view(file).substr(0, file.find("\n#")))) {
        ++number;
        if (line.empty() || line.ends_with("is not used.)"))
            continue;
        auto& own = places[number];
        for (auto percent = line.find('%'); percent != line.npos; percent = line.find('%', percent + 1))
            own += line.substr(percent, 2) == "%S" ? "s" : line.substr(percent, 2) == "%I" ? "d" : "";
    }
    return places;
}

struct program {
    std::string folder;
    std::string message_file;
    message_places (*read)(const std::string&) = text_file_places;
};

std::ostream& operator<<(std::ostream& out, const program& each) {
    return out << each.folder;
}

const program programs[] = {
    {"compiler", "parse.msg", compiler_places},
    {"bpp", "bpp.msg"},
    {"expander", "EXPAND.MSG"},
    {"zoltmin/stage", "ZOLTMIN.MSG"},
    {"tre2src", "TREZB2.MSG"},
    {"simulator", "ORVALE.MSG"},
    {"backannot", "ZOLTBAK.MSG"},
    {"disasm", "ZOLTFITR.MSG", binary_file_places},
    {"lib/device", "ZOLTFITR.MSG", binary_file_places},
};

/// The functions that take a message and then its values.
const std::set<std::string> issuers = {"note",  "warning",  "error", "abandon", "fatal",     "print",       "text",
                                       "issue", "issue_as", "queue", "report",  "error_now", "warning_now", "note_now"};

/// The parts of the list that opens at `open`, split at its own commas.
std::vector<std::string> list_at(std::string_view source, std::size_t open) {
    std::vector<std::string> parts(1);
    int depth = 0;
    for (auto at = open + 1; depth >= 0; ++at) {
        const char c = source.at(at);
        auto length = std::size_t{1};
        if (c == '"' || c == '\'') {
            while (source.at(at + length) != c)
                length += source[at + length] == '\\' ? 2 : 1;
            ++length;
        }
        depth += (c == '(' || c == '{' || c == '[') - (c == ')' || c == '}' || c == ']');
        if (c == ',' && depth == 0)
            parts.emplace_back();
        else if (depth >= 0 && !(parts.back().empty() && (c == ' ' || c == '\n')))
            parts.back() += source.substr(at, length);
        at += length - 1;
    }
    return parts;
}

char kind_of(const std::string& value) {
    if (value.starts_with('"') || value.ends_with("name"))
        return 's';
    return support::is_digit(value.front()) || value.ends_with(".size()") ? 'd' : '?';
}

struct call {
    std::string message;
    kinds values;
};

/// A call whose message is chosen by a condition counts once for each choice. In the compiler, errors and warnings
/// have a place in the design before their values.
std::vector<call> calls_in(const std::string& source, bool with_positions) {
    static const std::regex opening(R"((\w+)\()");
    static const std::regex named(R"(\bmessage::(\w+))");
    std::vector<call> calls;
    for (std::sregex_iterator function(source.begin(), source.end(), opening), end; function != end; ++function) {
        if (!issuers.contains(function->str(1)))
            continue;
        auto parts = list_at(source, function->position() + function->length() - 1);
        if (function->str(1) == "issue_as")
            parts.erase(parts.begin()); // the severity
        if (with_positions && parts.size() > 1 && (function->str(1) == "error" || function->str(1) == "warning"))
            parts.erase(parts.begin() + 1);
        const auto subject = parts.front();
        parts.erase(parts.begin());
        if (function->str(1) == "queue" && !parts.empty() && parts.front().starts_with('{'))
            parts = list_at(parts.front(), 0);

        kinds values;
        std::ranges::transform(parts, std::back_inserter(values), kind_of);
        for (std::sregex_iterator name(subject.begin(), subject.end(), named); name != end; ++name)
            calls.push_back({name->str(1), values});
    }
    return calls;
}

bool fit(const kinds& places, const kinds& values) {
    return std::ranges::equal(places, values, [](char a, char b) { return a == b || a == '?' || b == '?'; });
}

class messages : public testing::TestWithParam<program> {
protected:
    messages() {
        const auto header = files::read_text_file(folder + "/messages.hpp").value();
        const std::regex enumerator(R"(\n    (\w+) = (\d+),)");
        for (std::sregex_iterator each(header.begin(), header.end(), enumerator), end; each != end; ++each)
            numbers[each->str(1)] = std::stoi(each->str(2));
    }

    const std::string folder = test::source_directory() + "/" + GetParam().folder;
    const message_places places = GetParam().read(GetParam().message_file);
    std::map<std::string, int> numbers;
};

TEST_P(messages, all_have_a_text) {
    EXPECT_FALSE(numbers.empty());
    for (const auto& [name, number] : numbers)
        EXPECT_TRUE(places.contains(number)) << name << " = " << number;
}

TEST_P(messages, are_given_the_values_that_their_texts_have_places_for) {
    std::set<std::string> issued;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() != ".cpp")
            continue;
        const auto source = files::read_text_file(file.path()).value();
        for (const auto& [name, values] : calls_in(source, GetParam().read == compiler_places)) {
            const auto& wanted = places.at(numbers.at(name));
            EXPECT_TRUE(fit(wanted, values))
                << file.path().filename() << ": " << name << " takes " << wanted << ", not " << values;
            issued.insert(name);
        }
    }
    EXPECT_GE(issued.size(), numbers.size() / 3) << "the sources are no longer understood";
}

INSTANTIATE_TEST_SUITE_P(, messages, testing::ValuesIn(programs));

} // namespace
} // namespace zolt::chain
