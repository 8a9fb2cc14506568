#include "tlvn_link/startup/runtime.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include "async_main.hpp"
#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/state/runtime_thread.hpp"
#include "tlvn_link/ws/descriptor_limit.hpp"
#include "tlvn_link/ws/free_memory.hpp"

#ifndef _WIN32
#include <csignal>
#endif

namespace asio = boost::asio;

namespace tlvn_link::startup {

void run_program(int argc, char** argv, const ProgramParts& parts) {
    fatal::route_terminate_to_fail();
#ifndef _WIN32
    // A client gone mid-write must be an error on that socket, not the end
    // of the process.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Every connection takes a descriptor; the server bounds them by what the
    // limit leaves after its reserve, so the limit is as high as allowed.
    ws::raise_descriptor_limit();
    // Before the runtime's threads start.
    ws::limit_kept_free_memory();

    std::optional<asio::io_context> runtime;
    // The pool threads wait for work until the process ends; a handler that
    // throws escapes run() and takes the fatal path through terminate.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> keep_running;
    try {
        runtime.emplace();
        keep_running.emplace(runtime->get_executor());
        const unsigned pool_size = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < pool_size; ++i) {
            std::thread([&runtime] {
                state::mark_runtime_thread();
                runtime->run();
            }).detach();
        }
    } catch (const std::exception&) {
        fatal::fail("Failed building the Runtime");
    }

    asio::co_spawn(*runtime, async_main(argc, argv, parts), [](const std::exception_ptr& error) {
        if (error) fatal::fail_with_exception(error);
        fatal::end_process(0);
    });
    state::mark_runtime_thread();
    runtime->run();
    // Only reached if every handler is gone, which the work guard prevents.
    fatal::end_process(0);
}

}  // namespace tlvn_link::startup
