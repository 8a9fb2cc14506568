#include "ws/blocking_work.hpp"

#include <exception>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace asio = boost::asio;

namespace tlvn_link::ws {
namespace {

// Two read-backs at once are plenty; more would only compete for the disk.
constexpr std::size_t blocking_threads = 2;

asio::thread_pool& blocking_pool() {
    // Never destroyed: the process ends with _Exit, and a pool joined in a
    // static destructor could wait for a write in progress.
    static auto* const pool = new asio::thread_pool(blocking_threads);
    return *pool;
}

}  // namespace

asio::awaitable<void> run_blocking(const std::function<void()>& work) {
    const auto home = co_await asio::this_coro::executor;
    co_await asio::post(asio::bind_executor(blocking_pool(), asio::use_awaitable));
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    // Back home before anything else happens, also for the exception.
    co_await asio::post(home, asio::use_awaitable);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tlvn_link::ws
