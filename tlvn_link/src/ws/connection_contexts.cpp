#include "connection_contexts.hpp"

#include <algorithm>

#include <boost/asio/ip/tcp.hpp>

#include "tlvn_link/state/runtime_thread.hpp"

namespace tlvn_link::ws {

ConnectionContexts::ConnectionContexts(std::size_t count) {
    if (count == 0) count = std::max(1u, std::thread::hardware_concurrency());
    for (std::size_t i = 0; i < count; ++i) {
        auto context = std::make_unique<Context>();
        // The socket service makes the context's reactor and its
        // descriptors now, not with the first connection, which may come
        // when none are left.
        (void)boost::asio::ip::tcp::socket(context->io);
        context->thread = std::thread([io = &context->io] {
            state::mark_runtime_thread();
            io->run();
        });
        contexts_.push_back(std::move(context));
    }
}

ConnectionContexts::~ConnectionContexts() {
    for (auto& context : contexts_) context->io.stop();
    for (auto& context : contexts_) context->thread.join();
}

boost::asio::any_io_executor ConnectionContexts::next() {
    return contexts_[turn_.fetch_add(1) % contexts_.size()]->io.get_executor();
}

}  // namespace tlvn_link::ws
