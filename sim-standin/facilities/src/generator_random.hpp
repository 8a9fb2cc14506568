// A seeded source for the airport generator. The engine's raw output is
// fixed by the standard; the standard distributions are not, so values are
// derived by hand to stay the same on every platform.
#pragma once

#include <cstdint>
#include <random>

namespace sim_standin {

class GeneratorRandom {
public:
    explicit GeneratorRandom(std::uint32_t seed) : engine_(seed) {}

    // Uniform in [-spread, spread], in thousandths.
    double around(double centre, double spread) {
        const auto step = static_cast<double>(engine_() % 2001) / 1000.0 - 1.0;
        return centre + step * spread;
    }

    std::uint32_t below(std::uint32_t bound) { return bound == 0 ? 0 : engine_() % bound; }

private:
    std::mt19937 engine_;
};

}  // namespace sim_standin
