// sim-standin: serves the simulator stand-in until SIGINT or SIGTERM, or
// prints a synthetic airport for benchmarks.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "sim_standin/server.hpp"

namespace {

// Printed after every parse error and for --help.
constexpr const char* usage =
    "usage: sim-standin [--port P] [--airports DIR]\n"
    "       sim-standin --generate N [--icao CODE]\n"
    "  --port P        listen on 127.0.0.1:P (default 7421, 0 for any free port)\n"
    "  --airports DIR  serve the airport dumps (*.json) of DIR\n"
    "  --generate N    print a synthetic airport with N taxi paths as JSON and exit\n"
    "  --icao CODE     ICAO code of the generated airport\n";

// Filled by parse. Optional fields stay empty unless their flag appears, and a repeated flag keeps
// its last value.
struct Arguments {
    std::uint16_t port = simconnect_standin::protocol::default_port;
    std::optional<std::string> airports;
    std::optional<std::size_t> generate;
    std::optional<std::string> icao;
    bool help = false;
};

// Accepts only plain decimal digits, with no sign or spaces and at most 12 of them, then rejects
// values above max. With max 65535, "08080" gives 8080, while "70000" and "-1" give nullopt.
std::optional<unsigned long> number(std::string_view text, unsigned long max) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    unsigned long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<unsigned long>(c - '0');
    }
    if (v > max) return std::nullopt;
    return v;
}

// Nullopt with a message on stderr for anything we do not understand.
std::optional<Arguments> parse(int argc, char** argv) {
    Arguments a;
    auto fail = [](const std::string& why) -> std::optional<Arguments> {
        std::cerr << "sim-standin: " << why << "\n" << usage;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Help is only recorded here and parsing goes on, so a bad argument after --help still
        // fails; main checks help before anything else.
        if (flag == "--help" || flag == "-h") {
            a.help = true;
            continue;
        }
        constexpr std::string_view valued[] = {"--port", "--airports", "--generate", "--icao"};
        if (std::find(std::begin(valued), std::end(valued), flag) == std::end(valued))
            return fail("unknown argument '" + std::string(flag) + "'");
        // The next argv entry is taken as the value even if it looks like a flag, so "--port
        // --icao" fails as a bad port.
        if (i + 1 >= argc) return fail("missing value for " + std::string(flag));
        const std::string_view value = argv[++i];
        if (flag == "--port") {
            auto p = number(value, 65535);
            if (!p) return fail("bad port '" + std::string(value) + "'");
            // Port 0 passes through unchanged; the usage text gives it the meaning of any free
            // port.
            a.port = static_cast<std::uint16_t>(*p);
        } else if (flag == "--airports") {
            a.airports = std::string(value);
        } else if (flag == "--generate") {
            auto n = number(value, 100000000);
            if (!n) return fail("bad taxi path count '" + std::string(value) + "'");
            a.generate = *n;
        } else {
            if (value.empty()) return fail("empty ICAO code");
            a.icao = std::string(value);
        }
    }
    // These checks run after the loop, so flag order does not matter. --port given together with
    // --generate is accepted and then unused.
    if (a.icao && !a.generate) return fail("--icao needs --generate");
    if (a.generate && a.airports) return fail("--generate does not serve airports");
    return a;
}

int serve(const Arguments& a) {
    // Block the stop signals before the io thread exists so only sigwait sees them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    sim_standin::ServerOptions options;
    options.port = a.port;
    if (a.airports) options.airports_dir = *a.airports;
    sim_standin::Server server(options);
    try {
        // Failures while opening or binding the listening socket arrive here as exceptions and end
        // the program with exit code 1.
        server.start();
    } catch (const std::exception& e) {
        std::cerr << "sim-standin: cannot serve: " << e.what() << "\n";
        return 1;
    }
    // endl flushes, so a watching process sees the address at once; with port 0 it shows the port
    // actually bound.
    std::cout << "sim-standin listening on " << server.address() << std::endl;
    int signal = 0;
    // Returns when either signal arrives; stop then joins the io thread before serve returns.
    sigwait(&stop_signals, &signal);
    server.stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto arguments = parse(argc, argv);
    // Exit codes are 2 for bad arguments, 1 when serving cannot start and 0 otherwise.
    if (!arguments) return 2;
    // Help wins over both --generate and serving.
    if (arguments->help) {
        std::cout << usage;
        return 0;
    }
    if (arguments->generate) {
        const auto airport = arguments->icao ? sim_standin::generate_airport(*arguments->generate, *arguments->icao)
                                             : sim_standin::generate_airport(*arguments->generate);
        std::cout << airport.dump() << std::endl;
        return 0;
    }
    return serve(*arguments);
}
