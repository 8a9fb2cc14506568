/*
 * Picks client commands from a seeded mt19937 and checks replies by their exact text. At fixed
 * indexes, next returns a JSON command. Otherwise draw rolls 0..99 against the AI share, then
 * chooses among the four weighted kinds, and command_of turns the kind into its text and expected
 * reply. Every random draw goes through random_, so the same seed and calls give the same
 * sequence.
 */
#include "command_mix.hpp"

#include <array>
#include <charconv>

namespace tlvn_load {
namespace {

enum class Kind { ping, get_data, get_facilities, set_frequency, ai_request };

struct Weighted {
    Kind kind;
    unsigned weight;
};

// The commands other than AI requests, whose share is chosen per run.
constexpr std::array<Weighted, 4> mix{{
    {Kind::ping, 40},
    {Kind::get_data, 30},
    {Kind::get_facilities, 20},
    {Kind::set_frequency, 10},
}};

constexpr std::array<std::string_view, 2> json_commands{
    R"({"command":"status"})",
    R"({"frequency":121,"command":"set_frequency"})",
};

constexpr std::string_view own_data_head = R"({"response":"OwnselfData","payload":)";
constexpr std::string_view ai_head = R"({"response":"AiCraftData","object_id":)";

Kind draw(std::mt19937& random, unsigned ai_percent) {
    // With ai_percent 25, rolls 0..24 give an AI request, so about 25 in every 100 commands.
    if (std::uniform_int_distribution<unsigned>(0, 99)(random) < ai_percent) return Kind::ai_request;
    unsigned total = 0;
    for (const Weighted& entry : mix) total += entry.weight;
    // total is 100 here; for example, pick 75 passes ping (40, leaving 35) and get_data (30,
    // leaving 5), then lands in get_facilities (20).
    unsigned pick = std::uniform_int_distribution<unsigned>(0, total - 1)(random);
    for (const Weighted& entry : mix) {
        if (pick < entry.weight) return entry.kind;
        pick -= entry.weight;
    }
    // Not reached, since pick is below the sum of the weights.
    return Kind::ping;
}

Command command_of(Kind kind, std::uint32_t ai_object, std::mt19937& random) {
    switch (kind) {
        case Kind::ping: return {"ping", Reply::pong};
        case Kind::get_data: return {"GetData", Reply::own_data};
        case Kind::get_facilities: return {"GetFacilitiesData", Reply::facilities_status};
        // No reply is expected on the connection itself; ai_request marks the command so that its
        // answer is looked for among the broadcasts.
        case Kind::ai_request: return {"RequestAIInfoData:" + std::to_string(ai_object), Reply::none, true};
        case Kind::set_frequency:
            // The frequency is drawn from the same generator, so it also advances the sequence.
            return {"SetFrequency:" + std::to_string(std::uniform_int_distribution<unsigned>(118000, 136975)(random)),
                    Reply::none};
    }
    return {"ping", Reply::pong};
}

}  // namespace

CommandMix::CommandMix(unsigned seed, std::uint32_t ai_object, unsigned json_every, unsigned ai_percent)
    : random_(seed), ai_object_(ai_object), json_every_(json_every), ai_percent_(ai_percent) {}

Command CommandMix::next(unsigned index) {
    // With json_every 10, indexes 5, 15, 25 and so on get a JSON command, alternating: 5/10=0
    // gives status, and 15/10=1 gives set_frequency. These slots use no random draw.
    if (json_every_ != 0 && index % json_every_ == json_every_ / 2)
        return {std::string(json_commands[(index / json_every_) % json_commands.size()]), Reply::json_answer};
    return command_of(draw(random_, ai_percent_), ai_object_, random_);
}

// With ai_percent 0 the roll never wins, but it is still drawn, so the generator advances the same
// way.
Command CommandMix::next_plain() { return command_of(draw(random_, 0), ai_object_, random_); }

bool reply_fits(Reply expected, std::string_view text) {
    switch (expected) {
        // No text fits a command that expects no reply.
        case Reply::none: return false;
        case Reply::pong: return text == "pong";
        // Only the head and the closing brace of the OwnselfData object are checked, not the
        // payload.
        case Reply::own_data: return text == "No Data" || (text.starts_with(own_data_head) && text.ends_with('}'));
        // No client loads an airport, so no load is ever reported.
        case Reply::facilities_status: return text == "NO_FACILITY_DATA_READY";
        case Reply::json_answer:
            // The first JSON command in the process gets "{}", and the others no_data or busy.
            return is_first_json_answer(text) || text == R"({"response":"no_data"})" ||
                   text == R"({"response":"busy"})";
    }
    return false;
}

std::string_view reply_name(Reply reply) {
    // Indexed by the Reply value, so the order must follow the enum: none, pong, own_data,
    // facilities_status, json_answer.
    constexpr std::array<std::string_view, reply_kinds> names{"no reply", "\"pong\"", "the user-aircraft text",
                                                              "\"NO_FACILITY_DATA_READY\"", "a JSON command's answer"};
    return names[static_cast<std::size_t>(reply)];
}

bool is_first_json_answer(std::string_view text) { return text == "{}"; }

std::optional<std::uint32_t> ai_broadcast_object(std::string_view text) {
    if (!text.starts_with(ai_head)) return std::nullopt;
    const char* begin = text.data() + ai_head.size();
    const char* end = text.data() + text.size();
    std::uint32_t id = 0;
    const auto [after, error] = std::from_chars(begin, end, id);
    // Needs digits right after the head and then ,"payload":. For example,
    // {"response":"AiCraftData","object_id":7,"payload":... gives 7. An id above the uint32 range
    // makes from_chars fail.
    if (error != std::errc{} || after == begin || std::string_view(after, end).substr(0, 11) != R"(,"payload":)")
        return std::nullopt;
    return id;
}

}  // namespace tlvn_load
