// What every airport output record shares: appending itself to a text buffer
// through the JSON engine's writer and its field table.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tlvn_link/json/json.hpp"

namespace tlvn_link::airport_output {

template <class R>
void append_record(std::string& out, const R& record) {
    json::Writer w(std::move(out));
    json::write_value(w, record);
    out = std::move(w).take();
}

// The record's text handed to sink in pieces of about piece_bytes, in order;
// the pieces joined are what append_record writes.
template <class R>
void write_record_in_pieces(const R& record, std::size_t piece_bytes,
                            const std::function<void(std::string_view)>& sink) {
    json::Writer w;
    w.hand_out_pieces(piece_bytes, sink);
    json::write_value(w, record);
    if (!w.buffer().empty()) sink(w.buffer());
}

// One output record per raw record, in list order.
template <class Out, class In, class Convert>
[[nodiscard]] std::vector<Out> convert_all(const std::vector<In>& raw, Convert convert) {
    std::vector<Out> out;
    out.reserve(raw.size());
    for (const In& r : raw) out.push_back(convert(r));
    return out;
}

}  // namespace tlvn_link::airport_output
