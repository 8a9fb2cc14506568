// One message received from a client. Control frames are answered inside
// the read and never become one.
#pragma once

#include <string>

namespace tlvn_link::ws {

enum class MessageKind { text, binary };

struct Message {
    MessageKind kind = MessageKind::text;
    std::string payload;
};

}  // namespace tlvn_link::ws
