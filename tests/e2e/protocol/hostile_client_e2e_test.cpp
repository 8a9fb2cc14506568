// Clients that misbehave, through the real program: each one loses only its
// own connection, and everybody else is still served.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "support/child_process.hpp"
#include "support/log_file.hpp"
#include "support/serving.hpp"
#include "support/temp_root.hpp"
#include "support/ws_client.hpp"

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;

namespace tlvn_e2e {
namespace {

class HostileClient : public ::testing::Test {
protected:
    void start(std::filesystem::path binary = tlvn_link_binary()) {
        LaunchOptions options = LaunchOptions::in(root_);
        options.binary = std::move(binary);
        port_ = start_serving(program_, std::move(options), [&](std::uint16_t port) { root_.write_config(port); });
        ASSERT_NE(port_, 0) << program_->describe();
    }

    std::unique_ptr<WsClient> connect() {
        auto client = std::make_unique<WsClient>();
        const Upgrade upgrade = client->connect(port_);
        EXPECT_TRUE(upgrade.accepted) << upgrade.status << " " << upgrade.error;
        return client;
    }

    std::size_t warn_records_containing(const std::string& part) {
        std::size_t found = 0;
        for (const std::string& record : records_containing(root_.log_path(), part))
            if (record.find("[WARN ]") != std::string::npos) ++found;
        return found;
    }

    TempRoot root_;
    std::uint16_t port_ = 0;
    std::optional<TlvnLink> program_;
};

TEST_F(HostileClient, AReadBackOfAFolderIsNotAnsweredAndTheConnectionStillServes) {
    start();
    std::filesystem::create_directories(root_.editor_folder() / "DebugAirports" / "DIR_raw.json");
    auto client = connect();
    ASSERT_TRUE(client->send_text("FacilitiesJson:DIR"));
    ASSERT_TRUE(client->send_text("ping"));
    EXPECT_EQ(client->receive_text(), "pong") << "nothing came before it";
    EXPECT_EQ(
        warn_records_containing("cannot read airport dump ../Editor/StreamingAirports/DebugAirports/DIR_raw.json"), 1u);
}

// Writes and never reads, with a small receive buffer, so that what it is sent
// piles up in the program's queue rather than in the kernel.
class NonReadingClient {
public:
    explicit NonReadingClient(std::uint16_t port) {
        ws_.next_layer().open(tcp::v4());
        ws_.next_layer().set_option(asio::socket_base::receive_buffer_size(4096));
        ws_.next_layer().connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port));
        ws_.handshake("127.0.0.1:" + std::to_string(port), "/sim_data");
        ws_.text(true);
    }
    // False once the program dropped the connection.
    bool send(std::string_view text) {
        boost::system::error_code error;
        ws_.write(asio::buffer(text), error);
        return !error;
    }

private:
    asio::io_context io_;
    websocket::stream<tcp::socket> ws_{io_};
};

TEST_F(HostileClient, AClientThatNeverReadsIsDisconnectedPastTheCapWhileOthersAreServed) {
    start(TLVN_LINK_SMALL_QUEUE_BINARY);
    auto other = connect();
    NonReadingClient hog(port_);
    ASSERT_TRUE(other->send_text("ping"));
    ASSERT_EQ(other->receive_text(), "pong");

    // Bounded, so that a program that never lets go fails instead of hanging.
    constexpr int most = 2'000'000;
    int sent = 0;
    while (sent < most && hog.send("GetData")) ++sent;
    EXPECT_LT(sent, most) << "the program never dropped the client";

    ASSERT_TRUE(other->send_text("ping"));
    EXPECT_EQ(other->receive_text(), "pong");
    EXPECT_EQ(warn_records_containing("disconnected: more than 262144 bytes waiting to be sent to it"), 1u);
    EXPECT_TRUE(program_->running());
}

}  // namespace
}  // namespace tlvn_e2e
