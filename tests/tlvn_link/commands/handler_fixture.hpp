// A ClientMap holding one client whose outgoing queue the test drains, and a
// pool that runs the command handler.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_future.hpp>

#include "tlvn_link/commands/handlers.hpp"
#include "tlvn_link/ws/client_map.hpp"
#include "tlvn_test/hand_off_values.hpp"

namespace tlvn_link::commands::test {

using ws::broadcast_blocking;
using ws::Client;
using ws::ClientMap;
using ws::Message;
using ws::MessageKind;
using ws::OutgoingQueue;

using namespace std::chrono_literals;
using Texts = std::deque<std::string>;

// The upper bound for any wait on the handler, so a handler that hangs fails the test instead of
// blocking it.
inline constexpr auto generous = 60s;

// Fixture giving each test a fresh global state, one registered client and a two-thread pool on
// which `handle_client_message` runs.
class HandlerTest : public ::testing::Test {
protected:
    // State is reset before the client is registered, so no hand-off flag from an earlier test
    // leaks in.
    void SetUp() override {
        tlvn_link::state::testing::reset();
        add_client(client_id, queue);
    }
    void TearDown() override { tlvn_link::state::testing::reset(); }

    // Assigns under the map's lock, so calling it again with the same id replaces that client's
    // sender.
    void add_client(const std::string& id, const std::shared_ptr<OutgoingQueue>& its_queue) {
        (*clients->lock_blocking())[id] = Client{id, its_queue->make_sender()};
    }

    // Starts handling one message from the given client on the pool.
    std::future<void> start(std::string_view text, MessageKind kind = MessageKind::text,
                            std::string from = "client-1") {
        // The message is captured by value, so the coroutine keeps its own copy after `start`
        // returns. `use_future` exposes the coroutine's end, or its exception, as the returned
        // future.
        return boost::asio::co_spawn(
            pool,
            [this, message = Message{kind, std::string(text)}, from]() -> boost::asio::awaitable<void> {
                co_await handle_client_message(message, from, *clients);
            },
            boost::asio::use_future);
    }

    // Handles one message to the end.
    void handle(std::string_view text, MessageKind kind = MessageKind::text) {
        std::future<void> done = start(text, kind);
        ASSERT_EQ(done.wait_for(generous), std::future_status::ready) << text;
        // `get` rethrows any exception the handler raised, which makes it fail the test.
        done.get();
    }

    // Moves everything queued so far into a new deque; whatever `take_all` returns is ignored.
    static Texts drain(OutgoingQueue& from) {
        Texts taken;
        (void)from.take_all(taken);
        return taken;
    }
    Texts replies() { return drain(*queue); }

    // Must equal the default sender in `start`, or handled messages would come from a client that
    // is not in the map.
    const std::string client_id = "client-1";
    std::shared_ptr<ClientMap> clients = ClientMap::create();
    std::shared_ptr<OutgoingQueue> queue = OutgoingQueue::create();
    // Declared last, so it is destroyed first. Its destructor stops and joins the threads before
    // `queue` and `clients` go away.
    boost::asio::thread_pool pool{2};
};

}  // namespace tlvn_link::commands::test
