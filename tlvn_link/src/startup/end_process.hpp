// Ends the whole process with a code, whatever the other threads are doing.
#pragma once

namespace tlvn_link::startup {

// Flushes the standard streams and exits at once: the dedicated threads are
// never joined, so no static object may be torn down under them.
[[noreturn]] void end_process(int code) noexcept;

}  // namespace tlvn_link::startup
