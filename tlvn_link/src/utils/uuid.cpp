#include "utils/uuid.hpp"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>

namespace tlvn_link::utils {

std::string new_uuid_text() {
    // The generator is not safe to share between threads; one per thread
    // keeps the calls lock-free. Seeded once from the operating system, it
    // then draws ids without a system call each, which a large airport's
    // hundred thousand taxi nodes would otherwise make.
    thread_local boost::uuids::random_generator_mt19937 generator;
    const boost::uuids::uuid id = generator();
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(32, '0');
    std::size_t at = 0;
    for (const auto byte : id) {
        text[at++] = digits[byte >> 4];
        text[at++] = digits[byte & 0x0f];
    }
    return text;
}

}  // namespace tlvn_link::utils
