// The console output of the log: each record is queued on the bounded writer,
// which hands it to spdlog's colour sink on standard output.
#pragma once

#include <memory>

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

#include "console_writer.hpp"

namespace tlvn_link::logging {

class QueuedConsoleSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    explicit QueuedConsoleSink(std::shared_ptr<ConsoleWriter> writer) : writer_(std::move(writer)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& message) override { (void)writer_->push_record(message); }
    // Each entry is flushed as the writer writes it; nothing waits here.
    void flush_() override {}

private:
    std::shared_ptr<ConsoleWriter> writer_;
};

// Standard output: records in the console layout, coloured on a console;
// lines as they are, each flushed.
[[nodiscard]] std::unique_ptr<ConsoleWriter::Output> make_stdout_output();

}  // namespace tlvn_link::logging
