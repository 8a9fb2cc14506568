// The command handler on arbitrary client texts. "Quit" ends the process and
// is left out. A helper thread runs the util_monitor's own loop, which
// finishes each JSON command and wakes the handler waiting for it; after
// each message the harness plays the collector's part (takes pending
// requests) so that no later message waits forever. The read
// back commands find two small dumps in the sandbox; what their writers
// write must stay inside the writers' folders.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>

#include "sandbox.hpp"
#include "tlvn_link/commands/handlers.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/sim_types/json_collector_ai.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/util_monitor/util_monitor.hpp"
#include "tlvn_link/ws/client_map.hpp"
#include "tlvn_link/ws/message.hpp"
#include "tlvn_link/ws/outgoing_queue.hpp"

namespace {

using namespace tlvn_link;

const std::string client_id = "fuzz-client";

// A stand-in airport as its raw dump, and its traffic subset.
std::string airport_dump;
std::string traffic_dump;

struct Harness {
    boost::asio::io_context io;
    std::shared_ptr<ws::ClientMap> clients = ws::ClientMap::create();
    std::shared_ptr<ws::OutgoingQueue> queue = ws::OutgoingQueue::create();
};

Harness* harness = nullptr;

void write_file(const fuzz::fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The dumps are written again each time: a read-back run may not remove them,
// but nothing else may stay either.
void seed_dumps() {
    write_file(fuzz::sandbox() / fuzz::dump_folders[0] / "ZZMN_raw.json", airport_dump);
    write_file(fuzz::sandbox() / fuzz::dump_folders[1] / "ZZMN.traffic_raw.json", traffic_dump);
}

// What the collector would do with the requests the message left.
void take_requests() {
    state::AI_OBJECT_REQUESTS()->lock()->clear();
    state::AI_REQUEST_IS_PENDING.clear();
    state::TRAFFIC_AIRPORT_QUEUE()->lock()->clear();
    *state::REQUESTED_AIRPORT_ICAO()->lock() = "";
    state::FACILITY_REQUEST_PENDING.clear();
    state::FACILITY_REQUEST_IS_TRAFFIC.clear();
    state::FULL_REQUEST_PENDING.clear();
    state::KEY_BINDINGS_RELOAD.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    {
        std::ifstream in(TLVN_FUZZ_DUMP, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto collector = json::read<sim_types::JSONCollector>(text);
        if (!collector) std::abort();
        airport_dump = json::write(*collector);
        traffic_dump = json::write(sim_types::JSONCollectorAI::from_collector(std::move(*collector)));
    }
    fuzz::enter_sandbox();
    harness = new Harness;
    harness->clients->lock_blocking()->emplace(client_id, ws::Client{client_id, harness->queue->make_sender()});
    std::thread(util_monitor::util_monitor_loop, util_monitor::no_hold).detach();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ws::Message message{ws::MessageKind::text, std::string(reinterpret_cast<const char*>(data), size)};
    if (message.payload == "Quit") return 0;
    // A read-back of a dump whose ICAO no file name can hold ends the process
    // by design; the seeded dumps hold a short one.
    seed_dumps();
    boost::asio::co_spawn(harness->io, commands::handle_client_message(message, client_id, *harness->clients),
                          boost::asio::detached);
    harness->io.run();
    harness->io.restart();
    std::deque<std::string> replies;
    (void)harness->queue->take_all(replies);
    take_requests();
    fuzz::check_and_clear_outputs(true);
    return 0;
}
