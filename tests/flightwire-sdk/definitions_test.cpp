#include <functional>

#include "standin_fixture.hpp"

namespace flightwire_sdk::simconnect::test {
namespace {

using Definitions = StandIn;

using U = std::uint32_t;

// Gives an empty list when the function was never called, so a missing call fails the comparison
// instead of indexing an empty vector.
std::vector<Value> last_args(const sim_standin::Server& server, const char* function) {
    const auto calls = server.calls(function);
    if (calls.empty()) return {};
    return calls.back().args;
}

struct DataTypeCase {
    DataType type;
    U passed;
};

// Float64 is passed as 4, Int32 and Bool both as 1, and String256 as 9.
constexpr DataTypeCase data_type_cases[] = {
    {DataType::Float64, 4}, {DataType::Int32, 1}, {DataType::Bool, 1}, {DataType::String256, 9}};

TEST_F(Definitions, AddToDataDefinitionPassesTypeEpsilonAndNoDatumId) {
    auto connection = open_connection();
    for (const auto& c : data_type_cases) {
        ASSERT_TRUE(connection.add_to_data_definition(300, "PLANE LATITUDE", "degrees", c.type));
        // The last two arguments are always 0.0f and 4294967295, all 32 bits set, whatever the
        // data type.
        EXPECT_EQ(last_args(server_, "SimConnect_AddToDataDefinition"),
                  (std::vector<Value>{U{300}, std::string("PLANE LATITUDE"), std::string("degrees"), U{c.passed}, 0.0f,
                                      U{4294967295u}}));
    }
}

TEST_F(Definitions, EmptyUnitsAreAnEmptyTextNotNull) {
    auto connection = open_connection();
    ASSERT_TRUE(connection.add_to_data_definition(300, "TIME OF DAY", "", DataType::Int32));
    // An empty units text reaches the platform as an empty string, not as null.
    EXPECT_EQ(last_args(server_, "SimConnect_AddToDataDefinition"),
              (std::vector<Value>{U{300}, std::string("TIME OF DAY"), std::string(), U{1}, 0.0f, U{4294967295u}}));
}

struct PeriodCase {
    Period period;
    U passed;
};

// Each period is passed as its position plus one, from Once as 1 up to Second as 4.
constexpr PeriodCase period_cases[] = {
    {Period::Once, 1}, {Period::VisualFrame, 2}, {Period::SimFrame, 3}, {Period::Second, 4}};

TEST_F(Definitions, RequestDataPassesPeriodPositionPlusOne) {
    auto connection = open_connection();
    ASSERT_TRUE(connection.add_to_data_definition(500, "PLANE LATITUDE", "degrees", DataType::Float64));
    for (const auto& c : period_cases) {
        ASSERT_TRUE(connection.request_data_on_sim_object(503, 500, c.period, 0xff, 17, 0));
        // The expected order is request 503, definition 500, a fixed zero, the period number,
        // 0xff, a fixed zero, then 17 and 0. Both fixed zeros are not taken from the call's
        // arguments.
        EXPECT_EQ(last_args(server_, "SimConnect_RequestDataOnSimObject"),
                  (std::vector<Value>{U{503}, U{500}, U{0}, U{c.passed}, U{0xff}, U{0}, U{17}, U{0}}));
    }
}

TEST_F(Definitions, FacilityDefinitionAndRequestPassTheirTexts) {
    auto connection = open_connection();
    ASSERT_TRUE(connection.add_to_facility_definition(444, "OPEN AIRPORT"));
    EXPECT_EQ(last_args(server_, "SimConnect_AddToFacilityDefinition"),
              (std::vector<Value>{U{444}, std::string("OPEN AIRPORT")}));
    ASSERT_TRUE(connection.request_facility_data(444, 1, "KJFK"));
    EXPECT_EQ(last_args(server_, "SimConnect_RequestFacilityData"),
              (std::vector<Value>{U{444}, U{1}, std::string("KJFK"), std::string()}));
}

using Operation = std::function<Result<void>(SimConnect&)>;

struct ZeroByteCase {
    const char* name;
    const char* function;
    Operation operation;
};

// The explicit length 4 keeps the zero byte between "AB" and "C"; built from a plain literal, the
// view would stop at "AB".
const std::string_view with_zero("AB\0C", 4);

TEST_F(Definitions, ZeroByteInAnyTextSendsNothing) {
    // Each case puts the zero byte into a different text argument of one operation.
    const ZeroByteCase cases[] = {
        {"datum", "SimConnect_AddToDataDefinition",
         [](SimConnect& s) { return s.add_to_data_definition(300, with_zero, "feet", DataType::Float64); }},
        {"units", "SimConnect_AddToDataDefinition",
         [](SimConnect& s) { return s.add_to_data_definition(300, "PLANE ALTITUDE", with_zero, DataType::Float64); }},
        {"field", "SimConnect_AddToFacilityDefinition",
         [](SimConnect& s) { return s.add_to_facility_definition(444, with_zero); }},
        {"icao", "SimConnect_RequestFacilityData",
         [](SimConnect& s) { return s.request_facility_data(444, 1, with_zero); }},
    };
    auto connection = open_connection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = c.operation(connection);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), SimConnectError(simconnect_error::UnexpectedError{"failed to create CString"}));
        // No call to that platform function is recorded, so the zero-byte check runs before the
        // call is made.
        EXPECT_TRUE(server_.calls(c.function).empty());
    }
}

TEST_F(Definitions, EveryNonZeroResultIsAnError) {
    const std::pair<const char*, Operation> operations[] = {
        {"SimConnect_AddToDataDefinition",
         [](SimConnect& s) { return s.add_to_data_definition(300, "PLANE ALTITUDE", "feet", DataType::Float64); }},
        {"SimConnect_RequestDataOnSimObject",
         [](SimConnect& s) { return s.request_data_on_sim_object(333, 300, Period::Second, 0, 0, 0); }},
        {"SimConnect_AddToFacilityDefinition",
         [](SimConnect& s) { return s.add_to_facility_definition(444, "OPEN AIRPORT"); }},
        {"SimConnect_RequestFacilityData", [](SimConnect& s) { return s.request_facility_data(444, 1, "KJFK"); }},
    };
    auto connection = open_connection();
    for (const auto& [function, operation] : operations) {
        // E_FAIL, a positive code and -1 all become errors here, unlike dispatch, where E_FAIL and
        // positive codes mean an empty queue.
        for (const std::int32_t hresult : std::initializer_list<std::int32_t>{SIMCONNECT_E_FAIL, 1, -1}) {
            SCOPED_TRACE(std::string(function) + " " + std::to_string(hresult));
            server_.fail_call(function, 1, hresult);
            const auto result = operation(connection);
            ASSERT_FALSE(result);
            // The error keeps the exact result the platform returned.
            EXPECT_EQ(result.error(), SimConnectError(simconnect_error::SimConnectError{hresult}));
        }
    }
}

}  // namespace
}  // namespace flightwire_sdk::simconnect::test
