/*
 * Tests generate_airport, which builds an airport dump with a requested number of taxi paths. The
 * header counts must match the arrays, every path index must fall inside the array it refers to,
 * and the same arguments must give the same dump. The dump must also feed facility_messages under
 * the full definition, yielding every record type.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "test_support.hpp"

namespace facility_test {
namespace {

std::size_t count(const nlohmann::json& dump, const char* key) { return dump.at(key).size(); }

class AirportGenerator : public testing::TestWithParam<std::size_t> {};

TEST_P(AirportGenerator, MakesExactlyTheRequestedPathsWithIndicesInRange) {
    const std::size_t n = GetParam();
    const auto dump = sim_standin::generate_airport(n, "ZZGN", 3);
    ASSERT_EQ(count(dump, "taxi_paths"), n);
    EXPECT_EQ(dump["airport"]["num_taxi_paths"], n);
    EXPECT_EQ(dump["airport"]["num_taxi_points"], count(dump, "taxi_points"));
    EXPECT_EQ(dump["airport"]["icao"], "ZZGN");
    const std::size_t points = count(dump, "taxi_points"), gates = count(dump, "gates"),
                      names = count(dump, "taxi_names");
    for (const auto& path : dump["taxi_paths"]) {
        const auto type = path["path_type"].get<std::uint32_t>();
        ASSERT_GE(type, 1u);
        ASSERT_LE(type, 5u);
        ASSERT_LT(path["start"].get<std::size_t>(), points);
        // Type 3 paths end at a gate, so their end index is checked against the gate count; every
        // other type ends at a taxi point.
        ASSERT_LT(path["end"].get<std::size_t>(), type == 3 ? gates : points);
        ASSERT_LT(path["name_index"].get<std::size_t>(), names);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AirportGenerator, testing::Values(0, 1, 10, 137, 20000));

TEST(AirportGeneratorShape, IsDeterministicAndAnswersBothDefinitions) {
    const auto dump = sim_standin::generate_airport(500, "ZZGN", 9);
    // Calls with an equal third argument give equal dumps, while changing it from 9 to 10 must
    // change something in the dump.
    EXPECT_EQ(dump, sim_standin::generate_airport(500, "ZZGN", 9));
    EXPECT_NE(dump, sim_standin::generate_airport(500, "ZZGN", 10));

    std::set<std::uint32_t> path_types;
    for (const auto& path : dump["taxi_paths"]) path_types.insert(path["path_type"].get<std::uint32_t>());
    EXPECT_EQ(path_types, (std::set<std::uint32_t>{1, 2, 3, 4, 5}));

    sim_standin::AirportLibrary library;
    library.add(dump);
    std::uint32_t id = 1;
    const auto messages =
        sim_standin::facility_messages(definition(tlvn_test::facility_definition_texts(true)), dump, 1, id);
    std::map<std::uint32_t, std::size_t> per_type;
    for (const auto& m : messages) ++per_type[word(m, Type)];
    // Each of the 500 taxi paths yields one type 16 record, and each runway yields six type 23
    // records.
    EXPECT_EQ(per_type[16], 500u);
    EXPECT_EQ(per_type[23], 6 * count(dump, "runways"));
    for (const std::uint32_t type : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 17u})
        EXPECT_GT(per_type[type], 0u) << type;
}

}  // namespace
}  // namespace facility_test
