#include "rolling_gzip_sink.hpp"

#include <cstdio>
#include <system_error>

#include "gzip_file.hpp"

namespace tlvn_link::logging {
namespace {

// Failures of the log file itself can only go to standard error.
void report(const std::string& text) {
    std::fprintf(stderr, "talverin log: %s\n", text.c_str());
    std::fflush(stderr);
}

std::ofstream open_for_append(const std::filesystem::path& path) {
    std::ofstream file(path, std::ios::binary | std::ios::app);
    return file;
}

}  // namespace

tlvn_base::Result<std::shared_ptr<RollingGzipSink>, std::string> RollingGzipSink::create(std::filesystem::path path,
                                                                                         std::uint64_t roll_size) {
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) return "cannot create the log folder " + path.parent_path().string() + ": " + error.message();
    }
    auto file = open_for_append(path);
    if (!file) return "cannot open the log file " + path.string();
    const auto size = std::filesystem::file_size(path, error);
    return std::make_shared<RollingGzipSink>(std::move(path), roll_size, std::move(file), error ? 0 : size);
}

RollingGzipSink::RollingGzipSink(std::filesystem::path path, std::uint64_t roll_size, std::ofstream file,
                                 std::uint64_t size)
    : path_(std::move(path)), roll_size_(roll_size), file_(std::move(file)), size_(size) {}

std::filesystem::path RollingGzipSink::rolled_path(const std::filesystem::path& path, int index) {
    auto rolled = path;
    rolled += ".";
    rolled += std::to_string(index);
    rolled += ".gz";
    return rolled;
}

bool RollingGzipSink::ensure_open() {
    if (file_.is_open()) return true;
    file_ = open_for_append(path_);
    if (!file_) {
        file_.close();
        report("cannot open " + path_.string());
        return false;
    }
    size_ = 0;
    return true;
}

void RollingGzipSink::sink_it_(const spdlog::details::log_msg& msg) {
    if (!ensure_open()) return;
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    file_.write(formatted.data(), static_cast<std::streamsize>(formatted.size()));
    file_.flush();
    if (!file_) {
        // The record is lost; the next one tries again.
        file_.clear();
        report("cannot write " + path_.string());
        return;
    }
    size_ += formatted.size();
    if (size_ > roll_size_) roll();
}

void RollingGzipSink::flush_() { file_.flush(); }

void RollingGzipSink::roll() {
    file_.close();
    const auto newest = rolled_path(path_, 0);
    std::error_code error;
    if (newest.has_parent_path()) std::filesystem::create_directories(newest.parent_path(), error);
    if (std::filesystem::exists(newest, error)) {
        std::filesystem::rename(newest, rolled_path(path_, 1), error);
        if (error) report("cannot rename " + newest.string() + ": " + error.message());
    }
    if (auto compressed = gzip_file(path_, newest); !compressed) {
        // Keep the uncompressed file rather than lose it; reopened, it
        // counts from zero, so the next try comes another roll size later.
        report("cannot roll " + path_.string() + ": " + compressed.error());
        return;
    }
    std::filesystem::remove(path_, error);
    if (error) report("cannot remove " + path_.string() + ": " + error.message());
}

}  // namespace tlvn_link::logging
