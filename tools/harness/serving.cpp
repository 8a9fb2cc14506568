/*
 * Starts the program on a port it reports itself, and confirms a client's registration with a
 * ping.
 */
#include "harness/serving.hpp"

#include <utility>

namespace tlvn_harness {

std::uint16_t start_serving(std::optional<TlvnLink>& program, LaunchOptions options, const WriteConfig& write_config,
                            std::uint16_t port, std::chrono::milliseconds timeout) {
    // Destroying the earlier program kills and reaps it before the configuration is rewritten and
    // the port is bound again.
    program.reset();
    write_config(port);
    program.emplace(std::move(options));
    return program->wait_until_listening(timeout).value_or(0);
}

bool connect_registered(BasicWsClient& client, std::uint16_t port) {
    return client.connect(port).accepted && client.send_text("ping") &&
           client.receive_text() == std::optional<std::string>("pong");
}

}  // namespace tlvn_harness
