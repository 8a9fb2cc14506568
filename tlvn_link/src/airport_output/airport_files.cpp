#include "tlvn_link/airport_output/airport_files.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "tlvn_link/replace_file/replace_file.hpp"
#include "tlvn_base/os_text.hpp"
#include "tlvn_base/utf8.hpp"
#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/logging/log.hpp"

namespace tlvn_link::airport_output::airport_files {
namespace {

namespace fs = std::filesystem;

bool metadata_readable(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(tlvn_base::utf8_path(path), ec);
    return !ec && fs::exists(status);
}

// The file is replaced whole: a reader sees the old content or the new, and
// a failed write leaves the old file.
[[noreturn]] void fail_write(const std::string& path, const replace_file::Failure& failure) {
    fatal::fail(fmt::format("Unable to write {}: {}", path, failure.reason));
}

void write_or_fail(const std::string& path, std::string_view text) {
    if (auto written = replace_file::replace_whole_file(path, text); !written) fail_write(path, written.error());
}

[[noreturn]] void log_and_fail(const char* target, const std::string& message) {
    TLVN_ERROR(target, "{}", message);
    fatal::fail(message);
}

std::string editor_path(std::string_view folder, std::string_view stem, std::string_view ending) {
    return fmt::format("{}{}{}{}", editor_root, folder, stem, ending);
}

void write_raw_dump_once(const OutputKind& kind, std::string_view icao,
                         const std::function<std::string()>& raw_dump_text) {
    const std::string path = raw_dump_path(kind, icao);
    if (metadata_readable(path)) return;
    // Written like the others, so a dump cut short never stands under its
    // name and blocks the next one for good.
    write_or_fail(path, raw_dump_text());
}

std::string user_folder(const char* target) {
    const std::optional<std::string> profile = tlvn_base::environment_text("USERPROFILE");
    if (!profile) {
        log_and_fail(target, "Unable to create output location for generated airports, cannot continue");
    }
    const std::string folder = fmt::format("{}{}{}", *profile, user_folder_below_profile, user_folder_name);
    if (!metadata_readable(folder)) {
        std::error_code ec;
        fs::create_directories(tlvn_base::utf8_path(folder), ec);
        if (ec) {
            log_and_fail(target, "Unable to create required directory for generated airports: reason: " + ec.message());
        }
    }
    return folder;
}

// The document is written piece by piece into its file. In export mode the
// editor copy comes first, as a whole, and the per-user file is written from
// the text kept meanwhile. Runs that overlap (the collector's and read-backs,
// or another program's on the same folder) each write temporaries of their
// own, so they need no lock: each file is one run's whole document.
void store_document(const OutputKind& kind, std::string_view stem, const WriteDocument& write_document) {
    const bool exporting = kind.export_mode->test();
    std::string kept;
    if (exporting) {
        const std::string editor_copy = editor_path(kind.editor_folder, stem, kind.ending);
        replace_file::Replacement editor(editor_copy);
        if (editor.failure()) fail_write(editor_copy, *editor.failure());
        write_document([&](std::string_view piece) {
            editor.write(piece);
            kept.append(piece);
        });
        if (auto finished = editor.finish(); !finished) fail_write(editor_copy, finished.error());
    }

    const std::string path = fmt::format("{}/{}{}", user_folder(kind.log_target), stem, kind.ending);
    // A file that cannot be made is told apart from one whose writing failed.
    const auto fail_user_file = [&](const replace_file::Failure& failure) {
        if (failure.step == replace_file::Step::create) {
            log_and_fail(kind.log_target, fmt::format("Unable to find path for {}, cannot continue", path));
        }
        fail_write(path, failure);
    };
    replace_file::Replacement user_file(path);
    if (user_file.failure()) fail_user_file(*user_file.failure());
    if (exporting) {
        user_file.write(kept);
    } else {
        write_document([&](std::string_view piece) { user_file.write(piece); });
    }
    if (auto finished = user_file.finish(); !finished) fail_user_file(finished.error());
}

}  // namespace

std::string raw_dump_path(const OutputKind& kind, std::string_view stem) {
    return editor_path(kind.raw_dump_folder, stem, kind.raw_dump_ending);
}

namespace {

// Names Windows opens as devices whatever extension follows them.
constexpr auto device_names = std::to_array<std::string_view>({
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
});

bool names_device(std::string_view stem) noexcept {
    std::string_view name = stem.substr(0, stem.find('.'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return std::any_of(device_names.begin(), device_names.end(), [name](std::string_view device) {
        return std::equal(name.begin(), name.end(), device.begin(), device.end(),
                          [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
    });
}

}  // namespace

bool is_plain_file_name(std::string_view stem) noexcept {
    if (stem.empty() || stem == "." || stem == ".." || stem.size() > max_stem_bytes) return false;
    constexpr std::string_view refused = "/\\:<>\"|?*";
    for (const char c : stem) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || refused.find(c) != std::string_view::npos) return false;
    }
    return !names_device(stem);
}

bool run_writer(const OutputKind& kind, std::optional<std::string_view> icao,
                const std::function<std::string()>& raw_dump_text, const WriteDocument& document) {
    if (!icao) {
        store_document(kind, unknown_stem, [](const DocumentSink& sink) { sink(empty_document); });
        return true;
    }
    if (!is_plain_file_name(*icao)) {
        TLVN_WARN(kind.log_target, "Airport ICAO {:?} is not a plain file name; no airport file written", *icao);
        return false;
    }
    if (kind.export_mode->test()) write_raw_dump_once(kind, *icao, raw_dump_text);
    store_document(kind, *icao, document);
    return true;
}

}  // namespace tlvn_link::airport_output::airport_files
