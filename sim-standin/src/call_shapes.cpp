/*
 * Checks a decoded call's arguments against the fixed argument kinds of its function, one
 * character per argument in protocol order. matches_shape finds the function's row in shapes,
 * requires the argument count to equal the length of the kinds string, then tests each argument
 * with matches_kind. A function with no row in shapes is rejected, as is any argument of the wrong
 * kind.
 */
#include "call_shapes.hpp"

#include <string_view>

#include "sim_object.hpp"

namespace sim_standin {

namespace {

using simconnect_standin::protocol::Bytes;
using simconnect_standin::protocol::Function;
using simconnect_standin::protocol::NullText;
using simconnect_standin::protocol::Value;

// u: U32, f: F32, t: Text or Null, b: Bytes, p: Bytes of one initial position.
struct CallShape {
    Function function;
    std::string_view kinds;
};

// The first row for a function decides. For example, AddToDataDefinition with "uttufu" needs
// exactly six arguments: a U32, two texts or nulls, a U32, an F32 and a U32.
constexpr CallShape shapes[] = {
    {Function::Open, "tuu"},
    {Function::Close, ""},
    {Function::GetNextDispatch, ""},
    {Function::AddToDataDefinition, "uttufu"},
    {Function::RequestDataOnSimObject, "uuuuuuuu"},
    {Function::SetDataOnSimObject, "uuuuub"},
    {Function::TransmitClientEvent, "uuuuu"},
    {Function::MapClientEventToSimEvent, "ut"},
    {Function::AddToFacilityDefinition, "ut"},
    {Function::RequestFacilityData, "uutt"},
    {Function::AICreateNonATCAircraft, "ttpu"},
    {Function::AICreateParkedATCAircraft, "tttu"},
    {Function::AICreateSimulatedObject, "tpu"},
    {Function::AIReleaseControl, "uu"},
    {Function::AIRemoveObject, "uu"},
};

bool matches_kind(char kind, const Value& v) {
    switch (kind) {
    case 'u': return std::holds_alternative<std::uint32_t>(v);
    case 'f': return std::holds_alternative<float>(v);
    case 't': return std::holds_alternative<std::string>(v) || std::holds_alternative<NullText>(v);
    case 'b': return std::holds_alternative<Bytes>(v);
    case 'p': return std::holds_alternative<Bytes>(v) && std::get<Bytes>(v).size() == init_position_size;
    }
    // A kind character outside the five listed rejects the argument, so an unknown letter in a
    // shape string makes every call of that function fail.
    return false;
}

}  // namespace

bool matches_shape(Function function, const std::vector<Value>& args) {
    for (const auto& shape : shapes) {
        if (shape.function != function) continue;
        // A count mismatch fails before any kind is checked; an empty kinds string accepts only an
        // empty argument list.
        if (shape.kinds.size() != args.size()) return false;
        for (std::size_t i = 0; i < args.size(); ++i)
            if (!matches_kind(shape.kinds[i], args[i])) return false;
        return true;
    }
    return false;
}

}  // namespace sim_standin
