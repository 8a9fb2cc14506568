// The lock that tells a temporary being written from one left behind: its
// writer holds it from the moment the file is made until the file has been
// moved over its name or removed, and a sweep removes a temporary only once
// it holds the lock itself.
//
// It is flock's: the lock belongs to the open file, not to a process id, so
// a second program in a process-id namespace of its own (a sandbox, a
// container), which cannot see the writer's process, still sees its lock. A
// read-only open can take it, so a sweep never opens a file for writing, and
// it does not meet the byte-range locks that other programs may take.
//
// A sweep may find a temporary in the instant between its exclusive creation
// and its writer's lock, take the lock first and remove it. So the writer,
// once it holds the lock, checks that its name still leads to its file, and
// takes the next name when it does not: from then on no sweep removes it.
// The sweep checks the same before it removes, so it never removes a name
// that has come to lead to another file meanwhile.
//
// On Windows there is no such lock: an open file cannot be deleted there, and
// the writer's process id decides as before.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tlvn_base/result.hpp"

namespace tlvn_link::replace_file {

struct CreateError;  // new_file.hpp

// A handle of its own on the file just made at path through handle, holding
// the writer's lock until it is closed: the writing handle can be closed
// before the move, and the lock still covers the move. The name is reported
// taken when a sweep got the file first. Windows and a file system without
// such locks give no_hold; sweeps there cannot take a lock either.
[[nodiscard]] tlvn_base::Result<std::intptr_t, CreateError> hold_as_writer(std::intptr_t handle,
                                                                           const std::string& path);

inline constexpr std::intptr_t no_hold = -1;

// Lets the writer's lock go.
void release_hold(std::intptr_t hold) noexcept;

// Removes the temporary at path unless a writer holds it: a regular file only
// once its lock is taken here, anything else (a link, which goes as a name)
// at once, since writers make only regular files. path names no folder.
void remove_unless_held(const std::filesystem::path& path) noexcept;

}  // namespace tlvn_link::replace_file
