#include "rolling_gzip_sink.hpp"

#include <exception>
#include <system_error>
#include <utility>

#include "file_failure.hpp"
#include "rolled_files.hpp"

namespace tlvn_link::logging {
namespace {

std::ofstream open_for_append(const std::filesystem::path& path) {
    std::ofstream file(path, std::ios::binary | std::ios::app);
    return file;
}

}  // namespace

tlvn_base::Result<std::shared_ptr<RollingGzipSink>, std::string> RollingGzipSink::create(std::filesystem::path path,
                                                                                         RollRules rules) {
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) return "cannot create the log folder " + path.parent_path().string() + ": " + error.message();
    }
    auto file = open_for_append(path);
    if (!file) return "cannot open the log file " + path.string();
    const auto size = std::filesystem::file_size(path, error);
    std::unique_ptr<RollThread> rolls;
    try {
        rolls = std::make_unique<RollThread>(path, std::move(rules.before_rolled_files_move));
    } catch (const std::exception& e) {
        return std::string("cannot start the log's roll thread: ") + e.what();
    }
    return std::make_shared<RollingGzipSink>(std::move(path), rules.roll_size, std::move(file), error ? 0 : size,
                                             std::move(rolls));
}

RollingGzipSink::RollingGzipSink(std::filesystem::path path, std::uint64_t roll_size, std::ofstream file,
                                 std::uint64_t size, std::unique_ptr<RollThread> rolls)
    : path_(std::move(path)), roll_size_(roll_size), file_(std::move(file)), size_(size), rolls_(std::move(rolls)) {}

bool RollingGzipSink::ensure_open() {
    if (file_.is_open()) return true;
    file_ = open_for_append(path_);
    if (!file_) {
        file_.close();
        report_file_failure("cannot open " + path_.string());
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
        report_file_failure("cannot write " + path_.string());
        return;
    }
    size_ += formatted.size();
    if (size_ > roll_size_) roll();
}

void RollingGzipSink::flush_() { file_.flush(); }

// Under the sink's lock, so only the rename happens here: the record that
// crossed the size is in the renamed file, the next one goes to the fresh
// file, and the compression runs on the roll thread.
void RollingGzipSink::roll() {
    file_.close();
    if (auto rolled = move_aside(path_))
        rolls_->store(std::move(rolled).value());
    else
        // Kept where it is; reopened, it counts from zero, so the next try
        // comes another roll size later.
        report_file_failure(rolled.error());
    (void)ensure_open();
}

}  // namespace tlvn_link::logging
