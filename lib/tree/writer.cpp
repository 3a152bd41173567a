#include "lib/tree/writer.hpp"

#include "lib/files/output.hpp"
#include "lib/tree/file_format.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace zolt::tree {
namespace {

constexpr int block_level = 1; // also the header's
constexpr int part_level = 2;

/// Blanks between the fields of a line.
struct gaps {
    int with_text = 1;
    std::optional<int> without_text; ///< when it differs
};

bool is_structured(token statement) {
    return statement == token::if_statement || statement == token::for_statement ||
           statement == token::while_statement || statement == token::statement_group;
}

class writer {
public:
    explicit writer(const tree_style& style) : style_(style) {}

    std::string write(const design& whole) && {
        write_header(whole.header);
        for (const auto& each : whole.blocks)
            write_block(each);
        return std::move(out_);
    }

private:
    void write_header(const design_header& header) {
        auto letters = header.flags.letters;
        if (style_.first_flag != 0)
            letters[0] = style_.first_flag;
        letters[2] = style_.keeps_third_flag && header.flags.third_flag() ? stage_flags::waiting : stage_flags::done;
        out_ += header.name;
        blanks(style_.name_gap);
        out_.append(letters.begin(), letters.end()) += '\n';

        fields(block_level, header.value, 1);
        if (style_.blank_after_bare_token || style_.blank_after_header_value)
            blanks(1);
        out_ += '\n';
        for (std::size_t i = 0; i < header.items.size(); ++i) {
            const auto& item = header.items[i];
            fields(block_level, static_cast<int>(item.token), 1);
            out_ += ' ';
            if (style_.copies_header_indents && i < header.indents.size())
                out_ += header.indents[i];
            (out_ += cut_after_blanks(item.text)) += '\n';
        }
        marker(end_marker::header, 1);
    }

    void write_block(const block& each) {
        write_head(each, each.is_macro ? token::macro : token::chip);
        for (const auto& head : each.further_heads)
            write_head(head, token::chip);
        for (const auto& members : each.groups)
            write_part(token::group, {members.name}, members.members, end_marker::group, style_.group_end_gap);
        for (const auto& use : each.macrefs) {
            const bool last = &use == &each.macrefs.back() && !each.signature;
            write_part(token::macref, {use.macro, use.instance}, use.arguments, end_marker::macref,
                       last ? style_.last_macref_end_gap : 1);
        }
        if (each.signature)
            write_part(token::signature, {*each.signature}, {}, end_marker::signature);
        if (each.collector)
            write_part(token::collector, {*each.collector}, {}, end_marker::collector);
        for (const auto& part : each.sections)
            write_section(part);
        marker(each.is_macro ? end_marker::macro : end_marker::design, style_.marker_gap);
    }

    void write_head(const block_head& head, token keyword) {
        line(block_level, keyword);
        line(part_level, token::identifier, head.name);
        if (head.device_code == 0)
            line(part_level, token::identifier, head.type_name);
        else
            line(part_level, token{head.device_code}, head.pin_count == 0 ? "" : std::to_string(head.pin_count));
        const bool floating = head.has_floating_lists();
        write_declarations(head.positions, floating ? style_.marker_gap : style_.last_list_gap);
        if (floating) {
            write_declarations(head.floating_pins, style_.marker_gap);
            write_declarations(head.floating_nodes, style_.last_list_gap);
        }
    }

    void write_declarations(const std::vector<declaration>& list, int end_gap) {
        for (const auto& declared : list) {
            int level = part_level;
            if (declared.inverted)
                line(level++, token::not_op);
            write_tree(name_node(declared.name), level++, {});
            for (const auto attribute : {declared.storage, declared.output})
                if (attribute != token::none)
                    line(level, attribute);
            if (!declared.pair.empty())
                line(level, token::pair, declared.pair);
        }
        marker(end_marker::declarations, end_gap);
    }

    void write_part(token keyword, std::initializer_list<std::string_view> names, const std::vector<node>& members,
                    end_marker end, int end_gap = 1) {
        if (keyword == token::group && style_.blank_after_group) {
            fields(part_level, static_cast<int>(keyword), 1);
            out_ += " \n";
        } else {
            line(part_level, keyword);
        }
        for (const auto name : names)
            line(part_level + 1, token::identifier, name);
        for (const auto& member : members)
            write_tree(member, part_level + 1, {});
        marker(end, end_gap);
    }

    void write_section(const section& part) {
        const auto* form = form_of_section(part.kind);
        if (!form)
            throw std::invalid_argument("no such kind of section");
        line(form->level, part.kind, part.text);
        for (const auto& name : part.heading)
            write_machine_name(name, form->level + 1, gaps_in(part.kind, name.token));
        for (const auto& item : part.items)
            write_tree(item, form->level, gaps_in(part.kind, item.token));
        if (form->end)
            marker(*form->end, style_.marker_gap);
    }

    /// The signals that follow a machine's name stand two levels below it, one below the name's own index.
    void write_machine_name(const node& name, int level, const gaps& spacing) {
        line(level, name.token, name.text, spacing);
        for (const auto& below : name.children)
            write_tree(below, is_literal(below.token) ? level + 1 : level + 2, spacing);
    }

    gaps gaps_in(token section_kind, token item) const {
        if (section_kind == token::equations && !is_minimize_mark(item))
            return {.with_text = style_.equation_gap};
        if (section_kind == token::state)
            return {.with_text = 1, .without_text = style_.bare_state_gap};
        if (section_kind == token::simulation && is_structured(item))
            return {.with_text = style_.structured_simulation_gap};
        return {};
    }

    void write_tree(const node& root, int level, const gaps& spacing) {
        if (root.token == token::else_keyword)
            return; // in the file an ELSE part is known by its place
        if (level > deepest_level)
            throw files::write_error("the design tree", "an expression has more terms than the format can hold");
        line(level, root.token, root.text, spacing);
        for (const auto& child : root.children)
            write_tree(child, level + 1, spacing);
    }

    void line(int level, token kind, std::string_view text = {}, gaps spacing = {}) {
        const int gap = text.empty() ? spacing.without_text.value_or(spacing.with_text) : spacing.with_text;
        fields(level, static_cast<int>(kind), gap);
        if (!text.empty() || style_.blank_after_bare_token)
            blanks(gap);
        (out_ += cut(text)) += '\n';
    }

    void marker(end_marker end, int gap) {
        fields(static_cast<int>(end), static_cast<int>(end), gap);
        out_ += '\n';
    }

    void fields(int level, int code, int gap) {
        number(level);
        blanks(gap);
        number(code);
    }

    void number(int value) {
        char digits[16];
        out_.append(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
    }

    void blanks(int count) { out_.append(static_cast<std::size_t>(count), ' '); }

    static std::string_view cut(std::string_view text) { return text.substr(0, longest_text); }

    /// A header text keeps the blanks that it begins with, as the source has them. Readers skip those, so the limit
    /// counts from its first character after them.
    static std::string cut_after_blanks(std::string_view text) {
        const auto first = std::min(text.find_first_not_of(" \t"), text.size());
        return std::string(text.substr(0, first)).append(cut(text.substr(first)));
    }

    const tree_style& style_;
    std::string out_;
};

} // namespace

std::string design_text(const design& whole, const tree_style& style) {
    return writer(style).write(whole);
}

void write_design(const design& whole, const std::string& path, const tree_style& style) {
    files::write_file(path, design_text(whole, style));
}

} // namespace zolt::tree
