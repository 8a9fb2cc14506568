// Facility side of the simulator stand-in: facility definitions built from
// OPEN/CLOSE/field texts, the fixture airports, and the facility-data
// messages that answer a facility request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim_standin {

using MessageBytes = std::vector<std::uint8_t>;

// One facility definition as the client builds it, one text at a time.
class FacilityDefinition {
public:
    // Adds one "OPEN X", "CLOSE X" or field text. Returns false when the text
    // breaks the grammar or names a field the open block does not have; the
    // definition is left as it was.
    bool add(std::string_view text);

    struct Impl;
    FacilityDefinition();
    ~FacilityDefinition();
    FacilityDefinition(FacilityDefinition&&) noexcept;
    FacilityDefinition& operator=(FacilityDefinition&&) noexcept;

private:
    friend std::vector<MessageBytes> facility_messages(const FacilityDefinition&, const nlohmann::json&, std::uint32_t,
                                                       std::uint32_t&);
    std::unique_ptr<Impl> impl_;
};

// Airports in the raw collected-airport dump form, found by ICAO code.
class AirportLibrary {
public:
    // Throws std::runtime_error for a document without an airport header.
    void add(nlohmann::json airport_dump);
    // Adds every *.json file of the folder.
    void load_directory(const std::filesystem::path& folder);
    // Null when the airport is not known.
    const nlohmann::json* find(std::string_view icao) const;
    std::vector<std::string> icao_codes() const;

private:
    std::map<std::string, nlohmann::json, std::less<>> airports_;
};

// The facility-data messages (complete records, header included) answering
// one request for the airport under the definition, in definition order and
// nesting; the end message is not among them. next_unique_id numbers the
// messages across requests of one connection.
std::vector<MessageBytes> facility_messages(const FacilityDefinition& definition, const nlohmann::json& airport,
                                            std::uint32_t request_id, std::uint32_t& next_unique_id);

// The end-of-facility-data message for a request.
MessageBytes facility_end_message(std::uint32_t request_id);

// A synthetic airport with the given number of taxi paths, in the dump form.
nlohmann::json generate_airport(std::size_t taxi_paths, const std::string& icao = "ZZGN", std::uint32_t seed = 1);

}  // namespace sim_standin
