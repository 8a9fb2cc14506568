// updateXPNDR: a four-digit code packed four bits a digit.
#include <TlvnTraffic.h>

#include <cstring>
#include <optional>

#include "blocks.hpp"
#include "send.hpp"

namespace tlvn_traffic {
namespace {

constexpr std::int32_t transponder_on = 3;
constexpr std::int32_t transponder_off = 0;

// "7700" gives 0x7700; anything but four decimal digits gives nothing.
std::optional<std::int32_t> pack_code(const char* code) {
    if (code == nullptr || strnlen(code, 5) != 4) return std::nullopt;
    std::int32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        if (code[i] < '0' || code[i] > '9') return std::nullopt;
        value = (value << 4) | (code[i] - '0');
    }
    return value;
}

}  // namespace
}  // namespace tlvn_traffic

using namespace tlvn_traffic;

extern "C" int updateXPNDR(unsigned int objectId, const char* code, bool on) {
    const auto value = pack_code(code);
    if (!value || *value == 0) return 1;
    return set_data(DEF_TRANSPONDER, objectId, TransponderBlock{*value, on ? transponder_on : transponder_off});
}
