// The simulated side of the stand-in, free of any networking: connection
// states, the call log, fault injection, objects, and the answer to each call.
// Every member is safe to call from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data_block.hpp"
#include "sim_object.hpp"
#include "sim_standin/facilities.hpp"
#include "sim_standin/server.hpp"
#include "standin_protocol.hpp"

namespace sim_standin {

class Simulator {
public:
    Simulator();

    std::uint64_t connect();
    void disconnect(std::uint64_t connection);
    void disconnect_all();
    // The reply payload for one request payload; nullopt when the request is
    // malformed and the connection must be dropped.
    std::optional<std::vector<std::uint8_t>> handle(std::uint64_t connection, const std::uint8_t* data,
                                                    std::size_t size);
    // One period of every periodic request.
    void tick();

    std::vector<CallRecord> calls(std::optional<std::string_view> function) const;
    void clear_calls();
    void fail_call(std::string function, unsigned nth, std::int32_t hresult);
    void withhold_facility_end(unsigned nth);
    void hold_facility_end(unsigned nth, std::optional<std::chrono::milliseconds> delay);
    void hold_once_data(bool hold);
    void release_held();
    void queue_message(MessageBytes raw);
    void send_quit();
    void set_user_value(std::string simvar, double value);
    void set_user_text(std::string simvar, std::string text);
    std::uint32_t add_ai_object(SimObject object);
    std::vector<std::uint32_t> ai_objects() const;
    AirportLibrary& airports() { return airports_; }
    std::size_t open_connections() const;
    void set_periodic_interval(std::chrono::milliseconds interval);
    std::chrono::milliseconds periodic_interval() const;

    struct PeriodicRequest {
        std::uint32_t request_id;
        std::uint32_t define_id;
        std::uint32_t object_id;
    };
    struct Connection {
        std::deque<MessageBytes> queue;
        // Held back until released, and held back until their time.
        std::vector<MessageBytes> held;
        std::multimap<std::chrono::steady_clock::time_point, MessageBytes> delayed;
        std::map<std::uint32_t, DataDefinition> data_definitions;
        std::map<std::uint32_t, FacilityDefinition> facility_definitions;
        std::map<std::uint32_t, PeriodicRequest> periodic;  // by request id
        std::uint32_t send_count = 0;
        std::uint32_t next_unique_id = 1;
        bool closed = false;
    };
    struct Result {
        std::int32_t hresult = 0;
        std::optional<simconnect_standin::protocol::Value> value;
    };
    class Args;
    using Handler = Result (Simulator::*)(Connection&, const Args&);

private:
    // Handlers run under mutex_.
    Result open(Connection&, const Args&);
    Result close(Connection&, const Args&);
    Result get_next_dispatch(Connection&, const Args&);
    Result add_to_data_definition(Connection&, const Args&);
    Result request_data_on_sim_object(Connection&, const Args&);
    Result set_data_on_sim_object(Connection&, const Args&);
    Result accept(Connection&, const Args&);
    Result add_to_facility_definition(Connection&, const Args&);
    Result request_facility_data(Connection&, const Args&);
    Result create_non_atc_aircraft(Connection&, const Args&);
    Result create_parked_atc_aircraft(Connection&, const Args&);
    Result create_simulated_object(Connection&, const Args&);
    Result remove_object(Connection&, const Args&);

    // What a call must carry and who answers it; null for a function we do not serve.
    struct Call;
    static const Call* call_for(simconnect_standin::protocol::Function function);
    // One logged, counted call: an injected fault or the handler's answer.
    Result run(std::uint64_t connection, Connection& c, const Call& call,
               const std::vector<simconnect_standin::protocol::Value>& args);
    void dispatch_batch(std::uint64_t connection, Connection& c, simconnect_standin::protocol::Writer& reply);
    std::optional<std::int32_t> injected_fault(const std::string& function);
    SimObject* find_object(std::uint32_t object_id);
    void push(Connection& c, MessageBytes message);
    // How a message that a test holds back goes out.
    struct Hold {
        enum class Until { never, released, delay } until;
        std::chrono::milliseconds delay{0};
    };
    void push_held(Connection& c, MessageBytes message, const Hold& hold);
    static void release_due(Connection& c);
    void raise(Connection& c, std::uint32_t code);
    bool send_object_data(Connection& c, const PeriodicRequest& request, bool once = false);
    std::uint32_t create_ai(Connection& c, SimObject object, std::uint32_t request_id);

    struct Fault {
        std::string function;
        unsigned at_count;
        std::int32_t hresult;
    };

    mutable std::mutex mutex_;
    std::map<std::uint64_t, Connection> connections_;
    std::uint64_t next_connection_ = 1;
    std::vector<CallRecord> calls_;
    std::map<std::string, unsigned, std::less<>> call_counts_;
    std::vector<Fault> faults_;
    // Facility requests, by their place in the call count, whose end is held back.
    std::map<unsigned, Hold> held_ends_;
    bool hold_once_data_ = false;
    SimObject user_;
    std::map<std::uint32_t, SimObject> ai_;
    std::uint32_t next_ai_id_ = 1000;
    std::chrono::milliseconds periodic_interval_{1000};
    AirportLibrary airports_;
};

}  // namespace sim_standin
