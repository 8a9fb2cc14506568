// Public interface of the AI traffic library: the exports of TlvnTraffic.
// Every entry is a plain C export except those declared under C++ linkage
// at the end, which the Windows export table carries under Microsoft-decorated
// names.
#ifndef TLVN_TRAFFIC_H
#define TLVN_TRAFFIC_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(_WIN32)
// The module-definition file decides what the DLL exports.
#if defined(TLVN_TRAFFIC_BUILDING)
#define TLVN_TRAFFIC_API
#else
// Callers outside the library build import each entry from the DLL. Inside the build the macro
// stays empty, because the module-definition file names the exports.
#define TLVN_TRAFFIC_API __declspec(dllimport)
#endif
#else
// Elsewhere the entries keep default visibility, so a shared-object build exports them.
#define TLVN_TRAFFIC_API __attribute__((visibility("default")))
#endif

#pragma pack(push, 1)

// Data block of the user-aircraft definition, returned by getAircraftData.
typedef struct UserAircraftData {
    // Filled field by field from the user-aircraft definition entries, in the same order. Latitude
    // and longitude are in degrees.
    double latitude;
    double longitude;
    // Calibrated indicated altitude in feet. The pressure altitude below is also in feet.
    double indicatedAltitude;
    double pressureAltitude;
    // True and magnetic headings, both in degrees.
    double headingTrue;
    double headingMagnetic;
    // Active COM frequencies in MHz, unlike the Hz that the radio exports take.
    double com1ActiveFrequency;
    double com2ActiveFrequency;
    // Read as a double, while TransponderBlock writes the code as a 32-bit integer.
    double transponderCode;
    // Airspeed and ground velocity are in knots. Ground altitude is in feet.
    double indicatedAirspeed;
    double groundVelocity;
    double groundAltitude;
    // Zulu time in seconds.
    double zuluTime;
    // These four 32-bit integers sit between doubles. Under pack(1) no padding follows them, and
    // the 136-byte size depends on that.
    int32_t zuluDayOfWeek;
    int32_t timeOfDay;
    int32_t cameraState;
    int32_t simOnGround;
    // Wing span and absolute time are requested with an empty units string.
    double wingSpan;
    double absoluteTime;
} UserAircraftData;

// Data block of the airport-data definition, returned by getAirportData.
typedef struct AirportData {
    // Filled from the airport-data definition for the object named in the message. Ground altitude
    // is in feet, wind direction in degrees, wind velocity in knots and pressure in hectopascals.
    double groundAltitude;
    double windDirection;
    double windVelocity;
    double barometerPressure;
} AirportData;

#pragma pack(pop)

#ifdef __cplusplus
// 13 doubles, then 4 int32, then 2 more doubles gives 15 × 8 + 4 × 4 = 136 bytes. That size holds
// only with the pack(1) above, and blocks.hpp checks the same size against the definition table.
static_assert(sizeof(UserAircraftData) == 136, "UserAircraftData is the 136-byte data block");
// Four doubles, 4 × 8 = 32 bytes.
static_assert(sizeof(AirportData) == 32, "AirportData is the 32-byte data block");
extern "C" {
#endif

// Connection and registrations.
TLVN_TRAFFIC_API int openSimConnect(void);
// Returns -1 when no connection is open or when SimConnect_Close fails. In both cases the handle
// is cleared.
TLVN_TRAFFIC_API int closeSimConnect(void);
// Adds the initial-position definition, which openSimConnect leaves out, and returns -1 without an
// open connection. updateAircraftGround writes through that definition, so it depends on this
// call.
TLVN_TRAFFIC_API int registerDataDefinition(void);

// Dispatch, assigned object ids and read-back.
TLVN_TRAFFIC_API int getNextDispatch(void);
// Returns the object id assigned to a creation request in 1..1000 and clears it, so a second call
// gives 0. A result of 0 also means the id has not arrived yet or the request id is out of range.
TLVN_TRAFFIC_API int getRegisteredObjectId(int requestId);
TLVN_TRAFFIC_API UserAircraftData getAircraftData(void);
// Airport data arrives per object id through getNextDispatch, and removeAircraft does not erase
// it.
TLVN_TRAFFIC_API AirportData getAirportData(unsigned int objectId);
// Ground-altitude values arrive through getNextDispatch from the PLANE ALT ABOVE GROUND MINUS CG
// datum in feet, and removeAircraft erases them.
TLVN_TRAFFIC_API double getGroundAlt(unsigned int objectId);
// Plane-altitude values come from PLANE ALTITUDE in feet, and removeAircraft erases them as well.
TLVN_TRAFFIC_API double getPlaneAlt(unsigned int objectId);

// Creation (0, or -1 on failure) and removal (0, or 1 on failure).
TLVN_TRAFFIC_API int injectAircraft(int requestId, const char* containerTitle, const char* tailNumber, double altitude,
                                    double latitude, double longitude, double heading, double pitch, double bank,
                                    int airspeed, bool onGround);
// The object id is not returned here. It arrives later through getNextDispatch under requestId.
TLVN_TRAFFIC_API int injectObject(int requestId, const char* containerTitle, double latitude, double longitude,
                                  double heading);
// As with the other creations, the parked aircraft's id comes back through getNextDispatch and
// getRegisteredObjectId.
TLVN_TRAFFIC_API int injectStaticAircraft(int requestId, const char* containerTitle, const char* tailNumber,
                                          const char* airportId);
// The object's altitude caches are erased only after SimConnect accepts the removal.
TLVN_TRAFFIC_API int removeAircraft(unsigned int objectId);

// Data writes (0, or 1 on failure).
TLVN_TRAFFIC_API int updateAircraft(unsigned int objectId, double altitude, double latitude, double longitude,
                                    double heading, double pitch, double bank, double airspeed);
// The altitude here is height above ground, unlike the altitude that updateAircraft takes.
TLVN_TRAFFIC_API int updateAircraftGroundAlternate(unsigned int objectId, double latitude, double longitude,
                                                   double heading, double airspeed, double altitudeAboveGround,
                                                   double pitch);
// N1, N2 and throttle lever positions are percentages.
TLVN_TRAFFIC_API int updateEngines(unsigned int objectId, double n1Engine1, double n1Engine2, double n2Engine1,
                                   double n2Engine2, double throttle1, double throttle2);
// The single aileron value is written to both the left and right ailerons. Deflections are in
// degrees.
TLVN_TRAFFIC_API int updateFlightControls(unsigned int objectId, float rudder, float elevator, float aileron);
TLVN_TRAFFIC_API int forceGearDown(unsigned int objectId);
// Writes -2000 pounds of jet thrust, to engine 1 only.
TLVN_TRAFFIC_API int setReversersOn(unsigned int objectId);
// Height above ground in feet.
TLVN_TRAFFIC_API int forceAltitude(unsigned int objectId, double altitudeAboveGround);
TLVN_TRAFFIC_API int forcePitch(unsigned int objectId, double pitch);
TLVN_TRAFFIC_API int updateAircraftGround(unsigned int objectId, double latitude, double longitude, double heading,
                                          double airspeed);
// An engine of 2, 3 or 4 selects that engine, and any other value acts on engine 1. Object 0
// returns 0 without writing anything.
TLVN_TRAFFIC_API int setEngineState(unsigned int objectId, int engine, bool on);
TLVN_TRAFFIC_API int updateXPNDR(unsigned int objectId, const char* code, bool on);

// Client events with data 1 (0, or 1 on failure).
TLVN_TRAFFIC_API int setGearUp(unsigned int objectId);
TLVN_TRAFFIC_API int setGearDown(unsigned int objectId);
TLVN_TRAFFIC_API int setThrottle10(unsigned int objectId);
TLVN_TRAFFIC_API int setThrottle40(unsigned int objectId);
TLVN_TRAFFIC_API int setThrottle90(unsigned int objectId);
TLVN_TRAFFIC_API int setThrottle100(unsigned int objectId);
TLVN_TRAFFIC_API int setSpoilersOn(unsigned int objectId);
TLVN_TRAFFIC_API int setSpoilersOff(unsigned int objectId);
TLVN_TRAFFIC_API int setFlaps(unsigned int objectId);
TLVN_TRAFFIC_API int retractFlaps(unsigned int objectId);
TLVN_TRAFFIC_API int setEngineShutdown(unsigned int objectId);
TLVN_TRAFFIC_API int setBaro(unsigned int objectId);

// Client events whose data is the flag (0, or 1 on failure).
TLVN_TRAFFIC_API int setNavLights(unsigned int objectId, bool on);
// The flag is sent as the event data: 1 for on, 0 for off.
TLVN_TRAFFIC_API int setLandingLights(unsigned int objectId, bool on);
TLVN_TRAFFIC_API int setTaxiLights(unsigned int objectId, bool on);
TLVN_TRAFFIC_API int setBeaconLights(unsigned int objectId, bool on);
TLVN_TRAFFIC_API int setStrobeLights(unsigned int objectId, bool on);
TLVN_TRAFFIC_API int setFreezeAIAltitude(unsigned int objectId, bool on);
TLVN_TRAFFIC_API int setFreezeAIAttitude(unsigned int objectId, bool on);
// Sends the attitude-freeze and altitude-freeze events with the same flag.
TLVN_TRAFFIC_API int setFreezeAIControl(unsigned int objectId, bool on);

// Radios, frequencies in Hz (0, or 1 on failure).
TLVN_TRAFFIC_API int updateCom1withSwap(unsigned int frequency);
TLVN_TRAFFIC_API int updateCom1Direct(unsigned int standbyFrequency, unsigned int activeFrequency);
TLVN_TRAFFIC_API int updateCom2(unsigned int frequency);

#ifdef __cplusplus
}

// Entries with C++ linkage (decorated names in the Windows export table).
class CTlvnTraffic {
public:
    // The constructor and both assignments are exported. The copy constructor is defaulted inline
    // and is not exported.
    TLVN_TRAFFIC_API CTlvnTraffic();
    CTlvnTraffic(const CTlvnTraffic&) = default;
    TLVN_TRAFFIC_API CTlvnTraffic& operator=(CTlvnTraffic&&);
    TLVN_TRAFFIC_API CTlvnTraffic& operator=(const CTlvnTraffic&);
};

TLVN_TRAFFIC_API extern int nTlvnTraffic;
TLVN_TRAFFIC_API int fnTlvnTraffic();
// Sends the engine auto-start event with data 1. The id is a signed int here, unlike in the C
// exports.
TLVN_TRAFFIC_API int setEngineStartup(int objectId);
TLVN_TRAFFIC_API int updateCom1A380(int frequency);
TLVN_TRAFFIC_API int updateCom1MSFS2020(int frequency);
TLVN_TRAFFIC_API int updateCom2MSFS2020(int frequency);
#endif

#endif
