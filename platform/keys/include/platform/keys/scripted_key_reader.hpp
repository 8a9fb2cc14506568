// Test double: keys go down and up when the test says so. Safe to script
// from one thread while another reads.
#pragma once

#include <platform/keys/key_state.hpp>

#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

namespace platform::keys {

class ScriptedKeyReader final : public KeyStateReader {
public:
    std::int16_t key_state(std::int32_t virtual_key) override;

    void press(std::int32_t virtual_key);
    void release(std::int32_t virtual_key);

    // Every code read so far, in order, so that tests can tell which keys
    // were looked at.
    std::vector<std::int32_t> reads() const;
    void clear_reads();

private:
    mutable std::mutex mutex_;
    std::set<std::int32_t> down_;
    std::vector<std::int32_t> reads_;
};

}  // namespace platform::keys
