/*
 * Pins the table of record kinds: each kind's type path, byte count and check form, and which
 * facility type numbers select a kind. A count check fails the test when a kind is added without a
 * matching row here. The facility type lookup is checked in two ways that must agree: through
 * facility_record_kind and through the lookup over dispatch_kinds().
 */
#include <gtest/gtest.h>

#include <string>

#include "tlvn_link/sim_types/record_kinds.hpp"

namespace tlvn_link::sim_types {
namespace {

// The expected path, byte count and check form for one record kind.
struct KindCase {
    RecordKind kind;
    const char* path;
    std::size_t bytes;
    CheckForm form;
};

// The two aircraft kinds use the Aircraft form, and every other row uses Facility.
constexpr KindCase kind_cases[] = {
    {RecordKind::SidData, "tlvn_link::sim_types::sid_data::SidData", 20, CheckForm::Facility},
    {RecordKind::FrequencyData, "tlvn_link::sim_types::frequency_data::FrequencyData", 72, CheckForm::Facility},
    {RecordKind::GateData, "tlvn_link::sim_types::gate_data::GateData", 36, CheckForm::Facility},
    {RecordKind::NameData, "tlvn_link::sim_types::name_data::NameData", 32, CheckForm::Facility},
    {RecordKind::PathData, "tlvn_link::sim_types::path_data::PathData", 28, CheckForm::Facility},
    {RecordKind::StarData, "tlvn_link::sim_types::star_data::StarData", 20, CheckForm::Facility},
    {RecordKind::PointData, "tlvn_link::sim_types::point_data::PointData", 16, CheckForm::Facility},
    {RecordKind::StartData, "tlvn_link::sim_types::start_data::StartData", 32, CheckForm::Facility},
    {RecordKind::RunwayData, "tlvn_link::sim_types::runway_data::RunwayData", 68, CheckForm::Facility},
    {RecordKind::ApproachData, "tlvn_link::sim_types::approach_data::ApproachData", 28, CheckForm::Facility},
    {RecordKind::FacilityData, "tlvn_link::sim_types::facility_data::FacilityData", 124, CheckForm::Facility},
    {RecordKind::PavementData, "tlvn_link::sim_types::pavement_data::PavementData", 12, CheckForm::Facility},
    {RecordKind::MissedApproachLegData, "tlvn_link::sim_types::missed_approach_leg_data::MissedApproachLegData", 72,
     CheckForm::Facility},
    {RecordKind::FinalApproachLegData, "tlvn_link::sim_types::final_approach_leg_data::FinalApproachLegData", 72,
     CheckForm::Facility},
    {RecordKind::ApproachLegData, "tlvn_link::sim_types::approach_leg_data::ApproachLegData", 72, CheckForm::Facility},
    {RecordKind::RunwayTransitionData, "tlvn_link::sim_types::runway_transition_data::RunwayTransitionData", 12,
     CheckForm::Facility},
    {RecordKind::EnrouteTransitionData, "tlvn_link::sim_types::enroute_transition_data::EnrouteTransitionData", 12,
     CheckForm::Facility},
    {RecordKind::ApproachTransitionData, "tlvn_link::sim_types::approach_transition_data::ApproachTransitionData", 16,
     CheckForm::Facility},
    {RecordKind::AiCraftData, "tlvn_link::sim_types::ai_craft_data::AiCraftData", 64, CheckForm::Aircraft},
    {RecordKind::AirplaneData, "tlvn_link::sim_types::airplane_data::AirplaneData", 696, CheckForm::Aircraft},
};

TEST(RecordKinds, EveryKindHasItsPathByteCountAndForm) {
    // The row count must equal the table's size, so a new kind without a row here fails at once.
    ASSERT_EQ(std::size(kind_cases), record_kinds.size());
    for (const auto& c : kind_cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(record_kind_info(c.kind).path, c.path);
        EXPECT_EQ(record_kind_info(c.kind).bytes, c.bytes);
        EXPECT_EQ(record_kind_info(c.kind).form, c.form);
    }
}

struct FacilityTypeCase {
    std::uint32_t type;
    std::optional<RecordKind> kind;
};

// Types 4 and 18 fall in gaps in the numbering, and 22 and 24 sit on either side of 23. 0xffffffff
// is the largest u32. All of these give no kind.
constexpr FacilityTypeCase facility_type_cases[] = {
    {0, RecordKind::FacilityData},
    {1, RecordKind::RunwayData},
    {2, RecordKind::StartData},
    {3, RecordKind::FrequencyData},
    {4, std::nullopt},
    {5, RecordKind::ApproachData},
    {6, RecordKind::ApproachTransitionData},
    {7, RecordKind::ApproachLegData},
    {8, RecordKind::FinalApproachLegData},
    {9, RecordKind::MissedApproachLegData},
    {10, RecordKind::SidData},
    {11, RecordKind::StarData},
    {12, RecordKind::RunwayTransitionData},
    {13, RecordKind::EnrouteTransitionData},
    {14, RecordKind::PointData},
    {15, RecordKind::GateData},
    {16, RecordKind::PathData},
    {17, RecordKind::NameData},
    {18, std::nullopt},
    {22, std::nullopt},
    {23, RecordKind::PavementData},
    {24, std::nullopt},
    {0xffffffffu, std::nullopt},
};

TEST(RecordKinds, FacilityDataTypesSelectTheirKind) {
    for (const auto& c : facility_type_cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(facility_record_kind(c.type), c.kind);
        const sc::RecordKindInfo* named = sc::facility_kind(dispatch_kinds(), c.type);
        // The lookup over dispatch_kinds() must return the address of the very entry
        // record_kind_info gives, not an equal copy, or null where facility_record_kind gives no
        // kind.
        EXPECT_EQ(named, c.kind ? &record_kind_info(*c.kind) : nullptr);
    }
}

}  // namespace
}  // namespace tlvn_link::sim_types
