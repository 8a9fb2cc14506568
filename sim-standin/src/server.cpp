// The network side of the stand-in: an acceptor and one coroutine per
// connection on a single io thread, plus the ticker behind periodic data.
#include "sim_standin/server.hpp"

#include <array>
#include <boost/asio.hpp>
#include <thread>

#include "simulator.hpp"

namespace sim_standin {

namespace asio = boost::asio;
using asio::ip::tcp;
namespace protocol = simconnect_standin::protocol;

namespace {

// Completions return error codes as tuple elements instead of throwing, so every loop checks them
// itself.
constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

// One request, one reply, until the peer leaves or breaks the protocol.
asio::awaitable<void> serve(tcp::socket socket, Simulator& simulator) {
    // Leave's destructor runs on every co_return, and also when Server::stop destroys the
    // coroutine frame along with the context, so the simulator never keeps a connection whose
    // socket is gone.
    const auto connection = simulator.connect();
    struct Leave {
        Simulator& simulator;
        std::uint64_t connection;
        ~Leave() { simulator.disconnect(connection); }
    } leave{simulator, connection};

    // Reused across frames, so a resize only reallocates when a frame is larger than any before.
    std::vector<std::uint8_t> payload;
    for (;;) {
        std::uint8_t length_bytes[4];
        auto [read_error, n] = co_await asio::async_read(socket, asio::buffer(length_bytes), use_tuple);
        if (read_error) co_return;
        const auto length = *protocol::Reader(length_bytes, sizeof length_bytes).raw32();
        // A zero-length or oversized frame ends the connection and sends nothing back.
        if (length == 0 || length > protocol::max_frame_size) co_return;
        payload.resize(length);
        auto [body_error, m] = co_await asio::async_read(socket, asio::buffer(payload), use_tuple);
        if (body_error) co_return;

        std::optional<std::vector<std::uint8_t>> reply;
        try {
            reply = simulator.handle(connection, payload.data(), payload.size());
        } catch (const std::exception&) {
            // A request the facility layer cannot digest drops that client only.
        }
        // A nullopt from handle (an undecodable request, wrong argument kinds or an unknown
        // connection) or an exception closes this socket only; other connections keep running.
        if (!reply) co_return;
        // The length and the reply go out together, without copying the reply behind the length.
        protocol::Writer prefix;
        prefix.raw32(static_cast<std::uint32_t>(reply->size()));
        // prefix lives in the coroutine frame, so its bytes stay valid until async_write
        // completes.
        const std::array<asio::const_buffer, 2> frame{asio::buffer(prefix.bytes()), asio::buffer(*reply)};
        auto [write_error, w] = co_await asio::async_write(socket, frame, use_tuple);
        if (write_error) co_return;
    }
}

}  // namespace

// Everything the io thread touches lives here. start creates it and stop destroys it, so the
// acceptor, ticker and bound port exist only while serving.
struct Server::Io {
    asio::io_context context;
    tcp::acceptor acceptor{context};
    asio::steady_timer ticker{context};
    std::thread thread;
    std::uint16_t port = 0;

    asio::awaitable<void> accept_loop(Simulator& simulator) {
        for (;;) {
            auto [error, socket] = co_await acceptor.async_accept(use_tuple);
            // A cancelled accept or a closed acceptor ends the loop; any other accept error is
            // skipped and accepting goes on.
            if (error == asio::error::operation_aborted || !acceptor.is_open()) co_return;
            if (error) continue;
            boost::system::error_code ignored;
            // Turning off Nagle's algorithm is best effort, and a failure is ignored.
            socket.set_option(tcp::no_delay(true), ignored);
            // Each connection runs detached on the same context, so all connections and the ticker
            // take turns on the single io thread.
            asio::co_spawn(context, serve(std::move(socket), simulator), asio::detached);
        }
    }

    asio::awaitable<void> tick_loop(Simulator& simulator) {
        for (;;) {
            // The interval is read fresh for each period. A change takes effect at the next wait,
            // or at once after the cancel posted by set_periodic_interval.
            ticker.expires_after(simulator.periodic_interval());
            auto [error] = co_await ticker.async_wait(use_tuple);
            // Cancelled: the interval changed, start a new period.
            if (!error) simulator.tick();
        }
    }
};

Server::Server(ServerOptions options) : options_(std::move(options)), simulator_(std::make_unique<Simulator>()) {}

Server::~Server() { stop(); }

void Server::start() {
    // A second start while serving does nothing.
    if (io_) return;
    // Airports are loaded before the acceptor opens, so the first client already finds them.
    if (options_.airports_dir) simulator_->airports().load_directory(*options_.airports_dir);
    auto io = std::make_unique<Io>();
    const tcp::endpoint endpoint(asio::ip::make_address(options_.host), options_.port);
    io->acceptor.open(endpoint.protocol());
    // Any of these calls throws on failure; io is then destroyed without being stored, so start
    // can be called again.
    io->acceptor.set_option(tcp::acceptor::reuse_address(true));
    io->acceptor.bind(endpoint);
    io->acceptor.listen();
    // Read back from the socket so that a requested port 0 reports the port actually bound.
    io->port = io->acceptor.local_endpoint().port();
    asio::co_spawn(io->context, io->accept_loop(*simulator_), asio::detached);
    asio::co_spawn(io->context, io->tick_loop(*simulator_), asio::detached);
    // The thread starts only after both loops are spawned, and io_ is set last, after every step
    // that can throw.
    io->thread = std::thread([ctx = &io->context] { ctx->run(); });
    io_ = std::move(io);
}

void Server::stop() {
    if (!io_) return;
    // stop makes run return; join waits for the io thread, so the context is no longer running
    // when it is destroyed.
    io_->context.stop();
    io_->thread.join();
    // Destroying the context ends every connection coroutine and closes its socket.
    io_.reset();
    // Removes any connection entries still left after the coroutines are gone, so open_connections
    // then reads 0.
    simulator_->disconnect_all();
}

// Before start this is the configured port, which may be 0.
std::uint16_t Server::port() const { return io_ ? io_->port : options_.port; }

std::string Server::address() const { return options_.host + ":" + std::to_string(port()); }

std::vector<CallRecord> Server::calls() const { return simulator_->calls(std::nullopt); }

std::vector<CallRecord> Server::calls(std::string_view function) const { return simulator_->calls(function); }

void Server::clear_calls() { simulator_->clear_calls(); }

void Server::fail_call(std::string function, unsigned nth, std::int32_t hresult) {
    simulator_->fail_call(std::move(function), nth, hresult);
}

void Server::withhold_facility_end(unsigned nth) { simulator_->withhold_facility_end(nth); }

void Server::hold_facility_end(unsigned nth, std::optional<std::chrono::milliseconds> delay) {
    simulator_->hold_facility_end(nth, delay);
}

void Server::hold_once_data(bool hold) { simulator_->hold_once_data(hold); }

void Server::release_held() { simulator_->release_held(); }

void Server::queue_message(std::vector<std::uint8_t> raw) { simulator_->queue_message(std::move(raw)); }

void Server::send_quit() { simulator_->send_quit(); }

void Server::set_user_value(std::string simvar, double value) { simulator_->set_user_value(std::move(simvar), value); }

void Server::set_user_text(std::string simvar, std::string text) {
    simulator_->set_user_text(std::move(simvar), std::move(text));
}

std::uint32_t Server::add_ai_object(std::map<std::string, double> values) {
    SimObject object;
    // The object gets only these numeric values: no texts, and none of the AI defaults that
    // protocol-created objects receive.
    object.values.insert(values.begin(), values.end());
    return simulator_->add_ai_object(std::move(object));
}

std::vector<std::uint32_t> Server::ai_objects() const { return simulator_->ai_objects(); }

AirportLibrary& Server::airports() { return simulator_->airports(); }

std::size_t Server::open_connections() const { return simulator_->open_connections(); }

void Server::set_periodic_interval(std::chrono::milliseconds interval) {
    simulator_->set_periodic_interval(interval);
    // The cancel is posted, so the timer is only ever touched on the io thread; tick_loop then
    // starts a new wait with the new interval.
    if (io_) asio::post(io_->context, [io = io_.get()] { io->ticker.cancel(); });
}

}  // namespace sim_standin
