// The SimConnect binding: the one connection of the process, polling it for
// notifications, and the definition and request operations.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "flightwire_sdk/simconnect/debug_text.hpp"
#include "flightwire_sdk/simconnect/error.hpp"
#include "flightwire_sdk/simconnect/notification.hpp"
#include "flightwire_sdk/simconnect/record_kind.hpp"

namespace flightwire_sdk::simconnect {

// The kind of one simulation variable in a data definition.
enum class DataType : std::uint8_t { Float64, Int32, Bool, String256 };

// How often the simulator sends a request's data.
enum class Period : std::uint8_t { Once, VisualFrame, SimFrame, Second };

class SimConnect {
public:
    // Opens the connection under the client name.
    static Result<SimConnect> open(std::string_view name);

    SimConnect(SimConnect&& other) noexcept;
    SimConnect& operator=(SimConnect&& other) noexcept;
    SimConnect(const SimConnect&) = delete;
    SimConnect& operator=(const SimConnect&) = delete;
    // Closes the connection.
    ~SimConnect();

    // Takes at most one message without waiting; no notification when none
    // of interest was waiting. A payload is valid until the next call.
    // The kinds name the payloads.
    Result<std::optional<Notification>> get_next_dispatch(const DispatchKinds& kinds);

    Result<void> add_to_data_definition(std::uint32_t define_id, std::string_view datum_name, std::string_view units,
                                        DataType data_type);
    Result<void> request_data_on_sim_object(std::uint32_t request_id, std::uint32_t define_id, Period period,
                                            std::uint8_t flags, std::uint32_t interval, std::uint32_t object_id);
    Result<void> add_to_facility_definition(std::uint32_t define_id, std::string_view field);
    Result<void> request_facility_data(std::uint32_t define_id, std::uint32_t request_id, std::string_view icao);

private:
    // The SimConnect handle, a plain pointer, so that <SimConnect.h> stays out of this header.
    explicit SimConnect(void* handle) noexcept : handle_(handle) {}
    void close() noexcept;

    void* handle_ = nullptr;
};

}  // namespace flightwire_sdk::simconnect
