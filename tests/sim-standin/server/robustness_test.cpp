#include <boost/asio.hpp>

#include "standin_fixture.hpp"

namespace standin_test {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

std::vector<std::uint8_t> frame(std::vector<std::uint8_t> payload) {
    protocol::Writer w;
    w.raw32(static_cast<std::uint32_t>(payload.size()));
    for (auto byte : payload) w.u8(byte);
    return w.take();
}

std::vector<std::uint8_t> call(protocol::Function f, std::initializer_list<protocol::Value> args) {
    protocol::Writer w;
    w.u8(static_cast<std::uint8_t>(f));
    for (const auto& a : args) w.value(a);
    return w.take();
}

struct Garbage {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

std::vector<Garbage> garbage() {
    using F = protocol::Function;
    auto truncated = call(F::MapClientEventToSimEvent, {1u, std::string("GEAR_UP")});
    truncated.resize(truncated.size() - 3);
    std::vector<std::uint8_t> spray(4096);
    std::uint32_t seed = 12345;
    for (auto& b : spray) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    return {
        {"empty frame", frame({})},
        {"oversized frame", {0xFF, 0xFF, 0xFF, 0xFF, 1}},
        {"unknown function", frame({0})},
        {"function beyond the table", frame({200})},
        {"truncated text", frame(truncated)},
        {"unknown tag", frame({static_cast<std::uint8_t>(F::Close), 9})},
        {"wrong argument kind", frame(call(F::AIRemoveObject, {1000u, 2.0}))},
        {"missing argument", frame(call(F::AIReleaseControl, {1000u}))},
        {"extra argument", frame(call(F::Close, {1u}))},
        {"short init position", frame(call(F::AICreateSimulatedObject, {std::string("T"), protocol::Bytes(10), 1u}))},
        {"random bytes", spray},
    };
}

// Sends the bytes and waits for the server to hang up (or half-close after a
// partial frame).
void send_and_wait_for_hang_up(std::uint16_t port, const std::vector<std::uint8_t>& bytes) {
    asio::io_context context;
    tcp::socket socket(context);
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    boost::system::error_code error;
    asio::write(socket, asio::buffer(bytes), error);
    socket.shutdown(tcp::socket::shutdown_send, error);
    std::uint8_t sink[256];
    while (!error) socket.read_some(asio::buffer(sink), error);
}

TEST_F(StandinTest, HostileClientsAreDroppedAndOthersServed) {
    HANDLE h = open_drained();
    for (const auto& g : garbage()) {
        SCOPED_TRACE(g.name);
        send_and_wait_for_hang_up(server.port(), g.bytes);
        EXPECT_EQ(SimConnect_MapClientEventToSimEvent(h, 1, "GEAR_UP"), SIMCONNECT_S_OK);
    }
    for (const auto& c : server.calls()) EXPECT_EQ(c.connection, server.calls().front().connection);

    HANDLE fresh = open_drained();
    EXPECT_EQ(SimConnect_Close(fresh), SIMCONNECT_S_OK);
    EXPECT_EQ(SimConnect_Close(h), SIMCONNECT_S_OK);
}

}  // namespace
}  // namespace standin_test
