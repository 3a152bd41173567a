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

/// Those that the design goes by, and any of those that must make no difference to what it does.
test::chain_options random_options(const design& subject, dice& random) {
    test::chain_options options{.post_processor = uncovered_options.at(subject.uncovered_mode),
                                .minimiser = polarity_options.at(subject.polarity_mode)};
    const auto perhaps = [&](arguments& words, int one_in, const std::vector<arguments>& choices) {
        if (random.one_in(one_in))
            std::ranges::copy(random.pick(choices), std::back_inserter(words));
    };
    perhaps(options.post_processor, 3, {{"-PAIR"}, {"-IPAIR"}, {"-PAIR", "-IPAIR"}});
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

trial::trial(unsigned seed, std::optional<int> spoiled) {
    dice random(seed);
    const auto subject = random_design(random);
    options = random_options(subject, random);
    stimulus = random_stimulus(subject, random, spoiled);
    source = source_text(subject, stimulus.statements, random);
}

std::optional<std::string> trial::failure() const {
    files::write_file("trial.zbs", source);
    test::tool_chain first(options);
    if (!first.build("trial.zbs") || !first.simulate() || !first.convert("again.zbs"))
        return source + first.transcript();
    test::tool_chain second({.simulator = options.simulator});
    if (!second.build("again.zbs") || !second.simulate())
        return source + first.transcript() + second.transcript();
    return std::nullopt;
}

} // namespace zolt::chain
