/*
 * Checks the code tables, metres-to-feet conversion and text helpers used when airport output is
 * written, along with area codes and file-name checks. Each test walks a list of cases through one
 * function and streams the input into the failure message, so a failing case names itself. The
 * cases pin the codes listed and the edges past them: the first code outside a table, the largest
 * unsigned value and, for signed codes, negatives and the smallest 32-bit value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "elapsed_text.hpp"
#include "feet.hpp"
#include "output_code_tables.hpp"
#include "runway_identifier.hpp"
#include "tlvn_link/airport_output/airport_files.hpp"
#include "tlvn_link/airport_output/airport_header.hpp"
#include "tlvn_link/airport_output/approach.hpp"
#include "tlvn_link/airport_output/comm.hpp"

namespace tlvn_link::airport_output {
namespace {

// Non-finite inputs for the feet conversion: NaN must give 0 and each infinity the matching 32-bit
// limit.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(CodeTables, GateCategory) {
    struct Case {
        std::uint32_t gate_type, category;
    };
    // Categories are shared: 1 to 4 and 14 give 1, 8 to 10 and 15 give 5, while 12, 13, 16 and
    // above give 0 like code 0.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 1}, Case{5, 2}, Case{6, 3}, Case{7, 4},
                         Case{8, 5}, Case{9, 5}, Case{10, 5}, Case{11, 6}, Case{12, 0}, Case{13, 0}, Case{14, 1},
                         Case{15, 5}, Case{16, 0}, Case{0xFFFFFFFF, 0}}) {
        EXPECT_EQ(gate_category(c.gate_type), c.category) << c.gate_type;
    }
}

TEST(CodeTables, ParkingNameText) {
    struct Case {
        std::uint32_t code;
        const char* text;
    };
    // Code 38 is the first past the letters, so it gives UNKNOWN, as 0xFFFFFFFF does.
    for (const Case c : {Case{0, "NONE"}, Case{1, "PARKING"}, Case{2, "N_PARKING"}, Case{3, "NE_PARKING"},
                         Case{4, "E_PARKING"}, Case{5, "SE_PARKING"}, Case{6, "S_PARKING"}, Case{7, "SW_PARKING"},
                         Case{8, "W_PARKING"}, Case{9, "NW_PARKING"}, Case{10, "GATE"}, Case{11, "DOCK"}, Case{12, "A"},
                         Case{13, "B"}, Case{37, "Z"}, Case{38, "UNKNOWN"}, Case{0xFFFFFFFF, "UNKNOWN"}}) {
        EXPECT_EQ(parking_name_text(c.code), c.text) << c.code;
    }
    // 12 to 37: the capital letter whose character code is the code + 53.
    for (std::uint32_t code = 12; code <= 37; ++code) {
        // For example, 12 + 53 = 65 gives A and 37 + 53 = 90 gives Z.
        EXPECT_EQ(parking_name_text(code), std::string(1, static_cast<char>(code + 53))) << code;
    }
}

TEST(CodeTables, FrequencyType) {
    struct Case {
        std::uint32_t code;
        const char* text;
        std::uint32_t category;
    };
    // Codes 2 to 4 share category 7, and every code from 11 up, named or not, falls in category
    // 100.
    for (const Case c : {Case{0, "NONE", 0}, Case{1, "ATIS", 1}, Case{2, "MULTICOM", 7}, Case{3, "UNICOM", 7},
                         Case{4, "CTAF", 7}, Case{5, "GROUND", 3}, Case{6, "TOWER", 4}, Case{7, "CLEARANCE", 2},
                         Case{8, "APPROACH", 5}, Case{9, "DEPARTURE", 5}, Case{10, "CENTER", 6}, Case{11, "FSS", 100},
                         Case{12, "AWOS", 100}, Case{13, "ASOS", 100}, Case{14, "CPT", 100}, Case{15, "GCO", 100},
                         Case{16, "UNKNOWN", 100}, Case{0xFFFFFFFF, "UNKNOWN", 100}}) {
        const FrequencyType t = frequency_type(c.code);
        EXPECT_EQ(t.text, c.text) << c.code;
        EXPECT_EQ(t.category, c.category) << c.code;
    }
}

TEST(CodeTables, LegType) {
    struct Case {
        std::int32_t code;
        const char* text;
    };
    // Codes 0 to 23 are named, and 24, -1 and the smallest int32 give UNKNOWN. That smallest value
    // is written as -2147483647 - 1 because 2147483648 does not fit an int.
    for (const Case c : {Case{0, "UNDEFINED"}, Case{1, "AF"},       Case{2, "CA"},
                         Case{3, "CD"},        Case{4, "CF"},       Case{5, "CI"},
                         Case{6, "CR"},        Case{7, "DF"},       Case{8, "FA"},
                         Case{9, "FC"},        Case{10, "FD"},      Case{11, "FM"},
                         Case{12, "HA"},       Case{13, "HF"},      Case{14, "HM"},
                         Case{15, "IF"},       Case{16, "PI"},      Case{17, "RF"},
                         Case{18, "TF"},       Case{19, "VA"},      Case{20, "VD"},
                         Case{21, "VI"},       Case{22, "VM"},      Case{23, "VR"},
                         Case{24, "UNKNOWN"},  Case{-1, "UNKNOWN"}, Case{-2147483647 - 1, "UNKNOWN"}}) {
        EXPECT_EQ(leg_type_text(c.code), c.text) << c.code;
    }
}

TEST(CodeTables, FixTypeGivesEmptyTextOutsideTheTable) {
    struct Case {
        std::int32_t code;
        const char* text;
    };
    // Only 65, 78, 86 and 87 are in the table; codes beside them, such as 66, give an empty string
    // rather than UNKNOWN.
    for (const Case c : {Case{65, "A"}, Case{78, "N"}, Case{86, "V"}, Case{87, "W"}, Case{0, ""}, Case{66, ""},
                         Case{119, ""}, Case{-1, ""}}) {
        EXPECT_EQ(fix_type_text(c.code), c.text) << c.code;
    }
}

TEST(CodeTables, AltitudeDescription) {
    struct Case {
        std::int32_t code;
        const char* text;
    };
    for (const Case c : {Case{0, "NOT USED"}, Case{1, "AT"}, Case{2, "AT OR ABOVE"}, Case{3, "AT OR BELOW"},
                         Case{4, "IN BETWEEN"}, Case{5, "UNKNOWN"}, Case{-1, "UNKNOWN"}}) {
        EXPECT_EQ(alt_description_text(c.code), c.text) << c.code;
    }
}

TEST(CodeTables, ApproachType) {
    struct Case {
        std::int32_t code;
        const char* text;
    };
    for (const Case c : {Case{0, "UNDEFINED"}, Case{1, "GPS"}, Case{2, "VOR"}, Case{3, "NDB"}, Case{4, "ILS"},
                         Case{5, "LOCALIZER"}, Case{6, "SDF"}, Case{7, "LDA"}, Case{8, "VORDME"}, Case{9, "NDBDME"},
                         Case{10, "RNAV"}, Case{11, "LOCALIZER_BACK_COURSE"}, Case{12, "UNKNOWN"}, Case{-1, "UNKNOWN"},
                         Case{-2147483647 - 1, "UNKNOWN"}}) {
        EXPECT_EQ(approach_type_text(c.code), c.text) << c.code;
    }
}

TEST(CodeTables, PavedSet) {
    // Paved is a set, not a range: 4 is paved but 3 and 5 are not, 15 to 20 are but 21 and 22 are
    // not, and 254 and 255 are but 253 and 256 are not.
    for (const std::int32_t paved : {0, 4, 10, 15, 16, 17, 18, 19, 20, 23, 32, 254, 255}) {
        EXPECT_TRUE(is_paved_surface(paved)) << paved;
    }
    for (const std::int32_t unpaved : {1, 2, 3, 5, 21, 22, 24, 31, 33, 253, 256, -1}) {
        EXPECT_FALSE(is_paved_surface(unpaved)) << unpaved;
    }
}

TEST(Feet, WidenMultiplyClampTruncate) {
    struct Case {
        double metres;
        std::int32_t feet;
    };
    // Results truncate toward zero: 100 m is about 328.08 ft, giving 328, and -100.5 m is about
    // -329.7, giving -329. The float nearest 304.8 lies just below it, so its product falls short
    // of 1000 and gives 999.
    for (const Case c : {Case{100.0, 328}, Case{400.0, 1312}, Case{1000.0, 3280}, Case{30000.0, 98425},
                         Case{static_cast<float>(304.8), 999}, Case{-100.5, -329}, Case{1.0e9, 2147483647},
                         Case{1.0e10, 2147483647}, Case{inf, 2147483647}, Case{-inf, -2147483648},
                         Case{-1.0e10, -2147483648}, Case{0.0, 0}, Case{-0.0, 0}, Case{nan, 0}}) {
        EXPECT_EQ(to_feet(c.metres), c.feet) << c.metres;
    }
}

TEST(RunwayIdentifier, BothRules) {
    struct Case {
        std::int32_t number, designator;
        const char* runway_end;
        const char* procedure;
    };
    // Numbers below 10 get a leading zero; 100 and -5 print as they are. Designators 1 to 3 append
    // L, R and C, while 0 and 4 append nothing. 5 and 6 append A and B only to a runway end, and 7
    // and -1 append nothing.
    for (const Case c :
         {Case{9, 1, "09L", "09L"}, Case{27, 2, "27R", "27R"}, Case{9, 3, "09C", "09C"}, Case{4, 0, "04", "04"},
          Case{4, 4, "04", "04"}, Case{0, 2, "00R", "00R"}, Case{12, 0, "12", "12"}, Case{100, 0, "100", "100"},
          Case{123, 1, "123L", "123L"}, Case{-5, 1, "-5L", "-5L"}, Case{22, 5, "22A", "22"}, Case{22, 6, "22B", "22"},
          Case{22, 7, "22", "22"}, Case{22, -1, "22", "22"}, Case{36, 0, "36", "36"}, Case{1, 3, "01C", "01C"}}) {
        EXPECT_EQ(runway_identifier_text(c.number, c.designator), c.runway_end) << c.number << "/" << c.designator;
        EXPECT_EQ(procedure_runway_identifier_text(c.number, c.designator), c.procedure)
            << c.number << "/" << c.designator;
    }
}

TEST(ApproachSuffix, CharacterOfTheCode) {
    struct Case {
        std::uint32_t code;
        std::string text;
    };
    // The code is written as a UTF-8 code point: 0xE9 becomes two bytes and 0 a single NUL byte. A
    // surrogate such as 0xD800, and values from 0x110000 up, give an empty string.
    for (const Case& c : {Case{88, "X"}, Case{48, ""}, Case{0, std::string(1, '\0')}, Case{0xE9, "\xC3\xA9"},
                          Case{0xD800, ""}, Case{0x110000, ""}, Case{0xFFFFFFFF, ""}}) {
        EXPECT_EQ(approach_suffix_text(c.code), c.text) << c.code;
    }
}

TEST(CommValue, PlainDecimalText) {
    struct Case {
        std::int32_t hertz;
        const char* text;
    };
    // Hertz print as megahertz without trailing zeros: 121500000 gives 121.5, while 1 keeps all
    // six places.
    for (const Case c :
         {Case{118000000, "118"}, Case{121500000, "121.5"}, Case{118025000, "118.025"}, Case{122800000, "122.8"},
          Case{0, "0"}, Case{1, "0.000001"}, Case{2147483647, "2147.483647"}, Case{-2147483647 - 1, "-2147.483648"}}) {
        EXPECT_EQ(comm_value_text(c.hertz), c.text) << c.hertz;
    }
}

TEST(AreaCode, RegionElseFourByteIcaoElseZZ) {
    struct Case {
        std::optional<std::string> region;
        const char* icao;
        const char* area;
    };
    // A present region wins even when empty. Without one, a four-byte ICAO gives its first two
    // bytes, and any other length gives ZZ. The second of the last two ICAOs is also four bytes,
    // but its first two bytes would end inside a multi-byte sequence, so ZZ is expected.
    for (const Case& c :
         {Case{"EG", "KJFK", "EG"}, Case{"", "KJFK", ""}, Case{std::nullopt, "KJFK", "KJ"},
          Case{std::nullopt, "EGLLX", "ZZ"}, Case{std::nullopt, "EG", "ZZ"}, Case{std::nullopt, "", "ZZ"},
          Case{std::nullopt,
               "\xC3\xA9"
               "AB",
               "\xC3\xA9"},
          Case{std::nullopt,
               "A\xC3\xA9"
               "B",
               "ZZ"}}) {
        EXPECT_EQ(area_code(c.region, c.icao), c.area) << c.icao;
    }
}

TEST(ElapsedText, LargestUnitReached) {
    using std::chrono::nanoseconds;
    struct Case {
        std::int64_t ns;
        const char* text;
    };
    // The largest unit reached is used, with only the decimals needed: 12250000 ns gives 12.25ms.
    // Seconds are the top unit, so 61 s stays 61s.
    for (const Case c : {Case{1'500'000'000, "1.5s"}, Case{12'250'000, "12.25ms"}, Case{830, "830ns"}, Case{0, "0ns"},
                         Case{1'000, "1\xC2\xB5s"}, Case{2'500, "2.5\xC2\xB5s"}, Case{1'000'000'001, "1.000000001s"},
                         Case{61'000'000'000, "61s"}, Case{999, "999ns"}}) {
        EXPECT_EQ(elapsed_text(nanoseconds(c.ns)), c.text) << c.ns;
    }
}

TEST(PlainFileName, RefusesAnythingThatLeavesItsFolder) {
    // Dots alone do not get a name refused: A.B and three dots pass, while a bare . or .. is
    // refused.
    for (const char* ok : {"ZZTS", "KJFK", "Unknown", "A.B", "...", "\xC3\xA9t\xC3\xA9"}) {
        EXPECT_TRUE(airport_files::is_plain_file_name(ok)) << ok;
    }
    for (const char* refused :
         {"", ".", "..", "../x", "a/b", "a\\b", "C:x", "a\x01", "a\tb", "a\x7f", "a*", "a?", "a|b", "<a>", "a\"b"}) {
        EXPECT_FALSE(airport_files::is_plain_file_name(refused)) << refused;
    }
    // Device names are refused in any case, with an extension or with a trailing space; COM10
    // passes because only COM1 to COM9 are devices.
    for (const char* device : {"CON", "nul", "NUL.txt", "com1 ", "LPT9.json"})
        EXPECT_FALSE(airport_files::is_plain_file_name(device)) << device;
    EXPECT_TRUE(airport_files::is_plain_file_name("COM10"));
    // A name the file system cannot take would make the write fail, and that is fatal.
    EXPECT_TRUE(airport_files::is_plain_file_name(std::string(airport_files::max_stem_bytes, 'x')));
    // max_stem_bytes is the longest name accepted; one byte more is refused.
    EXPECT_FALSE(airport_files::is_plain_file_name(std::string(airport_files::max_stem_bytes + 1, 'x')));
}

}  // namespace
}  // namespace tlvn_link::airport_output
