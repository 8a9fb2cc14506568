// Data and facility definitions and requests: thin wrappers over one
// SimConnect call each.
#include <array>

#include <SimConnect.h>

#include "c_string.hpp"
#include "flightwire_sdk/simconnect/base.hpp"

namespace flightwire_sdk::simconnect {
namespace {

// Indexed by DataType.
constexpr std::array<SIMCONNECT_DATATYPE, 4> simconnect_data_types{
    SIMCONNECT_DATATYPE_FLOAT64,    // Float64
    SIMCONNECT_DATATYPE_INT32,      // Int32
    SIMCONNECT_DATATYPE_INT32,      // Bool
    SIMCONNECT_DATATYPE_STRING256,  // String256
};

// The period's position plus one.
SIMCONNECT_PERIOD simconnect_period(Period period) {
    // This relies on SimConnect's period values following Period's order one step higher. So Once
    // (0) becomes 1 and Second (3) becomes 4, and reordering Period would send the wrong period.
    return static_cast<SIMCONNECT_PERIOD>(static_cast<DWORD>(period) + 1);
}

// It has static storage, so the pointer passed as the region of every facility request stays valid
// through the call.
constexpr char empty_region[] = "";

}  // namespace

// Both texts are checked before any call, so a rejected text makes no SimConnect call. The table
// is indexed by the enumerator's value, so Bool is sent as INT32. The epsilon is 0 and the datum
// id is SIMCONNECT_UNUSED.
Result<void> SimConnect::add_to_data_definition(std::uint32_t define_id, std::string_view datum_name,
                                                std::string_view units, DataType data_type) {
    const auto c_datum = to_c_string(datum_name);
    if (!c_datum) return c_string_error();
    const auto c_units = to_c_string(units);
    if (!c_units) return c_string_error();
    return check_result(SimConnect_AddToDataDefinition(handle_, define_id, c_datum->c_str(), c_units->c_str(),
                                                       simconnect_data_types[static_cast<std::size_t>(data_type)], 0.0f,
                                                       SIMCONNECT_UNUSED));
}

// The arguments are passed in SimConnect's order, with the object id before the period. Origin and
// limit are fixed at 0. Because flags is a uint8_t, only the low eight flag bits can be set.
Result<void> SimConnect::request_data_on_sim_object(std::uint32_t request_id, std::uint32_t define_id, Period period,
                                                    std::uint8_t flags, std::uint32_t interval,
                                                    std::uint32_t object_id) {
    return check_result(SimConnect_RequestDataOnSimObject(handle_, request_id, define_id, object_id,
                                                          simconnect_period(period), flags, 0, interval, 0));
}

// The owned copy is a local, so its c_str stays valid until the call returns.
Result<void> SimConnect::add_to_facility_definition(std::uint32_t define_id, std::string_view field) {
    const auto c_field = to_c_string(field);
    if (!c_field) return c_string_error();
    return check_result(SimConnect_AddToFacilityDefinition(handle_, define_id, c_field->c_str()));
}

// The ICAO text is checked like every other text argument, and only the return code is checked;
// the data itself arrives later through get_next_dispatch.
Result<void> SimConnect::request_facility_data(std::uint32_t define_id, std::uint32_t request_id,
                                               std::string_view icao) {
    const auto c_icao = to_c_string(icao);
    if (!c_icao) return c_string_error();
    return check_result(SimConnect_RequestFacilityData(handle_, define_id, request_id, c_icao->c_str(), empty_region));
}

}  // namespace flightwire_sdk::simconnect
