#include "sim_types/taxi_point.hpp"

#include "sim_types/output_record.hpp"

namespace tlvn_link::sim_types {

void TaxiConnection::serialize(std::string& out) const { append_record(out, *this); }

void TaxiPoint::serialize(std::string& out) const { append_record(out, *this); }

}  // namespace tlvn_link::sim_types
