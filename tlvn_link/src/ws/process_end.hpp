// Ends the process with a chosen exit code, at once, from any thread.
#pragma once

namespace tlvn_link::ws {

// Standard output and error are flushed first; nothing else is torn down,
// so threads still running never meet destroyed process-wide state.
[[noreturn]] void end_process(int code);

}  // namespace tlvn_link::ws
