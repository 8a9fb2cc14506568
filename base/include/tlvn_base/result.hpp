#pragma once
// Errors as values: Result<T, E> holds a value or an error; Result<void, E>
// is success or an error.

#include <memory>
#include <utility>
#include <variant>

namespace tlvn_base {

template <class T, class E>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    [[nodiscard]] bool has_value() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return has_value(); }

    [[nodiscard]] T& value() & { return std::get<0>(state_); }
    [[nodiscard]] const T& value() const& { return std::get<0>(state_); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    [[nodiscard]] const E& error() const& { return std::get<1>(state_); }
    [[nodiscard]] E&& error() && { return std::get<1>(std::move(state_)); }

private:
    std::variant<T, E> state_;
};

// Kept to one pointer so the success path stays cheap: the error, when there
// is one, lives on the heap.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : error_(std::make_unique<E>(std::move(error))) {}

    [[nodiscard]] bool has_value() const noexcept { return error_ == nullptr; }
    // The same test under the name the JSON engine's readers use.
    [[nodiscard]] bool ok() const noexcept { return has_value(); }
    explicit operator bool() const noexcept { return has_value(); }

    [[nodiscard]] const E& error() const& { return *error_; }
    [[nodiscard]] E&& error() && { return std::move(*error_); }

private:
    std::unique_ptr<E> error_;
};

}  // namespace tlvn_base
