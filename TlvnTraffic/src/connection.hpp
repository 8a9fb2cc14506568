// The library's one SimConnect connection.
#pragma once

#include <SimConnect.h>

namespace tlvn_traffic {

// Null whenever no connection is open, so that no export hands a closed
// handle to SimConnect.
extern HANDLE hSimConnect;

inline bool failed(HRESULT hr) { return hr < 0; }

}  // namespace tlvn_traffic
