// The empty class, function and variable that the export table carries.
#include <TlvnTraffic.h>

int nTlvnTraffic = 0;

int fnTlvnTraffic() { return 0; }

CTlvnTraffic::CTlvnTraffic() = default;

CTlvnTraffic& CTlvnTraffic::operator=(CTlvnTraffic&&) { return *this; }

CTlvnTraffic& CTlvnTraffic::operator=(const CTlvnTraffic&) { return *this; }
