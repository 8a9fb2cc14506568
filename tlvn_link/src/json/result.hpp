#pragma once
// Errors as values for the JSON engine: Error, Status (no value) and Result<T>.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace tlvn_link::json {

// A reader fault and where reading stopped: line is 1-based; column is the
// 1-based byte column of the last byte read on that line (0 before any).
struct Error {
    std::string description;
    std::size_t line = 1;
    std::size_t column = 0;

    // description + " at line L column C"
    [[nodiscard]] std::string message() const;
};

// Success, or one Error. Kept to one pointer so the success path stays cheap.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(std::make_unique<Error>(std::move(error))) {}

    [[nodiscard]] bool ok() const noexcept { return error_ == nullptr; }
    explicit operator bool() const noexcept { return ok(); }
    [[nodiscard]] const Error& error() const& { return *error_; }
    [[nodiscard]] Error&& error() && { return std::move(*error_); }

private:
    std::unique_ptr<Error> error_;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    [[nodiscard]] bool has_value() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return has_value(); }

    [[nodiscard]] T& value() & { return std::get<0>(state_); }
    [[nodiscard]] const T& value() const& { return std::get<0>(state_); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    [[nodiscard]] const Error& error() const& { return std::get<1>(state_); }
    [[nodiscard]] Error&& error() && { return std::get<1>(std::move(state_)); }

private:
    std::variant<T, Error> state_;
};

}  // namespace tlvn_link::json
