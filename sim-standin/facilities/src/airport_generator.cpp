// A large synthetic airport: a square taxiway grid whose first row is the
// main runway, gates hanging off the grid, and a few of everything else.
#include <array>
#include <cmath>
#include <string>

#include "generated_procedures.hpp"
#include "sim_standin/facilities.hpp"

namespace sim_standin {
namespace {

using nlohmann::json;

// The airport reference point; runway and start positions are drawn near it, and grid offsets are
// measured from it.
constexpr double kLatitude = 46.25;
constexpr double kLongitude = 7.75;
constexpr double kElevation = 410.0;
constexpr double kCell = 60.0;  // grid spacing, metres

// Path type codes: 1 taxiway, 2 runway, 3 parking (end is a gate index);
// 4 and 5 appear now and then, and 5 is one the taxi graph leaves out.
enum PathType : std::uint32_t { Taxi = 1, RunwayPath = 2, Parking = 3, Path4 = 4, Path5 = 5 };

struct RunwayLayout {
    int primary;
    int secondary;
    double heading;
    double length;
};

constexpr std::array kRunways{
    RunwayLayout{9, 27, 90.0, 3600.0},
    RunwayLayout{14, 32, 140.0, 2500.0},
    RunwayLayout{4, 22, 40.0, 1800.0},
};

constexpr std::array kPavementGroups{
    "primary_blastpad_",    "secondary_blastpad_", "primary_threshold_",
    "secondary_threshold_", "primary_overrun_",    "secondary_overrun_",
};

// Rows get letters (A, B, ..., Z, AA, ...), columns "T" and a number.
std::string row_name(std::size_t row) {
    std::string name;
    // Bijective base 26: row 0 gives "A", 25 gives "Z", and 26 becomes 27, giving "A" then row 1
    // giving "A" again, so "AA".
    for (++row; row > 0; row = (row - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (row - 1) % 26));
    return name;
}

json runways(GeneratorRandom& random) {
    json list = json::array();
    for (std::size_t i = 0; i < kRunways.size(); ++i) {
        const auto& layout = kRunways[i];
        // Only the first runway gets an ILS ident, for example "IGN9"; the others get an empty
        // string.
        json runway = {{"latitude", random.around(kLatitude, 0.01)},
                       {"longitude", random.around(kLongitude, 0.01)},
                       {"altitude", kElevation},
                       {"heading", layout.heading},
                       {"length", layout.length},
                       {"width", 45.0},
                       {"pattern_altitude", 300.0},
                       {"surface", 4},
                       {"primary_number", layout.primary},
                       {"primary_designator", 0},
                       {"secondary_number", layout.secondary},
                       {"secondary_designator", 0},
                       {"primary_ils_icao", i == 0 ? "IGN" + std::to_string(layout.primary) : ""}};
        for (std::size_t g = 0; g < kPavementGroups.size(); ++g) {
            const std::string group = kPavementGroups[g];
            // Presence cycles with the runway index: runway 0 drops groups 0 and 3, runway 1 drops
            // 2 and 5, and runway 2 drops 1 and 4; a present group g is 60 + 10g metres long, so
            // primary_threshold_ is 80.
            const bool present = (g + i) % 3 != 0;
            runway[group + "length"] = present ? 60.0 + 10.0 * static_cast<double>(g) : 0.0;
            runway[group + "width"] = present ? 45.0 : 0.0;
            runway[group + "enable"] = present ? 1 : 0;
        }
        list.push_back(std::move(runway));
    }
    return list;
}

// Pushes a primary start and a secondary start per runway, which matches num_starts = 2 × runways
// in the header.
json starts(GeneratorRandom& random) {
    json list = json::array();
    for (const auto& layout : kRunways)
        for (const int number : {layout.primary, layout.secondary})
            list.push_back({{"latitude", random.around(kLatitude, 0.01)},
                            {"longitude", random.around(kLongitude, 0.01)},
                            {"altitude", kElevation},
                            {"number", number},
                            {"designator", 0}});
    return list;
}

json frequencies() {
    struct Station {
        std::uint32_t type;
        int hertz;
        const char* name;
    };
    constexpr std::array stations{
        Station{1, 128525000, "GENERATED ATIS"},      Station{5, 121900000, "GENERATED GROUND"},
        Station{6, 118300000, "GENERATED TOWER"},     Station{9, 124700000, "GENERATED APPROACH"},
        Station{11, 121650000, "GENERATED DELIVERY"},
    };
    json list = json::array();
    for (const auto& s : stations)
        list.push_back({{"frequency_type", s.type}, {"frequency", s.hertz}, {"name", s.name}});
    return list;
}

// The taxi network: every path but the parking ones takes the next edge of a
// side x side grid, horizontal edges row by row first, then vertical ones.
class TaxiNetwork {
public:
    // Sized so that the 2·side·(side−1) grid edges outnumber the requested paths: 100 paths gives
    // ceil(sqrt(50)) + 2 = 10, so 180 edges for the 90 grid paths.
    explicit TaxiNetwork(std::size_t paths)
        : side_(static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(paths) / 2.0))) + 2) {}

    void build(std::size_t paths, GeneratorRandom& random, json& dump) {
        json points = json::array();
        for (std::size_t r = 0; r < side_; ++r)
            for (std::size_t c = 0; c < side_; ++c)
                points.push_back({{"point_type", r == 1 ? 2 : 1},
                                  {"orientation", 0},
                                  {"bias_x", static_cast<double>(c) * kCell},
                                  {"bias_z", static_cast<double>(r) * kCell}});
        json names = json::array();
        // Rows take name indices 0 to side−1 and columns take side to 2·side−1; grid_path and
        // parking_path index into this order.
        for (std::size_t r = 0; r < side_; ++r) names.push_back({{"name", row_name(r)}});
        for (std::size_t c = 0; c < side_; ++c)
            names.push_back({{"name", std::string("T").append(std::to_string(c + 1))}});

        json gates = json::array();
        json list = json::array();
        std::size_t edge = 0;
        for (std::size_t i = 0; i < paths; ++i) {
            // Paths 9, 19, 29 and so on are parking paths; the others use consecutive grid edges,
            // so edge numbers skip nothing.
            if (i % 10 == 9)
                list.push_back(parking_path(i, gates, random));
            else
                list.push_back(grid_path(i, edge++));
        }
        dump["taxi_points"] = std::move(points);
        dump["taxi_names"] = std::move(names);
        dump["gates"] = std::move(gates);
        dump["taxi_paths"] = std::move(list);
    }

    std::size_t point_count() const { return side_ * side_; }

private:
    // With side 10, edge 12 is horizontal, in row 1 at column 3, from point 13 to point 14, and
    // named "B"; edge 95 is vertical, e = 5, from point 5 to point 15, and named index 15, "T6".
    json grid_path(std::size_t i, std::size_t edge) const {
        const std::size_t horizontal = side_ * (side_ - 1);
        std::size_t from, to, name;
        if (edge < horizontal) {
            const std::size_t r = edge / (side_ - 1), c = edge % (side_ - 1);
            from = r * side_ + c;
            to = from + 1;
            name = r;
        } else {
            const std::size_t e = edge - horizontal, r = e / side_, c = e % side_;
            from = r * side_ + c;
            to = from + side_;
            name = side_ + c;
        }
        // Only the first side−1 horizontal edges, the whole of row 0, lie on runway 9.
        const bool on_runway = edge < side_ - 1;
        std::uint32_t type = on_runway ? RunwayPath : Taxi;
        // Residues 7 and 33 never meet the parking residue 9 mod 10, so types 4 and 5 replace only
        // grid taxi paths.
        if (!on_runway && i % 50 == 7) type = Path4;
        if (!on_runway && i % 50 == 33) type = Path5;
        return path(type, on_runway ? kRunways[0].primary : 0, from, to, name, on_runway ? 45.0 : 23.0);
    }

    json parking_path(std::size_t i, json& gates, GeneratorRandom& random) const {
        // Parking paths start 7 points apart, wrapping at the point count: i = 9, 19 and 29 give
        // points 0, 7 and 14.
        const std::size_t point = (i / 10 * 7) % point_count();
        // The path's end is this gate's index in gates, taken before the push, not a taxi point.
        const std::size_t gate = gates.size();
        // The gate sits 20 m across and 25 m along from its grid point.
        const double x = static_cast<double>(point % side_) * kCell + 20.0;
        const double z = static_cast<double>(point / side_) * kCell + 25.0;
        gates.push_back({{"gate_type", 1 + gate % 5},
                         {"name", 1 + gate % 12},
                         {"suffix", gate % 3},
                         {"number", gate + 1},
                         {"orientation", static_cast<int>(gate % 2)},
                         {"heading", random.around(180.0, 180.0)},
                         {"radius", 18.0 + static_cast<double>(gate % 4) * 6.0},
                         {"bias_x", x},
                         {"bias_z", z}});
        return path(Parking, 0, point, gate, point / side_, 15.0);
    }

    static json path(std::uint32_t type, int runway, std::size_t start, std::size_t end, std::size_t name,
                     double width) {
        return {{"path_type", type}, {"runway_number", runway}, {"runway_designator", 0}, {"start", start},
                {"end", end},        {"name_index", name},      {"path_width", width}};
    }

    std::size_t side_;
};

}  // namespace

// Each part draws from the one GeneratorRandom in turn: gates, then runways, starts, approaches,
// SIDs and STARs. Reordering these calls changes what each part gets for a given seed.
json generate_airport(std::size_t taxi_paths, const std::string& icao, std::uint32_t seed) {
    GeneratorRandom random(seed);
    json dump = json::object();
    // The network is built before the header because num_taxi_points needs its side; build pushes
    // exactly taxi_paths paths, matching num_taxi_paths.
    TaxiNetwork network(taxi_paths);
    network.build(taxi_paths, random, dump);
    dump["airport"] = {{"latitude", kLatitude},
                       {"longitude", kLongitude},
                       {"altitude", kElevation},
                       {"num_runways", kRunways.size()},
                       {"num_starts", kRunways.size() * 2},
                       {"num_taxi_points", network.point_count()},
                       {"num_taxi_paths", taxi_paths},
                       {"name64", "Generated Field " + icao},
                       {"icao", icao},
                       {"region", "ZZ"},
                       {"magvar", 2.5}};
    dump["runways"] = runways(random);
    dump["starts"] = starts(random);
    dump["frequencies"] = frequencies();
    // Procedures are laid out around runway 9, the runway that row 0 of the grid lies on.
    const ProcedureSite site{kLatitude, kLongitude, kRunways[0].primary};
    dump["approaches"] = generated_approaches(random, site);
    dump["sids"] = generated_procedures(random, site, "SID");
    dump["stars"] = generated_procedures(random, site, "STR");
    dump["pavment_state"] = "PrimaryBlastPad";
    return dump;
}

}  // namespace sim_standin
