// State encoding. No bit that the designer gave is changed. Open bits are filled so as to avoid the codes in use,
// states that still share a code are told apart by added bits, and the states without any code take the lowest that
// remain. Codes are counted in plain binary; no attempt is made to choose them for small equations.

#include "expander/expansion.hpp"

#include <algorithm>
#include <bit>
#include <set>

namespace zolt::expander {
namespace {

/// A code with its open fields among the first `bits` filled by the digits of `value`, the lowest first.
cube filled(cube code, std::size_t bits, std::uint64_t value) {
    for (std::size_t bit = 0; bit < bits; ++bit) {
        if (code[bit] == field::open) {
            code.set(bit, value & 1 ? field::high : field::low);
            value >>= 1;
        }
    }
    return code;
}

std::size_t given_bits(const state* coded) {
    return static_cast<std::size_t>(std::popcount(coded->code.tested_fields()));
}

/// The states of each code, in the order in which they got it.
using code_owners = std::map<cube, std::vector<state*>>;

/// The first completion that is free, or else the last one.
cube completed(const state* partial, std::size_t bits, const code_owners& owners) {
    const auto last = (std::uint64_t{1} << (bits - given_bits(partial))) - 1;
    std::uint64_t value = 0;
    while (value < last && owners.contains(filled(partial->code, bits, value)))
        ++value;
    return filled(partial->code, bits, value);
}

code_owners complete_given_codes(expansion& work) {
    const auto bits = work.machine.state_bits.size();
    code_owners owners;
    std::vector<state*> partial;
    for (auto& each : work.machine.states) {
        if (each.code.is_universal())
            continue;
        if (given_bits(&each) == bits) {
            owners[each.code].push_back(&each);
        } else {
            work.log.warning(message::partial_code, each.name);
            partial.push_back(&each);
        }
    }
    std::ranges::stable_sort(partial, {}, given_bits);
    for (state* each : partial) {
        each->code = completed(each, bits, owners);
        owners[each->code].push_back(each);
    }
    return owners;
}

void separate(const code_owners& owners, std::size_t bits) {
    for (const auto& entry : owners) {
        std::uint64_t value = 0;
        for (state* owner : entry.second)
            owner->code = filled(owner->code, bits, value++);
    }
}

void give_free_codes(std::vector<state>& states, std::size_t bits) {
    std::set<cube> used;
    for (const auto& each : states)
        used.insert(each.code);
    std::uint64_t value = 0;
    for (auto& each : states) {
        each.has_code = true;
        if (bits == 0 || !each.code.is_universal())
            continue;
        do
            each.code = filled(cube(), bits, value++);
        while (used.contains(each.code));
    }
}

} // namespace

std::size_t bits_needed(std::size_t states) {
    return states < 2 ? 0 : static_cast<std::size_t>(std::bit_width(states - 1));
}

std::size_t encode_states(expansion& work) {
    const auto owners = complete_given_codes(work);
    const auto given = work.machine.state_bits.size();
    auto bits = std::max(given, bits_needed(work.machine.states.size()));
    for (const auto& entry : owners)
        bits = std::max(bits, given + bits_needed(entry.second.size()));
    if (bits > cube::width)
        work.log.fatal(message::too_many_state_bits);
    separate(owners, bits);
    give_free_codes(work.machine.states, bits);
    return bits;
}

} // namespace zolt::expander
