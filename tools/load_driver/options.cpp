/*
 * Parses the load driver's command line from one table that ties each flag name to an unsigned
 * Options field through a member pointer, so parsing, help text and defaults all read the same
 * entries. parse_options reads the arguments as pairs of flag and number and writes each value
 * into a default-built Options. It then checks the ranges the driver depends on. A help request or
 * any problem comes back as Usage text in place of the Options.
 */
#include "options.hpp"

#include <array>
#include <charconv>
#include <string_view>

namespace tlvn_load {
namespace {

struct Flag {
    std::string_view name;
    // The field of Options that this flag's number is written into, and whose default the help
    // text shows.
    unsigned Options::*member;
    std::string_view help;
};

constexpr auto flags = std::to_array<Flag>({
    {"--clients", &Options::clients, "reading clients for the whole run"},
    {"--commands", &Options::commands, "commands per reading client"},
    {"--window", &Options::window, "replied commands in flight per client (at least 1)"},
    {"--json-every", &Options::json_every, "one JSON command per this many commands (0: none)"},
    {"--ai-percent", &Options::ai_percent, "share of AI requests in percent (0 to 100)"},
    {"--churn", &Options::churn_threads, "threads of clients joining and leaving"},
    {"--stalled", &Options::stalled_commands, "\"ping\"s of the client that stops reading"},
    {"--stall-seconds", &Options::stall_seconds, "watchdog: longest time without any message"},
    {"--period-ms", &Options::period_ms, "interval of the user-aircraft data"},
    {"--max-growth-mib", &Options::max_growth_mib, "allowed VmRSS growth from start to peak"},
    {"--seed", &Options::seed, "seed of the command mix"},
});

std::string help_text() {
    std::string text = "usage: tlvn_load_driver [--flag N]...\n";
    // A default-built Options supplies each default shown, so the window line ends "(default 8)".
    const Options defaults;
    for (const Flag& flag : flags) {
        text += "  " + std::string(flag.name) + " N  " + std::string(flag.help) + " (default " +
                std::to_string(defaults.*flag.member) + ")\n";
    }
    return text;
}

const Flag* find_flag(std::string_view name) {
    for (const Flag& flag : flags)
        if (flag.name == name) return &flag;
    return nullptr;
}

}  // namespace

tlvn_base::Result<Options, Usage> parse_options(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Help is returned as Usage with error false, so the caller can tell the requested help
        // from a usage error.
        if (name == "--help" || name == "-h") return Usage{help_text(), false};
        const Flag* flag = find_flag(name);
        if (flag == nullptr) return Usage{"unknown option " + name + "\n" + help_text()};
        // A flag given as the last argument has no value after it, and reading one would run past
        // the end.
        if (i + 1 == arguments.size()) return Usage{name + " needs a number\n"};
        const std::string& value = arguments[++i];
        unsigned number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // An empty value, a non-number, a value too large for unsigned, or trailing characters as
        // in "8x" (end stops short of the string's end) are all refused.
        if (error != std::errc{} || end != value.data() + value.size())
            return Usage{name + " needs a number, not " + value + "\n"};
        // A repeated flag overwrites the earlier value.
        options.*flag->member = number;
    }
    // Ranges are checked after every flag is read, so flag order does not matter; a window of 0
    // would make a client wait for a reply before its first send.
    if (options.window == 0) return Usage{"--window must be at least 1\n"};
    if (options.ai_percent > 100) return Usage{"--ai-percent must be at most 100\n"};
    if (options.period_ms == 0) return Usage{"--period-ms must be at least 1\n"};
    if (options.stall_seconds == 0) return Usage{"--stall-seconds must be at least 1\n"};
    return options;
}

}  // namespace tlvn_load
