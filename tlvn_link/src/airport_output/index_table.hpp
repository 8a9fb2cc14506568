// A map from keys to positions in the caller's own array, sized once for a
// known count: open addressing with linear probing in one allocation, so that
// a merge over a hundred thousand nodes does not make a heap node per key.
// The keys stay in the caller's array; the table keeps only their positions
// and 32 bits of their hashes, eight bytes a slot, so that the table of a
// large airport stays small enough for the processor's caches.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tlvn_link::airport_output {

// KeyAt(position) gives the key stored at that position of the caller's array;
// Hash gives 64 bits for a key.
template <class Key, class KeyAt, class Hash>
class IndexTable {
public:
    IndexTable(std::size_t count, KeyAt key_at, Hash hash = {})
        : slots_(std::bit_ceil(count * 2 + 2)), mask_(slots_.size() - 1), key_at_(key_at), hash_(hash) {}

    // The position that holds a key equal to the one at `position`: an
    // earlier one when there is one, else `position`, which is then recorded.
    // Positions must stay below 2^32 - 1.
    std::size_t insert(std::size_t position) {
        const Key key = key_at_(position);
        const std::uint64_t hash = hash_(key);
        const auto check = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.position == empty) {
                slot = {check, static_cast<std::uint32_t>(position)};
                return position;
            }
            if (slot.check == check && key_at_(slot.position) == key) return slot.position;
        }
    }

    [[nodiscard]] std::optional<std::size_t> find(const Key& key) const {
        const std::uint64_t hash = hash_(key);
        const auto check = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.position == empty) return std::nullopt;
            if (slot.check == check && key_at_(slot.position) == key) return slot.position;
        }
    }

private:
    static constexpr std::uint32_t empty = static_cast<std::uint32_t>(-1);
    struct Slot {
        std::uint32_t check = 0;  // the hash's high half; the low bits chose the slot
        std::uint32_t position = empty;
    };
    std::vector<Slot> slots_;
    std::size_t mask_;
    KeyAt key_at_;
    Hash hash_;
};

}  // namespace tlvn_link::airport_output
