#include "record_pattern.hpp"

#include <array>
#include <string_view>

#include <spdlog/pattern_formatter.h>

namespace tlvn_link::logging {
namespace {

// The level name in upper case, padded to five; the colour range of the
// console output wraps exactly this.
class PaddedLevelName final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& msg, const std::tm&, spdlog::memory_buf_t& dest) override {
        const auto name = padded_name(msg.level);
        dest.append(name.data(), name.data() + name.size());
    }
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<PaddedLevelName>(); }

private:
    static std::string_view padded_name(spdlog::level::level_enum level) {
        switch (level) {
            case spdlog::level::trace: return "TRACE";
            case spdlog::level::debug: return "DEBUG";
            case spdlog::level::info: return "INFO ";
            case spdlog::level::warn: return "WARN ";
            default: return "ERROR";
        }
    }
};

// The target travels as the source "file name" and is printed whole.
constexpr const char* record_pattern = "%Y-%m-%d %H:%M:%S.%F [%^%*%$] <%g:%#>:%v";
constexpr const char* record_end = "\r\n";

}  // namespace

std::unique_ptr<spdlog::formatter> make_record_formatter() {
    auto formatter = std::make_unique<spdlog::pattern_formatter>(spdlog::pattern_time_type::local, record_end);
    formatter->add_flag<PaddedLevelName>('*').set_pattern(record_pattern);
    return formatter;
}

}  // namespace tlvn_link::logging
