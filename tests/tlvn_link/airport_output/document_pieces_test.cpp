// A large airport's document is handed out in pieces as it is written, so
// that its text never stands whole in memory: its taxi points, which make up
// most of it, are where a full piece is handed on.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sim_standin/facilities.hpp"
#include "tlvn_link/airport_output/airport.hpp"
#include "tlvn_link/airport_output/output_record.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/airport_output/taxi_network.hpp"

namespace tlvn_link::airport_output {
namespace {

TEST(DocumentPieces, ALargeAirportIsHandedOutInPiecesNearTheSizeAsked) {
    auto collector =
        tlvn_link::json::read<sim_types::JSONCollector>(sim_standin::generate_airport(3000, "ZZGN").dump());
    ASSERT_TRUE(collector) << collector.error().description;
    Airport airport = Airport::from_facility_data(*collector->airport);
    airport.rawTaxiPoints =
        build_taxi_network(collector->taxi_paths, collector->taxi_points, collector->gates, collector->taxi_names);

    constexpr std::size_t piece_bytes = 16 * 1024;
    std::vector<std::string> pieces;
    write_record_in_pieces(airport, piece_bytes, [&](std::string_view piece) { pieces.emplace_back(piece); });

    std::string whole;
    append_record(whole, airport);
    ASSERT_GT(whole.size(), 20 * piece_bytes);
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    EXPECT_EQ(joined, whole);
    // One taxi point's text is far below a piece: a piece is handed on at the
    // first point that reaches its size; what is left comes last.
    EXPECT_GE(pieces.size(), whole.size() / (2 * piece_bytes));
    for (std::size_t n = 0; n + 1 < pieces.size(); ++n) {
        EXPECT_GE(pieces[n].size(), piece_bytes) << n;
        EXPECT_LT(pieces[n].size(), 2 * piece_bytes) << n;
    }
    EXPECT_LT(pieces.back().size(), 2 * piece_bytes);
}

}  // namespace
}  // namespace tlvn_link::airport_output
