#include "tlvn_link/commands/handlers.hpp"

#include <array>
#include <chrono>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "blocking_work.hpp"
#include "commands_log.hpp"
#include "tlvn_base/stdout_lines.hpp"
#include "tlvn_link/airport_output/airport_writer.hpp"
#include "tlvn_link/airport_output/airport_writer_ai.hpp"
#include "tlvn_link/commands/dump_readback.hpp"
#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/logging/excerpt.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/protocol/command_words.hpp"
#include "tlvn_link/state/hand_off.hpp"

namespace asio = boost::asio;

namespace tlvn_link::commands {

using ws::ClientMap;
using ws::Message;
using ws::MessageKind;
using ws::reply_locked;

namespace {

constexpr std::string_view busy_reply = R"({"response":"busy"})";
constexpr std::string_view no_data_response = R"({"response":"no_data"})";

// Upper bounds of the hand-off waits; a raise ends them sooner.
constexpr std::chrono::milliseconds ai_request_poll{10};
constexpr std::chrono::milliseconds command_poll{100};

struct Request {
    std::string_view text;
    // After the first ':' to the end; empty when there is none.
    std::string_view argument;
    const std::string& client_id;
    ClientMap& client_map;
};

using Row = asio::awaitable<void> (*)(const Request&);

asio::awaitable<void> reply(const Request& request, std::string_view text) {
    ClientMap::Locked clients = co_await request.client_map.lock();
    reply_locked(*clients, request.client_id, text);
}

// The ClientMap lock first, then the shared value, as everywhere here.
asio::awaitable<void> reply_with_copy_of(const Request& request, const state::SharedText& value) {
    ClientMap::Locked clients = co_await request.client_map.lock();
    auto text = value->lock();
    reply_locked(*clients, request.client_id, *text);
}

asio::awaitable<void> key_bind_reload(const Request&) {
    state::KEY_BINDINGS_RELOAD.set();
    co_return;
}

asio::awaitable<void> get_data(const Request& request) { co_await reply_with_copy_of(request, state::OWNSELF_DATA()); }

asio::awaitable<void> ping(const Request& request) { co_await reply(request, "pong"); }

asio::awaitable<void> quit(const Request&) {
    fatal::end_process(0);
    co_return;
}

asio::awaitable<void> set_frequency(const Request&) { co_return; }

// Reading the dump and writing its airport run on the blocking pool; the
// reply follows the written file, and this client's next message is read
// only after it, so its replies keep their order. Nothing is reported as
// ready when the dump could not be used or its ICAO was refused as a file
// name; both leave a warn record.
template <auto read_dump, auto write_airport>
asio::awaitable<void> read_back(const Request& request) {
    bool written = false;
    co_await run_blocking([&] {
        const auto collector = read_dump(request.argument);
        written = collector && write_airport(*collector);
    });
    if (written) co_await reply(request, "JsonFacilityReady");
}

constexpr Row airport_read_back = read_back<read_airport_dump, airport_output::airport_writer::generate_airport_file>;
constexpr Row traffic_read_back =
    read_back<read_traffic_dump, airport_output::airport_writer_ai::generate_traffic_airport_file>;

asio::awaitable<void> load_facilities_data(const Request& request) {
    {
        const state::SharedText icao = state::REQUESTED_AIRPORT_ICAO();
        auto code = icao->lock();
        TLVN_DEBUG(log_target, "icao code extracted from LoadFacilitiesData is: {}",
                   logging::excerpt(request.argument));
        *code = request.argument;
        // Both flags after the code and before the unlock: the collector never
        // sees a request without its code.
        state::FACILITY_REQUEST_IS_TRAFFIC.clear();
        state::FULL_REQUEST_PENDING.set();
        state::FACILITY_REQUEST_PENDING.set();
    }
    state::COLLECTOR_WAKE_UP.raise();
    co_return;
}

asio::awaitable<void> load_traffic_facilities_data(const Request& request) {
    {
        const state::SharedTextList queue = state::TRAFFIC_AIRPORT_QUEUE();
        auto codes = queue->lock();
        codes->emplace_back(request.argument);
        state::FACILITY_REQUEST_IS_TRAFFIC.set();
        state::FACILITY_REQUEST_PENDING.set();
    }
    state::COLLECTOR_WAKE_UP.raise();
    co_return;
}

// Waits, holding no lock, until the collector took the previous request; a
// collector that has ended takes nothing, so then nothing is waited for.
asio::awaitable<void> request_ai_info_data(const Request& request) {
    const std::uint32_t object_id = parse_number_argument(request.text);
    co_await state::AI_REQUEST_WAKE_UP.async_wait(
        [] { return !state::AI_REQUEST_IS_PENDING.test() || state::COLLECTOR_ENDED.test(); }, ai_request_poll);
    if (state::COLLECTOR_ENDED.test()) {
        TLVN_WARN(log_target, "RequestAIInfoData: no simulator connection, request for {} dropped", object_id);
        co_return;
    }
    {
        const state::SharedIdList requests = state::AI_OBJECT_REQUESTS();
        auto ids = requests->lock();
        ids->push_back(object_id);
        state::AI_REQUEST_IS_PENDING.set();
    }
    state::COLLECTOR_WAKE_UP.raise();
}

asio::awaitable<void> get_facilities_data(const Request& request) {
    const state::SharedText status = state::FACILITIES_STATUS();
    ClientMap::Locked clients = co_await request.client_map.lock();
    if (state::FACILITIES_DATA_READY.test()) {
        // Cleared before the reply: each finished load is reported once.
        state::FACILITIES_DATA_READY.clear();
        auto text = status->lock();
        reply_locked(*clients, request.client_id, *text);
    } else {
        reply_locked(*clients, request.client_id, "NO_FACILITY_DATA_READY");
    }
}

// Hands a JSON command to the util_monitor thread and waits for it with the
// ClientMap held, so no other reply or broadcast gets in between. False for
// a bad request, which is left to the caller.
asio::awaitable<bool> busy_or_json_command(const Request& request) {
    ClientMap::Locked clients = co_await request.client_map.lock();
    if (state::COMMAND_IS_PENDING.test()) {
        reply_locked(*clients, request.client_id, busy_reply);
        state::COMMAND_IS_DONE.clear();
        co_return true;
    }
    if (request.text.find("command") != std::string_view::npos) {
        {
            const state::SharedText command = state::COMMAND_REQUEST();
            auto text = command->lock();
            *text = request.text;
            state::COMMAND_IS_PENDING.set();
        }
        state::COMMAND_WAKE_UP.raise();
        co_await state::COMMAND_WAKE_UP.async_wait([] { return state::COMMAND_IS_DONE.test(); }, command_poll);
        const state::SharedText response = state::COMMAND_RESPONSE();
        auto text = response->lock();
        const std::string answer = std::exchange(*text, std::string(no_data_response));
        reply_locked(*clients, request.client_id, answer);
        state::COMMAND_IS_DONE.clear();
        co_return true;
    }
    co_return false;
}

asio::awaitable<void> json_command_or_bad_request(const Request& request) {
    const bool answered = co_await busy_or_json_command(request);
    if (answered) co_return;
    // Queued for standard output, never waited on; one line each, so lines of
    // parallel connections never mix.
    tlvn_base::write_stdout_line(
        fmt::format("Illegal message seen: {}, returning bad request message\n", logging::excerpt(request.text)));
    co_await reply(request, "bad request - ignored");
}

enum class Test { exact, contains, prefix };

struct Command {
    std::string_view text;
    Test test;
    Row run;
};

// In this order; the first that matches decides. "SetFrequency:" comes before
// every prefix command and takes any text that contains it.
namespace words = protocol::command_words;

constexpr auto commands = std::to_array<Command>({
    {words::key_bind_reload, Test::exact, key_bind_reload},
    {words::get_data, Test::exact, get_data},
    {words::ping, Test::exact, ping},
    {words::quit, Test::exact, quit},
    {words::set_frequency, Test::contains, set_frequency},
    {words::facilities_json, Test::prefix, airport_read_back},
    {words::traffic_facilities_json, Test::prefix, traffic_read_back},
    {words::load_facilities_data, Test::prefix, load_facilities_data},
    {words::load_traffic_facilities_data, Test::prefix, load_traffic_facilities_data},
    {words::request_ai_info_data, Test::prefix, request_ai_info_data},
    {words::get_facilities_data, Test::exact, get_facilities_data},
});

bool matches(const Command& command, std::string_view text) {
    switch (command.test) {
        case Test::exact: return text == command.text;
        case Test::contains: return text.find(command.text) != std::string_view::npos;
        case Test::prefix: return text.starts_with(command.text);
    }
    return false;
}

std::string_view argument_of(std::string_view text) {
    const std::size_t colon = text.find(':');
    return colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
}

}  // namespace

asio::awaitable<void> handle_client_message(const Message& message, const std::string& client_id,
                                            ClientMap& client_map) {
    if (message.kind != MessageKind::text) co_return;
    const Request request{message.payload, argument_of(message.payload), client_id, client_map};
    for (const Command& command : commands) {
        if (matches(command, request.text)) {
            co_await command.run(request);
            co_return;
        }
    }
    co_await json_command_or_bad_request(request);
}

}  // namespace tlvn_link::commands
