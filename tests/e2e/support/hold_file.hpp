// A hold that a whole-process test puts on a test build of the program with
// two files in its working folder: while the hold file exists, the caller
// waits, and the held file tells the test that it does.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tlvn_e2e {

inline void wait_while_held(const char* hold, const char* held) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(hold, error)) return;
    std::ofstream(held).put('\n');
    while (fs::exists(hold, error)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    fs::remove(held, error);
}

}  // namespace tlvn_e2e
