// What the clients send and what each command answers: the mix of commands
// and the test of a reply against the command it belongs to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace tlvn_load {

// The reply a command gets on its own connection; AI data comes back as a
// broadcast instead, and some commands get nothing.
enum class Reply { none, pong, own_data, facilities_status, json_answer };
inline constexpr std::size_t reply_kinds = 5;

struct Command {
    std::string text;
    Reply reply = Reply::none;
    bool ai_request = false;
};

// A seeded random mix. JSON commands come at fixed places, AI requests at the
// given share, the rest by weight.
class CommandMix {
public:
    CommandMix(unsigned seed, std::uint32_t ai_object, unsigned json_every, unsigned ai_percent);
    [[nodiscard]] Command next(unsigned index);
    // The same mix without AI requests and JSON commands, for short visits.
    [[nodiscard]] Command next_plain();

private:
    std::mt19937 random_;
    std::uint32_t ai_object_;
    unsigned json_every_;
    unsigned ai_percent_;
};

[[nodiscard]] bool reply_fits(Reply expected, std::string_view text);
[[nodiscard]] std::string_view reply_name(Reply reply);
// The answer a JSON command gets once in the life of the process.
[[nodiscard]] bool is_first_json_answer(std::string_view text);

// The object id of an AiCraftData broadcast; nothing for any other text.
[[nodiscard]] std::optional<std::uint32_t> ai_broadcast_object(std::string_view text);

}  // namespace tlvn_load
