// The log file output: appends records, flushes each one, and once the file
// holds more than the roll size renames it and goes on in a fresh file at
// once; the roll thread compresses the renamed file into "<path>.0.gz", the
// older "<path>.0.gz" becoming "<path>.1.gz".
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include <spdlog/sinks/base_sink.h>

#include "roll_thread.hpp"
#include "tlvn_base/result.hpp"
#include "tlvn_link/logging/log.hpp"

namespace tlvn_link::logging {

class RollingGzipSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Creates the folder, opens the file and starts the roll thread; the
    // error text on failure.
    [[nodiscard]] static tlvn_base::Result<std::shared_ptr<RollingGzipSink>, std::string> create(
        std::filesystem::path path, RollRules rules);

    RollingGzipSink(std::filesystem::path path, std::uint64_t roll_size, std::ofstream file, std::uint64_t size,
                    std::unique_ptr<RollThread> rolls);

    RollThread& rolls() noexcept { return *rolls_; }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

private:
    bool ensure_open();
    void roll();

    std::filesystem::path path_;
    std::uint64_t roll_size_;
    std::ofstream file_;
    std::uint64_t size_;
    std::unique_ptr<RollThread> rolls_;
};

}  // namespace tlvn_link::logging
