#include "ai_requests.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "flightwire_sdk/simconnect/debug_text.hpp"
#include "sim_collector_log.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/sim_types/ai_craft_data.hpp"
#include "tlvn_link/state/hand_off.hpp"

namespace tlvn_link::sim_collector {
namespace {

// Gives back the slots whose requests went unanswered for too long, with one
// record for all of them.
void free_expired_slots(AiRequestTimes& times, std::chrono::steady_clock::time_point now) {
    auto slots_handle = state::AI_REQUEST_SLOTS();
    auto slots = slots_handle->lock();
    std::size_t freed = 0;
    for (std::size_t i = 0; i < slots->size(); ++i) {
        auto& slot = (*slots)[i];
        if (!slot || now - times.sent(i) < AI_REQUEST_TIMEOUT) continue;
        slot.reset();
        ++freed;
    }
    if (freed > 0)
        TLVN_WARN(log_target, "{} AI request slots freed: their requests got no answer within {} s", freed,
                  AI_REQUEST_TIMEOUT.count());
}

// Reserves the lowest free slot for object_id.
std::optional<std::uint32_t> reserve_slot(std::uint32_t object_id, AiRequestTimes& times,
                                          std::chrono::steady_clock::time_point now) {
    auto slots_handle = state::AI_REQUEST_SLOTS();
    auto slots = slots_handle->lock();
    auto free = std::find(slots->begin(), slots->end(), std::nullopt);
    if (free == slots->end()) return std::nullopt;
    *free = object_id;
    const auto index = static_cast<std::uint32_t>(free - slots->begin());
    times.sent(index) = now;
    return index;
}

}  // namespace

void add_ai_request_slots() {
    auto slots_handle = state::AI_REQUEST_SLOTS();
    auto slots = slots_handle->lock();
    slots->insert(slots->end(), AI_REQUEST_SLOT_COUNT, state::AiRequestSlot{});
}

sc::Result<void> ai_request_step(sc::SimConnect& simconnect, bool& ai_definition_added, AiRequestTimes& times,
                                 std::chrono::steady_clock::time_point now) {
    if (!state::AI_REQUEST_IS_PENDING.test()) return {};
    sc::Result<void> requested;
    auto requests_handle = state::AI_OBJECT_REQUESTS();
    auto requests = requests_handle->lock();
    free_expired_slots(times, now);
    for (const std::uint32_t object_id : *requests) {
        const auto slot = reserve_slot(object_id, times, now);
        if (!slot) {
            TLVN_WARN(log_target, "AI_REQUEST_IS_PENDING, unable to find_empty_location for {}", object_id);
            continue;
        }
        requested =
            sim_types::request_ai_craft_data(simconnect, ai_definition_added, AI_REQUEST_ID_BASE + *slot, object_id);
        if (!requested) break;
    }
    requests->clear();
    state::AI_REQUEST_IS_PENDING.clear();
    state::AI_REQUEST_WAKE_UP.raise();
    return requested;
}

bool ai_reply(const sc::AiCraftObject& object, broadcast::BroadcastSink& clients) {
    auto record = object.try_into_record<sim_types::AiCraftData>();
    if (!record) {
        TLVN_WARN(log_target, "Notification(Object) unable to try into AiCraftData: {}", sc::debug_text(object));
        return false;
    }
    auto slots_handle = state::AI_REQUEST_SLOTS();
    auto slots = slots_handle->lock();
    // The binding counts the request id from the base: it is the slot. Only
    // request ids the loop issued have one; anything else is not ours, an id
    // below the base too (it wraps past the last slot). The records name the
    // request id as the simulator sent it.
    const std::uint32_t index = object.request_id;
    const std::uint32_t received_id = index + AI_REQUEST_ID_BASE;
    if (index >= slots->size()) {
        TLVN_WARN(log_target, "AI aircraft data for request id {} has no request slot; dropped", received_id);
        return true;
    }
    auto& slot = (*slots)[index];
    // An answer that comes after its slot was freed belongs to no request
    // any more, whatever object the slot holds now; a free slot holds none.
    if (slot != object.object_id) {
        TLVN_WARN(log_target, "AI aircraft data for object {} on request id {} came after its slot was freed; dropped",
                  object.object_id, received_id);
        return true;
    }
    slot.reset();
    const std::string payload = record->serialize();
    // The slots stay locked across the broadcast; the clients' lock comes after them.
    broadcast_ai_craft_data(payload, clients, object.object_id);
    return true;
}

std::string ai_craft_data_message(std::string_view payload, std::uint32_t object_id) {
    return fmt::format(R"({{"response":"AiCraftData","object_id":{},"payload":{}}})", object_id, payload);
}

void broadcast_ai_craft_data(std::string_view payload, broadcast::BroadcastSink& clients, std::uint32_t object_id) {
    clients.send(ai_craft_data_message(payload, object_id));
}

}  // namespace tlvn_link::sim_collector
