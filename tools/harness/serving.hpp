// Starting the program so that it serves: the one way a whole-process test
// starts a program that is to accept clients.
//
// config.json names port 0, so the program binds a port that the kernel
// picks at that very moment, and the test then learns from the running
// program which one it got (its listening socket, in /proc). Nothing relies
// on a port staying free between being chosen and being bound: on a busy
// machine another process may take a port chosen beforehand
// (free_tcp_port), and the program would end with "error binding to ...:
// Address already in use".
//
// A test that starts the program with free_tcp_port moves onto this in
// three steps: config.json is written by the callback, with the port the
// callback is given instead of a chosen one; a std::optional<TlvnLink> holds
// the program (in place of a std::unique_ptr or a plain TlvnLink); the port
// used afterwards is the one returned, and 0 fails the test:
//
//     port_ = start_serving(program_, LaunchOptions::in(root_),
//                           [&](std::uint16_t port) { root_.write_config(port); });
//     ASSERT_NE(port_, 0) << program_->describe();
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "harness/child_process.hpp"
#include "harness/ws_client.hpp"

namespace tlvn_harness {

// The port config.json names when the program is to choose its own.
inline constexpr std::uint16_t any_port = 0;

// Writes config.json (and whatever else a start needs) naming the port given.
using WriteConfig = std::function<void(std::uint16_t port)>;

// Writes the configuration through write_config, starts the program into
// program (replacing one held there) and waits until it listens. Returns the
// port it serves on, or 0 when it ended first or did not listen in time
// (program->describe() tells why).
//
// port is any_port but for a start that must bind the port of an earlier run
// of the same test (a restart): that port is named as it is, and nothing
// keeps another process from taking it meanwhile.
[[nodiscard]] std::uint16_t start_serving(std::optional<TlvnLink>& program, LaunchOptions options,
                                          const WriteConfig& write_config, std::uint16_t port = any_port,
                                          std::chrono::milliseconds timeout = default_wait);

// Connects client to the program serving on port and returns once the
// program has registered the connection, so that every broadcast from then
// on reaches it: the upgrade is answered before the connection is
// registered, and a "ping" only after. The "pong" is taken. False when the
// upgrade is refused or no "pong" comes.
[[nodiscard]] bool connect_registered(BasicWsClient& client, std::uint16_t port);

}  // namespace tlvn_harness
