/*
 * Formats a duration in the largest unit it reaches. It tries seconds, then milliseconds, then
 * microseconds, and falls back to nanoseconds.
 */
#include "elapsed_text.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace tlvn_link::airport_output {
namespace {

struct Unit {
    std::int64_t nanoseconds;
    int fraction_digits;
    std::string_view name;
};

// Must stay largest first, because the loop stops at the first unit reached. fraction_digits is
// the digit count of one unit in nanoseconds.
constexpr auto units = std::to_array<Unit>({
    {1'000'000'000, 9, "s"},
    {1'000'000, 6, "ms"},
    {1'000, 3, "\xC2\xB5s"},
});

}  // namespace

std::string elapsed_text(std::chrono::nanoseconds elapsed) {
    // A negative duration reads as zero.
    const std::int64_t ns = elapsed.count() < 0 ? 0 : elapsed.count();
    for (const Unit& unit : units) {
        if (ns < unit.nanoseconds) continue;
        std::string text = std::to_string(ns / unit.nanoseconds);
        std::string fraction = std::to_string(ns % unit.nanoseconds);
        // Example: 1005000 ns gives whole part "1" and remainder "5000", padded to "005000" and
        // trimmed to "005": "1.005ms".
        fraction.insert(0, static_cast<std::size_t>(unit.fraction_digits) - fraction.size(), '0');
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        if (!fraction.empty()) text += "." + fraction;
        return text += unit.name;
    }
    return std::to_string(ns) + "ns";
}

}  // namespace tlvn_link::airport_output
