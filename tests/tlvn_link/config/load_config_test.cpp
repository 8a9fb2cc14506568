// Reading config.json from disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bounded_file.hpp"
#include "tlvn_link/config/configuration.hpp"
#include "harness/temp_folder.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tlvn_link::config {
namespace {

// Each test gets its own temporary folder. write stores the bytes unchanged as config.json there
// and returns the path.
class LoadConfig : public testing::Test {
protected:
    std::string write(const std::string& bytes) const {
        const std::filesystem::path path = folder_ / "config.json";
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    tlvn_harness::TempFolder folder_{"tlvn-config-"};
};

TEST_F(LoadConfig, ReadsTheWholeFile) {
    const auto result =
        load_config(write("{\"sim_port\":9000,\"database\":\"Z\xC3\xBCrich\",\n"
                          "\"key_bindings\":[1,2,3,4,5]}\r\n"));
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(*result, (Configuration{9000, "Z\xC3\xBCrich", {1, 2, 3, 4, 5}}));
}

TEST_F(LoadConfig, MissingFileIsAFileError) {
    const std::string path = (folder_ / "config.json").string();
    const auto result = load_config(path);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().line, 0u);
    const std::string text = failure_text(result.error());
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;
    EXPECT_EQ(text.find(" at line "), std::string::npos) << text;
}

TEST_F(LoadConfig, BytesThatAreNotUtf8AreRefused) {
    const auto result = load_config(write("{\"sim_port\":9000,\"database\":\"\xFF\",\"key_bindings\":[1,2,3,4,5]}"));
    ASSERT_FALSE(result);
    EXPECT_NE(failure_text(result.error()).find("valid UTF-8"), std::string::npos) << failure_text(result.error());
}

// The file reads well but the text inside is faulty, so the failure text is the reader's message
// alone, with no file prefix.
TEST_F(LoadConfig, ReaderFaultKeepsItsPosition) {
    const auto result = load_config(write("[1,\"d\",[0,0,0,0]]"));
    ASSERT_FALSE(result);
    EXPECT_EQ(failure_text(result.error()), result.error().message());
    EXPECT_NE(result.error().description.find("invalid length 4"), std::string::npos);
}

// A file that is not a small regular file is refused as a file error,
// unread: a FIFO with no writer would otherwise hold the start for ever.
TEST_F(LoadConfig, OnlySmallRegularFilesAreRead) {
    const std::string object = R"({"sim_port":9000,"database":"d","key_bindings":[1,2,3,4,5]})";
    const std::string path = (folder_ / "config.json").string();
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"folder", [&] { std::filesystem::create_directory(path); }, "not a regular file"},
#ifndef _WIN32
        {"fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
#endif
        {"one byte over the bound", [&] { write(object + std::string(max_config_bytes + 1 - object.size(), ' ')); },
         "larger than 1048576 bytes"},
    };
    // The path is cleared first, so a folder or FIFO from the previous case cannot get in the way
    // of the next one.
    for (const Case& c : cases) {
        std::filesystem::remove_all(path);
        c.make();
        const auto result = load_config(path);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().line, 0u) << c.name;
        const std::string text = failure_text(result.error());
        EXPECT_EQ(text, "cannot read " + path + ": " + c.reason) << c.name;
    }
}

// Padding with newlines to exactly 1048576 bytes is still read and parsed, so the bound is
// inclusive.
TEST_F(LoadConfig, AFileOfExactlyTheBoundIsRead) {
    const std::string object = R"({"sim_port":9000,"database":"d","key_bindings":[1,2,3,4,5]})";
    const auto result = load_config(write(object + std::string(1024 * 1024 - object.size(), '\n')));
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(result->sim_port, 9000);
}

}  // namespace
}  // namespace tlvn_link::config
