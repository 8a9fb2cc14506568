/*
 * Checks that each sim record reads from both JSON forms, an object keyed by field name and an
 * array of values by position, and writes back as the object. check_forms is instantiated once per
 * record type and called through form_cases. The leg, transition and procedure strings are built
 * up so nested records appear in both forms at each level. Further tests cover a region that is
 * absent or null, how numbers and strings are written, and records of the same shape reading each
 * other's text. The last test covers the wording of errors, each ending in a location after " at
 * ".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tlvn_link/json/json.hpp"
#include "tlvn_link/sim_types/approach_data.hpp"
#include "tlvn_link/sim_types/facility_data.hpp"
#include "tlvn_link/sim_types/facility_data_ai.hpp"
#include "tlvn_link/sim_types/frequency_data.hpp"
#include "tlvn_link/sim_types/gate_data.hpp"
#include "tlvn_link/sim_types/name_data.hpp"
#include "tlvn_link/sim_types/path_data.hpp"
#include "tlvn_link/sim_types/point_data.hpp"
#include "tlvn_link/sim_types/runway_data.hpp"
#include "tlvn_link/sim_types/star_data.hpp"
#include "tlvn_link/sim_types/start_data.hpp"

namespace tlvn_link::sim_types {
namespace {

// Both forms read to the same record, and it is written back as the object.
template <class R>
void check_forms(const std::string& object, const std::string& array) {
    // Both reads must succeed before they are dereferenced; an ASSERT in this void helper returns
    // only from the helper, but the failure still marks the calling test.
    auto from_object = json::read<R>(object);
    auto from_array = json::read<R>(array);
    ASSERT_TRUE(from_object) << from_object.error().message();
    ASSERT_TRUE(from_array) << from_array.error().message();
    EXPECT_EQ(*from_object, *from_array);
    // This exact text comparison means each object string must already be in written form: keys in
    // declaration order and numbers as the writer prints them, such as 1000.0 rather than 1000.
    EXPECT_EQ(json::write(*from_object), object);
}

// record names the case in traces, and check points to the check_forms instantiation for that
// record's type, so one table can mix types.
struct FormCase {
    const char* record;
    void (*check)(const std::string&, const std::string&);
    std::string object;
    std::string array;
};

// Values such as 0.1 and -122.25 check that decimals read in are written back exactly as they were
// given.
const std::string leg_object =
    R"({"leg_type":1,"fix_icao":"ABC","fix_region":"K1","fix_type":87,"approach_alt_desc":2,)"
    R"("altitude1":1000.0,"altitude2":0.1,"speed_limit":250.0,"fix_latitude":47.5,"fix_longitude":-122.25,)"
    R"("is_iaf":1,"is_if":0,"is_faf":0,"is_map":1})";
// The same leg by position, fourteen values in the object's key order.
const std::string leg_array = R"([1,"ABC","K1",87,2,1000.0,0.1,250.0,47.5,-122.25,1,0,0,1])";
const std::string transition_object =
    R"({"name":"CIVIT","approach_type":6,"n_approach_legs":2,"legs":[)" + leg_object + "]}";
const std::string transition_array = R"(["CIVIT",6,2,[)" + leg_array + "]]";
const std::string enroute_object = R"({"name":"ALPSE","n_approach_legs":1,"legs":[)" + leg_object + "]}";
const std::string enroute_array = R"(["ALPSE",1,[)" + leg_array + "]]";
// A count of 5 beside an empty legs list reads without error, so counts are not matched to list
// lengths.
const std::string runway_transition_object =
    R"({"runway_number":13,"runway_designator":1,"n_approach_legs":5,"legs":[]})";
const std::string runway_transition_array = "[13,1,5,[]]";
// SidData and StarData share this text, which nests one enroute transition, one runway transition
// and one leg.
const std::string procedure_object =
    R"({"name":"HAROB6","number_enroute_transitions":1,"number_runway_transitions":1,"number_approach_legs":1,)"
    R"("enroute_transitions":[)" +
    enroute_object + R"(],"runway_transitions":[)" + runway_transition_object + R"(],"approach_legs":[)" + leg_object +
    "]}";
const std::string procedure_array =
    R"(["HAROB6",1,1,1,[)" + enroute_array + "],[" + runway_transition_array + "],[" + leg_array + "]]";

// Each row is one record type. PathData's start of 4294967295 is the largest u32. RunwayData's
// secondary_overrun_enable of -1 checks a signed field.
const FormCase form_cases[] = {
    {"FacilityData", &check_forms<FacilityData>,
     R"({"latitude":47.25,"longitude":-122.5,"altitude":100.0,"num_runways":2,"num_starts":4,)"
     R"("num_taxi_points":10,"num_taxi_paths":12,"name64":"Boeing Field","icao":"KBFI","region":"K1","magvar":0.1})",
     R"([47.25,-122.5,100.0,2,4,10,12,"Boeing Field","KBFI","K1",0.1])"},
    {"AIFacilityData", &check_forms<AIFacilityData>,
     R"({"latitude":47.25,"longitude":-122.5,"altitude":100.0,"num_runways":2,"num_starts":4,)"
     R"("name64":"Boeing Field","icao":"KBFI","region":"K1","magvar":15.5})",
     R"([47.25,-122.5,100.0,2,4,"Boeing Field","KBFI","K1",15.5])"},
    {"RunwayData", &check_forms<RunwayData>,
     R"({"latitude":47.5,"longitude":-122.25,"altitude":6.0,"heading":134.5,"length":3000.0,"width":45.0,)"
     R"("pattern_altitude":300.0,"surface":4,"primary_number":13,"primary_designator":1,"secondary_number":31,)"
     R"("secondary_designator":2,"primary_ils_icao":"IBFI","primary_blastpad_length":10.0,)"
     R"("primary_blastpad_width":20.0,"primary_blastpad_enable":1,"secondary_blastpad_length":11.0,)"
     R"("secondary_blastpad_width":21.0,"secondary_blastpad_enable":0,"primary_threshold_length":12.0,)"
     R"("primary_threshold_width":22.0,"primary_threshold_enable":1,"secondary_threshold_length":13.0,)"
     R"("secondary_threshold_width":23.0,"secondary_threshold_enable":0,"primary_overrun_length":14.0,)"
     R"("primary_overrun_width":24.0,"primary_overrun_enable":1,"secondary_overrun_length":15.0,)"
     R"("secondary_overrun_width":0.1,"secondary_overrun_enable":-1})",
     R"([47.5,-122.25,6.0,134.5,3000.0,45.0,300.0,4,13,1,31,2,"IBFI",10.0,20.0,1,11.0,21.0,0,12.0,22.0,1,)"
     R"(13.0,23.0,0,14.0,24.0,1,15.0,0.1,-1])"},
    {"StartData", &check_forms<StartData>,
     R"({"latitude":1.5,"longitude":-2.5,"altitude":3.25,"number":13,"designator":1})", "[1.5,-2.5,3.25,13,1]"},
    {"FrequencyData", &check_forms<FrequencyData>, R"({"frequency_type":5,"frequency":118700000,"name":"TOWER"})",
     R"([5,118700000,"TOWER"])"},
    {"GateData", &check_forms<GateData>,
     R"({"gate_type":3,"name":12,"suffix":0,"number":7,"orientation":1,"heading":270.0,"radius":18.5,)"
     R"("bias_x":-12.25,"bias_z":0.1})",
     "[3,12,0,7,1,270.0,18.5,-12.25,0.1]"},
    {"NameData", &check_forms<NameData>, R"({"name":"A1"})", R"(["A1"])"},
    {"PathData", &check_forms<PathData>,
     R"({"path_type":2,"runway_number":13,"runway_designator":1,"start":4294967295,"end":9,"name_index":3,)"
     R"("path_width":22.5})",
     "[2,13,1,4294967295,9,3,22.5]"},
    {"PointData", &check_forms<PointData>, R"({"point_type":1,"orientation":2,"bias_x":10.5,"bias_z":-0.1})",
     "[1,2,10.5,-0.1]"},
    {"ApproachData", &check_forms<ApproachData>,
     R"({"approach_type":5,"approach_suffix":89,"runway_number":13,"runway_designator":1,"number_transitions":1,)"
     R"("number_final_legs":1,"number_missed_legs":0,"approach_transitions":[)" +
         transition_object + R"(],"final_legs":[)" + leg_object + R"(],"missed_legs":[]})",
     "[5,89,13,1,1,1,0,[" + transition_array + "],[" + leg_array + "],[]]"},
    {"ApproachTransitionData", &check_forms<ApproachTransitionData>, transition_object, transition_array},
    {"EnrouteTransitionData", &check_forms<EnrouteTransitionData>, enroute_object, enroute_array},
    {"RunwayTransitionData", &check_forms<RunwayTransitionData>, runway_transition_object, runway_transition_array},
    {"SidData", &check_forms<SidData>, procedure_object, procedure_array},
    {"StarData", &check_forms<StarData>, procedure_object, procedure_array},
    {"ApproachLegData", &check_forms<ApproachLegData>, leg_object, leg_array},
    {"FinalApproachLegData", &check_forms<FinalApproachLegData>, leg_object, leg_array},
    {"MissedApproachLegData", &check_forms<MissedApproachLegData>, leg_object, leg_array},
};

// All rows run inside one test, so SCOPED_TRACE tags each failure with its record name.
TEST(RecordJson, EveryRecordReadsBothFormsAndWritesItsKeysInOrder) {
    for (const auto& c : form_cases) {
        SCOPED_TRACE(c.record);
        c.check(c.object, c.array);
    }
}

TEST(RecordJson, RegionAbsentOrNullReadsAbsentAndWritesNull) {
    // Region left out, region null in the object, and null in its array slot all read as absent.
    const char* facility_texts[] = {
        R"({"latitude":0,"longitude":0,"altitude":0,"num_runways":0,"num_starts":0,"num_taxi_points":0,)"
        R"("num_taxi_paths":0,"name64":"","icao":"KBFI","magvar":0})",
        R"({"latitude":0,"longitude":0,"altitude":0,"num_runways":0,"num_starts":0,"num_taxi_points":0,)"
        R"("num_taxi_paths":0,"name64":"","icao":"KBFI","region":null,"magvar":0})",
        R"([0,0,0,0,0,0,0,"","KBFI",null,0])",
    };
    for (const char* text : facility_texts) {
        auto r = json::read<FacilityData>(text);
        ASSERT_TRUE(r) << text << ": " << r.error().message();
        EXPECT_FALSE(r->region.has_value()) << text;
        // However region came in, it writes as null between icao and magvar, and a magvar of 0
        // writes as 0.0.
        EXPECT_NE(json::write(*r).find(R"("icao":"KBFI","region":null,"magvar":0.0})"), std::string::npos);
    }
    // The traffic header follows the same rule, with nine values instead of eleven.
    const char* ai_texts[] = {
        R"({"latitude":0,"longitude":0,"altitude":0,"num_runways":0,"num_starts":0,"name64":"","icao":"X","magvar":0})",
        R"([0,0,0,0,0,"","X",null,0])",
    };
    for (const char* text : ai_texts) {
        auto r = json::read<AIFacilityData>(text);
        ASSERT_TRUE(r) << text << ": " << r.error().message();
        EXPECT_FALSE(r->region.has_value()) << text;
    }
}

// NaN has no JSON number, so longitude writes as null. The double 1e-6 writes as 1e-6, while the
// float 1e-6f writes as 0.000001. In name64 the tab, the quote and byte 0x01 are escaped, while
// the two-byte UTF-8 sequence passes through as is.
TEST(RecordJson, WriteForms) {
    FacilityData facility;
    facility.latitude = 47.0;
    facility.altitude = 1e-6;
    facility.longitude = std::numeric_limits<double>::quiet_NaN();
    facility.magvar = 1e-6f;
    facility.name64 = "A\t\"\x01\xc3\xa9";
    EXPECT_EQ(json::write(facility),
              R"({"latitude":47.0,"longitude":null,"altitude":1e-6,"num_runways":0,"num_starts":0,)"
              R"("num_taxi_points":0,"num_taxi_paths":0,"name64":"A\t\"\u0001)"
              "\xc3\xa9"
              R"(","icao":"","region":null,"magvar":0.000001})");

    GateData gate;
    gate.bias_z = 0.1f;
    // The largest u32 and a negative orientation show that unsigned and signed fields keep their
    // full range on output.
    gate.gate_type = 4294967295u;
    gate.orientation = -1;
    EXPECT_EQ(json::write(gate), R"({"gate_type":4294967295,"name":0,"suffix":0,"number":0,"orientation":-1,)"
                                 R"("heading":0.0,"radius":0.0,"bias_x":0.0,"bias_z":0.1})");
}

// StarData and SidData write the same keys, so each reads the other's text; the first comparison
// goes through their shared ProcedureFields base.
TEST(RecordJson, SameShapedRecordsReadEachOther) {
    StarData star;
    star.name = "BOGEY1";
    star.number_approach_legs = 3;
    star.runway_transitions.push_back(RunwayTransitionData{13, 1, 5, {}});
    auto sid = json::read<SidData>(json::write(star));
    ASSERT_TRUE(sid) << sid.error().message();
    EXPECT_EQ(static_cast<const ProcedureFields&>(*sid), static_cast<const ProcedureFields&>(star));
    auto back = json::read<StarData>(json::write(*sid));
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, star);

    FinalApproachLegData final_leg;
    final_leg.fix_icao = "ABC";
    final_leg.is_faf = 1;
    // Leg records likewise share LegFields, so a final leg's text reads as a missed leg.
    auto missed = json::read<MissedApproachLegData>(json::write(final_leg));
    ASSERT_TRUE(missed) << missed.error().message();
    EXPECT_EQ(static_cast<const LegFields&>(*missed), static_cast<const LegFields&>(final_leg));
}

// read is one error_of instantiation, and message_start is the prefix the full error message must
// begin with.
struct ErrorCase {
    std::string (*read)(const std::string&);
    std::string json;
    const char* message_start;
};

template <class R>
std::string error_of(const std::string& text) {
    auto r = json::read<R>(text);
    return r ? "" : r.error().message();
}

TEST(RecordJson, RecordLevelErrorsNameTheRecord) {
    // Messages name the record and the element count it expects. RunwayData takes 31 values: 30 is
    // too few, while with 32 the reader stops after 31 and reports the rest as trailing
    // characters. A negative or fractional value is rejected for a u32 field. 3000000000 exceeds
    // i32, and a null where a list belongs is rejected.
    const ErrorCase cases[] = {
        {&error_of<NameData>, "[]", "invalid length 0, expected struct NameData with 1 element at "},
        {&error_of<NameData>, "null", "invalid type: null, expected struct NameData at "},
        {&error_of<RunwayData>, "[0,0,0,0,0,0,0,0,0,0,0,0,\"\",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
         "invalid length 30, expected struct RunwayData with 31 elements at "},
        {&error_of<RunwayData>, "[0,0,0,0,0,0,0,0,0,0,0,0,\"\",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
         "trailing characters at "},
        {&error_of<FacilityData>, R"({"latitude":0})", "missing field `longitude` at "},
        {&error_of<PathData>, R"([0,0,0,-1,0,0,0])", "invalid value: integer `-1`, expected u32 at "},
        {&error_of<PathData>, R"([0,0,0,1.0,0,0,0])", "invalid type: floating point `1.0`, expected u32 at "},
        {&error_of<FrequencyData>, R"([0,3000000000,""])", "invalid value: integer `3000000000`, expected i32 at "},
        {&error_of<ApproachData>, R"([0,0,0,0,0,0,0,[],[],null])", "invalid type: null, expected a sequence at "},
        {&error_of<StarData>, R"({"name":"A","name":"B"})", "duplicate field `name` at "},
        {&error_of<StartData>, R"({"latitude":NaN})", ""},  // a syntax error, wording not fixed
    };
    // An empty message_start matches any message, so the NaN case checks only that the read fails.
    for (const auto& c : cases) {
        const std::string message = c.read(c.json);
        EXPECT_FALSE(message.empty()) << c.json;
        EXPECT_TRUE(message.starts_with(c.message_start)) << c.json << ": " << message;
    }
}

}  // namespace
}  // namespace tlvn_link::sim_types
