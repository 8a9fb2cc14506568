#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

#include "log_fixture.hpp"

namespace tlvn_link::logging::test {
namespace {

// Decompresses with zlib's own gzip reader; nullopt when not valid gzip.
std::optional<std::string> gunzip(const std::filesystem::path& path) {
    gzFile file = gzopen(path.string().c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string out;
    char buffer[4096];
    int got = 0;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
    const bool ok = got == 0;
    gzclose(file);
    if (!ok) return std::nullopt;
    return out;
}

using Rolling = LogFolder;

constexpr std::uint64_t roll_size = 300;

// Logs until the file rolls; returns the file's contents just before the roll.
std::string log_until_rolled(const std::filesystem::path& log, const std::filesystem::path& rolled) {
    std::string before;
    for (int i = 0; i < 100 && !std::filesystem::exists(rolled); ++i) {
        before = read_file(log);
        TLVN_WARN("tlvn_link::ws", "record number {}", i);
        if (std::filesystem::exists(rolled)) break;
    }
    return before;
}

TEST_F(Rolling, FileRollsIntoGzipOnceItHoldsMoreThanTheRollSize) {
    set_up_facility(roll_size);
    const auto newest = folder_ / "talverin.log.0.gz";
    const auto older = folder_ / "talverin.log.1.gz";

    TLVN_WARN("tlvn_link::ws", "first");
    ASSERT_FALSE(std::filesystem::exists(newest));
    log_until_rolled(log_path(), newest);
    ASSERT_TRUE(std::filesystem::exists(newest));
    // The crossing record stays in the rolled file; the log file is gone.
    EXPECT_FALSE(std::filesystem::exists(log_path()));
    const auto first_roll = gunzip(newest);
    ASSERT_TRUE(first_roll.has_value());
    EXPECT_GT(first_roll->size(), roll_size);
    EXPECT_NE(first_roll->find(">:first\r\n"), std::string::npos);

    TLVN_WARN("tlvn_link::ws", "after the roll");
    const auto fresh = read_file(log_path());
    EXPECT_NE(fresh.find(">:after the roll\r\n"), std::string::npos);
    EXPECT_EQ(fresh.find("first"), std::string::npos);

    // The second roll shifts the first one to index 1.
    std::string before_second;
    for (int i = 0; i < 100 && !std::filesystem::exists(older); ++i) {
        before_second = read_file(log_path());
        TLVN_WARN("tlvn_link::ws", "second round {}", i);
    }
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_EQ(gunzip(older), first_roll);
    const auto second_roll = gunzip(newest);
    ASSERT_TRUE(second_roll.has_value());
    EXPECT_EQ(second_roll->substr(0, before_second.size()), before_second);
    EXPECT_NE(second_roll->find(">:after the roll\r\n"), std::string::npos);
}

TEST_F(Rolling, AppendsToAnExistingFileAndCountsItsLength) {
    std::filesystem::create_directories(folder_);
    const std::string earlier(roll_size, 'x');
    { std::ofstream(log_path(), std::ios::binary) << earlier; }
    set_up_facility(roll_size);
    TLVN_WARN("tlvn_link::ws", "one more");
    const auto rolled = gunzip(folder_ / "talverin.log.0.gz");
    ASSERT_TRUE(rolled.has_value());
    EXPECT_EQ(rolled->substr(0, earlier.size()), earlier);
    EXPECT_NE(rolled->find(">:one more\r\n"), std::string::npos);
}

// Both rolled names taken by non-empty folders: the rename and the
// compression fail; the failure is reported, nothing is lost and logging
// goes on.
TEST_F(Rolling, FailedRollKeepsTheFileAndLoggingGoesOn) {
    for (const char* name : {"talverin.log.0.gz", "talverin.log.1.gz"})
        std::filesystem::create_directories(folder_ / name / "taken");
    set_up_facility(roll_size);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 20; ++i) TLVN_WARN("tlvn_link::ws", "record number {}", i);
    const auto reports = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(reports.find("cannot roll"), std::string::npos) << reports;
    const auto file = read_file(log_path());
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(file.find(">:record number " + std::to_string(i) + "\r\n"), std::string::npos) << i;
}

}  // namespace
}  // namespace tlvn_link::logging::test
