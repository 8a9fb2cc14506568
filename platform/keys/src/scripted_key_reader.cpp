#include <platform/keys/scripted_key_reader.hpp>

namespace platform::keys {

std::int16_t ScriptedKeyReader::key_state(std::int32_t virtual_key) {
    std::lock_guard lock(mutex_);
    reads_.push_back(virtual_key);
    return down_.contains(virtual_key) ? key_down : key_up;
}

void ScriptedKeyReader::press(std::int32_t virtual_key) {
    std::lock_guard lock(mutex_);
    down_.insert(virtual_key);
}

void ScriptedKeyReader::release(std::int32_t virtual_key) {
    std::lock_guard lock(mutex_);
    down_.erase(virtual_key);
}

std::vector<std::int32_t> ScriptedKeyReader::reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

void ScriptedKeyReader::clear_reads() {
    std::lock_guard lock(mutex_);
    reads_.clear();
}

}  // namespace platform::keys
