#include "tlvn_link/ws/server.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include "connection.hpp"
#include "connection_bounds.hpp"
#include "connection_contexts.hpp"
#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/logging/log.hpp"
#include "upgrade_checks.hpp"
#include "ws_log.hpp"
#include "use_tuple.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using asio::ip::tcp;

namespace tlvn_link::ws {
namespace {

// The connection closes when its task ends, right after.
asio::awaitable<void> send_refusal(beast::tcp_stream& stream, const UpgradeRequest& request, const Refusal& refusal) {
    auto answer = refusal_answer(request, refusal);
    (void)co_await http::async_write(stream, answer, use_tuple);
}

// A request that is no HTTP at all gets the plain 400; a peer that went away
// before sending one gets nothing.
bool is_malformed_request(const boost::system::error_code& error) {
    return error.category() == http::make_error_code(http::error::bad_method).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}

// One accepted connection from its acceptance to its end: the socket, which
// the upgrade reads on and the connection task and forwarder share after it,
// and the connection's place among the bounded ones. The place goes before
// the descriptor, so that a peer that sees the end and connects again finds
// it free.
struct AcceptedSocket {
    AcceptedSocket(tcp::socket accepted, ConnectionBounds::Place taken)
        : socket(std::move(accepted)), place(std::move(taken)) {}
    WebSocket socket;
    std::optional<ConnectionBounds::Place> place;
    // Until its request has been read and found good; touched only on the
    // connection's own executor. The stream's own state would not do: the
    // answer may have gone out before the stream hears that it has.
    bool upgrading = true;
};

// Asked before the connection runs anywhere else.
bool has_bytes_waiting(AcceptedSocket& accepted) {
    boost::system::error_code error;
    return beast::get_lowest_layer(accepted.socket).socket().available(error) > 0 && !error;
}

// Closes a connection that is still upgrading, on its own executor; one whose
// request was good by then is left alone. Closing, not cancelling: a read that
// has completed but not yet been handed on would start the next one unharmed.
std::function<void()> close_unless_upgraded(const std::shared_ptr<AcceptedSocket>& accepted) {
    return [executor = accepted->socket.get_executor(), weak = std::weak_ptr(accepted)] {
        asio::post(executor, [weak] {
            const auto alive = weak.lock();
            if (!alive || !alive->upgrading) return;
            alive->place.reset();
            beast::get_lowest_layer(alive->socket).close();
        });
    };
}

// What a connection that has sent nothing holds for its first bytes.
constexpr std::size_t first_read_size = 512;

// Read the upgrade request, refuse it or upgrade. One expiry covers the whole
// upgrade, so a peer that trickles its request or never finishes the
// handshake loses its connection. The connection counts as pending until its
// request is found good: the answer then goes out with no further wait on the
// peer, and a peer that has it is never closed as the oldest. Its first
// bytes move it from the silent upgrades to the begun ones.
asio::awaitable<void> serve_request(std::shared_ptr<AcceptedSocket> accepted, ConnectionBounds::PendingUpgrade pending,
                                    std::shared_ptr<ClientMap> client_map, ConnectionRules rules,
                                    std::shared_ptr<QueueBudget> budget) {
    std::shared_ptr<WebSocket> socket(accepted, &accepted->socket);
    beast::tcp_stream& stream = socket->next_layer();
    stream.expires_after(rules.upgrade_time_limit);
    beast::flat_buffer buffer;
    // A peer that goes away, or runs out of time, before it sends a byte gets
    // nothing.
    auto [silent_error, first_size] = co_await stream.async_read_some(buffer.prepare(first_read_size), use_tuple);
    if (silent_error) co_return;
    buffer.commit(first_size);
    pending.request_begun();
    http::request_parser<http::string_body> parser;
    auto [error, size] = co_await http::async_read(stream, buffer, parser, use_tuple);
    if (error) {
        if (is_malformed_request(error))
            co_await send_refusal(stream, UpgradeRequest{}, plain_refusal(http::status::bad_request));
        co_return;
    }
    UpgradeRequest request = parser.release();
    if (const auto refusal = refusal_of(request)) {
        co_await send_refusal(stream, request, *refusal);
        co_return;
    }
    accepted->upgrading = false;
    { const ConnectionBounds::PendingUpgrade ended_here = std::move(pending); }
    co_await ws_handler(std::move(socket), std::move(request), std::move(client_map), rules, std::move(budget));
}

// At most one record an interval; each covers the occurrences since the last.
class RecordRate {
public:
    explicit RecordRate(std::chrono::steady_clock::duration interval) : interval_(interval) {}

    // How many occurrences the record written now covers, this one included;
    // 0 when no record is due.
    std::size_t occurred() {
        ++unrecorded_;
        const auto now = std::chrono::steady_clock::now();
        if (last_ && now - *last_ < interval_) return 0;
        last_ = now;
        return std::exchange(unrecorded_, 0);
    }

private:
    const std::chrono::steady_clock::duration interval_;
    std::optional<std::chrono::steady_clock::time_point> last_;
    std::size_t unrecorded_ = 0;
};

// Errors that concern one connection that never got going.
bool ends_only_that_connection(const boost::system::error_code& error) {
    return error == asio::error::connection_aborted || error == asio::error::connection_reset ||
           error == asio::error::connection_refused;
}

// The process runs short of descriptors or buffers: pause, then accept again.
bool passes_with_time(const boost::system::error_code& error) {
    return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
           error == asio::error::no_memory;
}

}  // namespace

tcp::acceptor listen(const asio::any_io_executor& executor, std::uint16_t port) {
    tcp::acceptor acceptor(executor);
    const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
    boost::system::error_code error;
    (void)acceptor.open(endpoint.protocol(), error);
    // A restart binds at once, even while the last run's connections linger.
    // Windows lets a plain reused address be taken by another program, so it
    // gets exclusive use instead, which binds over lingering connections too.
#ifdef _WIN32
    using restartable = asio::detail::socket_option::boolean<SOL_SOCKET, static_cast<int>(SO_EXCLUSIVEADDRUSE)>;
#else
    using restartable = asio::socket_base::reuse_address;
#endif
    if (!error) (void)acceptor.set_option(restartable(true), error);
    if (!error) (void)acceptor.bind(endpoint, error);
    if (!error) (void)acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) fatal::fail("error binding to 127.0.0.1:" + std::to_string(port) + ": " + error.message());
    return acceptor;
}

namespace {

// The loop of serve, given the contexts that its connections run on.
asio::awaitable<void> accept_until_failed(tcp::acceptor acceptor, std::shared_ptr<ClientMap> client_map,
                                          ConnectionRules rules, std::unique_ptr<ConnectionContexts> owned) {
    const auto bounds = ConnectionBounds::create(rules);
    const auto budget = QueueBudget::create(rules.total_queue_byte_bound);
    // Gone first: the connections still running on them go with them, while
    // the bounds and the budget they hold places in are still there.
    const std::unique_ptr<ConnectionContexts> gone_first = std::move(owned);
    ConnectionContexts& contexts = *gone_first;
    RecordRate closed_at_bound(rules.bound_record_interval);
    RecordRate paused(rules.bound_record_interval);
    for (;;) {
        auto [error, socket] = co_await acceptor.async_accept(contexts.next(), use_tuple);
        if (ends_only_that_connection(error)) continue;
        if (passes_with_time(error)) {
            if (const std::size_t times = paused.occurred())
                TLVN_WARN(log_target, "accepting paused for a second, {} time(s) since the last record: {}", times,
                          error.message());
            asio::steady_timer pause(acceptor.get_executor(), accept_pause);
            (void)co_await pause.async_wait(use_tuple);
            continue;
        }
        if (error) {
            TLVN_ERROR(log_target, "server error: {}", error.message());
            co_return;
        }
        std::optional<ConnectionBounds::Place> place = bounds->admit();
        if (!place) {
            boost::system::error_code ignored;
            (void)socket.close(ignored);
            if (const std::size_t times = closed_at_bound.occurred())
                TLVN_WARN(log_target,
                          "closed {} new connection(s) at once: {} connections are open, the most the descriptor "
                          "limit leaves room for",
                          times, rules.connection_bound);
            continue;
        }
        // Small replies go out as they are written; a reply that follows
        // another would otherwise wait for the client's delayed
        // acknowledgement of the first. Failing costs only that wait.
        boost::system::error_code no_delay_error;
        (void)socket.set_option(tcp::no_delay(true), no_delay_error);
        const auto accepted = std::make_shared<AcceptedSocket>(std::move(socket), std::move(*place));
        ConnectionBounds::PendingUpgrade pending = bounds->begin_upgrade(close_unless_upgraded(accepted));
        // A request that came with the connection has begun, however long
        // its connection context takes to read it.
        if (has_bytes_waiting(*accepted)) pending.request_begun();
        const auto executor = accepted->socket.get_executor();
        asio::co_spawn(executor, serve_request(accepted, std::move(pending), client_map, rules, budget),
                       asio::detached);
    }
}

}  // namespace

// Not a coroutine: the contexts, with every descriptor they need, are made
// when the server is made, not once it first runs, when a flood may have
// taken the descriptors.
asio::awaitable<void> serve(tcp::acceptor acceptor, std::shared_ptr<ClientMap> client_map, ConnectionRules rules) {
    return accept_until_failed(std::move(acceptor), std::move(client_map), rules,
                               std::make_unique<ConnectionContexts>());
}

asio::awaitable<void> serve(std::uint16_t port, std::shared_ptr<ClientMap> client_map, ConnectionRules rules) {
    co_await serve(listen(co_await asio::this_coro::executor, port), std::move(client_map), rules);
}

}  // namespace tlvn_link::ws
