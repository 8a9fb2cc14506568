#pragma once
// Lines meant for standard output only, never for the log. The logging
// facility installs its writer here as it is set up, so that no caller ever
// waits on standard output; without one a line is written and flushed at once.

#include <string_view>

namespace tlvn_base {

struct StdoutSink {
    // line ends with its own line feed.
    void (*write_line)(std::string_view line);
};

// Every later line goes to sink, which outlives them all; nullptr goes back to
// writing directly.
void install_stdout_sink(const StdoutSink* sink) noexcept;

void write_stdout_line(std::string_view line);

}  // namespace tlvn_base
