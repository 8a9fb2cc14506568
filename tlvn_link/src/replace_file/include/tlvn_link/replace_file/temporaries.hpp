// The temporaries that replacements write beside a file, one of its own for
// each: "<name>.<process id>.<count>.tmp", so that no two writers, in one
// program or in two, ever share one; and the removal of those that writers
// left behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tlvn_link::replace_file {

using ProcessId = std::uint32_t;

[[nodiscard]] ProcessId this_process() noexcept;

// A name for the next temporary of path in this process, never given before.
[[nodiscard]] std::string next_temporary_name(std::string_view path);

// The same form with another ending, for a file of path's own that is not a
// temporary: "<path>.<process id>.<count><name_ending>", never given before
// in this process.
[[nodiscard]] std::string next_own_name(std::string_view path, std::string_view name_ending);

// The process that wrote name as a temporary of the file called file_name;
// nothing for a name of any other form.
[[nodiscard]] std::optional<ProcessId> temporary_writer(std::string_view name, std::string_view file_name);

// Whether a process of that id runs now; true when that cannot be told.
[[nodiscard]] bool process_runs(ProcessId process) noexcept;

// Removes the temporaries of path that no writer is writing: those whose
// writer's process does not run here and that no writer holds (see
// writer_lock.hpp). Only names of that form, never a folder, and a link only
// as a name, never what it leads to.
void remove_stale_temporaries(std::string_view path);

}  // namespace tlvn_link::replace_file
