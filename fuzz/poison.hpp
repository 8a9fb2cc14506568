// Floating-point values no JSON text can carry (NaN, the infinities) put
// into every float and double of a record, however deep, so that the
// writers meet them as a facility load can bring them.
#pragma once

#include <cstddef>
#include <limits>
#include <ranges>
#include <string>
#include <tuple>
#include <type_traits>

#include "tlvn_link/json/json.hpp"

namespace fuzz {

class Poison {
public:
    // 0: nothing changes; 1: NaN everywhere; 2: +inf everywhere; 3: NaN,
    // -inf, +inf and the largest floats in turn.
    explicit Poison(unsigned mode) : mode_(mode % 4) {}

    template <class T>
    void apply(T& value) {
        if constexpr (std::is_floating_point_v<T>) {
            value = static_cast<T>(next());
        } else if constexpr (tlvn_link::json::Record<T>) {
            std::apply([&](const auto&... field) { (apply(value.*(field.member)), ...); }, T::json_fields);
        } else if constexpr (tlvn_link::json::is_optional_v<T>) {
            if (value) apply(*value);
        } else if constexpr (std::ranges::range<T> && !std::is_same_v<T, std::string>) {
            for (auto& item : value) apply(item);
        }
    }

private:
    double next() {
        constexpr double values[] = {
            std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::infinity(),  std::numeric_limits<float>::max(),
            std::numeric_limits<float>::lowest(),
        };
        switch (mode_) {
            case 1: return values[0];
            case 2: return values[2];
            default: return values[turn_++ % std::size(values)];
        }
    }

    unsigned mode_;
    std::size_t turn_ = 0;
};

}  // namespace fuzz
