// Starts with good and bad configuration files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "harness/child_process.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"

namespace tlvn_e2e {
namespace {

struct BadConfig {
    const char* name;
    std::optional<std::string> text;  // nothing: no file at all
    const char* on_stderr;
};

// Test names and failure messages show the case by its name.
void PrintTo(const BadConfig& value, std::ostream* out) { *out << value.name; }

class BadConfigStart : public testing::TestWithParam<BadConfig> {};

// Every bad file ends the start before the handler: 101, the reason on
// standard error, a fresh empty log (logging was set up first).
TEST_P(BadConfigStart, EndsWith101AndLeavesTheLogEmpty) {
    tlvn_harness::TempRoot root;
    if (GetParam().text) root.write_config_text(*GetParam().text);

    tlvn_harness::TlvnLink program(tlvn_harness::LaunchOptions::in(root));
    ASSERT_EQ(program.wait_for_exit(), tlvn_harness::exit_code_fatal_before_hook) << program.describe();

    EXPECT_TRUE(std::filesystem::exists(root.log_path()));
    EXPECT_EQ(tlvn_harness::read_file(root.log_path()), "");
    const std::string error = program.standard_error();
    EXPECT_NE(error.find("panicked at "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().on_stderr), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadConfigStart,
    testing::Values(BadConfig{"Missing", std::nullopt, "config.json"},
                    BadConfig{"Malformed", std::string(R"({"sim_port":8080,)"), "line 1 column"},
                    BadConfig{"ByteOrderMark",
                              std::string("\xEF\xBB\xBF"
                                          R"({"sim_port":8080,"database":"d","key_bindings":[0,0,0,0,0]})"),
                              "line 1 column"},
                    BadConfig{"PortOutOfRange",
                              std::string(R"({"sim_port":65536,"database":"d","key_bindings":[0,0,0,0,0]})"), "65536"},
                    BadConfig{"DatabaseMissing", std::string(R"({"sim_port":8080,"key_bindings":[0,0,0,0,0]})"),
                              "missing field `database`"},
                    BadConfig{"SecondObject",
                              std::string(R"({"sim_port":8080,"database":"d","key_bindings":[0,0,0,0,0]} {})"),
                              "trailing characters"}),
    [](const testing::TestParamInfo<BadConfig>& info) { return info.param.name; });

// A configuration path that is no small regular file is refused unread: a
// FIFO without writer does not hold the start, a huge file is not taken in.
TEST(ConfigurationStart, NoSmallRegularFileEndsWith101) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& path);
        const char* on_stderr;
    };
    const Case cases[] = {
        {"fifo", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         ": not a regular file"},
        {"oversized",
         [](const std::filesystem::path& path) {
             std::ofstream(path, std::ios::binary)
                 << R"({"sim_port":8080,"database":"d","key_bindings":[0,0,0,0,0]})" << std::string(1 << 20, ' ');
         },
         ": larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        tlvn_harness::TempRoot root;
        std::filesystem::create_directories(root.user_folder());
        c.make(root.config_path());

        tlvn_harness::TlvnLink program(tlvn_harness::LaunchOptions::in(root));
        ASSERT_EQ(program.wait_for_exit(), tlvn_harness::exit_code_fatal_before_hook) << c.name << program.describe();
        const std::string error = program.standard_error();
        EXPECT_NE(error.find("cannot read " + root.config_path().string() + c.on_stderr), std::string::npos)
            << c.name << ": " << error;
    }
}

// The array form is as good as the object form: the server comes up.
TEST(ConfigurationStart, ArrayFormServes) {
    tlvn_harness::TempRoot root;
    std::optional<tlvn_harness::TlvnLink> program;
    EXPECT_NE(tlvn_harness::start_serving(program, tlvn_harness::LaunchOptions::in(root),
                                          [&](std::uint16_t port) {
                                              root.write_config_text("[" + std::to_string(port) +
                                                                     ", \"airports.db\", [0, 0, 0, 0, 0]]\n\n");
                                          }),
              0)
        << program->describe();
}

}  // namespace
}  // namespace tlvn_e2e
