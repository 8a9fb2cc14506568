// Every JSON reader of a record on arbitrary text. The first byte picks the
// reader, the rest is the document. A document that reads must write a text
// that reads back to the same text again; only a value the writer gives as
// null (NaN, infinity) may keep the second reading from succeeding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "tlvn_link/config/configuration.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/sim_types/ai_craft_data.hpp"
#include "tlvn_link/sim_types/airplane_data.hpp"
#include "tlvn_link/sim_types/approach_data.hpp"
#include "tlvn_link/sim_types/approach_leg_data.hpp"
#include "tlvn_link/sim_types/approach_transition_data.hpp"
#include "tlvn_link/sim_types/enroute_transition_data.hpp"
#include "tlvn_link/sim_types/facility_data.hpp"
#include "tlvn_link/sim_types/facility_data_ai.hpp"
#include "tlvn_link/sim_types/final_approach_leg_data.hpp"
#include "tlvn_link/sim_types/frequency_data.hpp"
#include "tlvn_link/sim_types/gate_data.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/sim_types/json_collector_ai.hpp"
#include "tlvn_link/sim_types/missed_approach_leg_data.hpp"
#include "tlvn_link/sim_types/name_data.hpp"
#include "tlvn_link/sim_types/path_data.hpp"
#include "tlvn_link/sim_types/point_data.hpp"
#include "tlvn_link/sim_types/runway_data.hpp"
#include "tlvn_link/sim_types/runway_transition_data.hpp"
#include "tlvn_link/sim_types/sid_data.hpp"
#include "tlvn_link/sim_types/star_data.hpp"
#include "tlvn_link/sim_types/start_data.hpp"
#include "tmp_folder.hpp"
#if __has_include("tlvn_link/util_monitor/util_monitor_commands.hpp")
#include "tlvn_link/util_monitor/util_monitor_commands.hpp"
// The two command readers join the table only when their header exists, so the table's length, and
// which reader a given first byte picks, depend on that header.
#define TLVN_FUZZ_COMMANDS 1
#endif

namespace {

using namespace tlvn_link;
using namespace tlvn_link::sim_types;

// The check compares the two written texts, never the input, so any spelling of the input that
// reads is accepted; what must hold is that writing is stable after one read-back.
template <class T>
void read_and_rewrite(std::string_view text) {
    json::Result<T> first = json::read<T>(text);
    // A rejected document is no failure, but its error message is still built so that formatting
    // the message runs on every bad input too.
    if (!first) {
        (void)first.error().message();
        return;
    }
    const std::string written = json::write(*first);
    json::Result<T> second = json::read<T>(written);
    if (!second) {
        // The test is textual: any "null" anywhere in the written text, even inside a string
        // value, excuses a failed second reading.
        if (written.find("null") == std::string::npos) {
            std::fprintf(stderr, "written text does not read back: %s\n%s\n", second.error().message().c_str(),
                         written.c_str());
            std::abort();
        }
        return;
    }
    // Both texts come from the same writer, so a difference means the first read-back lost or
    // changed a value.
    if (json::write(*second) != written) {
        std::fprintf(stderr, "second writing differs from the first:\n%s\n", written.c_str());
        std::abort();
    }
}

// The configuration reader goes through the file, as the program reads it.
void read_configuration(std::string_view text) {
    // Built once per process inside the private temporary folder; every call overwrites the same
    // file.
    static const std::string path = fuzz::tmp_folder() + "/config.json";
    {
        // The inner scope closes the stream, flushing the text to disk before load_config opens
        // the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    json::Result<config::Configuration> loaded = config::load_config(path);
    if (!loaded) return;
    const std::string written = json::write(*loaded);
    json::Result<config::Configuration> again = json::read<config::Configuration>(written);
    // Unlike the record readers, the configuration is compared by value with ==, and no null in
    // the text excuses a failed read-back.
    if (!again || !(*again == *loaded)) {
        std::fprintf(stderr, "configuration does not read back: %s\n", written.c_str());
        std::abort();
    }
}

using Reader = void (*)(std::string_view);

// The first input byte modulo the entry count picks the reader: with the command readers there are
// 25 entries, so a first byte of 26 gives index 1, the JSONCollectorAI reader; without them there
// are 23, and 26 gives index 3, the FacilityData reader.
constexpr Reader readers[] = {
    read_and_rewrite<JSONCollector>,
    read_and_rewrite<JSONCollectorAI>,
    read_configuration,
    read_and_rewrite<FacilityData>,
    read_and_rewrite<AIFacilityData>,
    read_and_rewrite<RunwayData>,
    read_and_rewrite<StartData>,
    read_and_rewrite<FrequencyData>,
    read_and_rewrite<GateData>,
    read_and_rewrite<NameData>,
    read_and_rewrite<PathData>,
    read_and_rewrite<PointData>,
    read_and_rewrite<ApproachData>,
    read_and_rewrite<ApproachTransitionData>,
    read_and_rewrite<EnrouteTransitionData>,
    read_and_rewrite<RunwayTransitionData>,
    read_and_rewrite<ApproachLegData>,
    read_and_rewrite<FinalApproachLegData>,
    read_and_rewrite<MissedApproachLegData>,
    read_and_rewrite<SidData>,
    read_and_rewrite<StarData>,
    read_and_rewrite<AirplaneData>,
    read_and_rewrite<AiCraftData>,
#ifdef TLVN_FUZZ_COMMANDS
    read_and_rewrite<util_monitor::RequestCommand>,
    read_and_rewrite<util_monitor::FrequencySetCommand>,
#endif
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no selector byte, so there is nothing to run.
    if (size == 0) return 0;
    const Reader reader = readers[data[0] % std::size(readers)];
    // Everything after the selector byte, possibly nothing, is the document.
    reader(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
