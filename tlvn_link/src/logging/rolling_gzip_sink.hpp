// The log file output: appends records, flushes each one, and once the file
// holds more than the roll size compresses it into "<path>.0.gz", the older
// "<path>.0.gz" becoming "<path>.1.gz".
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include <spdlog/sinks/base_sink.h>

#include "tlvn_base/result.hpp"

namespace tlvn_link::logging {

class RollingGzipSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Creates the folder and opens the file; the error text on failure.
    [[nodiscard]] static tlvn_base::Result<std::shared_ptr<RollingGzipSink>, std::string> create(
        std::filesystem::path path, std::uint64_t roll_size);

    RollingGzipSink(std::filesystem::path path, std::uint64_t roll_size, std::ofstream file, std::uint64_t size);

    static std::filesystem::path rolled_path(const std::filesystem::path& path, int index);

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
};

}  // namespace tlvn_link::logging
