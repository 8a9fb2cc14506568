// Answers a facility request: one message per block item, walked in
// definition order and nesting.
#include <cstddef>
#include <cstdint>

#include <SimConnect.h>

#include "definition_tree.hpp"
#include "field_encoder.hpp"
#include "sim_standin/wire_writer.hpp"

namespace sim_standin {
namespace {

using facility_tables::ItemSource;
using nlohmann::json;

// Written into each record after the block's facility type; items not taken from a list carry all
// zeros.
struct ItemPlace {
    std::uint32_t is_list_item;
    std::uint32_t index;
    std::uint32_t list_size;
};

// Walks a definition tree depth-first and builds one record per item, each record before those of
// its children, so a parent's record always precedes its children's. Ids come from the caller's
// counter, which keeps counting across requests.
class MessageWalk {
public:
    MessageWalk(std::uint32_t request_id, std::uint32_t& next_unique_id)
        : request_id_(request_id), next_unique_id_(next_unique_id) {}

    // `context` is where the block's items are found: its parent's item, or
    // the dump for the airport's lists.
    void children(const DefinitionBlock& parent, const json& context, std::uint32_t parent_id) {
        for (const DefinitionBlock& child : parent.children) items(child, context, parent_id);
    }

    std::vector<MessageBytes> take() { return std::move(messages_); }

private:
    // A Member block still emits a record when its key is missing, with defaulted fields, and its
    // children keep reading from the same context; an Inline block reuses the parent's item, so a
    // runway's pavement blocks read prefixed keys of the runway item.
    void items(const DefinitionBlock& block, const json& context, std::uint32_t parent_id) {
        switch (block.placement->source) {
            case ItemSource::Member: {
                const std::uint32_t id = emit(block, lookup(context, block.placement->key), parent_id, {0, 0, 0});
                children(block, context, id);
                break;
            }
            case ItemSource::Inline: {
                const std::uint32_t id = emit(block, context, parent_id, {0, 0, 0});
                children(block, context, id);
                break;
            }
            case ItemSource::List: {
                const json& list = lookup(context, block.placement->key);
                // A missing or non-array list emits nothing, neither for the block nor for any of
                // its children.
                if (!list.is_array()) return;
                const auto size = static_cast<std::uint32_t>(list.size());
                for (std::uint32_t index = 0; index < size; ++index) {
                    const json& item = list[index];
                    const std::uint32_t id = emit(block, item, parent_id, {1, index, size});
                    children(block, item, id);
                }
                break;
            }
        }
    }

    // Returns a static null for a non-object context or a missing key, so callers always get a
    // reference and the encoder packs its defaults.
    static const json& lookup(const json& context, std::string_view key) {
        static const json kNone;
        if (!context.is_object()) return kNone;
        const auto it = context.find(key);
        return it == context.end() ? kNone : *it;
    }

    std::uint32_t emit(const DefinitionBlock& block, const json& item, std::uint32_t parent_id, ItemPlace place) {
        // Example: with the counter at 5 and an airport with two runways, each with
        // PRIMARY_THRESHOLD opened, the airport gets 5, the runways 6 and 8, their thresholds 7
        // and 9, and the counter ends at 10.
        const std::uint32_t id = next_unique_id_++;
        MessageBytes out =
            wire::begin_record(SIMCONNECT_RECV_ID_FACILITY_DATA, sizeof(SIMCONNECT_RECV_FACILITY_DATA) + 128);
        wire::put_u32(out, request_id_);
        wire::put_u32(out, id);
        wire::put_u32(out, parent_id);
        wire::put_u32(out, block.info->facility_type);
        wire::put_u32(out, place.is_list_item);
        wire::put_u32(out, place.index);
        wire::put_u32(out, place.list_size);
        for (const auto& field : block.fields) encode_field(out, *field.info, field.key, item);
        // A block without fields still fills the record's Data member, so
        // reading the record never runs past the message.
        if (out.size() < sizeof(SIMCONNECT_RECV_FACILITY_DATA)) out.resize(sizeof(SIMCONNECT_RECV_FACILITY_DATA), 0);
        messages_.push_back(wire::end_record(std::move(out)));
        return id;
    }

    std::uint32_t request_id_;
    std::uint32_t& next_unique_id_;
    std::vector<MessageBytes> messages_;
};

// The header ends where the block starts.
static_assert(offsetof(SIMCONNECT_RECV_FACILITY_DATA, Data) == 40);

}  // namespace

std::vector<MessageBytes> facility_messages(const FacilityDefinition& definition, const json& airport,
                                            std::uint32_t request_id, std::uint32_t& next_unique_id) {
    // A moved-from definition has no tree and yields no records; the counter is left untouched.
    if (!definition.impl_) return {};
    MessageWalk walk(request_id, next_unique_id);
    // The root has no item of its own, so its children get the whole dump as context and 0 as
    // parent id.
    walk.children(definition.impl_->root, airport, 0);
    return walk.take();
}

// Carries only the request id; facility_messages never includes it, so the caller sends it after
// the records.
MessageBytes facility_end_message(std::uint32_t request_id) {
    MessageBytes out = wire::begin_record(SIMCONNECT_RECV_ID_FACILITY_DATA_END, 4);
    wire::put_u32(out, request_id);
    return wire::end_record(std::move(out));
}

}  // namespace sim_standin
