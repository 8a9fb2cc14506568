/*
 * Creates the process-wide shared values lazily and resets them for tests. Each accessor keeps one
 * shared_ptr in a function-local static, built on its first call from the matching initial_
 * function, and returns a copy of it, so every caller reaches the same Shared block.
 * testing::reset reuses those initial_ functions, so start content and reset content stay alike.
 * It writes through each value's lock instead of replacing the blocks, so pointers that callers
 * already hold stay valid.
 */
#include "tlvn_link/state/hand_off.hpp"

#include "tlvn_link/state/testing.hpp"

namespace tlvn_link::state {
namespace {

// An empty list with capacity for room elements, so the first room additions do not reallocate;
// for example, the airport queue starts at size 0 with capacity 500.
template <class T>
std::vector<T> reserved(std::size_t room) {
    std::vector<T> list;
    list.reserve(room);
    return list;
}

// What each shared value holds at process start; the accessors create their
// blocks from these and testing::reset puts them back.
std::string initial_requested_airport_icao() { return std::string(); }
std::string initial_facilities_status() { return "No Data"; }
std::vector<std::string> initial_traffic_airport_queue() { return reserved<std::string>(500); }
std::vector<AiRequestSlot> initial_ai_request_slots() { return reserved<AiRequestSlot>(250); }
std::vector<std::uint32_t> initial_ai_object_requests() { return std::vector<std::uint32_t>(); }
std::string initial_command_request() { return "{}"; }
std::string initial_command_response() { return "{}"; }
std::string initial_ownself_data() { return "No Data"; }

}  // namespace

// Function-local statics give the once-only initialiser: a thread that comes
// while another builds the block waits for it.
SharedText REQUESTED_AIRPORT_ICAO() {
    // Returns a copy of the pointer, so each holder shares the block with the static.
    static const SharedText value = std::make_shared<Shared<std::string>>(initial_requested_airport_icao());
    return value;
}

SharedText FACILITIES_STATUS() {
    static const SharedText value = std::make_shared<Shared<std::string>>(initial_facilities_status());
    return value;
}

SharedTextList TRAFFIC_AIRPORT_QUEUE() {
    static const SharedTextList value =
        std::make_shared<Shared<std::vector<std::string>>>(initial_traffic_airport_queue());
    return value;
}

SharedSlotList AI_REQUEST_SLOTS() {
    static const SharedSlotList value =
        std::make_shared<Shared<std::vector<AiRequestSlot>>>(initial_ai_request_slots());
    return value;
}

SharedIdList AI_OBJECT_REQUESTS() {
    static const SharedIdList value =
        std::make_shared<Shared<std::vector<std::uint32_t>>>(initial_ai_object_requests());
    return value;
}

SharedText COMMAND_REQUEST() {
    static const SharedText value = std::make_shared<Shared<std::string>>(initial_command_request());
    return value;
}

SharedText COMMAND_RESPONSE() {
    static const SharedText value = std::make_shared<Shared<std::string>>(initial_command_response());
    return value;
}

SharedText OWNSELF_DATA() {
    static const SharedText value = std::make_shared<Shared<std::string>>(initial_ownself_data());
    return value;
}

namespace testing {

// Clears every flag through ALL_FLAGS, then assigns each value its initial content under that
// value's own lock. The vectors are replaced by freshly reserved ones, so their capacity returns
// to 500 and 250 as well.
void reset() {
    for (Flag* flag : ALL_FLAGS) flag->clear();
    *REQUESTED_AIRPORT_ICAO()->lock() = initial_requested_airport_icao();
    *FACILITIES_STATUS()->lock() = initial_facilities_status();
    *TRAFFIC_AIRPORT_QUEUE()->lock() = initial_traffic_airport_queue();
    *AI_REQUEST_SLOTS()->lock() = initial_ai_request_slots();
    *AI_OBJECT_REQUESTS()->lock() = initial_ai_object_requests();
    *COMMAND_REQUEST()->lock() = initial_command_request();
    *COMMAND_RESPONSE()->lock() = initial_command_response();
    *OWNSELF_DATA()->lock() = initial_ownself_data();
}

}  // namespace testing

}  // namespace tlvn_link::state
