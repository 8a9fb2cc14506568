#include "tlvn_link/util_monitor/util_monitor.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "tlvn_base/log_targets.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/logging/excerpt.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/protocol/command_words.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/util_monitor/util_monitor_commands.hpp"

namespace tlvn_link::util_monitor {
namespace {

constexpr const char* log_target = tlvn_base::log_targets::util_monitor;

namespace words = protocol::command_words;

// Texts beginning with these are plain commands, never JSON commands.
constexpr std::array plain_command_words{
    words::ping,
    words::get_data,
    words::key_bind_reload,
    words::quit,
    words::bare(words::set_frequency),
    words::bare(words::load_facilities_data),
    words::get_facilities_data,
};

bool begins_with_plain_word(std::string_view text) {
    return std::any_of(plain_command_words.begin(), plain_command_words.end(),
                       [&](std::string_view word) { return text.starts_with(word); });
}

template <class Command>
std::optional<Command> read_as(std::string_view text) {
    json::Result<Command> command = json::read<Command>(text);
    if (command) return std::move(command).value();
    // The reader's error text may quote the client's text, a string value
    // say, whole: cut like the text itself.
    TLVN_WARN(log_target, "DbMonitor, command does not read: {}: {}", logging::excerpt(command.error().message()),
              logging::excerpt(text));
    return std::nullopt;
}

// Reads the command; nothing comes of it beyond the records. A text that is
// not a command is finished all the same: the handler that handed it over
// waits with the ClientMap locked until it is.
void read_command(std::string_view text) {
    if (begins_with_plain_word(text)) {
        TLVN_WARN(log_target, "DbMonitor, not a JSON command: {}", logging::excerpt(text));
        return;
    }
    TLVN_DEBUG(log_target, "DbMonitor, command is: {}", logging::excerpt(text));
    const std::optional<RequestCommand> request = read_as<RequestCommand>(text);
    if (request && request->command == "set_frequency") (void)read_as<FrequencySetCommand>(text);
}

// Handed over and not yet done, tested in this order.
bool command_waits() { return !state::COMMAND_IS_DONE.test() && state::COMMAND_IS_PENDING.test(); }

}  // namespace

bool util_monitor_pass(BeforeCommandIsDone before_command_is_done) {
    if (!command_waits()) return false;
    const state::SharedText request = state::COMMAND_REQUEST();
    auto text = request->lock();
    const std::string command = *text;
    read_command(command);
    before_command_is_done();
    state::COMMAND_IS_DONE.set();
    state::COMMAND_IS_PENDING.clear();
    state::COMMAND_WAKE_UP.raise();
    return true;
}

void util_monitor_loop(BeforeCommandIsDone before_command_is_done) {
    for (;;)
        if (!util_monitor_pass(before_command_is_done))
            (void)state::COMMAND_WAKE_UP.wait_for(command_waits, std::chrono::milliseconds(500));
}

void util_monitor_thread(BeforeCommandIsDone before_command_is_done) { util_monitor_loop(before_command_is_done); }

}  // namespace tlvn_link::util_monitor
