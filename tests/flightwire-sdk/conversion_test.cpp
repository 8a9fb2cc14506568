/*
 * Runs try_into_record over every record kind, using a test wire type that holds only the kind's
 * byte count. Each conversion is therefore checked as a type-name check followed by a byte copy. A
 * table of function pointers, one per kind, picks at run time the payload type that the kind's
 * form uses: UserCraftObject for AirplaneData, AiCraftObject for AiCraftData, and DataObject for
 * every other kind. Results are flattened into a variant of copied bytes or an error, so they
 * compare directly. The tests cover the name check by form, the line printed on a facility
 * mismatch, refusal of short blocks, and records that stay valid after their block is gone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "flightwire_sdk/simconnect/base.hpp"
#include "tlvn_link/sim_types/record_kinds.hpp"

namespace flightwire_sdk::simconnect {
namespace {

// The program's record kinds.
using tlvn_link::sim_types::record_kind_info;
using tlvn_link::sim_types::record_kinds;
using tlvn_link::sim_types::RecordKind;

// A stand-in wire record for each kind: just its bytes.
template <RecordKind K>
struct TestWire {
    // This is the kind information the conversion checks against. A mismatch error names this
    // entry's path as the expected type.
    static constexpr RecordKindInfo record_kind = record_kind_info(K);
    // The array length equals the kind's byte count, so a successful conversion copies exactly
    // that many bytes.
    std::array<std::uint8_t, record_kind_info(K).bytes> bytes;
};

using Converted = std::variant<std::vector<std::uint8_t>, SimConnectError>;

template <class Wire>
Converted to_converted(const Result<Wire>& result) {
    // An error passes through unchanged. A success becomes a plain byte vector, so results of
    // different wire types can be compared.
    if (!result) return result.error();
    return std::vector<std::uint8_t>(result->bytes.begin(), result->bytes.end());
}

// Converts as the kind's own form would: facility kinds from a DataObject,
// aircraft kinds from their aircraft payload.
template <RecordKind K>
Converted convert_as(std::string type_name, const std::byte* data, std::size_t size) {
    // if constexpr instantiates only the branch for this kind, so each kind builds just the
    // payload type its form uses.
    if constexpr (K == RecordKind::AirplaneData)
        return to_converted(UserCraftObject{std::move(type_name), data, size}.try_into_record<TestWire<K>>());
    else if constexpr (K == RecordKind::AiCraftData)
        return to_converted(AiCraftObject{7, std::move(type_name), data, size}.try_into_record<TestWire<K>>());
    else
        return to_converted(DataObject{std::move(type_name), data, size}.try_into_record<TestWire<K>>());
}

using Converter = Converted (*)(std::string, const std::byte*, std::size_t);

template <std::size_t... I>
constexpr std::array<Converter, sizeof...(I)> make_converters(std::index_sequence<I...>) {
    return {&convert_as<static_cast<RecordKind>(I)>...};
}
constexpr auto converters = make_converters(std::make_index_sequence<record_kinds.size()>{});

Converted convert(RecordKind kind, std::string type_name, const std::vector<std::byte>& block) {
    // The kind's value must be below record_kinds.size(), because the table is indexed without a
    // bounds check.
    return converters[static_cast<std::size_t>(kind)](std::move(type_name), block.data(), block.size());
}

std::vector<std::byte> patterned_block(std::size_t size) {
    std::vector<std::byte> block(size);
    // Byte i is (i*7+3) mod 256: 3, 10, 17 and so on, wrapping at i=37 to 6. A copy taken from the
    // wrong offset therefore shows up.
    for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<std::byte>(i * 7 + 3);
    return block;
}

std::vector<std::uint8_t> prefix(const std::vector<std::byte>& block, std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    // n must not exceed block.size(), because memcpy reads n bytes from the block.
    std::memcpy(bytes.data(), block.data(), n);
    return bytes;
}

SimConnectError mismatch(std::string actual, RecordKind expected) {
    // The error carries the given type name as actual and the asked kind's full path as expected.
    return simconnect_error::ObjectMismatch{std::move(actual), std::string(record_kind_info(expected).path)};
}

// The 800-byte block must be at least as large as every kind's record, or these conversions would
// fail as too short.
TEST(Conversion, EveryKindCopiesExactlyItsBytesWhenNamedByItself) {
    const auto block = patterned_block(800);
    for (const auto& [kind, row] : record_kinds) {
        SCOPED_TRACE(row.path);
        ::testing::internal::CaptureStdout();
        const auto result = convert(kind, std::string(row.name), block);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        // Only the first row.bytes bytes are copied, and the rest of the block is ignored.
        EXPECT_EQ(result, Converted(prefix(block, row.bytes)));
    }
}

// passes says whether the name check should accept type_name for the asked kind.
struct CheckCase {
    const char* type_name;
    RecordKind asked;
    bool passes;
};

// Facility kinds accept any substring of their path, so "Data" and "" pass, and matching is
// case-sensitive, so "siddata" fails. Aircraft kinds accept only a suffix of their path, so "Data"
// and "" pass but "Airplane" does not.
constexpr CheckCase check_cases[] = {
    // Facility form: the path contains the type name.
    {"RunwayData", RecordKind::RunwayData, true},
    {"RunwayData", RecordKind::StartData, false},
    {"ApproachLegData", RecordKind::ApproachLegData, true},
    {"ApproachLegData", RecordKind::FinalApproachLegData, true},
    {"ApproachLegData", RecordKind::MissedApproachLegData, true},
    {"ApproachLegData", RecordKind::ApproachData, false},
    {"Data", RecordKind::SidData, true},
    {"Data", RecordKind::PavementData, true},
    {"", RecordKind::FacilityData, true},
    {"sid_data::SidData", RecordKind::SidData, true},
    {"siddata", RecordKind::SidData, false},
    {"StarData", RecordKind::SidData, false},
    // Aircraft form: the path ends with the type name.
    {"AirplaneData", RecordKind::AirplaneData, true},
    {"Airplane", RecordKind::AirplaneData, false},
    {"", RecordKind::AirplaneData, true},
    {"Data", RecordKind::AirplaneData, true},
    {"AiCraftData", RecordKind::AiCraftData, true},
    {"AirplaneData", RecordKind::AiCraftData, false},
    {"ai_craft_data", RecordKind::AiCraftData, false},
};

TEST(Conversion, KindCheckByForm) {
    const auto block = patterned_block(800);
    for (const auto& c : check_cases) {
        const auto& info = record_kind_info(c.asked);
        SCOPED_TRACE(std::string(c.type_name) + " as " + std::string(info.name));
        ::testing::internal::CaptureStdout();
        const auto result = convert(c.asked, c.type_name, block);
        const auto output = ::testing::internal::GetCapturedStdout();
        if (c.passes) {
            EXPECT_EQ(result, Converted(prefix(block, info.bytes)));
            EXPECT_EQ(output, "");
        } else {
            // A refused name gives the mismatch error even though the block is large enough.
            EXPECT_EQ(result, Converted(mismatch(c.type_name, c.asked)));
            // Only the facility form reports the mismatch on standard output.
            const std::string line =
                info.form == CheckForm::Facility
                    ? "type_name: " + std::string(info.path) + " does not match self.type_name: " + c.type_name + "\n"
                    : "";
            EXPECT_EQ(output, line);
        }
    }
}

TEST(Conversion, MismatchLineOfRunwayAsStart) {
    const auto block = patterned_block(68);
    ::testing::internal::CaptureStdout();
    const auto result =
        DataObject{"RunwayData", block.data(), block.size()}.try_into_record<TestWire<RecordKind::StartData>>();
    // The path printed is the asked kind's full path, not the name stored in the payload.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "type_name: tlvn_link::sim_types::start_data::StartData does not match self.type_name: RunwayData\n");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SimConnectError(simconnect_error::ObjectMismatch{
                                  "RunwayData", "tlvn_link::sim_types::start_data::StartData"}));
}

// The block must hold the whole record; a short one is refused unread.
TEST(Conversion, ShortBlockIsRefused) {
    // Every size failure returns the same UnexpectedError, carrying message_too_short.
    const SimConnectError too_short = simconnect_error::UnexpectedError{message_too_short};
    for (const auto& [kind, row] : record_kinds) {
        SCOPED_TRACE(row.path);
        // One byte short is enough to refuse the block, and an empty block is refused too.
        const auto block = patterned_block(row.bytes - 1);
        EXPECT_EQ(convert(kind, std::string(row.name), block), Converted(too_short));
        EXPECT_EQ(convert(kind, std::string(row.name), {}), Converted(too_short));
    }
    // The kind check comes first.
    ::testing::internal::CaptureStdout();
    // The empty block is too short for SidData, yet the result is the mismatch and its line is
    // printed. The name check therefore runs before the size check.
    EXPECT_EQ(convert(RecordKind::SidData, "StarData", {}), Converted(mismatch("StarData", RecordKind::SidData)));
    EXPECT_NE(::testing::internal::GetCapturedStdout(), "");
}

TEST(Conversion, PayloadIsNotConsumedAndRecordOutlivesTheBlock) {
    // The block lives on the heap so that reset frees it before the records are checked.
    auto block = std::make_unique<std::vector<std::byte>>(patterned_block(20));
    const DataObject payload{"SidData", block->data(), block->size()};
    // Converting twice from the same const payload gives two full records, so a conversion does
    // not use up its payload.
    const auto first = payload.try_into_record<TestWire<RecordKind::SidData>>();
    const auto second = payload.try_into_record<TestWire<RecordKind::SidData>>();
    const auto expected = prefix(*block, 20);
    // The records still compare correctly after their block is freed, so each record holds its own
    // copy of the bytes.
    block.reset();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(std::vector<std::uint8_t>(first->bytes.begin(), first->bytes.end()), expected);
    EXPECT_EQ(std::vector<std::uint8_t>(second->bytes.begin(), second->bytes.end()), expected);
}

}  // namespace
}  // namespace flightwire_sdk::simconnect
