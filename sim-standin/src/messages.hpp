// The SimConnect messages the stand-in sends, laid out as the client reads
// them: packed, little-endian.
#pragma once

#include <cstdint>
#include <vector>

#include "sim_standin/facilities.hpp"

namespace sim_standin {

// Exception codes we raise.
inline constexpr std::uint32_t exception_error = 1;
inline constexpr std::uint32_t exception_size_mismatch = 2;
inline constexpr std::uint32_t exception_unrecognized_id = 3;

MessageBytes open_message();
MessageBytes quit_message();
MessageBytes exception_message(std::uint32_t code, std::uint32_t send_id, std::uint32_t index);
MessageBytes assigned_object_id_message(std::uint32_t request_id, std::uint32_t object_id);

struct ObjectDataHeader {
    std::uint32_t request_id;
    std::uint32_t object_id;
    std::uint32_t define_id;
    std::uint32_t define_count;
};
MessageBytes object_data_message(const ObjectDataHeader& header, const std::vector<std::uint8_t>& data);

}  // namespace sim_standin
