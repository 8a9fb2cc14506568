// One client that stays for the whole run: sends its share of commands with a
// window of replies in flight, checks that every reply comes in the order of
// its commands, and waits for the broadcast of every AI object it asked for.
#pragma once

#include <cstdint>

#include "latency.hpp"
#include "options.hpp"
#include "run_state.hpp"

namespace tlvn_load {

struct ClientPlan {
    std::uint16_t port = 0;
    unsigned index = 0;
    // The AI object only this client asks for, so that its broadcasts can
    // be counted against its own requests.
    std::uint32_t ai_object = 0;
};

struct ClientResult {
    Latencies latencies;  // one per answered command
    std::uint64_t sent = 0;
    std::uint64_t ai_requests = 0;
    std::uint64_t broadcasts = 0;  // every AiCraftData received, any object
    // Own AI requests that no broadcast answered: the program refuses a
    // request when all its request slots are taken.
    std::uint64_t unanswered_ai = 0;
};

[[nodiscard]] ClientResult run_reading_client(const ClientPlan& plan, const Options& options, RunState& run);

}  // namespace tlvn_load
