/*
 * Builds a text with one character for each pin from the present node values and adds it to the
 * JEDEC copy, either at each step or, with compression, only when something must not be lost.
 * Buried vectors and node notes use the same characters for macrocells. `copy_` is the switch for
 * all output: it becomes null at the limit or in `finish`, and whatever uses it has to test
 * `writing` first. Around a clock pulse the order is `note_disabled_outputs`, `end_step`,
 * `end_clock_with_disabled_outputs`.
 */
#include "simulator/outputs/test_vectors.hpp"

#include "simulator/basics/messages.hpp"

namespace zolt::simulator {
namespace {

constexpr char digit_for(bool high) {
    return high ? '1' : '0';
}

constexpr bool is_preload(vector_kind kind) {
    return kind == vector_kind::preload || kind == vector_kind::buried_preload;
}

/// For a register that the vector leaves alone.
constexpr char untouched(vector_kind kind) {
    return kind == vector_kind::buried_preload ? 'R' : 'X';
}

constexpr bool is_pulse(char c) {
    return c == 'C' || c == 'K';
}

/// A buried vector begins with its kind and its place among the vectors of one statement.
constexpr std::size_t buried_heading = 2;

} // namespace

test_vectors::test_vectors(const circuit& model, jedec_copy* copy, vector_options options, support::reporter& log)
    : model_(model), copy_(copy), options_(options), log_(log), width_(model.signals.physical_pins()),
      driven_(model.signals.highest() + 1), applied_while_disabled_(driven_.size()), current_(width_, 'X'),
      previous_(current_), last_written_(current_) {
    for (int signal = 1; signal <= model.signals.last_declared(); ++signal)
        if (model.signals[signal].direction == direction::three_state)
            three_state_outputs_.push_back(signal);
}

char test_vectors::character(int signal, logic value, vector_kind kind) const {
    if (model_.signals[signal].is_supply())
        return 'N';
    // A level noted before the clock pulse takes precedence over the present value, which the
    // pulse may already have changed.
    if (const char applied = applied_while_disabled_[signal])
        return driven_[signal] ? applied : 'X';

    switch (strong(value)) {
    case logic::high: return level_character(signal, true, kind);
    case logic::low: return level_character(signal, false, kind);
    case logic::floating: return 'Z';
    case logic::clash: return '?';
    case logic::pulse: return 'C';
    case logic::inverted_pulse: return 'K';
    case logic::preload: return 'P';
    case logic::rising_edge: return 'U';
    case logic::falling_edge: return 'D';
    default: return untouched(kind);
    }
}

char test_vectors::level_character(int signal, bool high, vector_kind kind) const {
    const auto& own = model_.signals[signal];
    const auto& device = model_.device;
    const bool is_output = own.direction == direction::three_state || own.direction == direction::output;
    const char expected = high != model_.is_complemented(signal) ? 'H' : 'L';

    if (kind == vector_kind::buried_test)
        return expected;
    // This has to precede the test for outputs: a disabled output is driven from outside, so it
    // gets '0' or '1' and not 'H' or 'L'.
    if (model_.is_disabled(signal))
        return driven_[signal] || is_preload(kind) ? digit_for(high) : 'X';
    if (is_output && !is_open(model_.nodes.pin(signal).value))
        return is_preload(kind) ? untouched(kind) : expected;
    if (!is_preload(kind))
        return driven_[signal] ? digit_for(high) : 'X';

    const bool inverting = model_.inverted_at_pin(signal);
    if (is_output && (device.preload_model_2 || (device.preload_model_3 && inverting)))
        return digit_for(!high);
    // Only a buried preload allows for the inversion at the pin: a high level behind an inverting
    // output is loaded as '0'.
    return own.is_unused() ? 'X' : digit_for(high != (kind == vector_kind::buried_preload && inverting));
}

void test_vectors::build_current(vector_kind kind) {
    for (int pin = 1; pin <= std::ssize(current_); ++pin)
        current_[pin - 1] = character(pin, model_.nodes.pin(pin).value, kind);
}

/// A step with a failed check makes no vector: the chip would pass it only by being wrong.
void test_vectors::emit(std::string& vector) {
    // This changes the caller's text, so under compression the later comparisons see the 'X' as
    // well.
    if (vector.find('P') != std::string::npos)
        std::ranges::replace(vector, 'Z', 'X');
    // The limit is tested here too, because `compress` can emit twice before `check_limit` runs.
    if (vector.find('?') == std::string::npos && copy_->vector_count() < options_.limit)
        copy_->add_vector(vector);
}

void test_vectors::check_limit() {
    // With a limit of 100 this acts right after vector 100, when the next number is 101. The null
    // copy then makes `next_number` 0, so the warning is not repeated.
    if (next_number() > options_.limit) {
        log_.warning(message::vector_limit_reached, options_.limit);
        copy_ = nullptr;
    }
}

void test_vectors::end_step(vector_kind kind) {
    if (!writing())
        return;
    build_current(kind);
    if (options_.compressed)
        compress();
    else
        emit(current_);
    if (options_.node_notes)
        write_node_notes(kind);
    // This comes last because it may clear `copy_`, which the notes still need.
    check_limit();
}

/// Input changes gather until an output answers, a clock acts, or one of them would hide another.
void test_vectors::compress() {
    const auto any_pin = [&](bool of_inputs, const auto& differs) {
        for (std::size_t i = 0; i < width_; ++i) {
            const int pin = static_cast<int>(i) + 1;
            const auto way = model_.signals[pin].direction;
            const bool is_input =
                way == direction::input || (way == direction::three_state && is_open(model_.nodes.pin(pin).value));
            if (is_input == of_inputs && differs(i))
                return true;
        }
        return false;
    };

    // Such a vector is written at once. All three texts are then equal, so the tests below find no
    // change.
    for (const char* action : {"CK", "U", "D", "P"}) {
        if (current_.find_first_of(action) != std::string::npos) {
            emit(current_);
            last_written_ = previous_ = current_;
        }
    }
    // If an input was written as '0', went to '1' unwritten and is now '0' again, the '1' would
    // vanish, so the held vector goes out first.
    if (any_pin(true, [&](std::size_t i) { return last_written_[i] != previous_[i] && previous_[i] != current_[i]; })) {
        emit(previous_);
        last_written_ = previous_;
    }
    if (any_pin(false, [&](std::size_t i) { return previous_[i] != current_[i]; })) {
        emit(current_);
        last_written_ = current_;
    }
    // Where `last_written_` now differs from this text, changes are still held back.
    previous_ = current_;
}

void test_vectors::finish() {
    // Without compression both texts keep their initial 'X's, so nothing is added here.
    if (writing() && last_written_ != previous_)
        emit(previous_);
    copy_ = nullptr;
}

void test_vectors::write_node_notes(vector_kind kind) {
    std::string values;
    for (int signal = model_.signals.physical_pins() + 1; signal <= model_.signals.last_named(); ++signal)
        values += character(signal, model_.nodes.pin(signal).value, kind);
    if (std::exchange(node_values_, values) == values)
        return;

    std::size_t next = 1; // the first node is the global one, which has no macrocell
    for (int index = 0; next < values.size(); ++index) {
        auto note = "T" + std::to_string(index);
        // At least one character is taken each time, so the loop ends even at a tiny width. At
        // width 24, T0 holds 22 values and T10 holds 21.
        const auto room = std::max(width_, note.size() + 1) - note.size();
        note += values.substr(next, room);
        next += room;
        note.resize(width_, 'N');
        copy_->add_note(note);
    }
}

bool test_vectors::note_disabled_outputs() {
    bool any = false;
    for (const int signal : three_state_outputs_) {
        const auto level = strong(model_.nodes.pin(signal).value);
        if (model_.is_disabled(signal) && is_definite(level)) {
            applied_while_disabled_[signal] = digit_for(level == logic::high);
            any = true;
        }
    }
    return any;
}

void test_vectors::end_clock_with_disabled_outputs() {
    // Cleared even when nothing is written, and before the rebuild below, which must see the real
    // values.
    for (const int signal : three_state_outputs_)
        applied_while_disabled_[signal] = 0;
    if (!writing() || options_.compressed)
        return;
    const auto clocked = current_;
    build_current(vector_kind::ordinary);
    // A clock pin shows its resting level again after the pulse, which is no change: "C0X" matches
    // "00X" but not "00H".
    const auto same_but_for_clock = [](char before, char now) { return before == now || is_pulse(before); };
    if (!std::ranges::equal(clocked, current_, same_but_for_clock)) {
        emit(current_);
        check_limit();
    }
}

/// The place of a signal's macrocell in the vectors of one statement, taken as one text.
std::optional<std::size_t> test_vectors::buried_position(int signal) const {
    const auto& device = model_.device;
    const int pins = model_.signals.physical_pins();
    const auto& members = model_.signals[signal].cell_nodes;
    // A pin stands for the first of its cell nodes; without one the result is 0, which has no
    // position.
    int cell = signal > pins ? signal : members.empty() ? 0 : members.front();

    if (device.family == series::zolt5) {
        cell -= pins + 1;
    } else if (device.family == series::zolt6 || device.family == series::zolt8) {
        // With 32 I/O pins, cell 2 becomes 1, cell 4 becomes 2 and cell 3 becomes 33.
        cell -= pins;
        // The macrocells of the I/O pins, which have the even numbers, come before the others.
        if (cell > 0 && (device.family == series::zolt6 || cell <= 2 * device.io_pins))
            cell = cell / 2 + (cell % 2 != 0 ? device.io_pins : 0);
    }
    if (cell <= 0 || width_ <= buried_heading)
        return std::nullopt;
    const auto place = static_cast<std::size_t>(cell) - 1;
    const auto per_vector = width_ - buried_heading;
    // At width 44 each vector holds 42 cells, so cell 43 has place 42 and lands at 46, just after
    // the heading of the second vector.
    return place / per_vector * width_ + place % per_vector + buried_heading;
}

void test_vectors::write_buried(vector_kind kind, operand_list signals) {
    constexpr std::size_t highest_digit = 3;
    if (!writing())
        return;
    const std::size_t count = model_.device.buried_vector_count;
    // Headings and cells fill the vectors without a gap: two vectors, 32 I/O pins and width 44
    // give 68 characters, which are the whole first vector and 24 of the second. The rest is 'N'.
    std::string frame(count * (buried_heading + model_.device.io_pins), untouched(kind));
    frame.resize(count * width_, 'N');

    bool any = false;
    for (const auto& named : signals) {
        if (named.signal == 0 || named.signal > model_.signals.last_position())
            continue;
        any = true;
        auto value = model_.nodes.pin(named.signal).value;
        // A floating pin hides its register, so the stored value is taken instead.
        if (const node* storage = model_.storage_of(named.signal); storage && value == logic::floating)
            value = storage->held;
        if (const auto position = buried_position(named.signal); position && *position < frame.size())
            frame[*position] = character(named.signal, value, kind);
    }

    // `writing` is tested each time because `check_limit` may end the output between two vectors.
    for (std::size_t index = 0; any && index < count && writing(); ++index) {
        auto vector = frame.substr(index * width_, width_);
        const auto letter = kind == vector_kind::buried_preload ? "B" : "T";
        // The digit stays at 3 from the fourth vector on, which keeps the heading two characters
        // long.
        vector.replace(0, buried_heading, letter + std::to_string(std::min(index, highest_digit)));
        emit(vector);
        check_limit();
    }
}

} // namespace zolt::simulator
