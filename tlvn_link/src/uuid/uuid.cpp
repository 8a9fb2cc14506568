#include "tlvn_link/uuid/uuid.hpp"

#include <algorithm>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>

namespace tlvn_link::uuid {

Uuid new_uuid() {
    // The generator is not safe to share between threads; one per thread
    // keeps the calls lock-free. Seeded once from the operating system, it
    // then draws ids without a system call each, which a large airport's
    // hundred thousand taxi nodes would otherwise make.
    thread_local boost::uuids::random_generator_mt19937 generator;
    const boost::uuids::uuid id = generator();
    Uuid bytes;
    std::copy(id.begin(), id.end(), bytes.begin());
    return bytes;
}

void append_uuid_text(std::string& out, const Uuid& id) {
    static constexpr char digits[] = "0123456789abcdef";
    const std::size_t at = out.size();
    out.resize(at + 2 * id.size());
    char* text = out.data() + at;
    for (const std::uint8_t byte : id) {
        *text++ = digits[byte >> 4];
        *text++ = digits[byte & 0x0f];
    }
}

std::string new_uuid_text() {
    std::string text;
    text.reserve(32);
    append_uuid_text(text, new_uuid());
    return text;
}

}  // namespace tlvn_link::uuid
