#include "fatal/fail.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "tlvn_link/logging/log.hpp"

namespace tlvn_link::fatal {
namespace {

std::atomic<bool> hook_installed{false};

[[noreturn]] void end_process(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

[[noreturn]] void report(std::string_view message, bool has_message, const std::source_location& where) {
    const std::string text = panic_text(message, has_message, where);
    if (hook_installed.load()) {
        // panic_hook: one error record, target and module path tlvn_link.
        if (logging::max_level() != logging::Level::Off)
            TLVN_ERROR("tlvn_link", "Panic error: {}", text);
        end_process(exit_code_after_hook);
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    end_process(exit_code_before_hook);
}

[[noreturn]] void on_terminate() noexcept {
    std::string message = "terminate called";
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            message = error.what();
        } catch (...) {
            message = "unknown exception";
        }
    }
    report(message, true, std::source_location::current());
}

}  // namespace

std::string panic_text(std::string_view message, bool has_message, const std::source_location& where) {
    std::string text = fmt::format("panicked at {}:{}:{}", where.file_name(), where.line(), where.column());
    if (has_message) {
        text += ":\n";
        text += message;
    }
    return text;
}

void fail(std::string_view message, std::source_location where) { report(message, true, where); }

void fail_without_message(std::source_location where) { report({}, false, where); }

void route_terminate_to_fail() { std::set_terminate(on_terminate); }

void install_panic_hook() noexcept { hook_installed.store(true); }

bool panic_hook_installed() noexcept { return hook_installed.load(); }

}  // namespace tlvn_link::fatal
