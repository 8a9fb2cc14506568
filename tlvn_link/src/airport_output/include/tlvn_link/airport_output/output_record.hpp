// What every airport output record shares: appending itself to a text buffer
// through the JSON engine's writer and its field table.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tlvn_link/json/json.hpp"

namespace tlvn_link::sim_types {

template <class R>
void append_record(std::string& out, const R& record) {
    json::Writer w(std::move(out));
    json::write_value(w, record);
    out = std::move(w).take();
}

// One output record per raw record, in list order.
template <class Out, class In, class Convert>
[[nodiscard]] std::vector<Out> convert_all(const std::vector<In>& raw, Convert convert) {
    std::vector<Out> out;
    out.reserve(raw.size());
    for (const In& r : raw) out.push_back(convert(r));
    return out;
}

}  // namespace tlvn_link::sim_types
