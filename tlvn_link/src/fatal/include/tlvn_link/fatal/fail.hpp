// The one fatal path of tlvn_link. Before the panic hook is installed a
// failure is reported on standard error and ends the process with 101; from
// then on it becomes exactly one error record and ends the process with -1.
#pragma once

#include <chrono>
#include <exception>
#include <source_location>
#include <string>
#include <string_view>

namespace tlvn_link::fatal {

inline constexpr int exit_code_before_hook = 101;
inline constexpr int exit_code_after_hook = -1;

// Ends the process at once, on whatever thread it runs; no unwinding, no
// clean-up, locks held by the caller are never released.
[[noreturn]] void fail(std::string_view message, std::source_location where = std::source_location::current());

// A failure that arrived as an exception; its what() is the message.
[[noreturn]] void fail_with_exception(const std::exception_ptr& error,
                                      std::source_location where = std::source_location::current());

// How long an ending process gives standard output to take its last lines:
// enough for an output that is read, and a bound for one that is not.
inline constexpr std::chrono::milliseconds console_drain_bound{250};

// Ends the process with code from any thread: standard output gets a short,
// bounded time to take what is queued for it (never more, whatever it does),
// nothing is torn down, so threads still running never meet destroyed
// process-wide state.
[[noreturn]] void end_process(int code) noexcept;

// Uncaught exceptions and std::terminate end up in fail().
void route_terminate_to_fail();

// Replaces the default handler (not chained) with panic_hook.
void install_panic_hook() noexcept;

// An exception's what(), "unknown exception" for one that is not a
// std::exception, "terminate called" for none.
[[nodiscard]] std::string describe(const std::exception_ptr& error);

// "panicked at FILE:LINE:COLUMN" + (":\n" + message when there is one).
[[nodiscard]] std::string panic_text(std::string_view message, bool has_message, const std::source_location& where);

}  // namespace tlvn_link::fatal
