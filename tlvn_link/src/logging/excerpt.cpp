#include "tlvn_link/logging/excerpt.hpp"

namespace tlvn_link::logging {
namespace {

bool continues_a_sequence(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u; }

}  // namespace

std::string excerpt(std::string_view text) {
    if (text.size() <= excerpt_bytes) return std::string(text);
    std::size_t cut = excerpt_bytes;
    while (cut > 0 && continues_a_sequence(text[cut])) --cut;
    std::string shown(text.substr(0, cut));
    shown += "... (";
    shown += std::to_string(text.size());
    shown += " bytes)";
    return shown;
}

}  // namespace tlvn_link::logging
