#include "tlvn_link/commands/number_argument.hpp"

#include <array>
#include <charconv>

namespace tlvn_link::commands {
namespace {

// The characters of Unicode's White_Space property, UTF-8 encoded.
constexpr std::array<std::string_view, 25> white_space{
    "\t",           "\n",           "\v",           "\f",           "\r",           " ",
    "\xC2\x85",      // next line
    "\xC2\xA0",      // no-break space
    "\xE1\x9A\x80",  // ogham space mark
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
    "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",  // en quad .. hair space
    "\xE2\x80\xA8",                                                                  // line separator
    "\xE2\x80\xA9",                                                                  // paragraph separator
    "\xE2\x80\xAF",                                                                  // narrow no-break space
    "\xE2\x81\x9F",                                                                  // medium mathematical space
    "\xE3\x80\x80",                                                                  // ideographic space
};

bool drop_leading_space(std::string_view& text) {
    for (std::string_view space : white_space) {
        if (text.starts_with(space)) {
            text.remove_prefix(space.size());
            return true;
        }
    }
    return false;
}

bool drop_trailing_space(std::string_view& text) {
    for (std::string_view space : white_space) {
        if (text.ends_with(space)) {
            text.remove_suffix(space.size());
            return true;
        }
    }
    return false;
}

}  // namespace

std::uint32_t parse_number_argument(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return 0;
    std::string_view piece = text.substr(colon + 1);
    if (piece.find(':') != std::string_view::npos) return 0;

    while (drop_leading_space(piece)) {
    }
    while (drop_trailing_space(piece)) {
    }
    if (piece.starts_with('+')) piece.remove_prefix(1);
    // from_chars takes no sign of its own, so "++1" and "+-1" fail here.
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc{} || end != piece.data() + piece.size()) return 0;
    return value;
}

}  // namespace tlvn_link::commands
