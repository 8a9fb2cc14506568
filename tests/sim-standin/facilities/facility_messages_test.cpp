/*
 * Checks the records that facility_messages writes for the ZZTS fixture, one message per block in
 * definition order. Each message is a 40-byte header followed by block data whose size depends on
 * the record type. The stream test checks the headers against the fixture outline, the block tests
 * compare data byte for byte with hand-written values, and the end test checks the 16-byte end
 * message.
 */
#include <gtest/gtest.h>

#include <map>

#include "fixture_outline.hpp"
#include "test_support.hpp"

namespace facility_test {
namespace {

// Data size in bytes per record type, used for both definitions, so a message is 40 plus this. A
// type missing here makes at() throw.
const std::map<std::uint32_t, std::uint32_t> kBlockSize{
    {0, 124}, {1, 68}, {23, 12}, {2, 32}, {3, 72}, {15, 36}, {17, 32}, {16, 28}, {14, 16},
    {5, 28},  {6, 16}, {7, 72},  {8, 72}, {9, 72}, {10, 20}, {11, 20}, {12, 12}, {13, 12},
};

class FacilityMessagesStream : public testing::TestWithParam<bool> {};

TEST_P(FacilityMessagesStream, FollowsDefinitionOrderAndNesting) {
    const bool full = GetParam();
    const auto expected = outline(full);
    // The outline lists 75 records for the full definition and 46 for the traffic one.
    ASSERT_EQ(expected.size(), full ? 75u : 46u);

    constexpr std::uint32_t first_id = 100, request = 42;
    std::uint32_t next_id = first_id;
    const auto messages = sim_standin::facility_messages(definition(tlvn_test::facility_definition_texts(full)),
                                                         fixture("ZZTS"), request, next_id);
    ASSERT_EQ(messages.size(), expected.size());
    // The next unique id is passed by reference and advanced once per message, here from 100 to
    // 100 plus the record count.
    EXPECT_EQ(next_id, first_id + expected.size());

    // List position: among the siblings of the same type under one parent.
    std::map<std::pair<std::size_t, std::uint32_t>, std::uint32_t> list_sizes, seen;
    // The first pass counts siblings per parent and type to get each ListSize; seen then counts
    // them again in order to give each ItemIndex.
    for (const auto& e : expected) ++list_sizes[{e.parent, e.type}];

    for (std::size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE("message " + std::to_string(i));
        const auto& m = messages[i];
        const auto& e = expected[i];
        ASSERT_EQ(word(m, Type), e.type);
        EXPECT_EQ(word(m, Size), 40 + kBlockSize.at(e.type));
        EXPECT_EQ(m.size(), word(m, Size));
        EXPECT_EQ(word(m, Version), 6u);
        EXPECT_EQ(word(m, Id), 28u);
        EXPECT_EQ(word(m, UserRequest), request);
        EXPECT_EQ(word(m, Unique), first_id + i);
        // Types 0 and 23 are single records, so IsListItem, ItemIndex and ListSize are all 0 for
        // them.
        const bool single = e.type == 0 || e.type == 23;
        // Parent holds the parent's unique id, which is first_id plus the outline's parent index.
        // For example, a record whose parent is outline entry 3 carries 103. The top type 0 record
        // has parent 0.
        EXPECT_EQ(word(m, Parent), e.type == 0 ? 0 : first_id + e.parent);
        EXPECT_EQ(word(m, IsListItem), single ? 0u : 1u);
        const std::pair key{e.parent, e.type};
        // The post-increment gives 0 to the first sibling of a kind, 1 to the next, and so on.
        EXPECT_EQ(word(m, ItemIndex), single ? 0u : seen[key]++);
        EXPECT_EQ(word(m, ListSize), single ? 0u : list_sizes[key]);
    }
}

INSTANTIATE_TEST_SUITE_P(Definitions, FacilityMessagesStream, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "full" : "traffic"; });

// One block of every kind, written out from the fixture's values.
struct KnownBlock {
    std::uint32_t type;
    std::size_t nth;  // among the messages of that type
    Bytes data;
};

// Hand-built data for selected records, written with Block's typed writers in field order. Text
// widths are the fixed array sizes, and leg fills the 72-byte layout shared by types 7, 8 and 9.
std::vector<KnownBlock> known_blocks() {
    using A = std::array<std::int32_t, 4>;
    return {
        {0, 0,
         Block{}
             .f64(51.4375)
             .f64(-1.3125)
             .f64(102.5)
             .i32(2)
             .i32(3)
             .i32(5)
             .i32(6)
             .text("Marrow Heath Testfield", 64)
             .text("ZZTS", 8)
             .text("ZZ", 8)
             .f32(-1.5f)
             .bytes},
        {1, 0,
         Block{}
             .f64(51.4381)
             .f64(-1.3102)
             .f64(101.0)
             .f32(87.5f)
             .f32(2400.0f)
             .f32(45.0f)
             .f32(304.5f)
             .i32(4)
             .i32(9)
             .i32(0)
             .i32(27)
             .i32(0)
             .text("ITSA", 8)
             .bytes},
        {1, 1, second_runway_block()},
        {15, 1, Block{}.u32(4).u32(1).u32(2).u32(12).i32(1).f32(270.0f).f32(24.0f).f32(150.0f).f32(-40.0f).bytes},
        {17, 2, Block{}.text("K1", 32).bytes},
        {16, 1, Block{}.u32(2).i32(9).i32(0).u32(0).u32(4).u32(1).f32(45.0f).bytes},
        {16, 2, Block{}.u32(3).i32(0).i32(0).u32(2).u32(0).u32(0).f32(15.0f).bytes},
        {3, 0, Block{}.u32(1).i32(127150000).text("MARROW ATIS", 64).bytes},
        {14, 2, Block{}.u32(2).u32(1).f32(100.0f).f32(-25.0f).bytes},
        {2, 2, Block{}.f64(51.436).f64(-1.316).f64(103.0).i32(14).i32(1).bytes},
        {5, 1, Block{}.i32(10).u32(90).i32(27).i32(0).i32(1).i32(1).i32(1).bytes},
        {6, 0, Block{}.text("ALFIE", 8).i32(1).u32(2).bytes},
        {7, 0, Block{}.leg(15, "ALFIE", "ZZ", 87, 2, 1524.0f, 0.0f, 220.0f, 51.6125, -1.6875, A{1, 0, 0, 0}).bytes},
        {8, 0, Block{}.leg(18, "CF09", "ZZ", 87, 1, 609.5f, 0.0f, 180.0f, 51.4375, -1.4, A{0, 0, 1, 0}).bytes},
        {9, 0, Block{}.leg(7, "", "", 0, 2, 457.25f, 0.0f, 0.0f, 0.0, 0.0, A{0, 0, 0, 0}).bytes},
        {11, 0, Block{}.text("KEMB1C", 8).i32(1).i32(1).i32(1).bytes},
        {13, 0, Block{}.text("FOXLY", 8).u32(2).bytes},
        {12, 0, Block{}.i32(9).i32(0).u32(1).bytes},
        {10, 0, Block{}.text("MARR1A", 8).i32(1).i32(1).i32(2).bytes},
        // The arrival's own leg comes before its transitions' legs.
        {7, 4, Block{}.leg(18, "KEMBO", "ZZ", 87, 2, 1828.75f, 0.0f, 0.0f, 51.5, -1.5, A{0, 0, 0, 0}).bytes},
    };
}

// Keeps the data part of every message of one type in stream order, so an index into it matches
// KnownBlock::nth.
std::vector<Bytes> blocks_of_type(const std::vector<Bytes>& messages, std::uint32_t type) {
    std::vector<Bytes> out;
    for (const auto& m : messages)
        if (word(m, Type) == type) out.push_back(data_of(m));
    return out;
}

TEST(FacilityMessagesBlocks, MatchFixtureValuesByteForByte) {
    std::uint32_t id = 1;
    const auto messages =
        sim_standin::facility_messages(definition(tlvn_test::facility_definition_texts(true)), fixture("ZZTS"), 1, id);
    // The trace names the type and position, so a failing comparison says which block differs.
    for (const auto& k : known_blocks()) {
        SCOPED_TRACE("type " + std::to_string(k.type) + " #" + std::to_string(k.nth));
        const auto blocks = blocks_of_type(messages, k.type);
        ASSERT_LT(k.nth, blocks.size());
        EXPECT_EQ(blocks[k.nth], k.data);
    }
}

TEST(FacilityMessagesBlocks, PavementBlocksReadTheirRunwayGroups) {
    struct Pavement {
        float length, width;
        std::int32_t enable;
    };
    // One entry per type 23 record, in stream order. The entries with enable 0 have zero length
    // and width.
    const Pavement expected[] = {
        {60.0f, 45.0f, 1}, {30.0f, 45.0f, 1}, {120.0f, 45.0f, 1}, {0.0f, 0.0f, 0},
        {90.0f, 45.0f, 1}, {75.5f, 45.0f, 1}, {0.0f, 0.0f, 0},    {15.0f, 30.0f, 1},
        {0.0f, 0.0f, 0},   {40.0f, 30.0f, 1}, {0.0f, 0.0f, 0},    {22.25f, 30.0f, 1},
    };
    std::uint32_t id = 1;
    const auto blocks = blocks_of_type(
        sim_standin::facility_messages(definition(tlvn_test::facility_definition_texts(true)), fixture("ZZTS"), 1, id),
        23);
    ASSERT_EQ(blocks.size(), std::size(expected));
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i], Block{}.f32(expected[i].length).f32(expected[i].width).i32(expected[i].enable).bytes)
            << "pavement " << i;
}

TEST(FacilityMessagesBlocks, TrafficAnswerHasNoTaxiOrPavementBlocks) {
    std::uint32_t id = 1;
    const auto messages =
        sim_standin::facility_messages(definition(tlvn_test::facility_definition_texts(false)), fixture("ZZTS"), 1, id);
    // The traffic definition leaves out record types 23, 15, 17, 16 and 14, the pavement and taxi
    // records.
    for (const std::uint32_t type : {23u, 15u, 17u, 16u, 14u}) EXPECT_TRUE(blocks_of_type(messages, type).empty());
    // Same airport layout in both definitions.
    EXPECT_EQ(blocks_of_type(messages, 0).at(0).size(), 124u);
}

TEST(FacilityMessagesEnd, CarriesRequestId) {
    // An end message is four words: size 16, version 6, id 29, then the request id. The request id
    // here has four distinct bytes.
    EXPECT_EQ(sim_standin::facility_end_message(0xA1B2C3D4), (Block{}.u32(16).u32(6).u32(29).u32(0xA1B2C3D4).bytes));
}

}  // namespace
}  // namespace facility_test
