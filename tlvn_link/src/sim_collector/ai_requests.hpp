// AI aircraft on the collector: one data request per id that clients asked
// for, each remembered in a slot until its answer is broadcast to everyone.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "flightwire_sdk/simconnect/base.hpp"
#include "tlvn_link/broadcast/broadcast_sink.hpp"
#include "tlvn_link/sim_collector/time_bounds.hpp"
#include "tlvn_link/sim_types/ai_craft_data.hpp"

namespace tlvn_link::sim_collector {

namespace sc = flightwire_sdk::simconnect;

inline constexpr std::uint32_t AI_REQUEST_SLOT_COUNT = 250;
// Slot i is requested with request id AI_REQUEST_ID_BASE + i: the AI
// requests are numbered from the AI definition's id.
inline constexpr std::uint32_t AI_REQUEST_ID_BASE = sim_types::AI_AIRCRAFT_DEFINITION_ID;

// When each slot's request went out; only the collector thread uses it.
class AiRequestTimes {
public:
    std::chrono::steady_clock::time_point& sent(std::size_t slot) { return sent_.at(slot); }

private:
    std::array<std::chrono::steady_clock::time_point, AI_REQUEST_SLOT_COUNT> sent_{};
};

// Appends the free slots; done once, when the loop starts.
void add_ai_request_slots();

// Requests every id of AI_OBJECT_REQUESTS while AI_REQUEST_IS_PENDING is set,
// each in the lowest free slot; first the slots whose requests are older
// than AI_REQUEST_TIMEOUT by now are freed, with one warn record. A failed
// definition or request call ends the step; its error is returned.
[[nodiscard]] sc::Result<void> ai_request_step(sc::SimConnect& simconnect, bool& ai_definition_added,
                                               AiRequestTimes& times, std::chrono::steady_clock::time_point now);

// Frees the answer's slot and broadcasts the aircraft, when the slot still
// holds the answer's object; otherwise the answer is dropped with a warn
// record. False when the record cannot be read (after its warn record): the
// loop ends then.
[[nodiscard]] bool ai_reply(const sc::AiCraftObject& object, broadcast::BroadcastSink& clients);

// {"response":"AiCraftData","object_id":N,"payload":P}
[[nodiscard]] std::string ai_craft_data_message(std::string_view payload, std::uint32_t object_id);

// Queues the message on every client, on the calling thread.
void broadcast_ai_craft_data(std::string_view payload, broadcast::BroadcastSink& clients, std::uint32_t object_id);

}  // namespace tlvn_link::sim_collector
