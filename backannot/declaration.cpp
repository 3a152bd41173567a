/*
 * Reads a design source once, from front to back, into an outline of its CHIP statements and its
 * PIN and NODE declarations. outline_reader moves one position through a list of tokens, and each
 * reading method leaves that position just after what it took. Tokens point into the source, so
 * the text between two of them, with its blanks, line ends and comments, can be recovered from
 * their addresses. That is how a declaration's extent and remainder are found. A declaration that
 * cannot be read ends the run through refuse.
 */
#include "backannot/declaration.hpp"

#include "backannot/lexer.hpp"
#include "backannot/messages.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <cstdlib>

namespace zolt::backannot {
namespace {

/// Far more than any device has pins; it only keeps a mistyped range from filling the memory.
constexpr std::size_t longest_list = 10'000;

// These end a declaration even on its own line, and none of them can serve as a signal name.
constexpr std::string_view statement_keywords[] = {"PIN",   "NODE",       "GROUP", "MACREF",    "STRING",
                                                   ".PGA",  "CHIP",       "MACRO", "EQUATIONS", "EQU",
                                                   "STATE", "SIMULATION", "SIM"};
constexpr std::string_view pairing_keywords[] = {"PAIR", "IPAIR", "OPAIR"};
constexpr std::string_view attribute_keywords[] = {
    "COMBINATORIAL", "COMB", "REGISTERED", "REGISTER", "REG", "LATCHED", "LATCH",   "LAT",
    "2STATE",        "2ST",  "3STATE",     "3ST",      "_IN", "_INPUT",  "_OUTPUT", "_OUT"};

constexpr int decimal = 10;
constexpr std::pair<std::string_view, int> radix_prefixes[] = {{"#B", 2}, {"#O", 8}, {"#D", decimal}, {"#H", 16}};

bool is_one_of(const token& word, std::span<const std::string_view> spellings) {
    return std::ranges::any_of(spellings, [&](std::string_view spelling) { return word.is(spelling); });
}

const char* end_of(std::string_view text) {
    return text.data() + text.size();
}

// Single use: read starts at position 0 and goes to the end token. The loops stop at that token
// without taking it, which keeps next within the list.
class outline_reader {
public:
    outline_reader(std::string_view source, support::reporter& log, const chip_check& check_chip)
        : source_(source), tokens_(tokenize(source)), log_(log), check_chip_(check_chip) {}

    source_outline read() {
        source_outline outline;
        while (next().kind != token_kind::end) {
            outline.has_design |= next().is("CHIP") || next().is("MACRO");
            if (placement::site_kind_of(next().text))
                outline.declarations.push_back(read_declaration());
            else if (next().is("CHIP"))
                read_chip_head(outline);
            else if (next().kind == token_kind::quoted)
                read_string_text();
            else
                take();
        }
        return outline;
    }

private:
    const token& next() const { return tokens_[position_]; }
    const token& take() { return tokens_[position_++]; }
    // At least one token must have been taken.
    const char* end_of_taken() const { return end_of(tokens_[position_ - 1].text); }

    bool take_if(std::string_view spelling) {
        const bool found = next().is(spelling);
        position_ += found;
        return found;
    }

    bool continues_declaration(const token& word) const {
        return is_one_of(word, attribute_keywords) || is_one_of(word, pairing_keywords) ||
               is_one_of(word, attribute_strings_);
    }

    bool at_next_statement() const {
        return next().kind == token_kind::end || next().kind == token_kind::sentence ||
               next().kind == token_kind::quoted || is_one_of(next(), statement_keywords);
    }

    /// What stands between the last token taken and the next: blanks, line ends and comments.
    std::string_view gap() const { return {position_ == 0 ? source_.data() : end_of_taken(), next().text.data()}; }
    // The first token counts as beginning a line, though no line end stands before it.
    bool next_begins_line() const { return position_ == 0 || gap().find('\n') != std::string_view::npos; }

    // Joining the tokens drops what stood between them, so "2, 5..7" becomes "2,5..7".
    std::string spelling_since(std::size_t first) const {
        std::string spelling;
        for (auto i = first; i < position_; ++i)
            spelling += tokens_[i].text;
        return spelling;
    }

    /// The text from `start` to the end of the line on which `last` stands, without the line end.
    std::string_view through_line(const char* start, const char* last) const {
        const std::string_view text(start, std::find(last, end_of(source_), '\n'));
        return text.ends_with('\r') ? text.substr(0, text.size() - 1) : text;
    }

    // The message starts at keyword_, so this may be called only while a declaration is being
    // read.
    [[noreturn]] void refuse() const {
        log_.fatal(message::unreadable_declaration, through_line(keyword_.data(), end_of_taken()));
    }

    void read_chip_head(source_outline& outline) {
        const auto* start = take().text.data();
        chip_head chip;
        // The name comes first, then the device. A word that is not there stays empty.
        for (auto* word : {&chip.name, &chip.device}) {
            if (at_next_statement())
                break;
            const auto* word_start = take().text.data();
            // Tokens that touch form one word, so a device name that the lexer splits is put
            // together again.
            while (gap().empty() && !at_next_statement())
                take();
            *word = {word_start, end_of_taken()};
        }
        chip.text = {start, end_of_taken()};
        // The check runs before any later token is read, so it can stop the run ahead of errors
        // further down. An empty function means no check.
        if (check_chip_)
            check_chip_(chip);
        outline.chips.push_back(chip);
    }

    /// A STRING that stands for attributes must be repeated like them when a vector is split.
    void read_string_text() {
        const auto name = position_ == 0 ? std::string_view() : tokens_[position_ - 1].text;
        // Dropping the opening quote lets the text inside be split into tokens, of which the first
        // decides. A name becomes known only here, so a STRING has to stand before the
        // declarations that use it on a later line.
        if (continues_declaration(tokenize(take().text.substr(1)).front()))
            attribute_strings_.push_back(name);
    }

    int read_base() {
        for (const auto& [prefix, base] : radix_prefixes)
            if (take_if(prefix))
                return base;
        return decimal;
    }

    int read_number() {
        // The radix holds for one number only: "#HA..12" runs from 10 to 12.
        const int base = read_base();
        const auto value = support::parse_number(next().text, base);
        if (!value)
            refuse();
        take();
        return *value;
    }

    number_list read_number_list() {
        const auto first_token = position_;
        const bool bracketed = take_if("[");
        number_list list;
        do {
            int number = read_number();
            const int last = take_if("..") ? read_number() : number;
            // Tested before the range is expanded. From an empty list, 0..9999 gives 9999 and is
            // accepted with its 10,000 values, while 0..10000 is refused.
            if (list.values.size() + static_cast<std::size_t>(std::abs(last - number)) >= longest_list)
                refuse();
            // Counts towards the last value from either side and stops short of it, so 7..5 pushes
            // 7 and 6 here and 5 below. A single number skips the loop.
            for (; number != last; number += number < last ? 1 : -1)
                list.values.push_back(number);
            list.values.push_back(last);
        } while (take_if(","));
        if (bracketed && !take_if("]"))
            refuse();
        list.spelling = spelling_since(first_token);
        return list;
    }

    signal_name read_name() {
        signal_name name;
        while (take_if("/"))
            name.inversions += '/';
        // A statement keyword here means that the name was left out, as in "PIN 2 PIN 3 A".
        if (next().kind != token_kind::word || at_next_statement())
            refuse();
        name.base = take().text;
        if (next().is("["))
            name.subscripts = read_number_list();
        return name;
    }

    /// Any word on the declaration's own line belongs to it. On a later line only an attribute does.
    bool declaration_goes_on() const {
        // After "PIN 2 Q" a line that starts with REG still belongs to the declaration, but one
        // that starts with an unknown word does not.
        return !at_next_statement() && (!next_begins_line() || continues_declaration(next()));
    }

    void read_attributes(declaration& declared) {
        const auto* name_end = end_of_taken();
        const auto* partner_end = name_end;
        while (declaration_goes_on()) {
            // Only the first pairing keyword makes a pair. A second one is taken like any other
            // word.
            if (!declared.pair && is_one_of(next(), pairing_keywords)) {
                const auto keyword = take().text;
                declared.pair = pairing{{name_end, keyword.data()}, keyword, read_name()};
                partner_end = end_of_taken();
            } else {
                take();
            }
        }
        // When the next token is on a later line, the remainder runs to the end of the present
        // line and so takes in its comment. Otherwise it stops where the next token begins, which
        // leaves a second statement on the line untouched.
        declared.rest = next_begins_line() ? through_line(name_end, end_of_taken())
                                           : std::string_view(name_end, next().text.data());
        // Set last, because both remainders share one end.
        if (declared.pair)
            declared.pair->rest = {partner_end, end_of(declared.rest)};
    }

    declaration read_declaration() {
        // Where another statement precedes on the line, the indentation is empty but still points
        // at the keyword. It must point into the source, since the declaration's text is measured
        // from its address below.
        const auto before = next_begins_line() ? gap() : gap().substr(gap().size());
        declaration declared{.indentation = before.substr(before.rfind('\n') + 1)};
        // keyword_ is set before the first step that can refuse.
        declared.keyword = keyword_ = take().text;
        declared.kind = *placement::site_kind_of(keyword_);
        // A question mark leaves the values empty, and that is what makes a declaration floating.
        declared.numbers = take_if("?") ? number_list{.spelling = "?"} : read_number_list();
        declared.name = read_name();
        read_attributes(declared);
        declared.text = {declared.indentation.data(), end_of(declared.rest)};
        return declared;
    }

    std::string_view source_;
    std::vector<token> tokens_;
    support::reporter& log_;
    const chip_check& check_chip_;
    std::size_t position_ = 0;
    std::string_view keyword_;                        ///< of the declaration being read
    std::vector<std::string_view> attribute_strings_; ///< the STRING names whose texts begin with an attribute
};

} // namespace

bool declaration::is_global_node() const {
    // The list must be exactly 1: "NODE 1,5" is not a global node as a whole.
    return kind == placement::site_kind::node && numbers.values == std::vector{global_node};
}

// The outline holds views into the source, so the source text must outlive it.
source_outline read_outline(std::string_view source, support::reporter& log, const chip_check& check_chip) {
    return outline_reader(source, log, check_chip).read();
}

} // namespace zolt::backannot
