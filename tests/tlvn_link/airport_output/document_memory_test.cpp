// Outside export mode the airport writer never holds a large airport's whole
// text: it hands the document to the file in pieces as it writes it. Every
// block this program asks the heap for is measured, so a document held whole
// anywhere on the way to the file (one text, or a buffer grown to it) shows
// as a block at least the document's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "tlvn_link/airport_output/airport_writer.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "user_airport_folder.hpp"

namespace {

// Only the thread under test counts, only while it is measuring.
thread_local bool measuring = false;
thread_local std::size_t largest_block = 0;

}  // namespace

void* operator new(std::size_t bytes) {
    if (measuring && bytes > largest_block) largest_block = bytes;
    void* block = std::malloc(bytes != 0 ? bytes : 1);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

// Kept out of line: inlined beside a new, free() on its block looks
// mismatched to the compiler.
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }

[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace tlvn_link::airport_output {
namespace {

using LargeAirportMemory = test::UserAirportFolder;

constexpr std::uint32_t path_count = 50'000;

// Each path between two points of its own on a grid, all under one long
// taxiway name, so that the document is large beside the taxi network.
sim_types::JSONCollector large_airport() {
    sim_types::JSONCollector collector;
    collector.airport.emplace();
    collector.airport->icao = "ZZLG";
    collector.airport->name64 = "Large Generated Airport";
    collector.taxi_names.push_back({"TAXIWAY NORTH PERIMETER LINK 01"});
    collector.taxi_points.reserve(2 * path_count);
    collector.taxi_paths.reserve(path_count);
    for (std::uint32_t n = 0; n < path_count; ++n) {
        const float x = static_cast<float>(n % 500) * 12.5f + 0.375f;
        const float z = static_cast<float>(n / 500) * 9.75f - 1200.125f;
        collector.taxi_points.push_back({1, 90, x, z});
        collector.taxi_points.push_back({2, 180, x + 3.0f, z + 4.0f});
        collector.taxi_paths.push_back({1, 0, 0, 2 * n, 2 * n + 1, 0, 22.5f});
    }
    return collector;
}

TEST_F(LargeAirportMemory, NoBlockOnTheWayToTheFileComesNearTheDocumentsSize) {
    const sim_types::JSONCollector collector = large_airport();
    largest_block = 0;
    measuring = true;
    const bool written = airport_writer::generate_airport_file(collector);
    measuring = false;
    ASSERT_TRUE(written);
    ASSERT_GT(largest_block, 0u) << "the heap is not measured";

    const std::uintmax_t document_bytes = std::filesystem::file_size(user_file("ZZLG"));
    ASSERT_GT(document_bytes, 16u * 1024 * 1024);
    // The taxi network's own tables are the largest blocks; a document held
    // whole would be at least three times this bound.
    EXPECT_LT(largest_block, document_bytes / 3) << "document of " << document_bytes << " bytes";
}

}  // namespace
}  // namespace tlvn_link::airport_output
