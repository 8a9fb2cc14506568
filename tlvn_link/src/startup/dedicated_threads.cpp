/*
 * Starts the three long-running worker threads once per process. spawn detaches each thread as
 * soon as it is built and turns a failure to create one into a fatal error.
 * start_dedicated_threads checks THREADS_STARTED first, so a later call does nothing, and sets it
 * only after all three are spawned.
 */
#include "dedicated_threads.hpp"

#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/microphone_monitor/microphone_monitor.hpp"
#include "tlvn_link/sim_collector/sim_collector.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/util_monitor/util_monitor.hpp"

namespace tlvn_link::startup {
namespace {

// Starts one thread and drops its handle at once: it is never joined.
template <class Function, class... Args>
void spawn(Function&& function, Args&&... args) {
    try {
        // std::thread copies its arguments, so each thread keeps its own shared_ptr to clients and
        // its own copy of the key bindings; config_path is moved in.
        std::thread(std::forward<Function>(function), std::forward<Args>(args)...).detach();
    } catch (const std::system_error& error) {
        fatal::fail(std::string("failed to spawn thread: ") + error.what());
    }
}

}  // namespace

void start_dedicated_threads(std::string config_path, const std::array<std::int32_t, 5>& key_bindings,
                             const std::shared_ptr<broadcast::BroadcastSink>& clients,
                             util_monitor::BeforeCommandIsDone before_command_is_done) {
    // A call made after an earlier one has returned finds the flag set.
    if (state::THREADS_STARTED.test()) return;
    spawn(sim_collector::sim_collector_thread, clients);
    spawn(util_monitor::util_monitor_thread, before_command_is_done);
    spawn(microphone_monitor::microphone_monitor_thread, std::move(config_path), key_bindings, clients);
    // Set only after all three spawn calls have returned.
    state::THREADS_STARTED.set();
}

}  // namespace tlvn_link::startup
