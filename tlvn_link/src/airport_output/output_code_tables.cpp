/*
 * Turns the simulator's numeric codes into the fixed texts of the airport files. Most lookups
 * index a table by the code and fall back to "UNKNOWN" at or past its end. Parking names run on
 * past their table into single letters, fix types are found by search, and paved surfaces by
 * membership. Signed codes are cast to unsigned first, so a negative code reads as a huge index
 * and falls back like any other code that is out of range.
 */
#include "output_code_tables.hpp"

#include <algorithm>

namespace tlvn_link::airport_output {
namespace {

constexpr std::string_view unknown = "UNKNOWN";

// Holds the bounds check and the fallback in one place: every code at or past N gives `other`.
template <class Entry, std::size_t N>
constexpr Entry look_up(const std::array<Entry, N>& table, std::uint32_t code, Entry other) noexcept {
    return code < N ? table[code] : other;
}

// -1 becomes 4294967295, which lies past every table here.
constexpr std::uint32_t as_unsigned(std::int32_t code) noexcept { return static_cast<std::uint32_t>(code); }

constexpr auto parking_names = std::to_array<std::string_view>({
    "NONE",
    "PARKING",
    "N_PARKING",
    "NE_PARKING",
    "E_PARKING",
    "SE_PARKING",
    "S_PARKING",
    "SW_PARKING",
    "W_PARKING",
    "NW_PARKING",
    "GATE",
    "DOCK",
});
// Used after the twelve named parking entries: code 12 gives "A" and code 37 gives "Z".
constexpr std::string_view parking_letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Indexed by code, and several codes share a category: codes 2 to 4 all give 7, and codes 11 to 15
// all give 100.
constexpr auto frequency_types = std::to_array<FrequencyType>({
    {"NONE", 0},
    {"ATIS", 1},
    {"MULTICOM", 7},
    {"UNICOM", 7},
    {"CTAF", 7},
    {"GROUND", 3},
    {"TOWER", 4},
    {"CLEARANCE", 2},
    {"APPROACH", 5},
    {"DEPARTURE", 5},
    {"CENTER", 6},
    {"FSS", 100},
    {"AWOS", 100},
    {"ASOS", 100},
    {"CPT", 100},
    {"GCO", 100},
});

constexpr auto leg_types = std::to_array<std::string_view>({
    "UNDEFINED", "AF", "CA", "CD", "CF", "CI", "CR", "DF", "FA", "FC", "FD", "FM",
    "HA",        "HF", "HM", "IF", "PI", "RF", "TF", "VA", "VD", "VI", "VM", "VR",
});

constexpr auto alt_descriptions =
    std::to_array<std::string_view>({"NOT USED", "AT", "AT OR ABOVE", "AT OR BELOW", "IN BETWEEN"});

constexpr auto approach_types = std::to_array<std::string_view>({
    "UNDEFINED",
    "GPS",
    "VOR",
    "NDB",
    "ILS",
    "LOCALIZER",
    "SDF",
    "LDA",
    "VORDME",
    "NDBDME",
    "RNAV",
    "LOCALIZER_BACK_COURSE",
});

struct FixType {
    std::uint32_t code;
    std::string_view text;
};
// Searched rather than indexed, because the codes are sparse.
constexpr auto fix_types = std::to_array<FixType>({{65, "A"}, {78, "N"}, {86, "V"}, {87, "W"}});

// Any surface not listed counts as unpaved; the check is a linear search over 13 entries.
constexpr auto paved_surfaces = std::to_array<std::uint32_t>({0, 4, 10, 15, 16, 17, 18, 19, 20, 23, 32, 254, 255});

}  // namespace

std::uint32_t gate_category(std::uint32_t gate_type) noexcept {
    // Type 0 gives 0 at once. Type 5 reads index 4, giving 2, and types above 15 fall past the
    // table to 0.
    return gate_type >= 1 ? look_up(gate_category_table, gate_type - 1, std::uint32_t{0}) : 0;
}

std::string_view parking_name_text(std::uint32_t code) noexcept {
    if (code < parking_names.size()) return parking_names[code];
    // Codes below 12 have already returned, so the subtraction cannot wrap; code 14 gives index 2,
    // "C".
    const std::size_t letter = code - parking_names.size();
    if (letter < parking_letters.size()) return parking_letters.substr(letter, 1);
    return unknown;
}

FrequencyType frequency_type(std::uint32_t code) noexcept {
    return look_up(frequency_types, code, FrequencyType{unknown, 100});
}

std::string_view leg_type_text(std::int32_t code) noexcept { return look_up(leg_types, as_unsigned(code), unknown); }

std::string_view fix_type_text(std::int32_t code) noexcept {
    const auto* found = std::ranges::find(fix_types, as_unsigned(code), &FixType::code);
    // Unlisted codes give the empty text, not "UNKNOWN" as the other lookups do.
    return found != fix_types.end() ? found->text : std::string_view{};
}

std::string_view alt_description_text(std::int32_t code) noexcept {
    return look_up(alt_descriptions, as_unsigned(code), unknown);
}

std::string_view approach_type_text(std::int32_t code) noexcept {
    return look_up(approach_types, as_unsigned(code), unknown);
}

bool is_paved_surface(std::int32_t surface) noexcept {
    return std::ranges::find(paved_surfaces, as_unsigned(surface)) != paved_surfaces.end();
}

}  // namespace tlvn_link::airport_output
