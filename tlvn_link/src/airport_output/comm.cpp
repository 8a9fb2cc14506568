/*
 * Converts raw radio frequencies into Comm records. Category and type text come from the
 * frequency_type table, and the frequency is written as MHz.
 */
#include "tlvn_link/airport_output/comm.hpp"

#include <charconv>

#include "output_code_tables.hpp"

namespace tlvn_link::airport_output {

std::string comm_value_text(std::int32_t hertz) {
    // Example: 121500000 Hz gives 121.5 MHz.
    const double mhz = static_cast<double>(hertz) / 1000000.0;
    char text[64];
    // Fixed format without a precision gives the shortest digits that read back. So 118000000
    // gives "118".
    const auto result = std::to_chars(text, text + sizeof text, mhz, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

Comm Comm::from_raw(const sim_types::FrequencyData& raw) {
    const FrequencyType type = frequency_type(raw.frequency_type);
    return Comm{type.category, std::string(type.text), comm_value_text(raw.frequency), raw.name};
}

std::vector<Comm> comm_list(const std::vector<sim_types::FrequencyData>& frequencies) {
    std::vector<Comm> comms;
    for (const sim_types::FrequencyData& f : frequencies) {
        Comm comm = Comm::from_raw(f);
        if (comm.frequency < 100) comms.push_back(std::move(comm));
    }
    return comms;
}

}  // namespace tlvn_link::airport_output
