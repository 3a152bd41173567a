// Feeds tokens to the automaton, and repairs syntax errors.
//
// At a rejected token every change of one token is tried on a copy of the automaton: leaving it out, putting another
// before it, putting another in its place. The change after which most of the following tokens are accepted wins.
// When none gets far enough, tokens are dropped one by one until one does.
#include "compiler/parser.hpp"

#include "compiler/automaton.hpp"

#include <algorithm>
#include <deque>
#include <optional>
#include <unordered_map>

namespace zolt::compiler {
namespace {

using terminal = automaton::terminal;
using outcome = automaton::outcome;

constexpr std::size_t tokens_tried = 8;  // how far a repair is followed
constexpr std::size_t tokens_needed = 3; // how far it must get, counting the rejected token
constexpr int most_deletions = 4;
constexpr int most_recoveries = 25; // in a run; each also counts as an error, and fewer of those end it sooner
constexpr std::size_t deepest_parse_tree = 100'000; // what the recursive walks over it are sure to bear

/// What the parser knows of each class of tokens.
struct class_facts {
    token_class kind;
    support::message_taking<"s"> complaint;
    std::string_view terminal_name; ///< for the classes whose tokens become leaves
};

constexpr class_facts classes[] = {
    {token_class::reserved, message::unexpected_keyword, {}},
    {token_class::identifier, message::unexpected_word, "<IDENTIFIER>"},
    {token_class::digits, message::bad_number, "<DIGITS>"},
    {token_class::sentence, message::unexpected_word, "<SENTENCE>"},
    {token_class::string_line, message::unexpected_word, "<STRLINE>"},
    {token_class::illegal_character, message::illegal_character, {}},
    {token_class::illegal_symbol, message::illegal_symbol, {}},
    {token_class::end_of_file, message::unexpected_end, {}},
};

const class_facts& facts_of(const source_token& token) {
    return *std::ranges::find(classes, token.kind, &class_facts::kind);
}

/// A token for a repair to put in. It has no place in the source.
source_token made_up(std::string_view terminal_name) {
    const auto* found = std::ranges::find(classes, terminal_name, &class_facts::terminal_name);
    return found == std::end(classes) ? source_token{token_class::reserved, std::string(terminal_name)}
                                      : source_token{found->kind, "Dummy_Symbol_Name"};
}

/// The line that says what a repair did.
using repair_kind = support::message_taking<"s">;

struct repair {
    repair_kind kind;
    std::optional<automaton::named_terminal> added;

    bool drops_token() const { return kind != message::token_inserted; }
};

class parser {
public:
    parser(scanner& tokens, diagnostics& log, statement_handler handle)
        : tokens_(tokens), log_(log), trees_(std::move(handle)) {
        for (const auto& [name, symbol] : automaton::terminals())
            terminals_.emplace(name, symbol);
    }

    void run() {
        while (true) {
            auto& token = ahead(0);
            const bool is_leaf = !facts_of(token).terminal_name.empty();
            switch (automaton_.push(terminal_of(token), {token.at, is_leaf}, &trees_)) {
            case outcome::accepted: return;
            case outcome::too_deep: log_.fatal(message::nested_too_deeply);
            case outcome::rejected: recover(); continue;
            case outcome::shifted: break;
            }
            if (trees_.deepest() > deepest_parse_tree)
                log_.fatal(message::nested_too_deeply);
            if (is_leaf)
                trees_.add_leaf(token.kind == token_class::identifier ? form::name : form::text, std::move(token.text),
                                token.at);
            ahead_.pop_front();
        }
    }

private:
    source_token& ahead(std::size_t distance) {
        while (ahead_.size() <= distance)
            ahead_.push_back(tokens_.next());
        return ahead_[distance];
    }

    terminal terminal_of(const source_token& token) const {
        if (token.kind == token_class::end_of_file)
            return terminal::end_of_file;
        const auto name = token.kind == token_class::reserved ? token.text : facts_of(token).terminal_name;
        return name.empty() ? terminal::illegal : terminals_.at(name);
    }

    /// One mistake gets one report, however many steps it takes to get past it.
    void recover() {
        if (++recoveries_ > most_recoveries)
            log_.fatal(message::too_many_errors);
        const source_token offender = ahead(0);
        for (int deletions = 0;; ++deletions) {
            const auto found = best_repair();
            if (!found && ahead(0).kind == token_class::end_of_file) {
                if (deletions == 0)
                    log_.fatal(message::no_repair);
                log_.fatal(message::unexpected_end, offender.text);
            }
            const auto step = found.value_or(repair{message::token_deleted});
            if (deletions == 0)
                report(offender, step);
            if (!step.added && deletions == most_deletions)
                log_.fatal(message::too_many_deletions);
            if (step.drops_token())
                ahead_.pop_front();
            if (step.added)
                ahead_.push_front(made_up(step.added->name));
            if (found)
                return;
        }
    }

    void report(const source_token& offender, const repair& step) {
        const auto complaint = facts_of(offender).complaint;
        log_.syntax_error(complaint, offender.at, offender.text, step.kind,
                          step.added ? made_up(step.added->name).text : offender.text);
        // Keywords carry the structure. After a guess at that, further messages would mislead.
        if (step.added && complaint == message::unexpected_keyword)
            log_.fatal(complaint, "-- ABORTING");
    }

    std::optional<repair> best_repair() {
        std::optional<repair> best;
        std::size_t furthest = tokens_needed - 1;
        const auto consider = [&](const repair& candidate) {
            if (furthest == tokens_tried || (candidate.drops_token() && ahead(0).kind == token_class::end_of_file))
                return;
            if (const auto reached = reach(candidate); reached > furthest) {
                furthest = reached;
                best = candidate;
            }
        };
        consider({message::token_deleted});
        const auto expected = automaton_.expected();
        for (const auto kind : {repair_kind(message::token_inserted), repair_kind(message::token_replaced)})
            for (const auto& added : expected)
                consider({kind, added});
        return best;
    }

    /// How many of the tokens ahead the automaton gets past with a repair.
    std::size_t reach(const repair& candidate) {
        trial_.copy_state(automaton_);
        if (candidate.added && trial_.push(candidate.added->symbol) != outcome::shifted)
            return 0;
        const std::size_t first = candidate.drops_token();
        for (auto next = first; next < tokens_tried; ++next) {
            const auto symbol = terminal_of(ahead(next));
            if (symbol == terminal::illegal && next > first)
                return std::max(next, tokens_needed); // a mistake of its own, which no repair here could get past
            const auto result = trial_.push(symbol);
            if (result != outcome::shifted)
                return result == outcome::accepted ? tokens_tried : next;
        }
        return tokens_tried;
    }

    scanner& tokens_;
    diagnostics& log_;
    tree_builder trees_;
    automaton automaton_;
    automaton trial_;
    std::unordered_map<std::string_view, terminal> terminals_;
    std::deque<source_token> ahead_;
    int recoveries_ = 0;
};

} // namespace

void parse(scanner& tokens, diagnostics& log, statement_handler handle) {
    parser(tokens, log, std::move(handle)).run();
}

} // namespace zolt::compiler
