#include "console_sink.hpp"

#include <cstdio>

#include <spdlog/sinks/stdout_color_sinks.h>

#include "record_pattern.hpp"

namespace tlvn_link::logging {
namespace {

class StdoutOutput final : public ConsoleWriter::Output {
public:
    StdoutOutput() { records_.set_formatter(make_record_formatter()); }

    void record(const spdlog::details::log_msg& message) override { records_.log(message); }
    void line(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }

private:
    // Used on the writer's thread only.
    spdlog::sinks::stdout_color_sink_st records_{spdlog::color_mode::automatic};
};

}  // namespace

std::unique_ptr<ConsoleWriter::Output> make_stdout_output() { return std::make_unique<StdoutOutput>(); }

}  // namespace tlvn_link::logging
