// Fatal errors of a start, before and after the handler is installed.
#include <gtest/gtest.h>

#include <string>

#include "harness/child_process.hpp"
#include "harness/log_file.hpp"
#include "harness/ports.hpp"
#include "harness/temp_root.hpp"

namespace tlvn_e2e {
namespace {

// Without a user profile the program has nowhere for its config or log, so it must stop before the
// handler is installed, with this exact message on standard error.
TEST(FatalStart, NoUserProfileEndsWith101) {
    tlvn_harness::TempRoot root;
    tlvn_harness::LaunchOptions options = tlvn_harness::LaunchOptions::in(root);
    // Resetting the optional launches the child with no profile at all.
    options.user_profile.reset();

    tlvn_harness::TlvnLink program(options);
    ASSERT_EQ(program.wait_for_exit(), tlvn_harness::exit_code_fatal_before_hook) << program.describe();
    EXPECT_NE(program.standard_error().find(
                  "Unable to read user profile, cannot create required config or log file, cannot continue"),
              std::string::npos)
        << program.describe();
}

// Binding happens after the handler: one panic record, exit code -1.
TEST(FatalStart, PortTakenEndsWithOnePanicRecord) {
    tlvn_harness::TempRoot root;
    // This process keeps the port listening for the whole test, and the config names that port, so
    // the program's bind fails.
    const tlvn_harness::HeldPort taken(tlvn_harness::HeldPort::Mode::Listening);
    root.write_config(taken.port());

    tlvn_harness::TlvnLink program(tlvn_harness::LaunchOptions::in(root));
    ASSERT_EQ(program.wait_for_exit(), tlvn_harness::exit_code_fatal_after_hook) << program.describe();

    const auto panics = tlvn_harness::records_containing(root.log_path(), "Panic error: ");
    // Exactly one record, so a panic that was logged twice fails the test.
    ASSERT_EQ(panics.size(), 1u) << tlvn_harness::read_file(root.log_path());
    const std::string& record = panics.front();
    EXPECT_NE(record.find(" [ERROR] <tlvn_link:"), std::string::npos) << record;
    const std::string expected_head = "Panic error: panicked at ";
    // head locates the message so that the next check can read the character right after it.
    const std::size_t head = record.find(expected_head);
    ASSERT_NE(head, std::string::npos) << record;
    // The location names a file relative to the repository.
    EXPECT_NE(record[head + expected_head.size()], '/') << record;
    // After the location line, the record must name the bind error with the taken port.
    EXPECT_NE(record.find(":\nerror binding to 127.0.0.1:" + std::to_string(taken.port()) + ": "), std::string::npos)
        << record;
}

}  // namespace
}  // namespace tlvn_e2e
