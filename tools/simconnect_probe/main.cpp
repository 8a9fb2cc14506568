// Opens a SimConnect connection and waits for the simulator's open message:
// exit 0 once it arrives, 1 when the open fails or nothing comes in time.
#include <SimConnect.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace {

// Ten seconds for the simulator to send its open message before the probe gives up.
constexpr auto open_timeout = std::chrono::seconds(10);
// At 10 ms a poll, the wait makes at most about a thousand dispatch calls.
constexpr auto poll_interval = std::chrono::milliseconds(10);

// The size check guards the read of dwID, so a successful dispatch with a record shorter than the
// header is not taken as the open message.
bool is_open_message(HRESULT result, const SIMCONNECT_RECV* message, DWORD size) {
    return result == SIMCONNECT_S_OK && message != nullptr && size >= sizeof(SIMCONNECT_RECV) &&
           message->dwID == SIMCONNECT_RECV_ID_OPEN;
}

bool wait_for_open(HANDLE handle) {
    const auto deadline = std::chrono::steady_clock::now() + open_timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        SIMCONNECT_RECV* message = nullptr;
        DWORD size = 0;
        // Any other message, a failed call, or no message at all leads to a sleep and another
        // poll.
        const HRESULT result = SimConnect_GetNextDispatch(handle, &message, &size);
        if (is_open_message(result, message, size)) {
            return true;
        }
        std::this_thread::sleep_for(poll_interval);
    }
    return false;
}

}  // namespace

int main() {
    HANDLE handle = nullptr;
    const HRESULT opened = SimConnect_Open(&handle, "simconnect_probe", nullptr, 0, nullptr, 0);
    if (opened != SIMCONNECT_S_OK) {
        std::fprintf(stderr, "SimConnect_Open failed: HRESULT 0x%08X\n", static_cast<std::uint32_t>(opened));
        return 1;
    }
    const bool received = wait_for_open(handle);
    // The handle is closed on both outcomes before the result is reported.
    SimConnect_Close(handle);
    if (!received) {
        // The count is cast to long long to match the %lld format.
        std::fprintf(stderr, "no open message within %lld s\n", static_cast<long long>(open_timeout.count()));
        return 1;
    }
    std::printf("received open message\n");
    return 0;
}
