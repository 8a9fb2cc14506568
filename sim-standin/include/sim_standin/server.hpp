// The simulator stand-in: a TCP server speaking the stand-in protocol to the
// stand-in SimConnect client library, acting like the simulator where our
// programs rely on it, with controls for tests. Thread-safe; serves on its own
// io thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim_standin/facilities.hpp"
#include "standin_protocol.hpp"

namespace sim_standin {

struct ServerOptions {
    std::uint16_t port = 0;  // 0 = ephemeral
    std::string host = "127.0.0.1";
    std::optional<std::filesystem::path> airports_dir;
};

struct CallRecord {
    std::uint64_t connection;
    std::string function;                                   // "SimConnect_AddToDataDefinition"
    std::vector<simconnect_standin::protocol::Value> args;  // as sent, in protocol order
};

class Simulator;

class Server {
public:
    explicit Server(ServerOptions options = {});
    ~Server();  // stops
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Loads the airports, binds and starts serving; throws std::system_error
    // when the address cannot be bound.
    void start();
    // Closes every connection without a quit message, as a simulator that
    // crashed: the client library then answers every call on those handles
    // with the broken-pipe HRESULT 0xC000014B.
    void stop();
    std::uint16_t port() const;
    std::string address() const;  // "127.0.0.1:PORT", for SIMCONNECT_STANDIN

    std::vector<CallRecord> calls() const;
    std::vector<CallRecord> calls(std::string_view function) const;
    void clear_calls();
    // The nth call of that function from now on (1-based, counted across
    // connections) fails with hresult and has no effect.
    void fail_call(std::string function, unsigned nth, std::int32_t hresult);
    // The nth facility request from now on (1-based, counted like
    // fail_call) is answered without its end message.
    void withhold_facility_end(unsigned nth);
    // The end message of the nth facility request from now on (counted the
    // same way) is held back: until release_held(), or, with a delay, until
    // that much time has passed since the request. Its records go out as usual.
    void hold_facility_end(unsigned nth, std::optional<std::chrono::milliseconds> delay = std::nullopt);
    // While set, every answer to a one-time data request is held back until
    // release_held().
    void hold_once_data(bool hold);
    // Queues every message held back without a delay, in the order they were held.
    void release_held();

    // Raw message bytes queued on every open connection.
    void queue_message(std::vector<std::uint8_t> raw);
    // Queues the quit message on every open connection.
    void send_quit();

    void set_user_value(std::string simvar, double value);
    void set_user_text(std::string simvar, std::string text);
    // Returns the new object's id.
    std::uint32_t add_ai_object(std::map<std::string, double> values);
    std::vector<std::uint32_t> ai_objects() const;

    // Loaded from airports_dir at start; change it only while no facility
    // request is being served.
    AirportLibrary& airports();
    std::size_t open_connections() const;
    // Default 1 s; lets tests run fast.
    void set_periodic_interval(std::chrono::milliseconds interval);

private:
    struct Io;
    ServerOptions options_;
    std::unique_ptr<Simulator> simulator_;
    std::unique_ptr<Io> io_;
};

}  // namespace sim_standin
