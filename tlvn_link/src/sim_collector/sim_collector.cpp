#include "tlvn_link/sim_collector/sim_collector.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "ai_requests.hpp"
#include "flightwire_sdk/simconnect/debug_text.hpp"
#include "sim_collector_log.hpp"
#include "sim_collector_loop.hpp"
#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/sim_types/airplane_data.hpp"
#include "tlvn_link/sim_types/record_kinds.hpp"
#include "tlvn_link/state/hand_off.hpp"

namespace tlvn_link::sim_collector {
namespace {

namespace notification = sc::notification;

struct LoopState {
    sc::SimConnect connection;
    FacilityRequests facility;
    bool ai_definition_added = false;
    std::int32_t camera_state = 0;
    AiRequestTimes ai_times;
};

// False when the record cannot be read.
bool user_aircraft(LoopState& loop, const sc::UserCraftObject& object) {
    auto record = sim_types::AirplaneData::from_object(object);
    if (!record) {
        TLVN_WARN(log_target, "Notification(Object) unable to try into AirplaneData: {}", sc::debug_text(object));
        return false;
    }
    if (record->camera_state != loop.camera_state)
        TLVN_DEBUG(log_target, "Camera state has changed, was: {}, is: {}", loop.camera_state, record->camera_state);
    loop.camera_state = record->camera_state;
    std::string message;
    message.reserve(128);
    message += R"({"response":"OwnselfData","payload":)";
    message += record->serialize();
    message += '}';
    auto ownself = state::OWNSELF_DATA();
    *ownself->lock() = std::move(message);
    return true;
}

// The HRESULT of a failed dispatch: the only error of get_next_dispatch
// that holds one, and it means the link to the simulator is broken.
std::optional<std::int32_t> broken_link(const sc::SimConnectError& error) {
    if (const auto* failed = std::get_if<sc::simconnect_error::SimConnectError>(&error)) return failed->hresult;
    return std::nullopt;
}

// A simulator gone without its quit message is taken as one that quit; the
// loop then asks nothing more of it. The flag goes first, here and for the
// quit message: whoever reads the record finds the program shutting down.
void lose_link(std::int32_t hresult) {
    state::SIM_QUIT.set();
    TLVN_WARN(log_target, "SimCollector: link to the simulator broken: HRESULT 0x{:08X}",
              static_cast<std::uint32_t>(hresult));
}

// A definition or request call failed. That is fatal while the link is up;
// the call's own result does not tell a broken link, the next dispatch
// does, and then the loop ends as on a failed dispatch.
void end_after_failed_call(sc::SimConnect& connection, const sc::SimConnectError& error) {
    auto next = connection.get_next_dispatch(sim_types::dispatch_kinds());
    const auto hresult = next ? std::nullopt : broken_link(next.error());
    if (!hresult) fatal::fail(sc::debug_text(error));
    lose_link(*hresult);
}

// False when the loop ends.
bool handle(LoopState& loop, const sc::Notification& received, broadcast::BroadcastSink& clients,
            const CollectorHooks& hooks) {
    return std::visit(
        [&](const auto& n) -> bool {
            using N = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<N, notification::Open>) {
                state::SIM_CONNECTED.set();
                auto registered = sim_types::register_airplane_data(loop.connection, 0);
                if (!registered) end_after_failed_call(loop.connection, registered.error());
                return registered.has_value();
            } else if constexpr (std::is_same_v<N, sc::UserCraftObject>) {
                return user_aircraft(loop, n);
            } else if constexpr (std::is_same_v<N, sc::DataObject>) {
                return route_load_record(loop.facility, n, hooks.clock());
            } else if constexpr (std::is_same_v<N, notification::FacilityDataEnd>) {
                end_facility_load(loop.facility, n.request_id, hooks.writers);
                return true;
            } else if constexpr (std::is_same_v<N, sc::AiCraftObject>) {
                return ai_reply(n, clients);
            } else {
                static_assert(std::is_same_v<N, notification::Quit>);
                state::SIM_QUIT.set();
                TLVN_WARN(log_target, "Flight sim quit!");
                return true;
            }
        },
        received);
}

}  // namespace

bool CollectorHooks::sleep_when_idle() {
    (void)state::COLLECTOR_WAKE_UP.wait_for(
        [] { return state::FACILITY_REQUEST_PENDING.test() || state::AI_REQUEST_IS_PENDING.test(); },
        std::chrono::milliseconds(500));
    return true;
}

void run_sim_collector(std::uint32_t& request_id, const std::shared_ptr<broadcast::BroadcastSink>& clients,
                       const CollectorHooks& hooks) {
    add_ai_request_slots();
    auto opened = sc::SimConnect::open(hooks.name);
    if (!opened) {
        TLVN_WARN(log_target, "SimCollector: unable to connect to client: {}", sc::debug_text(opened.error()));
        return;
    }
    LoopState loop{std::move(opened).value(), {}, false, 0, {}};
    for (;;) {
        const auto now = hooks.clock();
        auto requested = facility_request_step(loop.connection, loop.facility, request_id, now);
        if (requested) requested = ai_request_step(loop.connection, loop.ai_definition_added, loop.ai_times, now);
        if (!requested) {
            end_after_failed_call(loop.connection, requested.error());
            return;
        }
        auto next = loop.connection.get_next_dispatch(sim_types::dispatch_kinds());
        if (!next) {
            if (const auto hresult = broken_link(next.error())) {
                lose_link(*hresult);
                return;
            }
            TLVN_WARN(log_target, "SimCollector: error seen from dispatch: {}", sc::debug_text(next.error()));
            continue;
        }
        if (!next->has_value()) {
            // Nothing is waiting: a load without news now really has none.
            give_up_silent_loads(loop.facility, hooks.clock());
            if (!hooks.idle()) return;
            continue;
        }
        if (!handle(loop, **next, *clients, hooks)) return;
    }
}

void sim_collector_thread(std::shared_ptr<broadcast::BroadcastSink> clients) {
    std::uint32_t request_id = 1;
    run_sim_collector(request_id, clients);
    clients.reset();
    // Whoever waits for the collector to take a request stops waiting.
    state::COLLECTOR_ENDED.set();
    state::AI_REQUEST_WAKE_UP.raise();
}

}  // namespace tlvn_link::sim_collector
