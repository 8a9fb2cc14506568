/*
 * Starts the program afresh: it drops any earlier run, writes the configuration for the port,
 * launches, and returns the listening port, or 0 on timeout.
 */
#include "support/serving.hpp"

#include <utility>

namespace tlvn_e2e {

std::uint16_t start_serving(std::optional<TlvnLink>& program, LaunchOptions options, const WriteConfig& write_config,
                            std::uint16_t port, std::chrono::milliseconds timeout) {
    program.reset();
    write_config(port);
    program.emplace(std::move(options));
    return program->wait_until_listening(timeout).value_or(0);
}

}  // namespace tlvn_e2e
