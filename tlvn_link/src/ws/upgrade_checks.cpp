#include "upgrade_checks.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/rfc7230.hpp>

namespace http = boost::beast::http;

namespace tlvn_link::ws {
namespace {

constexpr std::array<std::string_view, 3> loopback_hosts{"localhost", "127.0.0.1", "[::1]"};

bool is_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view path_of(std::string_view target) { return target.substr(0, target.find('?')); }

bool lists_upgrade(std::string_view connection) {
    const http::token_list tokens{connection};
    return std::any_of(tokens.begin(), tokens.end(),
                       [](const auto& token) { return boost::beast::iequals(token, "upgrade"); });
}

bool origin_allowed(const UpgradeRequest& request) {
    const auto count = request.count(http::field::origin);
    if (count == 0) return true;
    return count == 1 && origin_is_loopback(request[http::field::origin]);
}

struct Check {
    bool (*passes)(const UpgradeRequest&);
    Refusal refusal;
};

// In this order; the first failed check decides the answer.
const auto checks = std::to_array<Check>({
    {[](const UpgradeRequest& r) { return path_of(r.target()) == "/sim_data"; },
     plain_refusal(http::status::not_found)},
    {origin_allowed, plain_refusal(http::status::forbidden)},
    {[](const UpgradeRequest& r) { return r.method() == http::verb::get; },
     {http::status::method_not_allowed, http::field::allow, "GET"}},
    {[](const UpgradeRequest& r) { return lists_upgrade(r[http::field::connection]); },
     {http::status::upgrade_required, http::field::upgrade, "websocket"}},
    {[](const UpgradeRequest& r) { return boost::beast::iequals(r[http::field::upgrade], "websocket"); },
     {http::status::upgrade_required, http::field::upgrade, "websocket"}},
    {[](const UpgradeRequest& r) { return r[http::field::sec_websocket_version] == "13"; },
     {http::status::upgrade_required, http::field::sec_websocket_version, "13"}},
    {[](const UpgradeRequest& r) { return r.count(http::field::sec_websocket_key) > 0; },
     plain_refusal(http::status::bad_request)},
});

}  // namespace

bool origin_is_loopback(std::string_view origin) {
    const std::size_t scheme_end = origin.find("://");
    if (scheme_end == 0 || scheme_end == std::string_view::npos) return false;
    std::string_view authority = origin.substr(scheme_end + 3);

    std::string_view host;
    std::string_view rest;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        rest = authority.substr(close + 1);
    } else {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon);
    }
    // Nothing but an optional ":port" may follow the host.
    if (!rest.empty() && (rest.front() != ':' || rest.size() == 1 || !is_digits(rest.substr(1)))) return false;
    return std::any_of(loopback_hosts.begin(), loopback_hosts.end(),
                       [&](std::string_view loopback) { return boost::beast::iequals(host, loopback); });
}

std::optional<Refusal> refusal_of(const UpgradeRequest& request) {
    for (const Check& check : checks)
        if (!check.passes(request)) return check.refusal;
    return std::nullopt;
}

http::response<http::string_body> refusal_answer(const UpgradeRequest& request, const Refusal& refusal) {
    http::response<http::string_body> answer{refusal.status, request.version()};
    if (refusal.field != http::field::unknown) answer.set(refusal.field, refusal.field_value);
    answer.set(http::field::content_type, "text/plain");
    answer.body() = std::string(http::obsolete_reason(refusal.status));
    answer.keep_alive(false);
    answer.prepare_payload();
    return answer;
}

}  // namespace tlvn_link::ws
