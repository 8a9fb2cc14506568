/*
 * Tests the checks a WebSocket upgrade request must pass before it is accepted. They cover which
 * Origin values count as pages of this machine, which status refuses a changed request, and what
 * answer is sent back. Each table case starts from good_request, changes one thing, and compares
 * refusal_of's result with the expected status. The last test feeds the refusal of an old-version
 * request into refusal_answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "upgrade_checks.hpp"

namespace http = boost::beast::http;

namespace tlvn_link::ws {
namespace {

TEST(OriginIsLoopback, OnlyPagesOfThisMachine) {
    for (const std::string_view origin :
         {"http://localhost", "http://localhost:8080", "https://LOCALHOST:1", "http://127.0.0.1:5173",
          "http://[::1]:3000", "http://[::1]", "app://localhost"})
        EXPECT_TRUE(origin_is_loopback(origin)) << origin;
    for (const std::string_view origin :
         {"null", "", "http://example.com", "http://localhost.example.com", "http://127.0.0.1.example.com",
          "http://localhost@example.com", "http://example.com:80@localhost", "http://localhost:", "http://localhost:x",
          "http://localhost/", "localhost", "://localhost", "http://[::1", "http://[::2]", "http://127.0.0.2",
          "http://0.0.0.0"})
        EXPECT_FALSE(origin_is_loopback(origin)) << origin;
}

// Every check accepts this request; the "no key" case shows that only the key's presence matters
// here.
UpgradeRequest good_request() {
    UpgradeRequest request{http::verb::get, "/sim_data", 11};
    request.set(http::field::host, "127.0.0.1");
    request.set(http::field::connection, "Upgrade");
    request.set(http::field::upgrade, "websocket");
    request.set(http::field::sec_websocket_version, "13");
    request.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
    return request;
}

// Label for failure messages, the single change made to good_request, and the expected status,
// where nullopt means the request must be accepted.
struct Case {
    const char* what;
    std::function<void(UpgradeRequest&)> change;
    std::optional<http::status> refused;
};

TEST(RefusalOf, TheRouteTakesOnlyAWebSocketUpgradeOfSimData) {
    using s = http::status;
    const std::vector<Case> cases = {
        {"as it is", [](UpgradeRequest&) {}, std::nullopt},
        {"with a query", [](UpgradeRequest& r) { r.target("/sim_data?x=1"); }, std::nullopt},
        {"other path", [](UpgradeRequest& r) { r.target("/other"); }, s::not_found},
        {"trailing slash", [](UpgradeRequest& r) { r.target("/sim_data/"); }, s::not_found},
        {"deeper path", [](UpgradeRequest& r) { r.target("/sim_data/x"); }, s::not_found},
        {"root", [](UpgradeRequest& r) { r.target("/"); }, s::not_found},
        {"loopback origin", [](UpgradeRequest& r) { r.set(http::field::origin, "http://localhost:3000"); },
         std::nullopt},
        {"foreign origin", [](UpgradeRequest& r) { r.set(http::field::origin, "https://example.com"); }, s::forbidden},
        {"two origins",
         [](UpgradeRequest& r) {
             // A loopback Origin followed by a foreign one must still be refused, so the check
             // cannot pass by reading only the first field.
             r.insert(http::field::origin, "http://localhost");
             r.insert(http::field::origin, "https://example.com");
         },
         s::forbidden},
        {"POST", [](UpgradeRequest& r) { r.method(http::verb::post); }, s::method_not_allowed},
        {"connection list", [](UpgradeRequest& r) { r.set(http::field::connection, "keep-alive, Upgrade"); },
         std::nullopt},
        {"no upgrade in connection", [](UpgradeRequest& r) { r.set(http::field::connection, "keep-alive"); },
         s::upgrade_required},
        {"no connection", [](UpgradeRequest& r) { r.erase(http::field::connection); }, s::upgrade_required},
        {"upgrade in any case", [](UpgradeRequest& r) { r.set(http::field::upgrade, "WebSocket"); }, std::nullopt},
        {"other upgrade", [](UpgradeRequest& r) { r.set(http::field::upgrade, "h2c"); }, s::upgrade_required},
        {"version 12", [](UpgradeRequest& r) { r.set(http::field::sec_websocket_version, "12"); }, s::upgrade_required},
        {"no version", [](UpgradeRequest& r) { r.erase(http::field::sec_websocket_version); }, s::upgrade_required},
        {"no key", [](UpgradeRequest& r) { r.erase(http::field::sec_websocket_key); }, s::bad_request},
    };
    for (const Case& c : cases) {
        UpgradeRequest request = good_request();
        c.change(request);
        const std::optional<Refusal> refusal = refusal_of(request);
        // The ASSERT stops at the first case whose acceptance differs, so the dereference of
        // c.refused below runs only when both hold a status.
        ASSERT_EQ(refusal.has_value(), c.refused.has_value()) << c.what;
        if (refusal) {
            EXPECT_EQ(refusal->status, *c.refused) << c.what;
        }
    }
}

TEST(RefusalAnswer, NamesWhatTheClientMustChangeAndCloses) {
    UpgradeRequest request = good_request();
    request.set(http::field::sec_websocket_version, "12");
    // Version 12 is refused with 426, and the answer must name version 13 so the client knows what
    // to send.
    const auto answer = refusal_answer(request, *refusal_of(request));
    EXPECT_EQ(answer.result(), http::status::upgrade_required);
    EXPECT_EQ(answer[http::field::sec_websocket_version], "13");
    EXPECT_FALSE(answer.keep_alive());
    EXPECT_EQ(answer.body(), "Upgrade Required");
}

}  // namespace
}  // namespace tlvn_link::ws
