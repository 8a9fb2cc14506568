#pragma once
// The output form of one radio frequency.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/frequency_data.hpp"

namespace tlvn_link::airport_output {

struct Comm {
    std::uint32_t frequency = 0;  // the category number, not the frequency
    std::string frequencyTypeAsString;
    std::string commValue;  // MHz as plain decimal text
    std::string commName;

    bool operator==(const Comm&) const = default;

    static constexpr std::string_view json_name = "Comm";
    static constexpr auto json_fields = std::tuple{
        json::field("frequency", &Comm::frequency),
        json::field("frequencyTypeAsString", &Comm::frequencyTypeAsString),
        json::field("commValue", &Comm::commValue),
        json::field("commName", &Comm::commName),
    };

    [[nodiscard]] static Comm from_raw(const sim_types::FrequencyData& raw);
};

// Hertz as MHz: the shortest digits that read back, never an exponent, no
// fraction part for a whole number (118, 121.5, 0).
[[nodiscard]] std::string comm_value_text(std::int32_t hertz);

// Every frequency converted, in order, kept when its category is below 100.
[[nodiscard]] std::vector<Comm> comm_list(const std::vector<sim_types::FrequencyData>& frequencies);

}  // namespace tlvn_link::airport_output
