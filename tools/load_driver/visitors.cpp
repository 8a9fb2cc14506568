/*
 * Runs the clients that come and go during the load, and one that stops reading. run_visits loops,
 * and on each pass visit opens a new connection, sends a short run of plain commands from the
 * thread's own CommandMix, and leaves in one of three ways taken in turn. The loop ends on the
 * caller's flag, on a run stop, or after a failed visit. StalledClient connects and sends its
 * pings in its constructor, then holds the connection unread until it is destroyed.
 */
#include "visitors.hpp"

#include <string>

#include "command_mix.hpp"

namespace tlvn_load {
namespace {

// How a visit ends: reading every reply and closing, closing with replies unread, or returning
// without a close.
enum class Leave { after_replies, with_replies_in_flight, without_close };

// True when the visit went as it should; a failure is recorded on the run.
bool visit(std::uint16_t port, Leave leave, CommandMix& mix, unsigned commands, const Options& options, RunState& run,
           const std::string& name) {
    tlvn_harness::BasicWsClient client;
    const auto upgrade = client.connect(port);
    if (!upgrade.accepted) {
        run.fail(name + ": cannot connect: " + upgrade.error);
        return false;
    }
    for (unsigned i = 0; i < commands; ++i) {
        const Command command = mix.next_plain();
        if (!client.send_text(command.text)) {
            run.fail(name + ": cannot send: " + client.last_error());
            return false;
        }
        // Only after_replies reads; the other two modes send every command without reading.
        if (leave != Leave::after_replies || command.reply == Reply::none) continue;
        // One at a time: broadcasts may come between, replies may not be missing.
        for (;;) {
            const auto message = receive_within(client, run, std::chrono::seconds(options.stall_seconds));
            if (!message) {
                if (!run.stopping()) run.fail(name + ": no reply to " + command.text);
                return false;
            }
            run.progressed();
            // Broadcasts are skipped, since the reply is still owed after them.
            if (message->text && ai_broadcast_object(message->data)) continue;
            if (!message->text || !reply_fits(command.reply, message->data)) {
                run.fail(name + ": " + command.text + " got " + message->data.substr(0, 200));
                return false;
            }
            break;
        }
    }
    if (leave != Leave::without_close) client.close(std::chrono::seconds(options.stall_seconds));
    return true;
}

}  // namespace

std::uint64_t run_visits(std::uint16_t port, unsigned thread_index, const Options& options,
                         const std::atomic<bool>& until, RunState& run) {
    // Seeds differ from the reading clients' by the multiplier 104729; the zeros stand where a
    // reading client passes its AI object, JSON interval and AI share.
    CommandMix mix(options.seed * 104729u + thread_index, 0, 0, 0);
    std::uint64_t visits = 0;
    while (!until && !run.stopping()) {
        // Cycles the modes: visit 0 reads its replies, 1 leaves them in flight, 2 skips the close,
        // 3 reads again.
        const auto leave = static_cast<Leave>(visits % 3);
        // Counts run from 1 to 30: visits 0 to 4 send 1, 8, 15, 22 and 29, and visit 5 sends 1 +
        // 35 % 30 = 6.
        const unsigned commands = 1 + static_cast<unsigned>(visits * 7 % 30);
        const std::string name = "visitor " + std::to_string(thread_index) + "." + std::to_string(visits);
        // A failed visit ends this thread's visits; a failure it records also stops the run.
        if (!visit(port, leave, mix, commands, options, run, name)) break;
        ++visits;
    }
    return visits;
}

StalledClient::StalledClient(std::uint16_t port, unsigned commands, RunState& run)
    : client_(std::make_unique<tlvn_harness::BasicWsClient>()) {
    const auto upgrade = client_->connect(port);
    if (!upgrade.accepted) {
        run.fail("stalled client: cannot connect: " + upgrade.error);
        return;
    }
    // Every ping is sent at once and no reply is ever read on this connection.
    for (unsigned i = 0; i < commands; ++i)
        if (!client_->send_text("ping")) {
            run.fail("stalled client: cannot send: " + client_->last_error());
            return;
        }
}

StalledClient::~StalledClient() = default;

}  // namespace tlvn_load
