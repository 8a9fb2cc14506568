/*
 * Checks that each facility record's reader copies every field out of a little-endian data block,
 * including the edge cases of fixed-width texts. A Block builder lays out the bytes by hand; each
 * Case pairs a block with a record kind name, a checker and the expected JSON array. A checker
 * either runs the record's own from_data_object on a DataObject or copies the bytes into the wire
 * struct and calls from_wire, and both actual and expected go through json::write before they are
 * compared. Separate tests cover pavement's signed zero and the errors a reader hands back when
 * the kind or the size doesn't fit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tlvn_link/json/json.hpp"
#include "tlvn_link/sim_types/approach_data.hpp"
#include "tlvn_link/sim_types/facility_data.hpp"
#include "tlvn_link/sim_types/frequency_data.hpp"
#include "tlvn_link/sim_types/gate_data.hpp"
#include "tlvn_link/sim_types/name_data.hpp"
#include "tlvn_link/sim_types/path_data.hpp"
#include "tlvn_link/sim_types/pavement_data.hpp"
#include "tlvn_link/sim_types/point_data.hpp"
#include "tlvn_link/sim_types/runway_data.hpp"
#include "tlvn_link/sim_types/star_data.hpp"
#include "tlvn_link/sim_types/start_data.hpp"

namespace tlvn_link::sim_types {
namespace {

namespace err = sc::simconnect_error;

// A data block written byte by byte, little-endian.
struct Block {
    std::vector<std::byte> bytes;

    // Only the low byte of each value is kept; used for bytes no typed helper writes, such as
    // garbage after a text's zero byte or all-ones fields.
    Block& raw(std::initializer_list<unsigned> values) {
        for (unsigned v : values) bytes.push_back(static_cast<std::byte>(v));
        return *this;
    }
    // Lowest byte first: u32(0x01020304) pushes 04 03 02 01.
    Block& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::byte>(v >> (8 * i)));
        return *this;
    }
    // Negative values go through their two's-complement bits, so -1 writes FF FF FF FF.
    Block& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    Block& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
    Block& f64(double v) {
        const auto u = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::byte>(u >> (8 * i)));
        return *this;
    }
    // The characters, then zero bytes up to the array's width.
    Block& text(std::string_view s, std::size_t width) {
        // A string longer than width is cut to width, and one exactly width long gets no zero
        // byte, which several cases rely on.
        for (std::size_t i = 0; i < width; ++i) bytes.push_back(static_cast<std::byte>(i < s.size() ? s[i] : 0));
        return *this;
    }
};

// The bytes are wrapped as they are under the given kind name; the reader decides whether that
// name fits.
sc::DataObject object_of(const char* type_name, const Block& block) {
    return sc::DataObject{type_name, block.bytes.data(), block.bytes.size()};
}

template <class R>
std::string canonical(const char* array) {
    // Parsing the expected array into R and writing it back puts both sides in json::write's
    // number format, so an expected 1 matches an actual double 1.0; a bad expectation returns its
    // parse message, which fails the comparison.
    auto expected = json::read<R>(array);
    return expected ? json::write(*expected) : "bad expectation: " + expected.error().message();
}

struct Case;
using Check = std::pair<std::string, std::string> (*)(const Case&);

struct Case {
    const char* label;
    Check check;
    const char* type_name;  // the notification's record kind name
    Block block;
    const char* expected;  // the record's JSON array form
};

// Through the record's own reader of a DataObject.
template <class R>
std::pair<std::string, std::string> via_object(const Case& c) {
    auto record = R::from_data_object(object_of(c.type_name, c.block));
    // A failed conversion still yields a differing pair, so the loop reports it and moves on.
    if (!record) return {"conversion failed", canonical<R>(c.expected)};
    return {json::write(*record), canonical<R>(c.expected)};
}

// Through the wire layout and from_wire, as the collector builds it.
template <class R, class Wire>
std::pair<std::string, std::string> via_wire(const Case& c) {
    // The block must be exactly the wire struct's size; otherwise the pair shows the size the
    // struct needs.
    if (c.block.bytes.size() != sizeof(Wire)) return {"block size", std::to_string(sizeof(Wire))};
    Wire wire;
    std::memcpy(&wire, c.block.bytes.data(), sizeof wire);
    return {json::write(R::from_wire(wire)), canonical<R>(c.expected)};
}

Block leg_block() {
    // Fourteen fields in 72 bytes; the 8-byte ident holds 'X', 'Y' and 0xFF after its zero byte,
    // and the expected "ABC" shows they are ignored.
    return Block{}
        .i32(1)
        .raw({'A', 'B', 'C', 0, 0, 'X', 'Y', 0xFF})
        .text("K1", 8)
        .i32(87)
        .i32(2)
        .f32(1000.0f)
        .f32(0.1f)
        .f32(250.0f)
        .f64(47.5)
        .f64(-122.25)
        .i32(1)
        .i32(0)
        .i32(0)
        .i32(1);
}
// Shared by every leg case, including those read under another kind name or through the wire.
constexpr const char* leg_expected = R"([1,"ABC","K1",87,2,1000.0,0.1,250.0,47.5,-122.25,1,0,0,1])";

// Runway blocks end after the 8-byte ILS ident and every later field is expected as 0; names
// filling their width without a zero byte are kept whole; invalid UTF-8 empties the whole name; FF
// FF FF FF in an unsigned field reads 4294967295; the final- and missed-approach readers accept an
// ApproachLegData kind. via_wire cases leave the kind name empty because only the bytes are used.
std::vector<Case> cases() {
    return {
        {"runway, ILS all zero: empty text and pavement 0", &via_object<RunwayData>, "RunwayData",
         Block{}
             .f64(47.5)
             .f64(-122.25)
             .f64(6.0)
             .f32(134.5f)
             .f32(3000.0f)
             .f32(45.0f)
             .f32(300.0f)
             .i32(4)
             .i32(13)
             .i32(1)
             .i32(31)
             .i32(2)
             .raw({0, 0, 0, 0, 0, 0, 0, 0}),
         R"([47.5,-122.25,6.0,134.5,3000.0,45.0,300.0,4,13,1,31,2,"",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0])"},
        {"runway with ILS", &via_object<RunwayData>, "RunwayData",
         Block{}.f64(1).f64(2).f64(3).f32(4).f32(5).f32(6).f32(7).i32(8).i32(9).i32(10).i32(11).i32(12).text("IBFI", 8),
         R"([1,2,3,4,5,6,7,8,9,10,11,12,"IBFI",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0])"},
        {"start", &via_object<StartData>, "StartData", Block{}.f64(1.5).f64(-2.5).f64(3.25).i32(13).i32(-1),
         "[1.5,-2.5,3.25,13,-1]"},
        {"frequency, 64-byte name without zero byte", &via_object<FrequencyData>, "FrequencyData",
         Block{}.u32(5).i32(118700000).text(std::string(64, 'N'), 64),
         R"([5,118700000,"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"])"},
        {"parking", &via_object<GateData>, "GateData",
         Block{}.u32(3).u32(12).u32(0).u32(7).i32(1).f32(270.0f).f32(18.5f).f32(-12.25f).f32(0.1f),
         "[3,12,0,7,1,270.0,18.5,-12.25,0.1]"},
        {"taxiway name", &via_object<NameData>, "NameData", Block{}.text("A1", 32), R"(["A1"])"},
        {"taxiway name, 32 bytes without zero byte", &via_object<NameData>, "NameData",
         Block{}.text(std::string(32, 'z'), 32), R"(["zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"])"},
        {"taxiway name, invalid UTF-8", &via_object<NameData>, "NameData", Block{}.raw({'A', 0xC3, 0x28}).text("", 29),
         R"([""])"},
        {"taxiway name, UTF-8 kept", &via_object<NameData>, "NameData", Block{}.text("\xc3\xa9", 32), "[\"\xc3\xa9\"]"},
        {"taxi path, start FF FF FF FF", &via_object<PathData>, "PathData",
         Block{}.u32(2).i32(13).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF}).u32(9).u32(3).f32(22.5f),
         "[2,13,1,4294967295,9,3,22.5]"},
        {"taxi point", &via_object<PointData>, "PointData",
         Block{}.u32(1).raw({0xFF, 0xFF, 0xFF, 0xFF}).f32(10.5f).f32(-0.1f), "[1,4294967295,10.5,-0.1]"},
        {"leg, garbage after the zero byte", &via_object<ApproachLegData>, "ApproachLegData", leg_block(),
         leg_expected},
        {"final-approach leg", &via_object<FinalApproachLegData>, "FinalApproachLegData", leg_block(), leg_expected},
        {"missed-approach leg", &via_object<MissedApproachLegData>, "MissedApproachLegData", leg_block(), leg_expected},
        {"final-approach leg from an ApproachLegData payload", &via_object<FinalApproachLegData>, "ApproachLegData",
         leg_block(), leg_expected},
        {"missed-approach leg from an ApproachLegData payload", &via_object<MissedApproachLegData>, "ApproachLegData",
         leg_block(), leg_expected},
        {"runway transition, legs empty", &via_object<RunwayTransitionData>, "RunwayTransitionData",
         Block{}.i32(13).i32(1).u32(5), "[13,1,5,[]]"},
        {"airport header, region kept empty", &via_wire<FacilityData, FacilityDataWire>, "",
         Block{}
             .f64(47.5)
             .f64(-122.25)
             .f64(6.0)
             .i32(2)
             .i32(4)
             .i32(10)
             .i32(12)
             .text("Boeing Field", 64)
             .text("KBFI", 8)
             .text("", 8)
             .f32(15.5f),
         R"([47.5,-122.25,6.0,2,4,10,12,"Boeing Field","KBFI","",15.5])"},
        {"approach", &via_wire<ApproachData, ApproachDataWire>, "",
         Block{}.i32(5).u32(89).i32(13).i32(1).i32(1).i32(2).i32(-1), "[5,89,13,1,1,2,-1,[],[],[]]"},
        {"approach transition", &via_wire<ApproachTransitionData, ApproachTransitionDataWire>, "",
         Block{}.text("CIVIT", 8).i32(6).u32(2), R"(["CIVIT",6,2,[]])"},
        {"en-route transition, full name", &via_wire<EnrouteTransitionData, EnrouteTransitionDataWire>, "",
         Block{}.text("ALPSE12X", 8).u32(1), R"(["ALPSE12X",1,[]])"},
        {"departure", &via_wire<SidData, SidDataWire>, "", Block{}.text("HAROB6", 8).i32(1).i32(2).i32(3),
         R"(["HAROB6",1,2,3,[],[],[]])"},
        {"arrival", &via_wire<StarData, StarDataWire>, "", Block{}.text("GLASR2", 8).i32(3).i32(2).i32(1),
         R"(["GLASR2",3,2,1,[],[],[]])"},
        {"leg from its wire", &via_wire<MissedApproachLegData, MissedApproachLegDataWire>, "", leg_block(),
         leg_expected},
    };
}

// SCOPED_TRACE tags any failure with the case's label, and EXPECT lets the loop go on, so one run
// reports every failing case.
TEST(BlockReader, EveryReaderCopiesEveryField) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.label);
        const auto [actual, expected] = c.check(c);
        EXPECT_EQ(actual, expected);
    }
}

TEST(BlockReader, PavementFromWire) {
    // -0.0f == 0.0f is true, so the equality below cannot see the sign; the signbit check shows
    // the width field keeps it.
    const Block block = Block{}.f32(10.5f).f32(-0.0f).i32(1);
    ASSERT_EQ(block.bytes.size(), sizeof(PavementDataWire));
    PavementDataWire wire;
    std::memcpy(&wire, block.bytes.data(), sizeof wire);
    const PavementData pavement = PavementData::from_wire(wire);
    EXPECT_EQ(pavement, (PavementData{10.5f, 0.0f, 1}));
    EXPECT_TRUE(std::signbit(pavement.width));
}

TEST(BlockReader, BindingErrorsComeBackUnchanged) {
    // 36 zero bytes, the size of the parking block above, so only the kind name is wrong.
    const Block parking = Block{}.text("", 36);
    ::testing::internal::CaptureStdout();
    const auto mismatch = GateData::from_data_object(object_of("PathData", parking));
    const std::string line = ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(mismatch);
    EXPECT_EQ(mismatch.error(),
              sc::SimConnectError(err::ObjectMismatch{"PathData", "tlvn_link::sim_types::gate_data::GateData"}));
    EXPECT_FALSE(line.empty());

    // 31 bytes, one short of the 32-byte name: the reader's error must be the same one
    // try_into_record gives for this object, passed back unchanged.
    const Block short_block = Block{}.text("A1", 31);
    const auto object = object_of("NameData", short_block);
    const auto too_short = NameData::from_data_object(object);
    ASSERT_FALSE(too_short);
    EXPECT_EQ(too_short.error(), object.try_into_record<NameDataWire>().error());

    // A null pointer with size 0 must fail too.
    const auto no_data = RunwayTransitionData::from_data_object(sc::DataObject{"RunwayTransitionData", nullptr, 0});
    EXPECT_FALSE(no_data);
}

}  // namespace
}  // namespace tlvn_link::sim_types
