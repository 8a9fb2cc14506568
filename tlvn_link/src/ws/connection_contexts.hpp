// Where connections run: one single-threaded io_context per hardware thread,
// each run by a thread of its own. A connection's reader, handler and
// forwarder all run on the one thread of its context, so that a reply it
// produces itself never waits for another thread to be scheduled; threads
// elsewhere (the collector, the monitors, the blocking-work pool) reach it by
// posting to its context.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

namespace tlvn_link::ws {

class ConnectionContexts {
public:
    // count 0: one per hardware thread.
    explicit ConnectionContexts(std::size_t count = 0);
    // Stops every context and joins its thread; what is still queued on them
    // is destroyed with them.
    ~ConnectionContexts();
    ConnectionContexts(const ConnectionContexts&) = delete;
    ConnectionContexts& operator=(const ConnectionContexts&) = delete;

    // The executor of the next context, in turn.
    boost::asio::any_io_executor next();

private:
    struct Context {
        boost::asio::io_context io{1};
        boost::asio::executor_work_guard<boost::asio::io_context::executor_type> keep_running{io.get_executor()};
        std::thread thread;
    };
    std::vector<std::unique_ptr<Context>> contexts_;
    std::atomic<std::size_t> turn_ = 0;
};

}  // namespace tlvn_link::ws
