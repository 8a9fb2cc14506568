// The code tables of the airport files: the simulator's numeric codes as
// fixed upper-case texts. Codes are compared as unsigned, so a negative code
// falls outside every table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tlvn_link::airport_output {

// Parking category by parking type 1 to 15 (index = type - 1).
inline constexpr auto gate_category_table = std::to_array<std::uint32_t>({1, 1, 1, 1, 2, 3, 4, 5, 5, 5, 6, 0, 0, 1, 5});

// The category of a parking type; 0 outside 1 to 15.
[[nodiscard]] std::uint32_t gate_category(std::uint32_t gate_type) noexcept;

// "NONE", "PARKING", ... "DOCK", then the letters A to Z for 12 to 37.
[[nodiscard]] std::string_view parking_name_text(std::uint32_t code) noexcept;

struct FrequencyType {
    std::string_view text;
    std::uint32_t category;  // 100 and above never reach a file
};

// Every code above 15 gives {"UNKNOWN", 100}.
[[nodiscard]] FrequencyType frequency_type(std::uint32_t code) noexcept;

// ARINC 424 path terminators in alphabetical order, 0 "UNDEFINED".
[[nodiscard]] std::string_view leg_type_text(std::int32_t code) noexcept;

// A character code: "A", "N", "V" or "W"; anything else the empty text.
[[nodiscard]] std::string_view fix_type_text(std::int32_t code) noexcept;

[[nodiscard]] std::string_view alt_description_text(std::int32_t code) noexcept;

[[nodiscard]] std::string_view approach_type_text(std::int32_t code) noexcept;

[[nodiscard]] bool is_paved_surface(std::int32_t surface) noexcept;

}  // namespace tlvn_link::airport_output
