/*
 * Damages good JEDEC fuse maps in many small ways and checks that zoltpro programs no damaged map
 * that zoltjed refuses for its fuses or reads otherwise. mutants_of cuts a map into whole fields,
 * applies slips to copies of that cut and joins them again, and it also flips single digits and
 * cuts the text short. try_map runs zoltpro on a mutant, reads the same text through the disasm
 * library, writes the fuses read into a plain new map and compares the SVF files of the two.
 * sweep_maps picks mutants by running number, so the order in which they are made matters. Its
 * runs share one workspace, so each run first removes the results of the last.
 */
#include "tests/jtag/map_sweep.hpp"

#include "disasm/jedec_reader.hpp"
#include "lib/files/input.hpp"
#include "lib/jedec/checksum.hpp"
#include "lib/support/data_files.hpp"
#include "lib/support/text.hpp"
#include "tests/support/tool_chain.hpp"
#include "tests/support/workspace.hpp"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>

namespace zolt::test {
namespace {

using support::format;

// The part is also spelled out as "ZOLT845" in read_as_zoltjed and in written_afresh; the three
// must name the same device, or the two readings no longer concern one chip.
constexpr auto chip = device::part::zolt845;
constexpr std::string_view map_name = "counter.jed";

std::string example(const std::string& name) {
    return files::read_file(source_directory() + "/examples/" + name).value();
}

// ---------------------------------------------------------------------------------------------------------------
// The map cut into its fields, so that whole fields can be deleted, doubled and moved.

/// A field with the separators that follow it, as it stands in the file.
struct piece {
    std::string text;

    // Text without characters counts as '*', the same letter as a stray '*' that a slip puts in,
    // so neither is taken for a field of any kind in the list.
    char letter() const { return text.empty() ? '*' : text.front(); }
    /// F, C, E, U and so on; QF and QP apart.
    std::string kind() const { return letter() == 'Q' && text.size() > 1 ? text.substr(0, 2) : text.substr(0, 1); }
};

// The three parts together are the whole map, byte for byte, so joining an unchanged cut gives
// back the original text and a slip alters nothing but what it touches.
struct cut_map {
    std::string front; ///< the header, STX, the design field and the separators after it
    std::vector<piece> fields;
    std::string back; ///< ETX and all that follows it

    std::string joined() const {
        std::string text = front;
        for (const auto& field : fields)
            text += field.text;
        return text + back;
    }

    // The positions come in ascending order and hold until a field is inserted or erased; callers
    // that change the list first must ask again.
    std::vector<std::size_t> where(const std::string& kind) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].kind() == kind)
                found.push_back(i);
        return found;
    }
};

// Works on offsets: the scan's views point into map, so the distance from map.data() is the place
// in the file. Each piece runs up to the start of the next field and so keeps its line end. The
// map must scan and must end its body with ETX, since the last character of the body is taken for
// it.
cut_map cut_into_fields(const std::string& map) {
    const auto scanned = jedec::scan(map).value();
    const auto offset = [&](std::string_view part) { return static_cast<std::size_t>(part.data() - map.data()); };
    cut_map cut;
    const auto etx = offset(scanned.body) + scanned.body.size() - 1;
    std::vector<std::size_t> starts;
    for (const auto& field : scanned.fields)
        starts.push_back(offset(field.text));
    // ETX serves as the start after the last field: it bounds that field, and it gives front an
    // end even in a map without fields.
    starts.push_back(etx);
    cut.front = map.substr(0, starts.front());
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        cut.fields.push_back({map.substr(starts[i], starts[i + 1] - starts[i])});
    cut.back = map.substr(etx);
    return cut;
}

/// One slip: it changes the fields of a map.
struct slip {
    // The name is more than a label: mutants_of decides by how it begins which other slips this
    // one is paired with.
    std::string kind;
    std::function<void(cut_map&)> make;
};

/// The field's text with its letter (and the F or P of a Q) in place, its value replaced.
std::string with_value(const piece& field, const std::string& value) {
    // Keeps the '*' and the separators after it, so "F0*\r\n" with the value "1" becomes
    // "F1*\r\n". The field must still have its '*', because substr throws when find returns npos.
    const auto end = field.text.find('*');
    return field.kind() + value + field.text.substr(end);
}

std::string field_line(const std::string& text) {
    return text + "*\r\n";
}

/// Where a moved field may go: before the others, among the fuse rows, right after them, and last.
std::vector<std::pair<std::string, std::function<std::size_t(const cut_map&)>>> places() {
    // Each place is asked for when the slip runs, on the map as it then is. Without rows, the
    // places that go by rows all fall back to the end of the list.
    const auto first_row = [](const cut_map& map) {
        const auto rows = map.where("L");
        return rows.empty() ? map.fields.size() : rows.front();
    };
    const auto after_rows = [](const cut_map& map) {
        const auto rows = map.where("L");
        return rows.empty() ? map.fields.size() : rows.back() + 1;
    };
    // Every answer lies between 0 and the number of fields, so it is a valid position for an
    // insertion. With seven rows, "among the rows" is the position of the fourth, rows[3].
    return {
        {"first", [](const cut_map&) { return std::size_t{0}; }},
        {"before the rows", first_row},
        {"among the rows",
         [](const cut_map& map) {
             const auto rows = map.where("L");
             return rows.empty() ? map.fields.size() : rows[rows.size() / 2];
         }},
        {"after the rows", after_rows},
        {"before E",
         [after_rows](const cut_map& map) {
             const auto e = map.where("E");
             return e.empty() ? after_rows(map) : e.front();
         }},
        {"last", [](const cut_map& map) { return map.fields.size(); }},
    };
}

/// The values that a field of each kind is changed into.
const std::map<std::string, std::vector<std::string>>& changed_values() {
    // The keys must be spelled as piece::kind() gives them, two letters for the Q fields, since
    // field_slips looks them up by that. An empty value makes a field of the bare letter, such as
    // "F*".
    static const std::map<std::string, std::vector<std::string>> values{
        {"F", {"1", "2", "", "01", " 1", "0 0", "x"}},
        {"C", {"NoCHK", "0000", "a1ca", "A1C", "A1CA0", "A1CB", "", " A1CA", "A1 CA", "FFFF", "A1CA ", "none"}},
        {"QF", {"54097", "54129", "0", "", "x", "054096", "54096x"}},
        {"QP", {"99", "101", "", "100x"}},
        {"E", {"1", "H1", "h0", "", "01", "2", "10", "H", "A0", " 0", "H 0"}},
        {"U",
         {"1", "H0", "HFFFFFFFF", "", "A0000", "Aabcd", std::string(33, '1'), "2", "h1f", "a0000", "Aab\r\ncd", "A ab",
          "A  abcd", "Aabcdef", " H1", "H 1F", "0000\r\n1111"}},
        {"G", {"1", "2"}},
    };
    return values;
}

/// Flips the 43rd fuse of the row at 26994, or else the first of the first row, and tells by how much that changes
/// the fuse checksum.
int flip_a_fuse(cut_map& map) {
    // The map must have at least one row, since rows.front() is the fallback for a map without a
    // row at 26994.
    const auto rows = map.where("L");
    const auto chosen =
        std::ranges::find_if(rows, [&](std::size_t row) { return map.fields[row].text.starts_with("L026994 "); });
    auto& text = map.fields[chosen == rows.end() ? rows.front() : *chosen].text;
    // For "L026994 " the blank is at 7 and the first fuse at 8, so the chosen digit is at 50 and
    // its fuse is 26994 + 42 = 27036. Characters are counted here, which gives the fuse number as
    // long as nothing but digits stands between the blank and that place.
    const auto first = text.find(' ') + 1;
    const auto at = chosen == rows.end() ? text.find_first_of("01", first) : first + 42;
    const auto fuse = std::stol(text.substr(1, first - 2)) + static_cast<long>(at - first);
    text[at] = text[at] == '0' ? '1' : '0';
    // The checksum adds the fuses up in bytes, the lowest fuse as the lowest bit, so a fuse weighs
    // 2 to the power of its number modulo 8. Fuse 27036 leaves 4: setting it adds 16, clearing it
    // takes 16 away.
    return (text[at] == '1' ? 1 : -1) << fuse % 8;
}

/// Slips that any field may suffer: its '*' lost, so that the next field runs into it; a stray '*' after it; its
/// letter changed into that of a field that holds no fuses; ETX after it, as an early end.
void add_damage(std::vector<slip>& slips, const std::string& name, std::size_t at) {
    // The closures capture by value because they run long after this function has returned. The
    // position is that of the uncut base, so no slip that runs earlier on the same copy may shift
    // the fields.
    slips.push_back({name + " without its '*'", [=](cut_map& map) {
                         auto& text = map.fields[at].text;
                         text.erase(text.find('*'), 1);
                     }});
    // In the last place no field follows, so here the unended field runs into ETX instead of into
    // another letter.
    slips.push_back({name + " moved last without its '*'", [=](cut_map& map) {
                         auto moved = map.fields[at];
                         moved.text.erase(moved.text.find('*'), 1);
                         map.fields.erase(map.fields.begin() + at);
                         map.fields.push_back(moved);
                     }});
    slips.push_back({name + " followed by a stray '*'",
                     [=](cut_map& map) { map.fields.insert(map.fields.begin() + at + 1, {"*\r\n"}); }});
    // Just the first character changes, so a QF field keeps its F and becomes "DF" with the old
    // value.
    slips.push_back({name + " with the letter D", [=](cut_map& map) { map.fields[at].text.front() = 'D'; }});
    // The map's own ETX stays in the back part, so the result has two of them and the fields in
    // between stand after the first. has_fields_after_etx looks for just that.
    slips.push_back(
        {name + " followed by ETX", [=](cut_map& map) { map.fields.insert(map.fields.begin() + at + 1, {"\3"}); }});
}

std::vector<slip> field_slips(const cut_map& base) {
    std::vector<slip> slips;
    std::vector<std::string> kinds;
    // One entry for each kind, in the order of the file; of several fields of one kind the first
    // alone suffers the slips. Rows are left to row_slips.
    for (const auto& field : base.fields)
        if (field.letter() != 'L' && std::ranges::find(kinds, field.kind()) == kinds.end())
            kinds.push_back(field.kind());

    for (const auto& kind : kinds) {
        // The kinds were taken from this same base, so there is at least one field to find.
        const auto first = base.where(kind).front();
        slips.push_back({kind + " removed", [=](cut_map& map) { map.fields.erase(map.fields.begin() + first); }});
        slips.push_back({kind + " doubled",
                         [=](cut_map& map) { map.fields.insert(map.fields.begin() + first + 1, map.fields[first]); }});
        for (const auto& [where, place] : places()) {
            // place is copied into the closure because places() returns a temporary that ends with
            // the loop.
            slips.push_back({kind + " moved " + where, [=, place = place](cut_map& map) {
                                 const auto moved = map.fields[first];
                                 // The field is taken out before place is asked, so the answer
                                 // counts positions in the shortened list, the one it is inserted
                                 // into.
                                 map.fields.erase(map.fields.begin() + first);
                                 map.fields.insert(map.fields.begin() + std::min(place(map), map.fields.size()), moved);
                             }});
        }
        slips.push_back({kind + " in lower case",
                         [=](cut_map& map) { map.fields[first].text = support::to_lower(map.fields[first].text); }});
        add_damage(slips, kind, first);
        slips.push_back({kind + " letter in lower case", [=](cut_map& map) {
                             auto& text = map.fields[first].text;
                             text.front() = support::to_lower(text.front());
                         }});
        // Kinds without a list of values, such as notes or vectors, get the slips above and no
        // others.
        const auto changes = changed_values().find(kind);
        if (changes == changed_values().end())
            continue;
        for (const auto& value : changes->second) {
            slips.push_back({kind + " as " + kind + value,
                             [=](cut_map& map) { map.fields[first].text = with_value(map.fields[first], value); }});
            // The field with the new value comes second here, so the map gives the same kind
            // twice, first with its good value and then with another. This shows which of the two
            // each program goes by.
            slips.push_back({kind + " followed by " + kind + value, [=](cut_map& map) {
                                 map.fields.insert(map.fields.begin() + first + 1, {field_line(kind + value)});
                             }});
        }
    }
    // Fields that the map lacks.
    for (const auto& [kind, values] : changed_values()) {
        // Kinds that the map has were dealt with above. A lacking kind is added with each of its
        // values in each of the six places, so two values make twelve slips.
        if (std::ranges::find(kinds, kind) != kinds.end())
            continue;
        for (const auto& value : values)
            for (const auto& [where, place] : places())
                slips.push_back({kind + value + " added " + where, [=, kind = kind, place = place](cut_map& map) {
                                     map.fields.insert(map.fields.begin() + place(map), {field_line(kind + value)});
                                 }});
    }
    return slips;
}

std::vector<slip> row_slips(const cut_map& base) {
    // Every row suffers more than a dozen slips and each mutant costs runs of zoltpro, so a sample
    // stands for the rest. Of 100 rows it takes those at 0, 37 and 74, and the last one, at 99.
    constexpr std::size_t every = 37;
    const auto rows = base.where("L");
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < rows.size(); i += every)
        chosen.push_back(rows[i]);
    // The last row is taken whatever the stride, because it borders on the fields after the rows.
    // The map must have a row for this.
    chosen.push_back(rows.back());

    std::vector<slip> slips;
    for (const auto row : chosen) {
        // The number is the position among all fields of the map, not the address of the row nor
        // its count among the rows.
        const auto name = format("row %zu", row);
        slips.push_back({name + " removed", [=](cut_map& map) { map.fields.erase(map.fields.begin() + row); }});
        slips.push_back({name + " doubled",
                         [=](cut_map& map) { map.fields.insert(map.fields.begin() + row + 1, map.fields[row]); }});
        // When the row is the very last field there is nothing to swap with, and the map stays as
        // it was.
        slips.push_back({name + " swapped with the next", [=](cut_map& map) {
                             if (row + 1 < map.fields.size())
                                 std::swap(map.fields[row], map.fields[row + 1]);
                         }});
        for (const auto& [where, place] : places()) {
            slips.push_back({name + " moved " + where, [=, place = place](cut_map& map) {
                                 const auto moved = map.fields[row];
                                 map.fields.erase(map.fields.begin() + row);
                                 map.fields.insert(map.fields.begin() + std::min(place(map), map.fields.size()), moved);
                             }});
        }
        add_damage(slips, name, row);
        // The break goes in after four fuses: in "L026994 0101" the blank is at 7, the fuses begin
        // at 8 and the line end is put in at 12.
        slips.push_back({name + " split by a line end", [=](cut_map& map) {
                             auto& text = map.fields[row].text;
                             text.insert(text.find(' ') + 5, "\r\n");
                         }});
        slips.push_back({name + " in lower case",
                         [=](cut_map& map) { map.fields[row].text = support::to_lower(map.fields[row].text); }});
        // The copy follows the original, so the map gives two values for one fuse and the reading
        // depends on which row counts. The flipped digit is the last 0 or 1 of the row.
        slips.push_back({name + " doubled with a fuse flipped", [=](cut_map& map) {
                             auto copy = map.fields[row];
                             auto& digit = copy.text[copy.text.find_last_of("01")];
                             digit = digit == '0' ? '1' : '0';
                             map.fields.insert(map.fields.begin() + row + 1, copy);
                         }});
    }
    return slips;
}

// Gives a different character of the same sort, so the value changes and not the syntax: 0 and 1
// change places, 2 becomes 3, 9 becomes 0, A becomes B and F becomes A. Lower case stays lower
// case.
char flipped(char c) {
    if (c == '0' || c == '1')
        return c == '0' ? '1' : '0';
    if (support::is_digit(c))
        return c == '9' ? '0' : static_cast<char>(c + 1);
    return c == 'F' ? 'A' : c == 'f' ? 'a' : static_cast<char>(c + 1);
}

/// Slips of single characters: a digit flipped, the map cut short.
std::vector<map_mutant> character_slips(const std::string& map, const cut_map& fields) {
    constexpr std::size_t cut_stride = 211;
    constexpr std::size_t row_digits_flipped = 120;
    std::vector<map_mutant> made;
    // The position is one in the untouched map, and each flip gets its own copy of it, so every
    // mutant made here has exactly one changed character.
    const auto flip_at = [&](std::size_t at, const std::string& where) {
        auto text = map;
        text[at] = flipped(text[at]);
        made.push_back({format("digit %zu flipped (%s)", at, where.c_str()), std::move(text)});
    };

    // Runs along with the pieces as the offset of the current one in map. That works because the
    // pieces joined give the map unchanged.
    std::size_t at = 0;
    // Letters count as digits only where hexadecimal digits stand.
    const auto each_digit = [&](const std::string& text, std::size_t start, const std::string& where) {
        // The label decides which characters are flipped, so renaming "C" or "transmission
        // checksum" would leave the letters A to F of that sum untouched.
        const bool hexadecimal = where == "C" || where == "transmission checksum";
        for (std::size_t i = 0; i < text.size(); ++i)
            if (support::is_digit(text[i]) || (hexadecimal && jedec::hex_digit_value(text[i])))
                flip_at(start + i, where);
    };
    each_digit(fields.front, 0, "design field");
    at = fields.front.size();
    std::vector<std::size_t> row_starts;
    for (const auto& field : fields.fields) {
        if (field.letter() == 'L') {
            // The row is recorded before the count is tested, so the remainder of 1 picks the
            // first, eighth and fifteenth row and so on.
            row_starts.push_back(at);
            // The address of every seventh row.
            if (row_starts.size() % 7 == 1)
                for (std::size_t i = 1; i < field.text.find(' '); ++i)
                    flip_at(at + i, "row address");
        } else if (field.letter() == 'V') {
            // One vector stands for all of them.
            if (field.text.starts_with("V0001"))
                each_digit(field.text, at, "vector");
        } else {
            each_digit(field.text, at, field.letter() == 'N' ? "notes" : field.kind());
        }
        at += field.text.size();
    }
    each_digit(fields.back, at, "transmission checksum");

    // The fixed seed and the plain remainder make the same choice on every platform, since the
    // standard lays down the output of mt19937 but not that of its distributions. Mutant numbers
    // and names therefore stay the same from run to run.
    std::mt19937 random(31);
    for (std::size_t i = 0; i < row_digits_flipped; ++i) {
        // There must be at least one row, or the remainder is taken by zero.
        const auto row = row_starts[random() % row_starts.size()];
        const auto end = map.find('*', row);
        const auto first = map.find(' ', row) + 1;
        // The remainder stays below end - first, so the '*' that ends the row is never hit. One
        // fuse can be drawn twice, which makes the same mutant twice.
        flip_at(first + random() % (end - first), "fuse");
    }

    // Cut after every field but the rows, in the middle of each, and at every 211th character.
    at = fields.front.size();
    // An empty file, one that ends right after STX, and one that ends within the header or the
    // design field.
    std::vector<std::size_t> cuts{0, map.find('\2') + 1, fields.front.size() / 2};
    for (const auto& field : fields.fields) {
        // Rows are passed over but for the first and the last. Each field is cut in its middle,
        // right before its '*' and after its separators.
        if (field.letter() != 'L' || at == row_starts.front() || at == row_starts.back())
            cuts.insert(cuts.end(), {at + field.text.size() / 2, at + field.text.find('*'), at + field.text.size()});
        at += field.text.size();
    }
    // Begins one past ETX, so the first cut keeps ETX and loses the whole transmission checksum,
    // and the later ones lose part of what follows. The cut right before ETX comes from the end of
    // the last field.
    for (std::size_t i = 1; i < fields.back.size(); ++i)
        cuts.push_back(at + i);
    for (std::size_t cut = cut_stride; cut < map.size(); cut += cut_stride)
        cuts.push_back(cut);
    // The stride and the fields can give the same place, and sorting first lets unique drop each
    // repeat.
    std::ranges::sort(cuts);
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (const auto cut : cuts)
        if (cut < map.size())
            made.push_back({format("cut at %zu", cut), map.substr(0, cut)});
    return made;
}

// ---------------------------------------------------------------------------------------------------------------
// The two readings.

struct zoltjed_reading {
    // Empty when a fatal message ended the reading before the fuses were handed over; try_map then
    // has nothing to compare.
    std::optional<jedec::fuse_image> fuses;
    disasm::user_code signature;
    std::string findings;      ///< its warnings, errors and fatal messages, as "E6012 C"
    std::string fuse_refusal;  ///< why it refuses the map for its fuses or its checksum
    std::string other_refusal; ///< why else it refuses the map
};

/// The messages of one run, each on one line.
std::vector<std::string> messages_of(const std::string& log) {
    // A line end followed by blanks is a wrapped message going on, so it is joined before the
    // lines are told apart. Otherwise the patterns in judge_messages would see just the beginning
    // of a long message.
    static const std::regex wrapped("\n +");
    std::istringstream lines(std::regex_replace(log, wrapped, " "));
    std::vector<std::string> messages;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("|> "))
            messages.push_back(line);
    return messages;
}

/// Which of the reading's refusals a message is, if any.
std::string* refusal_for(const std::string& level, int number, const std::string& field, const std::string& text,
                         bool has_etx, zoltjed_reading& reading) {
    // Goes by the wording of the message. Were that changed in the message file, number 6015 would
    // be judged by its level alone, like any message not named below.
    static const std::regex sums(R"(The fuse checksum is (.*) in the file, but the fuses add up to (\w+))");
    // Stands before the test of the level, so that a wrong sum counts as a refusal even if it is
    // reported as a warning. A file that gives A1CB for fuses that add up to A1CA lands in
    // fuse_refusal, one that gives a1ca in other_refusal.
    if (std::smatch found; number == 6015 && std::regex_search(text, found, sums)) {
        const auto given = found[1].str();
        // Without a C field, or with C0000, nothing vouches for the fuses: both programs only warn.
        if (given == "not found" || given == "0000")
            return nullptr;
        // The same number in lower case: zoltjed compares the digits as text, zoltpro as a number.
        return support::to_upper(given) == found[2].str() ? &reading.other_refusal : &reading.fuse_refusal;
    }
    if (level == "WARNING")
        return nullptr;
    // Without ETX the same number falls through to the last line and counts as a refusal for the
    // fuses, since the map may then have been cut short.
    if (number == 6003 && has_etx)
        return &reading.other_refusal; // only the transmission checksum is missing, which zoltpro does not read
    if (number == 6014 || number == 6034 || number == 6013)
        return &reading.other_refusal; // the counts and the device, of which zoltpro only warns
    // The letter decides: "E6012 C" is a fuse refusal, "E6012 N" another one. A message that names
    // no letter goes with the others.
    if (number == 6012 || number == 6011)
        return !field.empty() && std::string_view("LEFCU").find(field.front()) != std::string_view::npos
                   ? &reading.fuse_refusal
                   : &reading.other_refusal;
    if (number == 6016 || number == 6018 || number == 6044)
        return &reading.other_refusal; // the test vectors, which programming does not read
    // Any error not listed above counts against the fuses. This is the strict side: if zoltpro
    // programs such a map, the sweep reports it until the number is sorted into a list.
    return &reading.fuse_refusal;
}

void judge_messages(zoltjed_reading& reading, const std::string& log, bool has_etx) {
    // An error 6012 whose text speaks of "the letter C" becomes "E6012 C". The level, the number
    // and the letter are all that is kept of a message.
    static const std::regex header(R"(\|> (WARNING|ERROR|FATAL) z(\d+) - (.*))");
    static const std::regex letter(R"(the (?:unknown )?letter (.))");
    for (const auto& message : messages_of(log)) {
        std::smatch parts;
        if (!std::regex_match(message, parts, header))
            continue;
        const auto level = parts[1].str();
        const int number = std::stoi(parts[2].str());
        const auto text = parts[3].str();
        std::smatch found;
        const auto field = std::regex_search(text, found, letter) ? found[1].str() : std::string();
        const auto what = format("%c%d%s%s", level.front(), number, field.empty() ? "" : " ", field.c_str());
        reading.findings += (reading.findings.empty() ? "" : ", ") + what;

        // Each kind of refusal keeps its first cause. A device refusal that read_as_zoltjed noted
        // before is therefore not overwritten, while findings gathers every message.
        auto* refusal = refusal_for(level, number, field, text, has_etx, reading);
        if (refusal && refusal->empty())
            *refusal = what;
    }
}

zoltjed_reading read_as_zoltjed(const std::string& map) {
    zoltjed_reading reading;
    std::ostringstream log;
    {
        // The inner block ends the message system before the log is judged below, so whatever it
        // writes until then is included.
        msgsys::MsgSys messages(log, log);
        try {
            messages.open_message_file(support::data_file_path(msgsys::message_file_name));
            messages.open_log();
            // The scan gives views into this text, so it has to live as long as file is used.
            const auto text = files::without_end_of_file_mark(map);
            // Without STX there is no scan, and the fatal message leaves the block by fatal_stop
            // before file is dereferenced.
            const auto file = jedec::scan(text);
            if (!file)
                messages.fatal(disasm::message::no_stx, std::string(map_name));
            // The device that the design field names counts only when zoltjed is not told which it is.
            msgsys::MsgSys detection(log, log);
            detection.open_message_file(support::data_file_path(msgsys::message_file_name));
            detection.open_log();
            // A stop during detection is caught here and not by the outer handler, so that the
            // fuses are still read below with the device told. What detection finds is kept in
            // other_refusal alone.
            try {
                const disasm::options own{.input = std::string(map_name)};
                if (disasm::detect_device(*file, own, detection) != chip)
                    reading.other_refusal = "another device";
            } catch (const msgsys::fatal_stop&) {
                reading.other_refusal = "no device";
            }
            // Drops what detection logged. Otherwise its messages would be judged as if they came
            // from the reading that follows.
            log.str("");
            const disasm::options chosen{.input = std::string(map_name), .device = "ZOLT845"};
            const device::model model(chip, messages);
            const disasm::job work{chosen, model, messages};
            std::ostringstream console;
            auto read = disasm::read_jedec(*file, work, console);
            // A fatal message in read_jedec skips both of these lines. The fuses then stay empty,
            // and the log still holds the message that tells why.
            reading.fuses = std::move(read.fuses);
            reading.signature = std::move(read.signature);
        } catch (const msgsys::fatal_stop&) {
        }
    }
    // Scanned again because the earlier scan ended with its block. A map that does not scan counts
    // as one without ETX.
    const auto scanned = jedec::scan(map);
    judge_messages(reading, log.str(), scanned && scanned->has_etx);
    return reading;
}

/// The map that says the fuses that zoltjed read, each in an L or E field, and its user code, with the default
/// state of `map`, which only the fuses of no field take.
std::string written_afresh(const zoltjed_reading& reading, const std::string& map) {
    // The reading must have fuses; try_map returns before this call when it has none.
    const auto& fuses = *reading.fuses;
    const auto& arch = *device::find_architecture(chip);
    constexpr int row_length = 64;
    std::string text = "\2ZOLT845 written afresh*\n";
    // Copies the first F field as it stands and no later one. A map without an F field gets none
    // here either, so both maps leave the default state to zoltpro in the same way.
    if (const auto scanned = jedec::scan(map))
        for (const auto& field : scanned->fields)
            if (field.letter() == 'F') {
                text += std::string(field.whole()) + "\n";
                break;
            }
    // Rows of 64 begin at L000000, L000064, L000128 and so on. The inner bound lets the last row
    // be shorter: an array of 100 fuses would give a row of 64 and one of 36.
    for (int row = 0; row < arch.array_fuses; row += row_length) {
        text += format("L%06d ", row);
        for (int fuse = row; fuse < std::min(row + row_length, arch.array_fuses); ++fuse)
            text += fuses[fuse] ? '1' : '0';
        text += "*\n";
    }
    // The E field takes over where the rows end, so rows and E field together give every fuse once
    // and none is left to the default.
    text += 'E';
    for (int fuse = arch.array_fuses; fuse < arch.total_fuses(); ++fuse)
        text += fuses[fuse] ? '1' : '0';
    text += "*\n";
    // The prefix tells the notation: A for text, H for hexadecimal, none for the rest. Without
    // characters no U field is written, because "U*" would be a field of its own and not the lack
    // of one.
    if (const auto& code = reading.signature; !code.characters.empty()) {
        using form = disasm::user_code::form;
        text += 'U';
        text += code.notation == form::text ? "A" : code.notation == form::hexadecimal ? "H" : "";
        text += code.characters + "*\n";
    }
    // The sum is worked out from the fuses that were read, not copied from the mutant, so a wrong
    // C field there cannot make zoltpro refuse this map.
    text += "C" + jedec::checksum_text(jedec::fuse_checksum(fuses)) + "*\n\3";
    return jedec::sealed(text);
}

struct zoltpro_run {
    int status = 0;
    std::optional<std::string> svf; ///< without the lines that hold the date
    std::string output;
};

zoltpro_run program(const workspace& folder, const std::string& map) {
    // A result left by the run before would pass for this one's: a refused map would seem to have
    // written an SVF file.
    std::filesystem::remove(folder.path("board.svf"));
    std::filesystem::remove(folder.path("counter.out"));
    folder.write(std::string(map_name), map);
    // Another build's zoltpro may stand in, to see what the sweep finds there.
    const char* other = std::getenv("MAP_SWEEP_ZOLTPRO");
    const auto result = folder.run(other ? other : "zoltpro", {"-i", "board.wch", "-s", "A"});
    // The SVF stays empty unless the file exists after the run, which try_map tells apart from the
    // exit status.
    zoltpro_run run{result.status, std::nullopt, result.output()};
    if (folder.has("board.svf")) {
        // The date changes with the time of the run, so two runs on the same fuses would differ in
        // these lines alone. The pattern takes the date after "//" with either a blank or "==> "
        // before it.
        static const std::regex date_line(R"(//(==> | )\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}\r?\n)");
        run.svf = std::regex_replace(folder.read("board.svf"), date_line, "");
    }
    return run;
}

// The values of some U slips hold line ends, which come back in the slip's name. Written as \r and
// \n they stay visible, and each disagreement keeps to one line of the report.
std::string one_line(const std::string& text) {
    std::string line;
    for (const char c : text)
        line += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    return line;
}

} // namespace

std::vector<fuse_map_example> example_fuse_maps() {
    const workspace folder;
    for (const char* name : {"counter.zbs", "counter.plc", "counter.jed"})
        folder.write(name, example(name));
    // The programs run one after the other in the same folder, and the order must stay:
    // counter.JDC is read when the last has ended. Any status but 0 throws, so that no sweep
    // starts on a map left half made.
    for (const auto& [program, words] :
         std::vector<std::pair<std::string, support::arguments>>{{"zoltpar", {"counter.zbs"}},
                                                                 {"zoltbpp", {}},
                                                                 {"zoltmin", {"-tre2tre"}},
                                                                 {"zoltsimu", {"-plc", "counter.plc"}}}) {
        const auto result = run_in_process(program, words);
        if (result.status != 0)
            throw std::runtime_error(program + " fails on counter.zbs:\n" + result.output());
    }
    // The first map comes straight from the examples and not from the folder, so nothing that the
    // programs wrote there can have changed it.
    return {{"counter.jed", example("counter.jed")}, {"counter.JDC", folder.read("counter.JDC")}};
}

// The order of the result is fixed: single characters, the flipped fuse with and without a
// matching sum, then each slip with its pairs, and the map in lower case. sweep_maps counts along
// this order, so a slip put in between shifts every later number.
std::vector<map_mutant> mutants_of(const std::string& map) {
    const auto base = cut_into_fields(map);
    auto made = character_slips(map, base);

    auto slips = field_slips(base);
    const auto rows = row_slips(base);
    slips.insert(slips.end(), rows.begin(), rows.end());
    // Starts from a fresh copy of the base each time and runs the slips in the order given. A slip
    // that moves fields may be followed only by one that looks up its field itself.
    const auto apply = [&](const std::vector<const slip*>& chosen) {
        auto changed = base;
        std::string kind;
        for (const auto* one : chosen) {
            one->make(changed);
            kind += (kind.empty() ? "" : " + ") + one->kind;
        }
        made.push_back({kind, changed.joined()});
    };
    // Looks for the C field when it runs, because it comes after another slip that may have
    // shifted the fields or removed this one.
    const slip without_checksum{"C removed", [](cut_map& changed) {
                                    if (const auto c = changed.where("C"); !c.empty())
                                        changed.fields.erase(changed.fields.begin() + c.front());
                                }};
    const slip with_a_fuse_flipped{"a fuse flipped", [](cut_map& changed) { flip_a_fuse(changed); }};
    apply({&with_a_fuse_flipped});
    // A C field that vouches for the flipped fuse: after the one that does not, before it, or in its place.
    if (const auto c = base.where("C"); !c.empty()) {
        // Flipped on a copy just to learn the change in the sum; the mutants below flip the same
        // fuse again through their own slip.
        auto flipped = base;
        const auto change = flip_a_fuse(flipped);
        const auto& own = base.fields[c.front()].text;
        // Reads the digits between the C and the '*', so "CA1CA*" gives A1CA. A change of +16
        // makes that A1DA, and -16 makes it A1BA. The cast keeps 16 bits, so the sum wraps: 0008
        // less 16 is FFF8.
        const auto given = std::stoul(own.substr(1, own.find('*') - 1), nullptr, 16);
        const auto vouching = field_line("C" + jedec::checksum_text(static_cast<std::uint16_t>(given + change)));
        // The position taken from the base still holds here, since flipping a fuse changes a digit
        // but neither adds nor removes a field.
        const slip after{"C followed by the sum of the flipped fuses", [=](cut_map& changed) {
                             changed.fields.insert(changed.fields.begin() + c.front() + 1, {vouching});
                         }};
        const slip before{"C after the sum of the flipped fuses", [=](cut_map& changed) {
                              changed.fields.insert(changed.fields.begin() + c.front(), {vouching});
                          }};
        const slip instead{"C as the sum of the flipped fuses",
                           [=](cut_map& changed) { changed.fields[c.front()].text = vouching; }};
        for (const auto* one : {&after, &before, &instead})
            apply({&with_a_fuse_flipped, one});
    }
    // Under F1 the fuses that no field gives are 1, so a field that gives no fuses shows.
    const slip with_default_one{"F as F1", [](cut_map& changed) {
                                    if (const auto f = changed.where("F"); !f.empty())
                                        changed.fields[f.front()].text = with_value(changed.fields[f.front()], "1");
                                }};
    // The name of the slip picks its pairs. "E removed" makes three mutants: alone, under F1 and
    // without the checksum. "C removed" makes two: alone and behind a flipped fuse. A slip of a
    // row makes two: alone and without the checksum.
    for (const auto& one : slips) {
        apply({&one});
        if (one.kind.starts_with("U ") || one.kind.starts_with("E "))
            apply({&with_default_one, &one});
        // Without its checksum nothing vouches for the fuses, so each slip must then show in the fuses alike.
        if (!one.kind.starts_with("C "))
            apply({&one, &without_checksum});
        // A fuse flipped behind a checksum that the slip damages or doubles.
        if (one.kind.starts_with('C'))
            apply({&with_a_fuse_flipped, &one});
    }
    // Unlike the slips in lower case above, this one takes in the header, the design field and the
    // transmission checksum too.
    made.push_back({"all in lower case", support::to_lower(map)});
    return made;
}

/// A fuse list, a C field, or an F, E or U field after the first ETX, where the fields of the map have ended: zoltjed
/// reads the map without them, and zoltpro must not program that.
bool has_fields_after_etx(const std::string& map) {
    // A field must begin the text or follow a line end or a '*', and all but a row need their own
    // '*'. A transmission checksum such as C0DE right after ETX is thus not taken for a C field,
    // while "C0DE*" is.
    static const std::regex field(
        R"((^|[\n*])\s*(L\s*\d|C\s*[0-9A-Fa-f]+\s*\*|F\s*[01]\s*\*|[EU]\s*(H\s*[0-9A-Fa-f][0-9A-Fa-f\s]*|[01][01\s]*)\*))");
    // The first ETX counts, so one put in early by a slip turns the map's remaining fields into
    // fields after the end.
    const auto etx = map.find('\3');
    return etx != std::string::npos && std::regex_search(map.substr(etx + 1), field);
}

map_outcome try_map(const workspace& folder, const std::string& map) {
    map_outcome outcome;
    // The SVF is read into the result at once, which is why the second run below can write
    // board.svf anew in the same folder.
    const auto programmed = program(folder, map);
    const auto reading = read_as_zoltjed(map);
    outcome.programmed = programmed.status == 0;
    outcome.refused_by_zoltjed = !reading.fuse_refusal.empty();
    // Set only when the fuses themselves are not in doubt, so a mutant is counted as refused or as
    // objected to, but not as both.
    outcome.zoltjed_objects = !outcome.refused_by_zoltjed && !reading.other_refusal.empty();
    outcome.zoltjed_stopped = !reading.fuses;

    const auto disagree = [&](const std::string& why) {
        outcome.disagreement = why + "; zoltjed: " + (reading.findings.empty() ? "nothing" : reading.findings);
    };
    // zoltpro may be stricter than zoltjed: a map that it refuses is no disagreement, unless it
    // ends with an error and still leaves an SVF file behind.
    if (!outcome.programmed) {
        if (programmed.svf)
            disagree("zoltpro ends " + std::to_string(programmed.status) + " and writes an SVF file");
        return outcome;
    }
    // The comma runs disagree, which fills in outcome, and then returns outcome.
    if (outcome.refused_by_zoltjed)
        return disagree("zoltpro programs a map that zoltjed refuses (" + reading.fuse_refusal + ")"), outcome;
    if (has_fields_after_etx(map))
        return disagree("zoltpro programs a map whose fields go on after ETX"), outcome;
    // When zoltjed stopped for a reason that zoltpro need not share, there are no fuses to compare
    // and the case is left at that. Without any such reason the stop itself is the disagreement.
    if (!reading.fuses) {
        if (reading.other_refusal.empty())
            disagree("zoltjed stops on the map, zoltpro programs it");
        return outcome;
    }
    if (!programmed.svf)
        return disagree("zoltpro ends 0 without an SVF file"), outcome;
    // Both SVF files come from the same zoltpro, so they can differ through the fuses and the user
    // code but not through the way they are written.
    const auto afresh = written_afresh(reading, map);
    const auto fresh = program(folder, afresh);
    // MAP_SWEEP_KEEP names a folder for the two maps and their results. The file names are fixed,
    // so each further difference overwrites the last; MAP_SWEEP_ONLY narrows the sweep to the
    // mutant wanted.
    if (const char* keep = std::getenv("MAP_SWEEP_KEEP"); keep && fresh.svf != programmed.svf) {
        files::write_file(std::string(keep) + "/mutant.jed", map);
        files::write_file(std::string(keep) + "/afresh.jed", afresh);
        files::write_file(std::string(keep) + "/mutant.svf", programmed.svf.value_or(programmed.output));
        files::write_file(std::string(keep) + "/afresh.svf", fresh.svf.value_or(fresh.output));
    }
    // A refusal here means that zoltpro does not accept what zoltjed read, even with a matching
    // checksum. The output is cut to 300 characters to keep the report short.
    if (fresh.status != 0)
        disagree("zoltpro refuses the map written afresh from zoltjed's fuses: " + fresh.output.substr(0, 300));
    else if (fresh.svf != programmed.svf)
        disagree("zoltpro programs otherwise than zoltjed reads");
    return outcome;
}

map_sweep_figures sweep_maps(const std::vector<fuse_map_example>& maps, std::size_t stride, std::size_t first) {
    const workspace folder;
    // Written once for the whole sweep, since each run of zoltpro reads it and replaces just the
    // map.
    folder.write("board.wch", example("board.wch"));
    map_sweep_figures figures;
    // Counts on through all maps and does not begin anew with each, so a number stands for one
    // mutant of the whole sweep.
    std::size_t index = 0;
    for (const auto& [name, text] : maps) {
        for (const auto& mutant : mutants_of(text)) {
            // The index has already moved on in the second test, hence the 1 taken off. With first
            // 2 and stride 3, the mutants 2, 5, 8 and so on are tried; sweeps with first 0, 1 and
            // 2 together try each mutant once. The stride must not be 0.
            if (index++ < first || (index - 1 - first) % stride != 0)
                continue;
            // Looks for the text anywhere in "map, slip", among the mutants that the stride has
            // let through. To be sure of meeting a given one, sweep with first 0 and stride 1.
            if (const char* only = std::getenv("MAP_SWEEP_ONLY");
                only && (name + ", " + mutant.kind).find(only) == std::string::npos)
                continue;
            // Counts the mutants tried, not those skipped, so it equals programmed and
            // refused_by_zoltpro added together.
            ++figures.made;
            const auto outcome = try_map(folder, mutant.text);
            figures.programmed += outcome.programmed ? 1 : 0;
            figures.refused_by_zoltpro += outcome.programmed ? 0 : 1;
            figures.refused_by_zoltjed += outcome.refused_by_zoltjed ? 1 : 0;
            figures.zoltjed_objects += outcome.zoltjed_objects ? 1 : 0;
            figures.zoltjed_stopped += outcome.zoltjed_stopped ? 1 : 0;
            if (!outcome.disagreement.empty())
                figures.disagreements.push_back(one_line(name + ", " + mutant.kind + ": " + outcome.disagreement));
        }
    }
    return figures;
}

} // namespace zolt::test
