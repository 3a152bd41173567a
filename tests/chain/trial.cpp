#include "tests/chain/trial.hpp"

#include "lib/files/output.hpp"
#include "tests/chain/generator.hpp"
#include "tests/chain/source_text.hpp"

#include <algorithm>

namespace zolt::chain {
namespace {

using support::arguments;

const std::map<uncovered, arguments> uncovered_options = {
    {uncovered::free, {}}, {uncovered::by_first_form, {"-DC0"}}, {uncovered::zero, {"-DC0", "-AH"}}};

const std::map<polarity, arguments> polarity_options = {{polarity::as_written, {}},
                                                        {polarity::high, {"-ah"}},
                                                        {polarity::low, {"-al"}},
                                                        {polarity::smaller, {"-ao"}},
                                                        {polarity::smaller_by_target, {"-ao", "-con"}}};

/// A register node that copies a pin, or that has the equation of one, is made one cell with it on request. It then
/// takes on the pin's clock, set and reset, which is right for the twins that the generator makes and for nothing else.
bool may_pair_by_chance(const design& subject, const std::vector<statement>& statements) {
    return std::ranges::any_of(statements, [&](const statement& one) {
        if (one.kind != construct::assignment)
            return std::ranges::any_of(one.branches,
                                       [&](auto& each) { return may_pair_by_chance(subject, each.body); });
        const auto& own = subject.signals[one.assigned.subject.signals[0]];
        const auto* value = &one.value;
        while (value->op == operation::invert)
            value = &value->parts[0];
        const bool is_sample = value->op == operation::read && own.samples == value->subject.signals[0];
        return own.is_node && own.is_register() && !is_sample && one.assigned.input < port::clock &&
               value->parts.empty();
    });
}

test::chain_options modes_of(const design& subject) {
    return {.post_processor = uncovered_options.at(subject.uncovered_mode),
            .minimiser = polarity_options.at(subject.polarity_mode)};
}

/// Those that the design goes by, and any of those that must make no difference to what it does.
test::chain_options random_options(const design& subject, dice& random) {
    auto options = modes_of(subject);
    const auto perhaps = [&](arguments& words, int one_in, const std::vector<arguments>& choices) {
        if (random.one_in(one_in))
            std::ranges::copy(random.pick(choices), std::back_inserter(words));
    };
    const auto& outputs = subject.machine.outputs; // they are often equal to each other or to a state bit
    if (!may_pair_by_chance(subject, subject.equations) &&
        (outputs.empty() || !subject.signals[outputs[0]].is_register()))
        perhaps(options.post_processor, 2, {{"-PAIR"}, {"-IPAIR"}, {"-PAIR", "-IPAIR"}});
    perhaps(options.expander, 2, {{"-t"}, {"-dt"}});
    perhaps(options.minimiser, 2, {{"-d"}, {"-t"}, {"-dt"}, {"-dt"}, {"-id"}, {"-it"}, {"-idt"}});
    perhaps(options.minimiser, 2,
            {{"-p", "8", "-th", "12"}, {"-p", "4", "-th", "12"}, {"-p", "12", "-th", "16", "-hs"}});
    perhaps(options.minimiser, 4, {{"-efast"}, {"-efast"}, {"-min_off"}});
    perhaps(options.simulator, 10, {{"-fullhistory"}});
    if (subject.inputs_start_high)
        options.simulator.push_back("-x1");
    return options;
}

} // namespace

test::chain_options design_options(const design& subject) {
    auto options = modes_of(subject);
    if (subject.inputs_start_high)
        options.simulator.push_back("-x1");
    return options;
}

trial::trial(unsigned seed, std::optional<int> spoiled) {
    dice random(seed);
    const auto subject = random_design(random);
    options = random_options(subject, random);
    stimulus = random_stimulus(subject, random, spoiled);
    source = source_text(subject, stimulus.statements, random);
    stages_before_conversion = random.below(3);
}

std::optional<std::string> trial::failure() const {
    files::write_file("trial.zbs", source);
    test::tool_chain chain(options);
    test::tool_chain plain({.simulator = options.simulator}); // a finished design has had its options
    const auto passes_as_pla = [&] {
        return chain.run("zoltmin", {"-tre2pla"}) && chain.run("zoltmin", {"-pla2tre", "-otre", "table"}) &&
               chain.simulate({"table", "-s", "VORTEN2"});
    };
    const auto passes_from = [](test::tool_chain& stages, const std::string& converted) {
        if (stages.build(converted))
            return stages.simulate();
        // Splitting can add more nodes than the device has, and a source cannot declare those.
        return stages.last_run().says("More nodes are declared");
    };
    const auto passes_from_earlier_tree = [&] {
        chain.compile("trial.zbs");
        for (int stage = 0; stage < stages_before_conversion; ++stage)
            chain.run_next_stage();
        // Minimised equations are often equal by chance, so a tree that is finished already gets no pairing options.
        const bool minimised = chain.transcript().rfind("$ zoltmin") > chain.transcript().rfind("$ zoltpar");
        return chain.convert("early.zbs") && passes_from(minimised ? plain : chain, "early.zbs");
    };
    const auto transcript = [&] { return source + chain.transcript() + plain.transcript(); };
    if (!chain.build("trial.zbs"))
        return transcript();
    // Each way is taken even when one before has failed, so that a check that fails shows in all of them.
    const bool simulated = chain.simulate();
    const bool converted = chain.convert("again.zbs");
    const bool as_pla = passes_as_pla();
    const bool from_earlier_tree = passes_from_earlier_tree();
    const bool from_final_tree = converted && passes_from(plain, "again.zbs");
    if (simulated && as_pla && from_earlier_tree && from_final_tree)
        return std::nullopt;
    return transcript();
}

} // namespace zolt::chain
