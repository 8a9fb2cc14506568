// A relay between the collector and the simulator stand-in that looks at
// what the collector sends: the moment a given text first passes towards the
// stand-in, the collector's own call is still waiting for its reply, so a
// check made then sees the collector's state as it was when it made the call.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <boost/asio.hpp>

namespace tlvn_link::sim_collector::test {

class WatchingRelay {
public:
    // check runs on the relay's thread when watched first shows up.
    WatchingRelay(std::uint16_t target_port, std::string watched, std::function<bool()> check)
        : target_(boost::asio::ip::address_v4::loopback(), target_port),
          watched_(std::move(watched)),
          check_(std::move(check)) {
        acceptor_.open(tcp::v4());
        acceptor_.bind({boost::asio::ip::address_v4::loopback(), 0});
        acceptor_.listen();
        acceptor_.async_accept(client_, [this](boost::system::error_code error) {
            if (error) return;
            server_.async_connect(target_, [this](boost::system::error_code error) {
                if (error) return close();
                pump(client_, server_, true);
                pump(server_, client_, false);
            });
        });
        thread_ = std::thread([this] { io_.run(); });
    }
    ~WatchingRelay() {
        io_.stop();
        thread_.join();
    }
    WatchingRelay(const WatchingRelay&) = delete;
    WatchingRelay& operator=(const WatchingRelay&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()); }
    // What check said when the watched text first passed; nothing before.
    std::optional<bool> seen() const {
        const int value = seen_.load();
        if (value < 0) return std::nullopt;
        return value == 1;
    }

private:
    using tcp = boost::asio::ip::tcp;
    struct Direction {
        std::array<char, 4096> buffer;
        std::string tail;  // the last bytes, so a text split between reads is found
    };

    void pump(tcp::socket& from, tcp::socket& to, bool watch) {
        auto direction = std::make_shared<Direction>();
        read_next(from, to, watch, direction);
    }
    void read_next(tcp::socket& from, tcp::socket& to, bool watch, std::shared_ptr<Direction> d) {
        from.async_read_some(boost::asio::buffer(d->buffer), [this, &from, &to, watch, d](
                                                                 boost::system::error_code error, std::size_t n) {
            if (error) return close();
            if (watch && seen_.load() < 0) {
                d->tail.append(d->buffer.data(), n);
                if (d->tail.find(watched_) != std::string::npos) seen_.store(check_() ? 1 : 0);
                if (d->tail.size() > watched_.size()) d->tail.erase(0, d->tail.size() - watched_.size());
            }
            boost::asio::async_write(to, boost::asio::buffer(d->buffer.data(), n),
                                     [this, &from, &to, watch, d](boost::system::error_code error, std::size_t) {
                                         if (error) return close();
                                         read_next(from, to, watch, d);
                                     });
        });
    }
    void close() {
        boost::system::error_code ignored;
        client_.close(ignored);
        server_.close(ignored);
    }

    boost::asio::io_context io_;
    tcp::acceptor acceptor_{io_};
    tcp::socket client_{io_};
    tcp::socket server_{io_};
    tcp::endpoint target_;
    std::string watched_;
    std::function<bool()> check_;
    std::atomic<int> seen_{-1};
    std::thread thread_;
};

}  // namespace tlvn_link::sim_collector::test
