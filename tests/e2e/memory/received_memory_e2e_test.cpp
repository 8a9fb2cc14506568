// What clients leave behind in the real program's resident memory, under
// glibc's allocator as the program ships with it: large texts nothing much
// once each has been handled, and nothing much once clients that held
// unfinished ones have left; a client that never reads, nothing much once it
// has been cut off at its cap and is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <sim_standin/server.hpp>

#include "harness/child_process.hpp"
#include "harness/log_file.hpp"
#include "harness/non_reading_client.hpp"
#include "harness/process_memory.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"
#include "harness/ws_client.hpp"
#include "tlvn_test/ws_frames.hpp"

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;

namespace tlvn_e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t mib = std::size_t{1} << 20;
constexpr int clients = 20;
// What the program may keep above its start: far less than one text for
// each client.
constexpr std::uint64_t allowed_kib = 96 * 1024;

// A client that upgrades and then sends the first part of a text, and holds
// back the rest until it leaves.
class HoldingClient {
public:
    HoldingClient(std::uint16_t port, std::size_t part) {
        ws_.next_layer().connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port));
        ws_.handshake("127.0.0.1:" + std::to_string(port), "/sim_data");
        const std::string frame = tlvn_test::client_frame(tlvn_test::Opcode::text, std::string(part, 'y'), false);
        asio::write(ws_.next_layer(), asio::buffer(frame));
    }

private:
    asio::io_context io_;
    websocket::stream<tcp::socket> ws_{io_};
};

// The program against a simulator stand-in, so that "GetData" is answered
// with the user aircraft's record rather than a few bytes.
class ReceivedMemory : public ::testing::Test {
protected:
    void SetUp() override {
        standin_.start();
        tlvn_harness::LaunchOptions options = tlvn_harness::LaunchOptions::in(root_);
        options.simconnect_standin = standin_.address();
        port_ = tlvn_harness::start_serving(program_, std::move(options),
                                            [&](std::uint16_t port) { root_.write_config(port); });
        ASSERT_NE(port_, 0) << program_->describe();
    }

    std::uint64_t resident_kib() { return tlvn_harness::process_memory_kib(program_->pid(), "VmRSS").value_or(0); }

    // Waits until the program's resident memory is at most kib, and returns
    // it as last seen.
    std::uint64_t wait_until_at_most(std::uint64_t kib) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        std::uint64_t seen = resident_kib();
        for (; seen > kib && std::chrono::steady_clock::now() < deadline; seen = resident_kib())
            std::this_thread::sleep_for(20ms);
        return seen;
    }

    // Waits until the program's resident memory is at least kib.
    bool wait_until_at_least(std::uint64_t kib) {
        const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
        while (resident_kib() < kib) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    sim_standin::Server standin_;
    tlvn_harness::TempRoot root_;
    std::uint16_t port_ = 0;
    std::optional<tlvn_harness::TlvnLink> program_;
};

TEST_F(ReceivedMemory, LargeTextsLeaveLittleBehindOnceHandledAndOnceTheirClientsHaveLeft) {
    tlvn_harness::BasicWsClient bystander;
    ASSERT_TRUE(tlvn_harness::connect_registered(bystander, port_));
    const std::uint64_t start = resident_kib();
    ASSERT_GT(start, 0u);

    // Each text is answered, and its client stays, idle.
    std::vector<std::unique_ptr<tlvn_harness::BasicWsClient>> idle;
    const std::string text(15 * mib, 'x');
    for (int i = 0; i < clients; ++i) {
        idle.push_back(std::make_unique<tlvn_harness::BasicWsClient>());
        ASSERT_TRUE(tlvn_harness::connect_registered(*idle.back(), port_)) << i;
        ASSERT_TRUE(idle.back()->send_text(text)) << i;
        ASSERT_EQ(idle.back()->receive_text(), "bad request - ignored") << i;
    }
    EXPECT_LE(wait_until_at_most(start + allowed_kib), start + allowed_kib)
        << "KiB resident, with " << clients << " idle clients that each sent a 15 MiB text";

    // Unfinished texts, held together within the clients' budget.
    std::vector<std::unique_ptr<HoldingClient>> holding;
    for (int i = 0; i < clients; ++i) holding.push_back(std::make_unique<HoldingClient>(port_, 12 * mib));
    ASSERT_TRUE(wait_until_at_least(start + clients * 8 * 1024))
        << "the program never held the unfinished texts: " << resident_kib() << " KiB";
    ASSERT_TRUE(bystander.send_text("ping"));
    ASSERT_EQ(bystander.receive_text(), "pong");

    holding.clear();
    idle.clear();
    EXPECT_LE(wait_until_at_most(start + allowed_kib), start + allowed_kib)
        << "KiB resident, after all " << 2 * clients << " clients have left";
    ASSERT_TRUE(bystander.send_text("ping"));
    EXPECT_EQ(bystander.receive_text(), "pong");
}

// The queue of a client that never reads fills up to the cap the program
// ships with and is freed when the client is cut off; once the client has
// gone too, the program is back near where it was before the client came.
TEST_F(ReceivedMemory, AClientThatNeverReadsLeavesLittleBehindOnceCutOffAndGone) {
    tlvn_harness::BasicWsClient bystander;
    ASSERT_TRUE(tlvn_harness::connect_registered(bystander, port_));
    std::optional<std::string> user_data;
    for (const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
         user_data.value_or("No Data") == "No Data" && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(20ms)) {
        ASSERT_TRUE(bystander.send_text("GetData"));
        user_data = bystander.receive_text();
    }
    ASSERT_NE(user_data.value_or("No Data"), "No Data") << program_->describe();
    const std::uint64_t start = resident_kib();
    ASSERT_GT(start, 0u);

    // "GetData" after "GetData", a thousand to a write, never an answer read.
    std::string batch;
    for (int i = 0; i < 1000; ++i) batch += tlvn_test::client_frame(tlvn_test::Opcode::text, "GetData");
    auto hog = std::make_unique<tlvn_harness::NonReadingClient>(port_);
    // Bounded, so that a program that never lets go fails instead of hanging.
    constexpr int most_batches = 2'000;
    int batches = 0;
    while (batches < most_batches && hog->send_frames(batch)) ++batches;
    ASSERT_LT(batches, most_batches) << "the program never cut the client off";
    ASSERT_FALSE(hog->stalled()) << "a batch made no headway after " << batches << " batches";
    // The commands wait in the kernel's buffers far ahead of the program, so
    // the queue fills between any two looks: its high-water mark tells.
    const std::uint64_t peak = tlvn_harness::process_memory_kib(program_->pid(), "VmHWM").value_or(0);
    EXPECT_GE(peak, start + 32 * 1024) << "KiB resident at most while the client's queue filled, from " << start;
    hog.reset();

    constexpr std::uint64_t allowed_kib = 8 * 1024;
    EXPECT_LE(wait_until_at_most(start + allowed_kib), start + allowed_kib)
        << "KiB resident, after the client was cut off at its cap and has gone; " << peak << " KiB at most before";
    EXPECT_EQ(tlvn_harness::records_containing(root_.log_path(),
                                               "disconnected: more than 67108864 bytes waiting to be sent to it")
                  .size(),
              1u);
    ASSERT_TRUE(bystander.send_text("ping"));
    EXPECT_EQ(bystander.receive_text(), "pong");
}

}  // namespace
}  // namespace tlvn_e2e
