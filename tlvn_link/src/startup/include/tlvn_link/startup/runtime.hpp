// The program entry: the asynchronous runtime and the main task on it.
#pragma once

#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/util_monitor/util_monitor_hold.hpp"
#include "tlvn_link/ws/connection_rules.hpp"

namespace tlvn_link::startup {

// What a build of the program may choose. The program takes the defaults; a
// test build passes its own from a main of its own.
struct ProgramParts {
    // Called once the descriptor limit is raised, as the server starts; the
    // command protocol is wired into what it returns.
    ws::ConnectionRules (*connection_rules)() = ws::standard_rules;
    // Given to the util_monitor thread.
    util_monitor::BeforeCommandIsDone before_command_is_done = util_monitor::no_hold;
    // How the log file rolls.
    logging::RollRules log_rolls = {};
};

// Builds an io_context run by one pool thread per hardware thread plus the
// calling thread, and runs async_main on it with parts. Never returns.
[[noreturn]] void run_program(int argc, char** argv, const ProgramParts& parts = {});

}  // namespace tlvn_link::startup
