// Every bound the user documentation promises, read where the program as it
// ships takes it from, against the number the documentation gives. Tests that
// shrink a bound for speed pass their own; these are the ones nobody shrank.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include <boost/asio/io_context.hpp>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "ai_requests.hpp"
#include "bounded_file.hpp"
#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/logging/excerpt.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/sim_collector/time_bounds.hpp"
#include "tlvn_link/startup/runtime.hpp"
#include "tlvn_link/ws/connection_rules.hpp"
#include "tlvn_link/ws/descriptor_limit.hpp"
#include "tlvn_link/ws/server.hpp"
#include "websocket.hpp"

namespace tlvn_link::startup::test {
namespace {

// Units for the byte bounds: 16 * mib is 16,777,216.
constexpr std::uint64_t kib = 1024;
constexpr std::uint64_t mib = 1024 * kib;

template <class Duration>
std::uint64_t ms(Duration duration) {
    // Truncates any duration to whole milliseconds, so time bounds compare as plain integers with
    // the documented figure.
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

// "At most the descriptor limit less 64 connections (half the limit when it
// is 128 or less); on Windows the bound is 1024", for this process's limit.
std::uint64_t documented_connection_bound() {
#ifdef _WIN32
    return 1024;
#else
    // If getrlimit fails, the failure is recorded and the zeroed limit gives a bound of 0.
    rlimit limit{};
    EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const auto soft = static_cast<std::uint64_t>(limit.rlim_cur);
    // A soft limit of 1024 gives 960; 128 is not above 128, so it gives 64; 100 gives 50.
    return soft > 128 ? soft - 64 : soft / 2;
#endif
}

std::uint64_t shipped_message_max() {
    // The io_context only lets the socket be built to read its default message bound; nothing runs
    // on it.
    boost::asio::io_context io;
    ws::WebSocket socket(io);
    return socket.read_message_max();
}

TEST(ShippedBounds, EachStandsAtItsDocumentedValue) {
    // A default-built ProgramParts carries the values the shipped program uses.
    const ProgramParts shipped{};
    const ws::ConnectionRules rules = shipped.connection_rules();
    const std::uint64_t connection_bound = documented_connection_bound();

    struct Bound {
        const char* what;
        std::uint64_t documented;
        std::uint64_t shipped;
    };
    // Each entry pairs the documented figure with the value read from the program; the
    // silent-upgrade bound is half the connection bound, so 960 gives 480.
    const Bound bounds[] = {
        {"bytes waiting for one client", 67'108'864, rules.queue_byte_cap},
        {"bytes waiting for and being received from all clients", 268'435'456, rules.total_queue_byte_bound},
        {"bytes of one message from a client", 16 * mib, shipped_message_max()},
        {"ms from accept to the end of the upgrade", 10'000, ms(rules.upgrade_time_limit)},
        {"open connections", connection_bound, rules.connection_bound},
        {"descriptors kept from connections", 64, ws::descriptor_reserve},
        {"upgrades that have sent nothing yet", connection_bound / 2, rules.silent_upgrade_bound},
        {"upgrades whose request has begun", 64, rules.begun_upgrade_bound},
        {"ms between records of connections closed at the bound", 10'000, ms(rules.bound_record_interval)},
        {"ms accepting pauses when the process runs short", 1'000, ms(ws::accept_pause)},
        {"bytes waiting for standard output", 1 * mib, logging::console_queue_bytes},
        {"ms the program's end waits for standard output", 250, ms(fatal::console_drain_bound)},
        {"bytes the log file rolls past", 100 * mib, shipped.log_rolls.roll_size},
        {"bytes of a client's text copied into the log", 1'024, logging::excerpt_bytes},
        {"bytes of config.json", 1 * mib, config::max_config_bytes},
        {"outstanding AI requests", 250, sim_collector::AI_REQUEST_SLOT_COUNT},
        {"ms an AI request waits for its answer", 5'000, ms(sim_collector::AI_REQUEST_TIMEOUT)},
        {"ms an airport load may hear nothing", 10'000, ms(sim_collector::FACILITY_LOAD_TIMEOUT)},
    };
    // EXPECT rather than ASSERT, so one run reports every bound that differs, each named by its
    // description.
    for (const Bound& bound : bounds) EXPECT_EQ(bound.shipped, bound.documented) << bound.what;
}

}  // namespace
}  // namespace tlvn_link::startup::test
