/*
 * Drives one long-lived WebSocket client through its share of the command mix and checks the
 * program's answers. run sends commands from a per-client CommandMix and queues each command that
 * expects a reply in pending_, up to the window. Whenever that queue is full it calls take_one,
 * which reads one message and either counts it as an AI broadcast or matches it against the oldest
 * queued command. After sending, run drains the queue, then waits for broadcasts of its own AI
 * object until each AI request has one or a quiet spell ends the wait. Failures go to the shared
 * RunState, which also stops the other clients.
 */
#include "reading_client.hpp"

#include <chrono>
#include <algorithm>
#include <deque>
#include <optional>
#include <string>

#include "command_mix.hpp"

namespace tlvn_load {
namespace {

using Clock = std::chrono::steady_clock;

// After the last reply, how long a client waits for a broadcast still missing.
constexpr std::chrono::seconds last_broadcast_wait{10};

// A command still owed a reply: the kind expected, its index for error texts, and its send time
// for the latency.
struct Pending {
    Reply reply;
    unsigned index;
    Clock::time_point sent;
};

class ReadingClient {
public:
    // Each client seeds its mix from the run seed and its own index, so seed 1 gives client 3 the
    // seed 7922.
    ReadingClient(const ClientPlan& plan, const Options& options, RunState& run)
        : plan_(plan),
          options_(options),
          run_(run),
          mix_(options.seed * 7919u + plan.index, plan.ai_object, options.json_every, options.ai_percent) {}

    ClientResult run() {
        const auto upgrade = client_.connect(plan_.port);
        if (!upgrade.accepted) return fail_result("cannot connect: " + upgrade.error);
        for (unsigned i = 0; i < options_.commands && !run_.stopping(); ++i) {
            const Command command = mix_.next(i);
            // With window 8 and eight replies owed, one message must be taken before the next
            // send; a broadcast taken here frees no place, so this may read several.
            while (pending_.size() >= options_.window)
                if (!take_one()) return result_;
            if (!client_.send_text(command.text)) return fail_result("cannot send: " + client_.last_error());
            ++result_.sent;
            if (command.ai_request) ++result_.ai_requests;
            // Commands with no reply are not queued and never count against the window.
            if (command.reply != Reply::none) pending_.push_back({command.reply, i, Clock::now()});
        }
        while (!pending_.empty())
            if (!take_one()) return result_;
        // Broadcasts may trail the last reply, so they get their own shorter wait; running out of
        // it is no failure, and the rest count as unanswered.
        while (own_broadcasts_ < result_.ai_requests)
            if (!take_one(last_broadcast_wait)) break;
        // After a stop the counts are partial, so unanswered_ai is left unset and the close is
        // skipped.
        if (run_.stopping()) return result_;
        result_.unanswered_ai = result_.ai_requests - own_broadcasts_;
        client_.close(std::chrono::seconds(options_.stall_seconds));
        return result_;
    }

private:
    // Takes one message: a broadcast is counted, anything else must be the
    // reply to the oldest command still waiting for one.
    // With a limit, a quiet connection ends the wait without a failure.
    bool take_one(std::optional<std::chrono::seconds> limit = std::nullopt) {
        // The limit is capped by the stall time: the 10 s broadcast wait with --stall-seconds 5
        // waits 5 s.
        const auto wait = limit ? std::min(*limit, std::chrono::seconds(options_.stall_seconds))
                                : std::chrono::seconds(options_.stall_seconds);
        const auto message = receive_within(client_, run_, wait);
        if (!message) {
            // A stop set elsewhere is not this client's failure, so it returns without recording
            // one.
            if (run_.stopping()) return false;
            if (client_.ended()) return fail("connection ended: " + client_.last_error());
            // With a limit a timeout just ends the wait; without one it is a stall and recorded.
            return limit ? false : fail(waiting_for());
        }
        run_.progressed();
        if (!message->text) return fail("binary message of " + std::to_string(message->data.size()) + " bytes");
        if (const auto object = ai_broadcast_object(message->data)) {
            ++result_.broadcasts;
            // Only broadcasts of this client's own object are checked against its requests; others
            // are merely counted.
            if (*object == plan_.ai_object && ++own_broadcasts_ > result_.ai_requests)
                return fail("more AI broadcasts for object " + std::to_string(*object) + " than requests");
            return true;
        }
        // Replies must arrive in command order, so every other message is matched to the front of
        // the queue.
        if (pending_.empty()) return fail("unexpected message " + message->data);
        const Pending expected = pending_.front();
        pending_.pop_front();
        if (!reply_fits(expected.reply, message->data))
            return fail("command #" + std::to_string(expected.index) + " expected " +
                        std::string(reply_name(expected.reply)) + ", got " + message->data.substr(0, 200));
        if (expected.reply == Reply::json_answer && is_first_json_answer(message->data)) run_.saw_first_json_answer();
        const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - expected.sent);
        // Narrowed to 32 bits, which holds waits up to about 71 minutes (2^32 microseconds).
        result_.latencies.add(expected.reply, static_cast<std::uint32_t>(waited.count()));
        return true;
    }

    std::string waiting_for() const {
        if (pending_.empty()) return "an unexpected wait";
        return "no reply to command #" + std::to_string(pending_.front().index) + " within " +
               std::to_string(options_.stall_seconds) + " s";
    }

    // Prefixes the client index and returns false, so callers can return its result directly.
    bool fail(const std::string& what) {
        run_.fail("client " + std::to_string(plan_.index) + ": " + what);
        return false;
    }
    ClientResult fail_result(const std::string& what) {
        fail(what);
        return result_;
    }

    const ClientPlan& plan_;
    const Options& options_;
    RunState& run_;
    CommandMix mix_;
    tlvn_harness::BasicWsClient client_;
    std::deque<Pending> pending_;
    std::uint64_t own_broadcasts_ = 0;
    ClientResult result_;
};

}  // namespace

ClientResult run_reading_client(const ClientPlan& plan, const Options& options, RunState& run) {
    return ReadingClient(plan, options, run).run();
}

}  // namespace tlvn_load
