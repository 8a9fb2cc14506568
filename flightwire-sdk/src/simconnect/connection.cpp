// Opening and closing the connection.
#include <utility>

#include <SimConnect.h>

#include "c_string.hpp"
#include "flightwire_sdk/simconnect/base.hpp"
#include "log.hpp"

namespace flightwire_sdk::simconnect {

// The name is checked for inner zero bytes before SimConnect_Open is called. A failing result
// returns its error, and a success that still leaves the handle null becomes the
// open_returned_null error, so every SimConnect returned here holds a non-null handle.
Result<SimConnect> SimConnect::open(std::string_view name) {
    FLIGHTWIRE_LOG(Debug, "SimConnect::new name=" + debug_quoted(name));
    const auto c_name = to_c_string(name);
    if (!c_name) return c_string_error();
    HANDLE handle = nullptr;
    if (auto opened = check_result(SimConnect_Open(&handle, c_name->c_str(), nullptr, 0, nullptr, 0)); !opened)
        return opened.error();
    if (handle == nullptr) return SimConnectError{simconnect_error::UnexpectedError{open_returned_null}};
    return SimConnect(handle);
}

// The source is left with a null handle, so its destructor's close does nothing and the connection
// is closed once.
SimConnect::SimConnect(SimConnect&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

// Without the self check, close would shut the very handle that is then kept.
SimConnect& SimConnect::operator=(SimConnect&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

SimConnect::~SimConnect() { close(); }

// A null handle, whether moved from or already closed, returns at once, and clearing it afterwards
// makes a second close do nothing.
void SimConnect::close() noexcept {
    if (handle_ == nullptr) return;
    FLIGHTWIRE_LOG(Debug, "SimConnect::drop");
    // Closing cannot fail from the caller's view; the result is ignored.
    (void)SimConnect_Close(handle_);
    handle_ = nullptr;
}

}  // namespace flightwire_sdk::simconnect
