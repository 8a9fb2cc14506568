// Which requests the sim_data route takes: the path, the Origin and the
// WebSocket upgrade fields.
#pragma once

#include <optional>
#include <string_view>

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>

namespace tlvn_link::ws {

using UpgradeRequest = boost::beast::http::request<boost::beast::http::string_body>;

// An Origin that a page served from this machine sends: localhost,
// 127.0.0.1 or [::1], with any scheme and port. Pages from elsewhere must
// not drive the bridge from the user's browser.
[[nodiscard]] bool origin_is_loopback(std::string_view origin);

// The refusal of a request that is not a WebSocket upgrade of the sim_data
// route, or nothing when it is one.
struct Refusal {
    boost::beast::http::status status;
    // One field the answer must carry ("Upgrade: websocket" with 426), or none.
    boost::beast::http::field field = boost::beast::http::field::unknown;
    std::string_view field_value = {};
};

// A refusal that needs no field of its own.
[[nodiscard]] constexpr Refusal plain_refusal(boost::beast::http::status status) {
    return {status, boost::beast::http::field::unknown, {}};
}

[[nodiscard]] std::optional<Refusal> refusal_of(const UpgradeRequest& request);

// The standard error answer for a refusal; the connection closes after it.
[[nodiscard]] boost::beast::http::response<boost::beast::http::string_body> refusal_answer(
    const UpgradeRequest& request, const Refusal& refusal);

}  // namespace tlvn_link::ws
