#include "harness/read_file.hpp"

#include <array>
#include <fstream>

namespace tlvn_harness {

// In blocks: a character at a time takes seconds for a large airport file in
// the sanitizer builds.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    std::array<char, 64 * 1024> block{};
    while (in.read(block.data(), block.size()) || in.gcount() > 0)
        text.append(block.data(), static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace tlvn_harness
