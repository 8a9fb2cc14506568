// One item received from a client: a message of any WebSocket kind.
#pragma once

#include <string>

namespace tlvn_link::ws {

enum class MessageKind { text, binary, ping, pong, close };

struct Message {
    MessageKind kind = MessageKind::text;
    std::string payload;
};

}  // namespace tlvn_link::ws
