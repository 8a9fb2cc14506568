#include "blocking_work.hpp"
#include "blocking_work_testing.hpp"

#include <exception>
#include <condition_variable>
#include <mutex>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace asio = boost::asio;

namespace tlvn_link::commands {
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

void testing::wait_for_blocking_work() {
    // Each thread takes one of these only after the job it runs; once all of
    // them hold one at the same time, every earlier job is over.
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t here = 0;
    std::size_t done = 0;
    for (std::size_t i = 0; i < blocking_threads; ++i)
        asio::post(blocking_pool(), [&] {
            std::unique_lock lock(mutex);
            ++here;
            changed.notify_all();
            changed.wait(lock, [&] { return here == blocking_threads; });
            ++done;
            changed.notify_all();
        });
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return done == blocking_threads; });
}

}  // namespace tlvn_link::commands
