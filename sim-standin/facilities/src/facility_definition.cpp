// Placeholder until the facility interpreter lands.
#include "sim_standin/facilities.hpp"

namespace sim_standin {

struct FacilityDefinition::Impl {};
FacilityDefinition::FacilityDefinition() : impl_(std::make_unique<Impl>()) {}
FacilityDefinition::~FacilityDefinition() = default;
FacilityDefinition::FacilityDefinition(FacilityDefinition&&) noexcept = default;
FacilityDefinition& FacilityDefinition::operator=(FacilityDefinition&&) noexcept = default;
bool FacilityDefinition::add(std::string_view) { return true; }

void AirportLibrary::add(nlohmann::json) {}
void AirportLibrary::load_directory(const std::filesystem::path&) {}
const nlohmann::json* AirportLibrary::find(std::string_view) const { return nullptr; }
std::vector<std::string> AirportLibrary::icao_codes() const { return {}; }

std::vector<MessageBytes> facility_messages(const FacilityDefinition&, const nlohmann::json&, std::uint32_t,
                                            std::uint32_t&) {
    return {};
}
MessageBytes facility_end_message(std::uint32_t) { return {}; }
nlohmann::json generate_airport(std::size_t, const std::string&, std::uint32_t) { return {}; }

}  // namespace sim_standin
