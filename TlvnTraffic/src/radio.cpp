// Radio exports: frequencies in Hz go out as the event data unchanged.
#include <TlvnTraffic.h>

#include <cstdint>

#include "send.hpp"

using namespace tlvn_traffic;

namespace {

// The plain exports tune object 0, the decorated ones object 1.
constexpr std::uint32_t plain_radio_object = 0;
constexpr std::uint32_t decorated_radio_object = 1;

std::uint32_t hz(int frequency) { return static_cast<std::uint32_t>(frequency); }

}  // namespace

extern "C" int updateCom1withSwap(unsigned int frequency) {
    return transmit_two_events(plain_radio_object, EVENT_COM_STBY_RADIO_SET_HZ, frequency, EVENT_COM1_RADIO_SWAP, 0);
}

extern "C" int updateCom1Direct(unsigned int standbyFrequency, unsigned int activeFrequency) {
    return transmit_two_events(plain_radio_object, EVENT_COM_STBY_RADIO_SET_HZ, standbyFrequency,
                               EVENT_COM_RADIO_SET_HZ, activeFrequency);
}

extern "C" int updateCom2(unsigned int frequency) {
    return transmit_two_events(plain_radio_object, EVENT_COM2_STBY_RADIO_SET_HZ, frequency, EVENT_COM2_RADIO_SWAP,
                               0);
}

int updateCom1MSFS2020(int frequency) {
    return transmit_two_events(decorated_radio_object, EVENT_COM_STBY_RADIO_SET_HZ, hz(frequency),
                               EVENT_COM1_RADIO_SWAP, 0);
}

int updateCom1A380(int frequency) {
    return transmit_event(decorated_radio_object, EVENT_COM_RADIO_SET_HZ, hz(frequency));
}

int updateCom2MSFS2020(int frequency) {
    return transmit_two_events(decorated_radio_object, EVENT_COM2_STBY_RADIO_SET_HZ, hz(frequency),
                               EVENT_COM2_RADIO_SWAP, 0);
}
