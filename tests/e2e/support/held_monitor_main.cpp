// The program with a monitor that a test can hold: while "monitor.hold"
// exists in the working folder, a command the monitor has read is not marked
// done. "monitor.held" tells the test that the monitor holds one.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tlvn_link/startup/runtime.hpp"

namespace {

void hold_while_asked() {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists("monitor.hold", error)) return;
    std::ofstream("monitor.held").put('\n');
    while (fs::exists("monitor.hold", error)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    fs::remove("monitor.held", error);
}

}  // namespace

int main(int argc, char** argv) {
    tlvn_link::startup::run_program(argc, argv, {.before_command_is_done = hold_while_asked});
}
