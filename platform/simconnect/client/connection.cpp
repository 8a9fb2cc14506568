#include "connection.hpp"

namespace simconnect_standin::client {

namespace {

// Sends one request frame and reads its reply; nullopt when the link fails or
// the reply is malformed.
std::optional<Reply> exchange(Socket& socket, const protocol::Bytes& request) {
    std::uint8_t length_bytes[4];
    if (!socket.send_all(request.data(), request.size()) || !socket.recv_all(length_bytes, sizeof length_bytes)) {
        return std::nullopt;
    }
    protocol::Reader length_reader(length_bytes, sizeof length_bytes);
    const std::uint32_t length = *length_reader.raw32();
    if (length > protocol::max_frame_size || length < 4) return std::nullopt;
    std::vector<std::uint8_t> payload(length);
    if (!socket.recv_all(payload.data(), payload.size())) return std::nullopt;
    protocol::Reader reader(payload);
    Reply reply;
    reply.hresult = static_cast<std::int32_t>(*reader.raw32());
    auto values = reader.values();
    if (!values) return std::nullopt;
    reply.values = std::move(*values);
    return reply;
}

}  // namespace

bool Connection::connect(const protocol::Address& address) { return socket_.connect(address.host, address.port); }

std::optional<Reply> Connection::call(protocol::Function function, const protocol::Writer& args) {
    const auto& body = args.bytes();
    protocol::Writer frame;
    frame.raw32(static_cast<std::uint32_t>(body.size() + 1));
    frame.u8(static_cast<std::uint8_t>(function));
    auto request = frame.take();
    request.insert(request.end(), body.begin(), body.end());

    auto reply = exchange(socket_, request);
    if (!reply) socket_.close();
    return reply;
}

std::optional<protocol::Value> Connection::next_fetched() {
    if (next_fetched_ == fetched_.size()) return std::nullopt;
    return std::move(fetched_[next_fetched_++]);
}

void Connection::keep_fetched(std::vector<protocol::Value> batch) {
    fetched_ = std::move(batch);
    next_fetched_ = 0;
}

void Connection::close() {
    socket_.close();
    keep_fetched({});
}

}  // namespace simconnect_standin::client
