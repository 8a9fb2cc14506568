// The merged taxi network written as the airport file's list of TaxiPoint
// records, each id formatted as it is written.
#pragma once

#include "tlvn_link/json/codec.hpp"
#include "tlvn_link/airport_output/taxi_network.hpp"

namespace tlvn_link::json {

template <>
struct Codec<airport_output::TaxiNetwork> {
    // The survivors in list order; an edge names its far node's id.
    static void write(Writer& w, const airport_output::TaxiNetwork& network);
};

}  // namespace tlvn_link::json
