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

struct Radio {
    ClientEvent setStandby;
    ClientEvent swap;
};
constexpr Radio com1{EVENT_COM_STBY_RADIO_SET_HZ, EVENT_COM1_RADIO_SWAP};
constexpr Radio com2{EVENT_COM2_STBY_RADIO_SET_HZ, EVENT_COM2_RADIO_SWAP};

// Tunes the standby frequency, then swaps it into the active one.
int tune_and_swap(std::uint32_t object, const Radio& radio, std::uint32_t frequency) {
    return transmit_two_events(object, radio.setStandby, frequency, radio.swap, 0);
}

}  // namespace

extern "C" int updateCom1withSwap(unsigned int frequency) { return tune_and_swap(plain_radio_object, com1, frequency); }

extern "C" int updateCom1Direct(unsigned int standbyFrequency, unsigned int activeFrequency) {
    return transmit_two_events(plain_radio_object, com1.setStandby, standbyFrequency, EVENT_COM_RADIO_SET_HZ,
                               activeFrequency);
}

extern "C" int updateCom2(unsigned int frequency) { return tune_and_swap(plain_radio_object, com2, frequency); }

int updateCom1MSFS2020(int frequency) { return tune_and_swap(decorated_radio_object, com1, hz(frequency)); }

int updateCom1A380(int frequency) {
    return transmit_event(decorated_radio_object, EVENT_COM_RADIO_SET_HZ, hz(frequency));
}

int updateCom2MSFS2020(int frequency) { return tune_and_swap(decorated_radio_object, com2, hz(frequency)); }
