#include "connection.hpp"

namespace simconnect_standin::client {

bool Connection::connect(const protocol::Address& address) { return socket_.connect(address.host, address.port); }

std::optional<Reply> Connection::call(protocol::Function function, const protocol::Writer& args) {
    const auto& body = args.bytes();
    protocol::Writer frame;
    frame.raw32(static_cast<std::uint32_t>(body.size() + 1));
    frame.u8(static_cast<std::uint8_t>(function));
    auto out = frame.take();
    out.insert(out.end(), body.begin(), body.end());

    std::uint8_t length_bytes[4];
    if (!socket_.send_all(out.data(), out.size()) || !socket_.recv_all(length_bytes, sizeof length_bytes)) {
        socket_.close();
        return std::nullopt;
    }
    protocol::Reader length_reader(length_bytes, sizeof length_bytes);
    const std::uint32_t length = *length_reader.raw32();
    std::vector<std::uint8_t> payload(length <= protocol::max_frame_size ? length : 0);
    if (length > protocol::max_frame_size || length < 4 || !socket_.recv_all(payload.data(), payload.size())) {
        socket_.close();
        return std::nullopt;
    }
    protocol::Reader reader(payload);
    Reply reply;
    reply.hresult = static_cast<std::int32_t>(*reader.raw32());
    auto values = reader.values();
    if (!values) {
        socket_.close();
        return std::nullopt;
    }
    reply.values = std::move(*values);
    return reply;
}

void Connection::close() { socket_.close(); }

}  // namespace simconnect_standin::client
