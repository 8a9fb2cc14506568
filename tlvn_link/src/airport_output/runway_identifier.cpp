/*
 * Formats runway identifiers as the number, zero-padded to two characters, followed by a
 * designator letter chosen from one of two tables.
 */
#include "runway_identifier.hpp"

#include <array>
#include <string_view>

namespace tlvn_link::airport_output {
namespace {

// Index = designator code; codes past the end (and negative ones) add nothing.
constexpr auto runway_end_letters = std::to_array<std::string_view>({"", "L", "R", "C", "", "A", "B"});
constexpr auto procedure_letters = std::to_array<std::string_view>({"", "L", "R", "C"});

template <std::size_t N>
std::string identifier(std::int32_t number, std::int32_t designator, const std::array<std::string_view, N>& letters) {
    std::string text = std::to_string(number);
    // 9 becomes "09"; 27 and -5 already have two characters and stay as they are.
    if (text.size() < 2) text.insert(0, 1, '0');
    // A negative designator turns into a large unsigned code, so it fails the bound and adds no
    // letter; 4 adds "", 5 adds "A" for ends only.
    const auto code = static_cast<std::uint32_t>(designator);
    if (code < N) text += letters[code];
    return text;
}

}  // namespace

std::string runway_identifier_text(std::int32_t number, std::int32_t designator) {
    return identifier(number, designator, runway_end_letters);
}

std::string procedure_runway_identifier_text(std::int32_t number, std::int32_t designator) {
    return identifier(number, designator, procedure_letters);
}

}  // namespace tlvn_link::airport_output
