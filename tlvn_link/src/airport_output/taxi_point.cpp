/*
 * Writes a taxi network as a JSON array, one point per kept node. Each node's edges, taken from
 * its first_edge/edge_count range, become that point's connections. Ids are looked up by creation
 * index, because merging compacts nodes but leaves ids untouched.
 */
#include "tlvn_link/airport_output/taxi_point.hpp"

#include "tlvn_link/airport_output/taxi_network_json.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/uuid/uuid.hpp"

namespace tlvn_link::json {

// One TaxiPoint filled per node and written through its own field table; its
// texts keep their buffers from node to node.
void Codec<airport_output::TaxiNetwork>::write(Writer& w, const airport_output::TaxiNetwork& network) {
    // Clears the text and then appends the id, so the buffer is reused each time.
    const auto set_id = [&network](std::string& text, std::uint32_t creation) {
        text.clear();
        uuid::append_uuid_text(text, network.ids[creation]);
    };
    airport_output::TaxiPoint point;
    w.begin_array();
    for (const airport_output::TaxiNode& node : network.nodes) {
        set_id(point.guid, node.creation);
        point.isTerminus = node.isTerminus;
        point.pointType = node.pointType;
        point.orientation = node.orientation;
        point.biasX = node.biasX;
        point.biasZ = node.biasZ;
        // Resizing reuses the previous node's connection strings; entries past edge_count are
        // dropped.
        point.connections.resize(node.edge_count);
        for (std::uint32_t e = 0; e < node.edge_count; ++e) {
            const airport_output::TaxiEdge& edge = network.edges[node.first_edge + e];
            airport_output::TaxiConnection& connection = point.connections[e];
            connection.icao.assign(edge.name);
            connection.isGate = edge.isGate;
            connection.widthFeet = edge.widthFeet;
            connection.pathType = edge.pathType;
            // Edge targets are creation indices, which is the same key that ids uses.
            set_id(connection.taxiPointGuid, edge.target);
        }
        write_value(w, point);
        w.piece_point();
    }
    w.end_array();
}

}  // namespace tlvn_link::json
