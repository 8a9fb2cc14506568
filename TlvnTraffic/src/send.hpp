// The one way each kind of SimConnect call is made. Each helper returns the
// failure result without calling SimConnect while no connection is open.
#pragma once

#include <cstddef>
#include <cstdint>

#include "identifiers.hpp"

namespace tlvn_traffic {

// Group 0, priority flag. 0 on success, 1 on failure.
int transmit_event(std::uint32_t object, ClientEvent event, std::uint32_t data);

// The second event is sent only when the first succeeded. 0 or 1.
int transmit_two_events(std::uint32_t object, ClientEvent first, std::uint32_t firstData, ClientEvent second,
                        std::uint32_t secondData);

// Writes one data block; `size` must be the definition's block size. 0 or 1.
int set_data(DataDefinition definition, std::uint32_t object, const void* block, std::size_t size);

template <class Block>
int set_data(DataDefinition definition, std::uint32_t object, const Block& block) {
    return set_data(definition, object, &block, sizeof block);
}

// One-time request for a read-back; its result is not looked at.
void request_once(RequestId request, DataDefinition definition, std::uint32_t object);

}  // namespace tlvn_traffic
