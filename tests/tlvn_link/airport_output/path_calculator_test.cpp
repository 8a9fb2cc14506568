/*
 * Checks the string-keyed graph built and merged through the network code: a table of small cases
 * against expected node views, the id format and edge values after building alone, the warning
 * logged for a skipped path, and the fatal exit when a listed id is missing from the table.
 * Expected views hold positions as the bits of the widened double, so equal NaNs compare equal and
 * -0.0 differs from 0.0.
 */
#include "path_calculator.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "graph_view.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/logging/testing.hpp"
#include "harness/temp_folder.hpp"

namespace tlvn_link::airport_output::test {
namespace {

using sim_types::GateData;
using sim_types::NameData;
using sim_types::PathData;
using sim_types::PointData;

constexpr float nan_f = std::numeric_limits<float>::quiet_NaN();
// The next float above 1.0, differing from it only in the last bit, so the two must never merge.
const float one_up = std::nextafter(1.0f, 2.0f);
// A width of 10 m in feet, multiplied in double and then narrowed, the value every table edge
// carries.
const float width_10_in_feet = static_cast<float>(10.0 * 3.28084);

PointData point(float x, float z, std::uint32_t type = 1, std::uint32_t orientation = 0) {
    return {type, orientation, x, z};
}

// The gate's type 5 and orientation 3 never reach the node: the parking case expects type 0 and
// orientation 0 at the gate end.
GateData gate(float x, float z) {
    GateData g;
    g.gate_type = 5;
    g.orientation = 3;
    g.bias_x = x;
    g.bias_z = z;
    return g;
}

// A name_index of 99 lies past every names list used here, so edges come out unnamed.
PathData path(std::uint32_t type, std::uint32_t start, std::uint32_t end, std::uint32_t name_index = 99,
              float width = 10.0f) {
    return {type, 0, 0, start, end, name_index, width};
}

// Edges of the table paths: no name, 10 m wide.
EdgeView edge(std::size_t target, std::uint32_t type = 1) { return {target, "", type == 3, width_10_in_feet, type}; }

// Positions are stored as bit patterns of the widened double; this is why the negative-zero case
// pins the +0.0 of the earlier node as the survivor.
NodeView node(std::size_t index, float x, float z, bool terminus, std::vector<EdgeView> edges, std::uint32_t type = 1,
              std::uint32_t orientation = 0) {
    return {index,
            type,
            orientation,
            std::bit_cast<std::uint64_t>(static_cast<double>(x)),
            std::bit_cast<std::uint64_t>(static_cast<double>(z)),
            terminus,
            std::move(edges)};
}

// Merges in copied mode, so the table still holds the survivors for the checks that follow.
TaxiGraph built_and_merged(const std::vector<PathData>& paths, const std::vector<PointData>& points,
                           const std::vector<GateData>& gates = {}, const std::vector<NameData>& names = {}) {
    TaxiGraph graph;
    build_taxi_points_from_paths(graph, paths, points, gates, names);
    merge_coincident_taxi_points(graph);
    return graph;
}

struct GraphCase {
    const char* name;
    std::vector<PathData> paths;
    std::vector<PointData> points;
    std::vector<GateData> gates;
    std::vector<NodeView> expected;  // in creation order of the survivors
};

// Node k of a case is the start (2p) or end (2p + 1) of the p-th usable path.
const std::vector<GraphCase>& graph_cases() {
    // In "loop at a point already reached", path 0 makes nodes 0 and 1, and path 1 makes nodes 2
    // and 3 at (7, 7). Both fuse into node 1. Node 1 gains node 2's edge, still aimed at absorbed
    // node 3, and node 3's edge, rewritten to node 1. With three edges it is a terminus. In "two
    // paths sharing a point", node 2 fuses into node 1, which has two edges and so is not a
    // terminus.
    static const std::vector<GraphCase> cases = {
        {"no paths", {}, {point(0, 0)}, {}, {}},
        {"only types above 4", {path(5, 0, 1), path(0xffffffff, 0, 1)}, {point(0, 0), point(1, 0)}, {}, {}},
        {"one path",
         {path(1, 0, 1)},
         {point(0, 0, 2, 90), point(10, 0)},
         {},
         {node(0, 0, 0, true, {edge(1)}, 2, 90), node(1, 10, 0, true, {edge(0)})}},
        {"two paths sharing a point",
         {path(1, 0, 1), path(2, 1, 2)},
         {point(0, 0), point(5, 0), point(9, 0)},
         {},
         {node(0, 0, 0, true, {edge(1)}), node(1, 5, 0, false, {edge(0), edge(3, 2)}),
          node(3, 9, 0, true, {edge(1, 2)})}},
        {"three paths meeting",
         {path(1, 0, 1), path(1, 2, 0), path(1, 0, 3)},
         {point(0, 0), point(1, 0), point(0, 1), point(-1, 0)},
         {},
         {node(0, 0, 0, true, {edge(1), edge(2), edge(5)}), node(1, 1, 0, true, {edge(0)}),
          node(2, 0, 1, true, {edge(0)}), node(5, -1, 0, true, {edge(0)})}},
        {"parallel paths keep both edges",
         {path(1, 0, 1), path(1, 0, 1)},
         {point(0, 0), point(3, 4)},
         {},
         {node(0, 0, 0, false, {edge(1), edge(1)}), node(1, 3, 4, false, {edge(0), edge(0)})}},
        {"parking path",
         {path(3, 0, 1)},
         {point(5, 5, 2, 90)},
         {gate(-1, -1), gate(20, 30)},
         {node(0, 5, 5, true, {edge(1, 3)}, 2, 90), node(1, 20, 30, true, {edge(0, 3)}, 0, 0)}},
        {"parking at an earlier taxi point keeps that point's type",
         {path(1, 0, 1), path(3, 0, 0)},
         {point(0, 0), point(20, 30, 4, 7)},
         {gate(20, 30)},
         {node(0, 0, 0, false, {edge(1), edge(1, 3)}), node(1, 20, 30, false, {edge(0), edge(0, 3)}, 4, 7)}},
        {"path whose ends coincide keeps an edge to its absorbed end",
         {path(1, 0, 0)},
         {point(7, 7)},
         {},
         {node(0, 7, 7, false, {edge(1), edge(0)})}},
        {"loop at a point already reached",
         {path(1, 0, 1), path(1, 1, 1)},
         {point(0, 0), point(7, 7)},
         {},
         {node(0, 0, 0, true, {edge(1)}), node(1, 7, 7, true, {edge(0), edge(3), edge(1)})}},
        {"last-bit differences and NaN never merge",
         {path(1, 0, 2), path(1, 1, 2), path(1, 3, 3)},
         {point(1.0f, 0), point(one_up, 0), point(nan_f, 0), point(0, nan_f)},
         {},
         {node(0, 1.0f, 0, true, {edge(1)}), node(1, nan_f, 0, true, {edge(0)}), node(2, one_up, 0, true, {edge(3)}),
          node(3, nan_f, 0, true, {edge(2)}), node(4, 0, nan_f, true, {edge(5)}), node(5, 0, nan_f, true, {edge(4)})}},
        {"negative zero meets zero",
         {path(1, 0, 1), path(1, 2, 3)},
         {point(0.0f, 0.0f), point(1, 1), point(-0.0f, 0.0f), point(2, 2)},
         {},
         {node(0, 0.0f, 0.0f, false, {edge(1), edge(3)}), node(1, 1, 1, true, {edge(0)}),
          node(3, 2, 2, true, {edge(0)})}},
        {"paths with an index outside their lists are skipped",
         {path(1, 2, 0), path(1, 0, 2), path(3, 0, 1), path(3, 0xffffffff, 0), path(1, 0, 1)},
         {point(0, 0), point(1, 0)},
         {gate(9, 9)},
         {node(0, 0, 0, true, {edge(1)}), node(1, 1, 0, true, {edge(0)})}},
    };
    return cases;
}

TEST(TaxiGraph, CasesGiveTheExpectedNodesInCreationOrder) {
    // E.g. in "paths with an index outside their lists" only the last of five paths is used: start
    // or end 2 lies past two points, end 1 lies past one gate, and start 0xffffffff lies past
    // every list.
    for (const GraphCase& c : graph_cases()) {
        SCOPED_TRACE(c.name);
        const TaxiGraph graph = built_and_merged(c.paths, c.points, c.gates);
        // Compared unsorted, so the merge must keep the survivors in creation order.
        EXPECT_EQ(view_of(graph), c.expected);
        // Only the survivors stay in the table.
        EXPECT_EQ(graph.taxi_point_dictionary.size(), graph.nodes.size());
        for (const auto& n : graph.nodes) {
            const auto found = graph.taxi_point_dictionary.find(n.guid);
            ASSERT_NE(found, graph.taxi_point_dictionary.end());
            // Field by field: a NaN position never equals itself.
            EXPECT_EQ(found->second.isTerminus, n.isTerminus);
            EXPECT_EQ(found->second.connections, n.connections);
        }
    }
}

// Building alone: two paths give four nodes with one edge each, and with no merge run, nodes stays
// empty and no node is a terminus.
TEST(TaxiGraph, BuildGivesFreshIdsAndTheEdgeValues) {
    const std::vector<NameData> names = {{"A"}, {"B7"}};
    TaxiGraph graph;
    build_taxi_points_from_paths(graph, {path(3, 0, 0, 1, 10.0f), path(0, 1, 0, 2, 0.3f)},
                                 {point(0, 0), point(1.5f, -2.25f)}, {gate(4, 4)}, names);

    ASSERT_EQ(graph.point_uuids.size(), 4u);
    ASSERT_EQ(graph.taxi_point_dictionary.size(), 4u);
    EXPECT_TRUE(graph.nodes.empty());
    // 32 lowercase hex digits with version nibble 4 and variant nibble 8 to b: a random UUID
    // written without dashes.
    const std::regex uuid_text("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}");
    for (const auto& id : graph.point_uuids) {
        EXPECT_TRUE(std::regex_match(id, uuid_text)) << id;
        const auto& n = graph.taxi_point_dictionary.at(id);
        EXPECT_EQ(n.guid, id);
        EXPECT_FALSE(n.isTerminus);
        ASSERT_EQ(n.connections.size(), 1u);
    }
    // Node 0 is the parking path's start at point 0. Its edge names node 1, the gate end, and
    // takes names[1], "B7". Its width is 10 × 3.28084 = 32.8084.
    const auto& parking_edge = graph.taxi_point_dictionary.at(graph.point_uuids[0]).connections[0];
    EXPECT_EQ(parking_edge, (airport_output::TaxiConnection{"B7", true, 32.8084f, 3, graph.point_uuids[1]}));
    // Node 3 is path 1's end at point 0 and aims at node 2; name index 2 lies past the two names,
    // so the name is empty.
    const auto& unnamed_edge = graph.taxi_point_dictionary.at(graph.point_uuids[3]).connections[0];
    EXPECT_EQ(unnamed_edge,
              (airport_output::TaxiConnection{"", false, static_cast<float>(0.3f * 3.28084), 0, graph.point_uuids[2]}));
    // Exact compares hold because 1.5 and -2.25 are exact in float and in double.
    EXPECT_EQ(graph.taxi_point_dictionary.at(graph.point_uuids[2]).biasX, 1.5);
    EXPECT_EQ(graph.taxi_point_dictionary.at(graph.point_uuids[2]).biasZ, -2.25);
}

// Path 1 ends at gate 4 with only one gate listed, so it alone is skipped and logged; path 0 must
// leave no warning.
TEST(TaxiGraph, SkippedPathIsReportedAsWarning) {
    logging::testing::reset();
    const tlvn_harness::TempFolder folder("tlvn_path_calculator_");
    // The log goes to a fresh file in a temporary folder, which is read back once logging is
    // reset.
    ASSERT_TRUE(logging::set_up(folder / "talverin.log").has_value());
    ::testing::internal::CaptureStdout();
    built_and_merged({path(1, 0, 1), path(3, 1, 4)}, {point(0, 0), point(1, 1)}, {gate(2, 2)});
    ::testing::internal::GetCapturedStdout();
    logging::testing::reset();

    std::ifstream in(folder / "talverin.log", std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();  // Windows removes no open file.
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\[WARN \] <tlvn_link::utils::path_calculator:\d+>:)"
                                                  R"(Skipping taxi path 1 of type 3: start 1 or end 4 )")))
        << log;
    EXPECT_EQ(log.find("taxi path 0"), std::string::npos) << log;
}

// An id replaced by 32 zeros is absent from the table, so listing fails. At position 0 the message
// says first_point_uuid; at position 3 it says second_point_uuid.
TEST(TaxiGraphDeathTest, IdMissingFromTheTableIsFatal) {
    struct MissingCase {
        std::size_t missing_at;
        const char* expected;
    };
    const MissingCase cases[] = {
        {0, "Unable to retrieve first_point_uuid 0+ from taxi_point_dictionary"},
        {3, "Unable to retrieve second_point_uuid 0+ from taxi_point_dictionary"},
    };
    for (const MissingCase& c : cases) {
        TaxiGraph graph;
        build_taxi_points_from_paths(graph, {path(1, 0, 1), path(1, 1, 0)}, {point(0, 0), point(1, 0)}, {}, {});
        graph.point_uuids[c.missing_at] = std::string(32, '0');
        // The expected text is matched as a regular expression, so 0+ covers the id of zeros.
        EXPECT_EXIT(merge_coincident_taxi_points(graph), ::testing::ExitedWithCode(101), c.expected);
    }
}

}  // namespace
}  // namespace tlvn_link::airport_output::test
