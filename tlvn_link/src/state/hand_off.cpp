#include "tlvn_link/state/hand_off.hpp"

namespace tlvn_link::state {
namespace {

template <class T>
std::vector<T> reserved(std::size_t room) {
    std::vector<T> list;
    list.reserve(room);
    return list;
}

}  // namespace

// Function-local statics give the once-only initialiser: a thread that comes
// while another builds the block waits for it.
SharedText REQUESTED_AIRPORT_ICAO() {
    static const SharedText value = std::make_shared<Shared<std::string>>(std::string());
    return value;
}

SharedText FACILITIES_STATUS() {
    static const SharedText value = std::make_shared<Shared<std::string>>("No Data");
    return value;
}

SharedTextList TRAFFIC_AIRPORT_QUEUE() {
    static const SharedTextList value = std::make_shared<Shared<std::vector<std::string>>>(reserved<std::string>(500));
    return value;
}

SharedIdList AI_REQUEST_SLOTS() {
    static const SharedIdList value =
        std::make_shared<Shared<std::vector<std::uint32_t>>>(reserved<std::uint32_t>(250));
    return value;
}

SharedIdList AI_OBJECT_REQUESTS() {
    static const SharedIdList value =
        std::make_shared<Shared<std::vector<std::uint32_t>>>(std::vector<std::uint32_t>());
    return value;
}

SharedText COMMAND_REQUEST() {
    static const SharedText value = std::make_shared<Shared<std::string>>("{}");
    return value;
}

SharedText COMMAND_RESPONSE() {
    static const SharedText value = std::make_shared<Shared<std::string>>("{}");
    return value;
}

SharedText OWNSELF_DATA() {
    static const SharedText value = std::make_shared<Shared<std::string>>("No Data");
    return value;
}

}  // namespace tlvn_link::state
