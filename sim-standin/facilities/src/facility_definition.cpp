// The OPEN/CLOSE/field grammar of facility definitions.
#include <string>
#include <string_view>
#include <utility>

#include "definition_tree.hpp"

namespace sim_standin {
namespace {

// Directives carry their keyword and one space before the block name, so "OPEN RUNWAY" opens a
// block while a bare "OPEN" falls through and is looked up as a field name.
constexpr std::string_view kOpen = "OPEN ";
constexpr std::string_view kClose = "CLOSE ";

bool strip_prefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Appends the child to the open block and makes it the new open block; the parent and child pair
// must be in the placement table, so at the root (empty parent name) only AIRPORT opens. On
// failure the tree is unchanged.
bool open(FacilityDefinition::Impl& def, std::string_view name) {
    DefinitionBlock& parent = def.open_block();
    const std::string_view parent_name = parent.info ? parent.info->name : std::string_view{};
    const auto* placement = facility_tables::find_child(parent_name, name);
    if (!placement) return false;
    parent.children.push_back({facility_tables::find_block(name), placement, {}, {}});
    def.open_path.push_back(parent.children.size() - 1);
    return true;
}

// Only the open block's own name closes it, and the root can never be closed; fields added
// afterwards go to the parent again.
bool close(FacilityDefinition::Impl& def, std::string_view name) {
    if (def.open_path.empty() || def.open_block().info->name != name) return false;
    def.open_path.pop_back();
    return true;
}

// Fields need an open block, so a field at the root fails; the stored key joins the block's prefix
// and the field's dump key, e.g. LENGTH in PRIMARY_BLASTPAD becomes "primary_blastpad_length".
bool add_field(FacilityDefinition::Impl& def, std::string_view name) {
    DefinitionBlock& block = def.open_block();
    if (!block.info) return false;
    const auto* field = facility_tables::find_field(block.info->group, name);
    if (!field) return false;
    std::string key{block.info->key_prefix};
    key += field->key;
    block.fields.push_back({field, std::move(key)});
    return true;
}

}  // namespace

FacilityDefinition::FacilityDefinition() : impl_(std::make_unique<Impl>()) {}
FacilityDefinition::~FacilityDefinition() = default;
FacilityDefinition::FacilityDefinition(FacilityDefinition&&) noexcept = default;
FacilityDefinition& FacilityDefinition::operator=(FacilityDefinition&&) noexcept = default;

bool FacilityDefinition::add(std::string_view text) {
    if (!impl_) impl_ = std::make_unique<Impl>();  // moved from
    if (strip_prefix(text, kOpen)) return open(*impl_, text);
    if (strip_prefix(text, kClose)) return close(*impl_, text);
    return add_field(*impl_, text);
}

}  // namespace sim_standin
