/*
 * Drives the parser over the source and hands each finished statement to the header, to the STRING
 * definitions or to the block being built. One block is open at a time: the next head, or the end
 * of the source, finishes it and moves it into the design. What the blocks have in common travels
 * in `shared_`, of which the known names are cleared between blocks while the stage flags add up
 * to the end. Lines are listed as statements are completed, so messages come out close behind the
 * parsing.
 */
#include "compiler/compilation.hpp"

#include "compiler/devices.hpp"
#include "compiler/parser.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/file_names.hpp"

#include <algorithm>

namespace zolt::compiler {
namespace {

struct header_item {
    token keyword;
    support::message_taking<""> if_missing;
    support::message_taking<""> if_repeated;
};

// Missing items are warned of, and added to the header, in this order.
constexpr header_item header_items[] = {
    {token::title, message::no_title, message::second_title},
    {token::pattern, message::no_pattern, message::second_pattern},
    {token::revision, message::no_revision, message::second_revision},
    {token::author, message::no_author, message::second_author},
    {token::company, message::no_company, message::second_company},
    {token::date, message::no_date, message::second_date},
};

bool has_equations(const tree::block& block) {
    const auto* section = block.find_section(token::equations);
    return section && !section->items.empty();
}

} // namespace

compilation::compilation(std::string_view source, const support::device_table& devices, diagnostics& log)
    : log_(log), lines_(source, log), names_(log), shared_{log, devices, names_} {}

// There are two ways to fail: a fatal message throws and ends the parse at once, while a queued
// error lets it run on and the finished design is dropped at the end.
std::optional<tree::design> compilation::run(std::string design_name) {
    design_.header.name = tree::design_line_name(design_name);
    try {
        scanner tokens(lines_);
        parse(tokens, log_, [this](syntax_node statement) { dispatch(std::move(statement)); });
        finish_design();
    } catch (const compilation_stopped&) {
        return std::nullopt;
    }
    return log_.failed() ? std::nullopt : std::optional(std::move(design_));
}

void compilation::dispatch(syntax_node statement) {
    // Taken now, because `add` is given the statement by move.
    const int last_line = last_place(statement).line;
    switch (statement.shape) {
    case form::header: read_header(statement); break;
    case form::head: begin_block(statement); break;
    case form::strings: define_strings(statement); break;
    default: block_->add(std::move(statement));
    }
    log_.list_before(last_line);
}

void compilation::read_header(const syntax_node& header) {
    has_header_ = true;
    auto& items = design_.header.items;
    const auto is_given = [&](token keyword) { return std::ranges::count(items, keyword, &tree::node::token) != 0; };
    items.clear();
    for (const auto& line : header.children) {
        // The first of two equal items stays, and the later one is only reported.
        if (is_given(line.code))
            log_.error(std::ranges::find(header_items, line.code, &header_item::keyword)->if_repeated, line.at);
        else
            items.push_back(tree::leaf(line.code, line[0].text));
    }

    auto last_line = last_place(header);
    // Column 0 makes `print_first_queued` leave out the marker, as a missing item has no place to
    // point at.
    last_line.column = 0;
    for (const auto& item : header_items) {
        if (!is_given(item.keyword)) {
            log_.warning(item.if_missing, last_line);
            items.push_back(tree::leaf(item.keyword));
        }
    }
}

// The order matters: `end_block` first adds the previous block to the design, so that the span
// given to the new builder includes it. The header is asked about only at the first head, since
// `block_` stays filled from then on.
void compilation::begin_block(const syntax_node& head) {
    if (block_)
        end_block();
    else if (!has_header_)
        log_.warning_now(message::no_header);
    block_.emplace(head, design_.blocks, shared_);
}

void compilation::end_block() {
    design_.blocks.push_back(block_->finish());
    // Must follow `finish`, whose checks may still need the names. The next block then starts
    // without signals.
    shared_.known = scope();
    names_.end_block();
}

void compilation::define_strings(const syntax_node& statement) {
    for (const auto& definition : statement.children) {
        const auto& name = definition[0];
        // Only signals of the current block count here, because `end_block` empties the scope.
        if (shared_.known.signals.contains(name.text)) {
            log_.error(message::signal_as_string, name.at, name.text);
        } else if (definition.children.size() == 1) {
            log_.error(message::string_without_text, name.at, name.text);
        } else {
            std::vector<std::string> lines;
            for (const auto& line : definition[1].children)
                lines.push_back(line.text);
            lines_.define(name.text, std::move(lines));
        }
    }
}

void compilation::finish_design() {
    end_block();
    // Copied after the last block has ended, so that whatever it marked is included. The marks
    // below go to the header's copy.
    auto& flags = design_.header.flags = shared_.flags;
    if (flags.pending(tree::stage::expand))
        flags.mark_pending(tree::stage::minimize);
    else if (!has_equations(design_.top()))
        flags.mark_done(tree::stage::minimize);

    // The closing warning is printed at once, so the queued messages and the remaining lines must
    // go out before it.
    log_.flush();
    if (design_.top().device_code == device_code::with_caution && has_equations(design_.top()))
        log_.long_warning_now(support::message_run<message::device_caution_first, message::device_caution_last>::all);
}

} // namespace zolt::compiler
