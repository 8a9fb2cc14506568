// The load driver's command line: counts and limits, so that the same program
// serves a full run and a small smoke run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlvn_base/result.hpp"

namespace tlvn_load {

struct Options {
    unsigned clients = 50;
    unsigned commands = 2000;
    // Commands with a reply that one client keeps in flight before it reads.
    unsigned window = 8;
    // One JSON command per this many commands of a client; 0 sends none.
    // Each one holds every reply of the program until the command monitor's
    // next pass, so they stay rare.
    unsigned json_every = 2000;
    // Share of AI requests in percent. Each one waits for the collector's
    // next pass, up to its idle sleep, and holds up the client's later commands.
    unsigned ai_percent = 5;
    // Threads that keep connecting, sending a little and leaving.
    unsigned churn_threads = 2;
    // "ping"s the stalled client sends before it stops reading.
    unsigned stalled_commands = 2000;
    // The watchdog: some reply or broadcast must arrive within this time.
    unsigned stall_seconds = 30;
    // Interval of the simulator's user-aircraft data. Short, so that the
    // collector seldom finds nothing and takes its idle sleep, which every
    // AI request would wait out.
    unsigned period_ms = 1;
    // Allowed growth of the program's resident memory from start to peak.
    unsigned max_growth_mib = 256;
    unsigned seed = 1;
};

// The options, or the text to print: a usage error or the help.
struct Usage {
    std::string text;
    bool error = true;
};

[[nodiscard]] tlvn_base::Result<Options, Usage> parse_options(const std::vector<std::string>& arguments);

}  // namespace tlvn_load
