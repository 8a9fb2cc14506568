/*
 * Acts as the simulator side of each call. handle decodes a one-byte function code and its values,
 * checks them against the kinds in call_for's table, then, under mutex_, logs and counts the call
 * in run, applies any injected fault and calls the handler. Handlers answer only with an HRESULT.
 * What a simulator would send later goes into the connection's queue, which the client drains
 * through GetNextDispatch or a batch of them. tick and the test-control methods change the same
 * per-connection and object state under the same lock.
 */
#include "simulator.hpp"

#include <algorithm>
#include <utility>

#include "SimConnect.h"
#include "messages.hpp"

namespace sim_standin {

namespace protocol = simconnect_standin::protocol;
using protocol::Function;
using protocol::Value;

// Typed access to arguments that already matched their call's shape.
class Simulator::Args {
public:
    // Holds a reference, so an Args must not outlive the argument vector. The accessors rely on
    // the kinds having been checked already, since std::get throws on a mismatch.
    explicit Args(const std::vector<Value>& values) : values_(values) {}
    std::uint32_t u32(std::size_t i) const { return std::get<std::uint32_t>(values_[i]); }
    const protocol::Bytes& bytes(std::size_t i) const { return std::get<protocol::Bytes>(values_[i]); }
    // nullptr for a NullText argument.
    const std::string* text(std::size_t i) const { return std::get_if<std::string>(&values_[i]); }
    std::string text_or_empty(std::size_t i) const {
        const auto* t = text(i);
        return t != nullptr ? *t : std::string();
    }

private:
    const std::vector<Value>& values_;
};

namespace {

// u: U32, f: F32, t: Text or Null, b: Bytes, p: Bytes of one initial position.
bool matches_kind(char kind, const Value& v) {
    switch (kind) {
        case 'u': return std::holds_alternative<std::uint32_t>(v);
        case 'f': return std::holds_alternative<float>(v);
        case 't': return std::holds_alternative<std::string>(v) || std::holds_alternative<protocol::NullText>(v);
        case 'b': return std::holds_alternative<protocol::Bytes>(v);
        case 'p':
            return std::holds_alternative<protocol::Bytes>(v) &&
                   std::get<protocol::Bytes>(v).size() == init_position_size;
    }
    // An unknown kind character fails the argument in that position.
    return false;
}

// A call whose arguments do not match their kinds comes from a broken client.
bool matches_kinds(std::string_view kinds, const std::vector<Value>& args) {
    // Example: Open's "tuu" needs exactly three arguments, a text or null followed by two U32s.
    if (kinds.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!matches_kind(kinds[i], args[i])) return false;
    return true;
}

// Numeric defaults that every protocol-created AI object starts from; ai_object adds texts, and
// callers may overlay an initial position.
SimObject ai_object_defaults() {
    SimObject o;
    o.values = {{"WING SPAN", 35.8}, {"STATIC CG TO GROUND", 9.5}, {"STATIC PITCH", 1.2}, {"SIM ON GROUND", 1.0}};
    return o;
}

SimObject ai_object(const Simulator::Args& args, std::size_t title, std::optional<std::size_t> tail) {
    SimObject o = ai_object_defaults();
    // A null title or tail becomes an empty string rather than a missing text.
    o.texts["TITLE"] = args.text_or_empty(title);
    if (tail) o.texts["ATC ID"] = args.text_or_empty(*tail);
    return o;
}

}  // namespace

struct Simulator::Call {
    Function function;
    std::string_view kinds;  // of the arguments, in protocol order
    Handler handler;
};

const Simulator::Call* Simulator::call_for(Function function) {
    // The kinds here decide which calls reach a handler; handle rejects a function absent from the
    // table.
    static const Call table[] = {
        {Function::Open, "tuu", &Simulator::open},
        {Function::Close, "", &Simulator::close},
        {Function::GetNextDispatch, "", &Simulator::get_next_dispatch},
        {Function::AddToDataDefinition, "uttufu", &Simulator::add_to_data_definition},
        {Function::RequestDataOnSimObject, "uuuuuuuu", &Simulator::request_data_on_sim_object},
        {Function::SetDataOnSimObject, "uuuuub", &Simulator::set_data_on_sim_object},
        {Function::TransmitClientEvent, "uuuuu", &Simulator::accept},
        {Function::MapClientEventToSimEvent, "ut", &Simulator::accept},
        {Function::AddToFacilityDefinition, "ut", &Simulator::add_to_facility_definition},
        {Function::RequestFacilityData, "uutt", &Simulator::request_facility_data},
        {Function::AICreateNonATCAircraft, "ttpu", &Simulator::create_non_atc_aircraft},
        {Function::AICreateParkedATCAircraft, "tttu", &Simulator::create_parked_atc_aircraft},
        {Function::AICreateSimulatedObject, "tpu", &Simulator::create_simulated_object},
        {Function::AIReleaseControl, "uu", &Simulator::accept},
        {Function::AIRemoveObject, "uu", &Simulator::remove_object},
        {Function::GetNextDispatchBatch, "", nullptr},  // answered by dispatch_batch
    };
    for (const auto& call : table)
        if (call.function == function) return &call;
    return nullptr;
}

// The user object starts from default_user_aircraft and is never erased; AI objects live in ai_.
Simulator::Simulator() : user_(default_user_aircraft()) {}

std::uint64_t Simulator::connect() {
    std::lock_guard lock(mutex_);
    // Ids only increase, so a disconnected id is not handed out again.
    const auto id = next_connection_++;
    connections_.emplace(id, Connection{});
    return id;
}

void Simulator::disconnect(std::uint64_t connection) {
    std::lock_guard lock(mutex_);
    connections_.erase(connection);
}

void Simulator::disconnect_all() {
    std::lock_guard lock(mutex_);
    connections_.clear();
}

std::optional<std::vector<std::uint8_t>> Simulator::handle(std::uint64_t connection, const std::uint8_t* data,
                                                           std::size_t size) {
    protocol::Reader reader(data, size);
    const auto code = reader.u8();
    // Decoding and shape checks happen before the lock is taken. A missing code, an unknown
    // function, undecodable values or wrong kinds all return nullopt, which makes the server drop
    // the connection.
    const auto function = code ? protocol::function_from_code(*code) : std::nullopt;
    if (!function) return std::nullopt;
    auto args = reader.values();
    const Call* call = call_for(*function);
    if (!args || call == nullptr || !matches_kinds(call->kinds, *args)) return std::nullopt;

    std::lock_guard lock(mutex_);
    auto it = connections_.find(connection);
    // A connection removed by disconnect_all also gets nullopt.
    if (it == connections_.end()) return std::nullopt;
    Connection& c = it->second;
    protocol::Writer reply;
    if (*function == Function::GetNextDispatchBatch) {
        // A batch reply starts with a zero status and carries one value per dispatched message;
        // this branch comes before run, so the table's null handler is never called.
        reply.raw32(0);
        dispatch_batch(connection, c, reply);
        return reply.take();
    }
    const Result result = run(connection, c, *call, *args);
    // A plain reply is the HRESULT followed by the optional value; among the handlers, only
    // get_next_dispatch returns a value.
    reply.raw32(static_cast<std::uint32_t>(result.hresult));
    if (result.value) reply.value(*result.value);
    return reply.take();
}

Simulator::Result Simulator::run(std::uint64_t connection, Connection& c, const Call& call,
                                 const std::vector<Value>& args) {
    // Incremented before the handler, so an exception raised by this call carries its own ordinal
    // as the send id.
    ++c.send_count;
    const std::string name = protocol::function_name(call.function);
    // Logged before fault injection, so a faulted call still appears in calls().
    calls_.push_back(CallRecord{connection, name, args});
    if (auto fault = injected_fault(name)) return {*fault, std::nullopt};
    return (this->*call.handler)(c, Args(args));
}

// Each value is one GetNextDispatch call, as if the client had made them one
// by one: logged, counted, open to injected faults.
void Simulator::dispatch_batch(std::uint64_t connection, Connection& c, protocol::Writer& reply) {
    const Call& dispatch = *call_for(Function::GetNextDispatch);
    std::size_t bytes = 0;
    for (bool first = true;; first = false) {
        // Past the first, an empty queue or a full batch is left to the next fetch.
        if (!first && (c.queue.empty() || bytes + c.queue.front().size() > protocol::dispatch_batch_bytes)) return;
        Result result = run(connection, c, dispatch, {});
        if (result.hresult != 0 || !result.value) {
            // Any failure ends the batch, and values already written stay in the reply. An
            // injected fault of 0 carries no value and so is sent as SIMCONNECT_E_FAIL.
            const auto failure = result.hresult != 0 ? result.hresult : static_cast<std::int32_t>(SIMCONNECT_E_FAIL);
            reply.value(Value{failure});
            return;
        }
        bytes += std::get<protocol::Bytes>(*result.value).size();
        reply.value(*result.value);
    }
}

std::optional<std::int32_t> Simulator::injected_fault(const std::string& function) {
    // Counts every call per function name, faulted or not, starting at 1.
    const unsigned count = ++call_counts_[function];
    auto it = std::find_if(faults_.begin(), faults_.end(),
                           [&](const Fault& f) { return f.function == function && f.at_count == count; });
    if (it == faults_.end()) return std::nullopt;
    const auto hresult = it->hresult;
    // Each fault fires once and is then removed.
    faults_.erase(it);
    return hresult;
}

SimObject* Simulator::find_object(std::uint32_t object_id) {
    // SIMCONNECT_OBJECT_ID_USER maps to the user object; any other id is looked up among the AI
    // objects.
    if (object_id == SIMCONNECT_OBJECT_ID_USER) return &user_;
    auto it = ai_.find(object_id);
    return it == ai_.end() ? nullptr : &it->second;
}

void Simulator::push(Connection& c, MessageBytes message) {
    // A closed connection drops messages instead of queuing them.
    if (!c.closed) c.queue.push_back(std::move(message));
}

void Simulator::push_held(Connection& c, MessageBytes message, const Hold& hold) {
    if (c.closed) return;
    switch (hold.until) {
        // never drops the message outright, released parks it until release_held, and delay files
        // it by due time for release_due.
        case Hold::Until::never: return;
        case Hold::Until::released: c.held.push_back(std::move(message)); return;
        case Hold::Until::delay:
            c.delayed.emplace(std::chrono::steady_clock::now() + hold.delay, std::move(message));
            return;
    }
}

// Messages whose time has come join the queue, in the order of their times.
void Simulator::release_due(Connection& c) {
    const auto now = std::chrono::steady_clock::now();
    auto due = c.delayed.begin();
    // delayed is walked from its earliest time and the loop stops at the first entry not yet due,
    // so the moved entries are erased in one range. Only get_next_dispatch calls this, so a due
    // message surfaces at the client's next fetch.
    for (; due != c.delayed.end() && due->first <= now; ++due) c.queue.push_back(std::move(due->second));
    c.delayed.erase(c.delayed.begin(), due);
}

// The send id is the current call's count, which run has already incremented; the index is 0.
void Simulator::raise(Connection& c, std::uint32_t code) { push(c, exception_message(code, c.send_count, 0)); }

bool Simulator::send_object_data(Connection& c, const PeriodicRequest& r, bool once) {
    const SimObject* object = find_object(r.object_id);
    auto definition = c.data_definitions.find(r.define_id);
    if (object == nullptr || definition == c.data_definitions.end()) return false;
    // define_count is the number of entries in the definition.
    const ObjectDataHeader header{r.request_id, r.object_id, r.define_id,
                                  static_cast<std::uint32_t>(definition->second.size())};
    auto message = object_data_message(header, pack_block(definition->second, *object));
    // Only one-time data is held, and only while hold_once_data is on; held messages wait in
    // c.held until release_held.
    if (once && hold_once_data_)
        push_held(c, std::move(message), Hold{Hold::Until::released});
    else
        push(c, std::move(message));
    return true;
}

std::uint32_t Simulator::create_ai(Connection& c, SimObject object, std::uint32_t request_id) {
    // Shares next_ai_id_ with add_ai_object, so ids from the two paths never collide.
    const auto id = next_ai_id_++;
    ai_.emplace(id, std::move(object));
    push(c, assigned_object_id_message(request_id, id));
    return id;
}

Simulator::Result Simulator::open(Connection& c, const Args&) {
    // Also reopens a closed connection, so pushes resume.
    c.closed = false;
    push(c, open_message());
    return {};
}

Simulator::Result Simulator::close(Connection& c, const Args&) {
    // Messages already queued stay fetchable; new pushes and periodic data stop.
    c.closed = true;
    c.periodic.clear();
    return {};
}

Simulator::Result Simulator::get_next_dispatch(Connection& c, const Args&) {
    release_due(c);
    // An empty queue answers SIMCONNECT_E_FAIL with no value.
    if (c.queue.empty()) return {SIMCONNECT_E_FAIL, std::nullopt};
    Result r{0, Value{std::move(c.queue.front())}};
    c.queue.pop_front();
    return r;
}

Simulator::Result Simulator::add_to_data_definition(Connection& c, const Args& a) {
    // The arguments are define id, datum, units and type, then an F32 and a U32 that are not read.
    // An unknown type raises exception_error and adds nothing. Entries are appended in call order,
    // which becomes the block order.
    const auto type = a.u32(3);
    if (!entry_width(type)) {
        raise(c, exception_error);
        return {};
    }
    // operator[] creates the definition on its first entry.
    c.data_definitions[a.u32(0)].push_back(DataEntry{a.text_or_empty(1), a.text_or_empty(2), type});
    return {};
}

Simulator::Result Simulator::request_data_on_sim_object(Connection& c, const Args& a) {
    // Only the first four of the eight arguments are read; the rest are ignored.
    const PeriodicRequest request{a.u32(0), a.u32(1), a.u32(2)};
    const auto period = a.u32(3);
    // A new request under the same id replaces the old one.
    c.periodic.erase(request.request_id);
    // Because the erase comes first, PERIOD_NEVER cancels a running request, and even a rejected
    // request drops the old one.
    if (period == SIMCONNECT_PERIOD_NEVER) return {};
    // Periods past SIMCONNECT_PERIOD_SECOND are rejected. The accepted repeating periods all fire
    // on the shared tick interval rather than at their own rates.
    if (period > SIMCONNECT_PERIOD_SECOND) {
        raise(c, exception_error);
        return {};
    }
    // Data goes out at once for every accepted period; an unknown object or define id raises
    // exception_unrecognized_id and registers nothing.
    if (!send_object_data(c, request, period == SIMCONNECT_PERIOD_ONCE)) {
        raise(c, exception_unrecognized_id);
        return {};
    }
    if (period != SIMCONNECT_PERIOD_ONCE) c.periodic.emplace(request.request_id, request);
    return {};
}

Simulator::Result Simulator::set_data_on_sim_object(Connection& c, const Args& a) {
    SimObject* object = find_object(a.u32(1));
    auto definition = c.data_definitions.find(a.u32(0));
    if (object == nullptr || definition == c.data_definitions.end()) {
        raise(c, exception_unrecognized_id);
        return {};
    }
    const auto& block = a.bytes(5);
    // unpack_block leaves the object untouched on a short block, and a longer block is accepted.
    if (!unpack_block(definition->second, block.data(), block.size(), *object)) raise(c, exception_size_mismatch);
    return {};
}

// Handler for calls that are logged and counted but change no state.
Simulator::Result Simulator::accept(Connection&, const Args&) { return {}; }

Simulator::Result Simulator::add_to_facility_definition(Connection& c, const Args& a) {
    const auto* field = a.text(1);
    // A null field name, or one the definition's add refuses, raises exception_error; the
    // definition entry is created either way.
    if (field == nullptr || !c.facility_definitions[a.u32(0)].add(*field)) raise(c, exception_error);
    return {};
}

Simulator::Result Simulator::request_facility_data(Connection& c, const Args& a) {
    auto definition = c.facility_definitions.find(a.u32(0));
    if (definition == c.facility_definitions.end()) {
        raise(c, exception_unrecognized_id);
        return {};
    }
    const auto request_id = a.u32(1);
    const auto* icao = a.text(2);
    // An unknown or null ICAO sends no facility records, but the end message still follows.
    if (const auto* airport = icao != nullptr ? airports_.find(*icao) : nullptr)
        for (auto& message : facility_messages(definition->second, *airport, request_id, c.next_unique_id))
            push(c, std::move(message));
    // run has already counted this call, so count is its ordinal and matches the count + nth keys
    // set by the hold methods. Example: after two requests, hold_facility_end(1) keys ordinal 3,
    // which is the next request.
    const unsigned count = call_counts_[protocol::function_name(Function::RequestFacilityData)];
    const auto held = held_ends_.find(count);
    if (held == held_ends_.end()) {
        push(c, facility_end_message(request_id));
    } else {
        push_held(c, facility_end_message(request_id), held->second);
        // A hold applies to one request and is then removed.
        held_ends_.erase(held);
    }
    return {};
}

Simulator::Result Simulator::create_non_atc_aircraft(Connection& c, const Args& a) {
    // The arguments are title, tail, initial position and request id. The position overwrites any
    // default it covers, such as SIM ON GROUND.
    SimObject o = ai_object(a, 0, 1);
    apply_init_position(a.bytes(2).data(), o);
    create_ai(c, std::move(o), a.u32(3));
    return {};
}

Simulator::Result Simulator::create_parked_atc_aircraft(Connection& c, const Args& a) {
    SimObject o = ai_object(a, 0, 1);
    // The parked aircraft gets no position variables from its arguments.
    o.texts["ATC AIRPORT"] = a.text_or_empty(2);
    create_ai(c, std::move(o), a.u32(3));
    return {};
}

Simulator::Result Simulator::create_simulated_object(Connection& c, const Args& a) {
    SimObject o = ai_object(a, 0, std::nullopt);
    apply_init_position(a.bytes(1).data(), o);
    create_ai(c, std::move(o), a.u32(2));
    return {};
}

Simulator::Result Simulator::remove_object(Connection& c, const Args& a) {
    // The user aircraft is not in ai_, so removing it also raises.
    if (ai_.erase(a.u32(0)) == 0) raise(c, exception_unrecognized_id);
    return {};
}

void Simulator::tick() {
    std::lock_guard lock(mutex_);
    // Runs on the io thread once per interval; a closed connection has no periodic requests left,
    // because close cleared them.
    for (auto& [id, c] : connections_) {
        for (auto it = c.periodic.begin(); it != c.periodic.end();) {
            // A request whose object has gone ends quietly.
            if (send_object_data(c, it->second))
                ++it;
            else
                it = c.periodic.erase(it);
        }
    }
}

std::vector<CallRecord> Simulator::calls(std::optional<std::string_view> function) const {
    std::lock_guard lock(mutex_);
    std::vector<CallRecord> out;
    for (const auto& call : calls_)
        if (!function || call.function == *function) out.push_back(call);
    return out;
}

void Simulator::clear_calls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void Simulator::fail_call(std::string function, unsigned nth, std::int32_t hresult) {
    // nth 0 is ignored. The count starts from the calls already made: with three calls so far, nth
    // 2 fails the fifth call, the second from now.
    if (nth == 0) return;
    std::lock_guard lock(mutex_);
    const unsigned at = call_counts_[function] + nth;
    faults_.push_back(Fault{std::move(function), at, hresult});
}

void Simulator::withhold_facility_end(unsigned nth) {
    if (nth == 0) return;
    std::lock_guard lock(mutex_);
    // The end message of that request is dropped for good.
    held_ends_[call_counts_[protocol::function_name(Function::RequestFacilityData)] + nth] = {Hold::Until::never};
}

void Simulator::hold_facility_end(unsigned nth, std::optional<std::chrono::milliseconds> delay) {
    if (nth == 0) return;
    std::lock_guard lock(mutex_);
    held_ends_[call_counts_[protocol::function_name(Function::RequestFacilityData)] + nth] =
        delay ? Hold{Hold::Until::delay, *delay} : Hold{Hold::Until::released};
}

void Simulator::hold_once_data(bool hold) {
    std::lock_guard lock(mutex_);
    hold_once_data_ = hold;
}

void Simulator::release_held() {
    std::lock_guard lock(mutex_);
    for (auto& [id, c] : connections_) {
        // Released messages go to the back of the queue, behind anything queued meanwhile; a
        // connection closed by then drops them.
        for (auto& message : c.held) push(c, std::move(message));
        c.held.clear();
    }
}

void Simulator::queue_message(MessageBytes raw) {
    std::lock_guard lock(mutex_);
    // Each connection gets its own copy of raw, and closed connections drop it.
    for (auto& [id, c] : connections_) push(c, raw);
}

void Simulator::send_quit() { queue_message(quit_message()); }

void Simulator::set_user_value(std::string simvar, double value) {
    std::lock_guard lock(mutex_);
    user_.values[std::move(simvar)] = value;
}

void Simulator::set_user_text(std::string simvar, std::string text) {
    std::lock_guard lock(mutex_);
    user_.texts[std::move(simvar)] = std::move(text);
}

std::uint32_t Simulator::add_ai_object(SimObject object) {
    std::lock_guard lock(mutex_);
    const auto id = next_ai_id_++;
    ai_.emplace(id, std::move(object));
    return id;
}

std::vector<std::uint32_t> Simulator::ai_objects() const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint32_t> out;
    for (const auto& [id, o] : ai_) out.push_back(id);
    return out;
}

std::size_t Simulator::open_connections() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

void Simulator::set_periodic_interval(std::chrono::milliseconds interval) {
    std::lock_guard lock(mutex_);
    // Clamped to at least 1 ms, so 0 gives 1 ms and the ticker never runs without a wait.
    periodic_interval_ = std::max(interval, std::chrono::milliseconds(1));
}

std::chrono::milliseconds Simulator::periodic_interval() const {
    std::lock_guard lock(mutex_);
    return periodic_interval_;
}

}  // namespace sim_standin
