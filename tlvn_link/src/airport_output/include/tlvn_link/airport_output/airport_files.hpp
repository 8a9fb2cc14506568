// What both airport file writers share: the file names and folders, the
// refusal of names that are not plain file names, and the fatal path of every
// failed write.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tlvn_link/state/hand_off.hpp"

namespace tlvn_link::airport_output::airport_files {

inline constexpr std::string_view editor_root = "../Editor/StreamingAirports/";
inline constexpr std::string_view user_folder_below_profile = "/AppData/LocalLow/Orvelle, Inc/Talverin/";
inline constexpr std::string_view user_folder_name = "GeneratedAirports";
inline constexpr std::string_view unknown_stem = "Unknown";
inline constexpr std::string_view empty_document = "{}";

// One writer's files; paths are joined as plain text with forward slashes.
struct OutputKind {
    const char* log_target;
    const state::Flag* export_mode;
    std::string_view raw_dump_folder;  // below editor_root
    std::string_view raw_dump_ending;
    std::string_view editor_folder;  // below editor_root
    std::string_view ending;         // of the editor copy and the per-user file
};

// Where the writer puts the raw dump of stem; the stem is not checked.
[[nodiscard]] std::string raw_dump_path(const OutputKind& kind, std::string_view stem);

// Longest stem taken: with the longest suffix the name stays well inside the
// 255 bytes that file systems allow.
inline constexpr std::size_t max_stem_bytes = 200;

// Not empty, ".", "..", not longer than max_stem_bytes, not a Windows device
// name, and no path separator, drive colon, control character or other
// character that Windows refuses in a file name.
[[nodiscard]] bool is_plain_file_name(std::string_view stem) noexcept;

// A document is written as pieces handed to a sink, in order; joined, they
// are the file's content.
using DocumentSink = std::function<void(std::string_view)>;
using WriteDocument = std::function<void(const DocumentSink&)>;

// One run of a writer. icao is absent when the collection has no airport
// header: then the document is "{}" under the stem "Unknown" and there is no
// raw dump. A stem that is not a plain file name is refused with a warning
// and nothing is written. The raw dump (export mode, only when absent) is
// written before the document is built; the document then goes to the
// editor copy (export mode) and the per-user file. Each file is replaced whole, so a reader never sees
// part of one and a failure leaves the earlier file. Every failure ends the
// process. False when the stem was refused and nothing was written.
bool run_writer(const OutputKind& kind, std::optional<std::string_view> icao,
                const std::function<std::string()>& raw_dump_text, const WriteDocument& document);

}  // namespace tlvn_link::airport_output::airport_files
