/*
 * Connects and upgrades synchronously, then runs each write as an asynchronous operation on a
 * private io_context that runs for a bounded time, so a stalled write can be given up.
 */
#include "harness/non_reading_client.hpp"

#include <optional>
#include <string>

#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/write.hpp>
#include <boost/system/error_code.hpp>

namespace asio = boost::asio;
using asio::ip::tcp;

namespace tlvn_harness {

NonReadingClient::NonReadingClient(std::uint16_t port) {
    ws_.next_layer().connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port));
    ws_.handshake("127.0.0.1:" + std::to_string(port), "/sim_data");
    ws_.text(true);
}

bool NonReadingClient::send(std::string_view text) {
    return run([&](auto done) { ws_.async_write(asio::buffer(text), done); });
}

bool NonReadingClient::send_frames(std::string_view frames) {
    return run([&](auto done) { asio::async_write(ws_.next_layer(), asio::buffer(frames), done); });
}

// Starts the write and gives it stalled_write to finish; one that has not is
// ended with the connection.
template <class Write>
bool NonReadingClient::run(Write write) {
    std::optional<boost::system::error_code> result;
    write([&](boost::system::error_code error, std::size_t) { result = error; });
    // restart is needed because the previous run_for or run left the context stopped.
    io_.restart();
    io_.run_for(stalled_write);
    if (result) return !*result;
    stalled_ = true;
    // Closing the socket ends the pending write with an error; run then drains its handler, which
    // writes to result on this stack frame and must not run later.
    ws_.next_layer().close();
    io_.restart();
    io_.run();
    return false;
}

}  // namespace tlvn_harness
