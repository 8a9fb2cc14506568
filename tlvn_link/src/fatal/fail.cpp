#include "tlvn_link/fatal/fail.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "tlvn_base/log_targets.hpp"
#include "tlvn_link/logging/log.hpp"

namespace tlvn_link::fatal {
namespace {

std::atomic<bool> hook_installed{false};

// Set while this thread reports a failure: a failure raised by the report
// itself (inside logging, say) ends the process without a second record.
thread_local bool reporting = false;

[[noreturn]] void report(std::string_view message, const std::source_location& where) {
    if (reporting) end_process(hook_installed.load() ? exit_code_after_hook : exit_code_before_hook);
    reporting = true;
    const std::string text = panic_text(message, true, where);
    if (hook_installed.load()) {
        // panic_hook: one error record, target and module path tlvn_link.
        try {
            if (logging::max_level() != logging::Level::Off)
                TLVN_ERROR(tlvn_base::log_targets::tlvn_link, "Panic error: {}", text);
        } catch (...) {
            // Out of memory while formatting: the exit code still tells.
        }
        end_process(exit_code_after_hook);
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    end_process(exit_code_before_hook);
}

[[noreturn]] void on_terminate() noexcept {
    report(describe(std::current_exception()), std::source_location::current());
}

}  // namespace

void end_process(int code) noexcept {
    // Standard output is only ever written by the logging facility's writer,
    // which may be stuck in a write: waiting on the stream itself could last
    // for ever. Standard error is unbuffered.
    logging::drain_console_for(console_drain_bound);
    std::_Exit(code);
}

std::string panic_text(std::string_view message, bool has_message, const std::source_location& where) {
    std::string text = fmt::format("panicked at {}:{}:{}", where.file_name(), where.line(), where.column());
    if (has_message) {
        text += ":\n";
        text += message;
    }
    return text;
}

void fail(std::string_view message, std::source_location where) { report(message, where); }

void fail_with_exception(const std::exception_ptr& error, std::source_location where) {
    report(describe(error), where);
}

void route_terminate_to_fail() { std::set_terminate(on_terminate); }

void install_panic_hook() noexcept { hook_installed.store(true); }

std::string describe(const std::exception_ptr& error) {
    if (!error) return "terminate called";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace tlvn_link::fatal
