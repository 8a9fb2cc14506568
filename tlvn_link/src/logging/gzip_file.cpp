#include "gzip_file.hpp"

#include <array>
#include <fstream>
#include <string_view>

#include <zlib.h>

namespace tlvn_link::logging {
namespace {

// windowBits 15 plus 16 selects the gzip wrapper.
constexpr int gzip_window_bits = 15 + 16;
constexpr std::size_t chunk_size = 64 * 1024;

class Deflater {
public:
    Deflater() {
        ok_ =
            deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip_window_bits, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater() {
        if (ok_) deflateEnd(&stream_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool ok() const { return ok_; }

    // Feeds one chunk (finish on the last) and writes what comes out.
    bool feed(const char* data, std::size_t size, bool finish, replace_file::Replacement& out) {
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream_.avail_in = static_cast<uInt>(size);
        std::array<char, chunk_size> buffer;
        int result = Z_OK;
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream_.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&stream_, finish ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) return false;
            out.write(std::string_view(buffer.data(), buffer.size() - stream_.avail_out));
            if (out.failure()) return false;
        } while (stream_.avail_out == 0);
        return !finish || result == Z_STREAM_END;
    }

private:
    z_stream stream_{};
    bool ok_ = false;
};

}  // namespace

tlvn_base::Result<void, std::string> gzip_file(const std::filesystem::path& source,
                                               replace_file::Replacement& destination) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return "cannot open " + source.string();
    Deflater deflater;
    if (!deflater.ok()) return std::string("cannot initialise the compressor");
    std::array<char, chunk_size> chunk;
    for (;;) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (in.bad()) return "cannot read " + source.string();
        const bool last = in.eof();
        if (!deflater.feed(chunk.data(), got, last, destination)) {
            if (const auto& failure = destination.failure()) return "cannot write: " + failure->reason;
            return std::string("cannot compress");
        }
        if (last) return {};
    }
}

}  // namespace tlvn_link::logging
