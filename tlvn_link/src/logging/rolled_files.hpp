// The files a log rolls into: "<log>.0.gz", the newest roll, and "<log>.1.gz",
// the one before; between them a file that has just rolled waits, whole and
// uncompressed, as "<log>.<process id>.<count>.roll".
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "tlvn_base/result.hpp"

namespace tlvn_link::logging {

// "<log>.<index>.gz".
[[nodiscard]] std::filesystem::path rolled_path(const std::filesystem::path& log_path, int index);

// Renames the closed log file to a name of its own that nothing held, and
// returns that name; the error text on failure, the log file then as it was.
[[nodiscard]] tlvn_base::Result<std::filesystem::path, std::string> move_aside(const std::filesystem::path& log_path);

// Compresses rolled, a file that move_aside made, into "<log>.0.gz", the
// older "<log>.0.gz" becoming "<log>.1.gz", and removes rolled. The
// compressed file is written to a temporary beside "<log>.0.gz" and moved in
// whole, so a process that ends meanwhile leaves no part of one under that
// name. before_move, when given, runs once it is compressed. On failure the
// error text; rolled stays, to be tried again.
[[nodiscard]] tlvn_base::Result<void, std::string> store_roll(const std::filesystem::path& rolled,
                                                              const std::filesystem::path& log_path,
                                                              const std::function<void()>& before_move);

}  // namespace tlvn_link::logging
