#include "tlvn_link/json/result.hpp"

namespace tlvn_link::json {

std::string Error::message() const {
    return description + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

}  // namespace tlvn_link::json
