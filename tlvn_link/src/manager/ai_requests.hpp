// AI aircraft on the collector: one data request per id that clients asked
// for, each remembered in a slot until its answer is broadcast to everyone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "flightwire_sdk/simconnect/base.hpp"
#include "ws/client_map.hpp"

namespace tlvn_link::manager::sim_collector {

namespace sc = flightwire_sdk::simconnect;

inline constexpr std::uint32_t AI_REQUEST_SLOT_COUNT = 250;
// Slot i is requested with request id AI_REQUEST_ID_BASE + i.
inline constexpr std::uint32_t AI_REQUEST_ID_BASE = 500;

// Appends the free slots; done once, when the loop starts.
void add_ai_request_slots();

// Requests every id of AI_OBJECT_REQUESTS while AI_REQUEST_IS_PENDING is set.
void ai_request_step(sc::SimConnect& simconnect, bool& ai_definition_added);

// Frees the answer's slot and broadcasts the aircraft. False when the record
// cannot be read (after its warn record): the loop ends then.
[[nodiscard]] bool ai_reply(const sc::AiCraftObject& object, ws::ClientMap& client_map);

// {"response":"AiCraftData","object_id":N,"payload":P}
[[nodiscard]] std::string ai_craft_data_message(std::string_view payload, std::uint32_t object_id);

// Queues the message on every client, on the calling thread.
void broadcast_ai_craft_data(std::string_view payload, ws::ClientMap& client_map, std::uint32_t object_id);

}  // namespace tlvn_link::manager::sim_collector
