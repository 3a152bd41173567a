/*
 * Consumes option words from the front of the argument list and collects their effect in one
 * options value. Each letter of a word is applied in turn, and a letter that needs a value takes
 * the next whole argument. Parsing stops at the first word without a leading dash and leaves the
 * rest unread.
 */
#include "jtag/basics/command_line.hpp"

#include "jtag/basics/diagnostics.hpp"
#include "lib/files/path.hpp"
#include "lib/support/text.hpp"

namespace zolt::jtag {
namespace {

using support::format;

class option_parser {
public:
    explicit option_parser(std::span<const std::string> arguments) : rest_(arguments) {}

    options parse() {
        // With "-io chain log", i takes "chain" and o takes "log" before the loop looks for
        // another option word. A value is taken whatever it looks like, so "-i -c" names a file
        // "-c".
        while (!rest_.empty() && rest_.front().starts_with('-'))
            for (const char letter : take().substr(1))
                apply(letter);
        return options_;
    }

private:
    void apply(char letter) {
        switch (support::to_upper(letter)) {
        case 'I': options_.chain_file = file_name("InputFile"); break;
        case 'O': options_.log_file = file_name("OutputFile"); break;
        case 'C': options_.condense = true; break;
        case 'U': options_.use_condensed = true; break;
        case 'G':
            options_.condense = true;
            // The cast works because the enumerators of radix have these very letters as their
            // values.
            options_.genrad = static_cast<radix>(choice("BOH", "data radix", "radix"));
            break;
        case 'S':
            options_.svf = choice("AP", "SVF option", "SVF option") == 'A' ? svf_mode::all : svf_mode::programming_only;
            break;
        case 'Z': options_.debug = debug_key(); break;
        default: throw option_error(format("%s: [%c] ?", program_name, letter));
        }
    }

    // Needs a non-empty rest_, which the callers check first.
    std::string take() {
        std::string word = rest_.front();
        rest_ = rest_.subspan(1);
        return word;
    }

    std::string file_name(const char* role) {
        if (rest_.empty())
            throw fatal_error(format("missing %s filename", role));
        return take();
    }

    /// The first letter of the next argument, which must be one of `letters`.
    char choice(std::string_view letters, const char* when_missing, const char* when_invalid) {
        if (rest_.empty())
            throw option_error(format("%s: specify %s", program_name, when_missing));
        const auto word = take();
        // Only the first letter counts, so "hex" gives 'H'. For an empty argument word[0] is the
        // null character.
        const char letter = support::to_upper(word[0]);
        if (!support::is_one_of(letter, letters))
            throw option_error(format("%s: Invalid %s [%s]", program_name, when_invalid, word.c_str()));
        return letter;
    }

    debug_bits debug_key() {
        // A missing key and one that does not parse end in the same error. The number is a sum of
        // bits: 6 is 2 + 4, which turns on both checks and status.
        const auto key = rest_.empty() ? std::nullopt : support::parse_number<unsigned>(take());
        if (!key)
            throw option_error(format("%s: specify debug key", program_name));
        return debug_bits(*key);
    }

    std::span<const std::string> rest_;
    options options_;
};

} // namespace

std::string options::svf_file() const {
    return files::with_extension(chain_file, ".svf");
}

options parse_command_line(std::span<const std::string> arguments) {
    return option_parser(arguments).parse();
}

std::string usage_text() {
    return format("Usage: %s -i <scan file> [-z X] [-c|-u]\n"
                  "\t-z X = X is the sum of the following actions selected:\n"
                  "\t\t 3 = display status messages\n"
                  "\t\t 8 = do all operations even if some are unsuccessful\n"
                  "\t\t32 = retain programming even if verify fails\n"
                  "\t-c = condense JEDEC map for programming\n"
                  "\t-u = use condensed JEDEC map\n",
                  program_name);
}

} // namespace zolt::jtag
