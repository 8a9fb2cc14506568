// Our own declarations of the SimConnect client API used by tlvn_link and
// TlvnTraffic. Written from the call contracts these programs rely on; the
// names, argument orders, values and packed layouts match the simulator's own
// client library so that either DLL can stand behind the same import table.
#ifndef TLVN_PLATFORM_SIMCONNECT_H
#define TLVN_PLATFORM_SIMCONNECT_H

#include <stdint.h>

#if defined(_WIN32)
#include <windows.h>
#define SIMCONNECT_CALL __stdcall
#else
typedef uint32_t DWORD;
typedef int32_t HRESULT;
typedef void* HANDLE;
typedef void* HWND;
#define SIMCONNECT_CALL
#endif

#if defined(_WIN32) && defined(SIMCONNECT_BUILDING_LIBRARY)
#define SIMCONNECT_EXPORT __declspec(dllexport)
#elif defined(_WIN32)
#define SIMCONNECT_EXPORT __declspec(dllimport)
#else
#define SIMCONNECT_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define SIMCONNECT_EXTERN_C extern "C"
#else
#define SIMCONNECT_EXTERN_C
#endif

#define SIMCONNECTAPI SIMCONNECT_EXTERN_C SIMCONNECT_EXPORT HRESULT SIMCONNECT_CALL

// Results. Every function returns 0 on success.
#define SIMCONNECT_S_OK ((HRESULT)0)
#define SIMCONNECT_E_FAIL ((HRESULT)0x80004005L)

typedef DWORD SIMCONNECT_OBJECT_ID;
typedef DWORD SIMCONNECT_DATA_DEFINITION_ID;
typedef DWORD SIMCONNECT_DATA_REQUEST_ID;
typedef DWORD SIMCONNECT_CLIENT_EVENT_ID;
typedef DWORD SIMCONNECT_NOTIFICATION_GROUP_ID;
typedef DWORD SIMCONNECT_DATA_SET_FLAG;
typedef DWORD SIMCONNECT_DATA_REQUEST_FLAG;

#define SIMCONNECT_UNUSED ((DWORD)0xFFFFFFFFu)
#define SIMCONNECT_OBJECT_ID_USER ((DWORD)0)
#define SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY ((DWORD)0x00000010u)

// Message ids (dwID of SIMCONNECT_RECV).
typedef enum SIMCONNECT_RECV_ID {
    SIMCONNECT_RECV_ID_NULL = 0,
    SIMCONNECT_RECV_ID_EXCEPTION = 1,
    SIMCONNECT_RECV_ID_OPEN = 2,
    SIMCONNECT_RECV_ID_QUIT = 3,
    SIMCONNECT_RECV_ID_EVENT = 4,
    SIMCONNECT_RECV_ID_SIMOBJECT_DATA = 8,
    SIMCONNECT_RECV_ID_SIMOBJECT_DATA_BYTYPE = 9,
    SIMCONNECT_RECV_ID_ASSIGNED_OBJECT_ID = 12,
    SIMCONNECT_RECV_ID_FACILITY_DATA = 28,
    SIMCONNECT_RECV_ID_FACILITY_DATA_END = 29,
    SIMCONNECT_RECV_ID_FORCE_DWORD = 0x7FFFFFFF
} SIMCONNECT_RECV_ID;

// Data types of a data definition entry.
typedef enum SIMCONNECT_DATATYPE {
    SIMCONNECT_DATATYPE_INVALID = 0,
    SIMCONNECT_DATATYPE_INT32 = 1,
    SIMCONNECT_DATATYPE_INT64 = 2,
    SIMCONNECT_DATATYPE_FLOAT32 = 3,
    SIMCONNECT_DATATYPE_FLOAT64 = 4,
    SIMCONNECT_DATATYPE_STRING8 = 5,
    SIMCONNECT_DATATYPE_STRING32 = 6,
    SIMCONNECT_DATATYPE_STRING64 = 7,
    SIMCONNECT_DATATYPE_STRING128 = 8,
    SIMCONNECT_DATATYPE_STRING256 = 9,
    SIMCONNECT_DATATYPE_STRING260 = 10,
    SIMCONNECT_DATATYPE_STRINGV = 11,
    SIMCONNECT_DATATYPE_INITPOSITION = 12,
    SIMCONNECT_DATATYPE_FORCE_DWORD = 0x7FFFFFFF
} SIMCONNECT_DATATYPE;

typedef enum SIMCONNECT_PERIOD {
    SIMCONNECT_PERIOD_NEVER = 0,
    SIMCONNECT_PERIOD_ONCE = 1,
    SIMCONNECT_PERIOD_VISUAL_FRAME = 2,
    SIMCONNECT_PERIOD_SIM_FRAME = 3,
    SIMCONNECT_PERIOD_SECOND = 4,
    SIMCONNECT_PERIOD_FORCE_DWORD = 0x7FFFFFFF
} SIMCONNECT_PERIOD;

// Facility data type of a facility-data message (which block it carries).
typedef enum SIMCONNECT_FACILITY_DATA_TYPE {
    SIMCONNECT_FACILITY_DATA_AIRPORT = 0,
    SIMCONNECT_FACILITY_DATA_RUNWAY = 1,
    SIMCONNECT_FACILITY_DATA_START = 2,
    SIMCONNECT_FACILITY_DATA_FREQUENCY = 3,
    SIMCONNECT_FACILITY_DATA_HELIPAD = 4,
    SIMCONNECT_FACILITY_DATA_APPROACH = 5,
    SIMCONNECT_FACILITY_DATA_APPROACH_TRANSITION = 6,
    SIMCONNECT_FACILITY_DATA_APPROACH_LEG = 7,
    SIMCONNECT_FACILITY_DATA_FINAL_APPROACH_LEG = 8,
    SIMCONNECT_FACILITY_DATA_MISSED_APPROACH_LEG = 9,
    SIMCONNECT_FACILITY_DATA_DEPARTURE = 10,
    SIMCONNECT_FACILITY_DATA_ARRIVAL = 11,
    SIMCONNECT_FACILITY_DATA_RUNWAY_TRANSITION = 12,
    SIMCONNECT_FACILITY_DATA_ENROUTE_TRANSITION = 13,
    SIMCONNECT_FACILITY_DATA_TAXI_POINT = 14,
    SIMCONNECT_FACILITY_DATA_TAXI_PARKING = 15,
    SIMCONNECT_FACILITY_DATA_TAXI_PATH = 16,
    SIMCONNECT_FACILITY_DATA_TAXI_NAME = 17,
    SIMCONNECT_FACILITY_DATA_JETWAY = 18,
    SIMCONNECT_FACILITY_DATA_PAVEMENT = 23,
    SIMCONNECT_FACILITY_DATA_FORCE_DWORD = 0x7FFFFFFF
} SIMCONNECT_FACILITY_DATA_TYPE;

#pragma pack(push, 1)

typedef struct SIMCONNECT_RECV {
    DWORD dwSize;
    DWORD dwVersion;
    DWORD dwID;
} SIMCONNECT_RECV;

typedef struct SIMCONNECT_RECV_EXCEPTION {
    SIMCONNECT_RECV base;
    DWORD dwException;
    DWORD dwSendID;
    DWORD dwIndex;
} SIMCONNECT_RECV_EXCEPTION;

typedef struct SIMCONNECT_RECV_OPEN {
    SIMCONNECT_RECV base;
    char szApplicationName[256];
    DWORD dwApplicationVersionMajor;
    DWORD dwApplicationVersionMinor;
    DWORD dwApplicationBuildMajor;
    DWORD dwApplicationBuildMinor;
    DWORD dwSimConnectVersionMajor;
    DWORD dwSimConnectVersionMinor;
    DWORD dwSimConnectBuildMajor;
    DWORD dwSimConnectBuildMinor;
    DWORD dwReserved1;
    DWORD dwReserved2;
} SIMCONNECT_RECV_OPEN;

typedef struct SIMCONNECT_RECV_QUIT {
    SIMCONNECT_RECV base;
} SIMCONNECT_RECV_QUIT;

// Object data; the data block starts at dwData (offset 40).
typedef struct SIMCONNECT_RECV_SIMOBJECT_DATA {
    SIMCONNECT_RECV base;
    DWORD dwRequestID;
    DWORD dwObjectID;
    DWORD dwDefineID;
    DWORD dwFlags;
    DWORD dwentrynumber;
    DWORD dwoutof;
    DWORD dwDefineCount;
    DWORD dwData;
} SIMCONNECT_RECV_SIMOBJECT_DATA;

typedef SIMCONNECT_RECV_SIMOBJECT_DATA SIMCONNECT_RECV_SIMOBJECT_DATA_BYTYPE;

typedef struct SIMCONNECT_RECV_ASSIGNED_OBJECT_ID {
    SIMCONNECT_RECV base;
    DWORD dwRequestID;
    DWORD dwObjectID;
} SIMCONNECT_RECV_ASSIGNED_OBJECT_ID;

// One block of facility data; the block's fields start at Data (offset 40).
typedef struct SIMCONNECT_RECV_FACILITY_DATA {
    SIMCONNECT_RECV base;
    DWORD UserRequestId;
    DWORD UniqueRequestId;
    DWORD ParentUniqueRequestId;
    DWORD Type;
    DWORD IsListItem;
    DWORD ItemIndex;
    DWORD ListSize;
    DWORD Data;
} SIMCONNECT_RECV_FACILITY_DATA;

typedef struct SIMCONNECT_RECV_FACILITY_DATA_END {
    SIMCONNECT_RECV base;
    DWORD RequestId;
} SIMCONNECT_RECV_FACILITY_DATA_END;

typedef struct SIMCONNECT_DATA_INITPOSITION {
    double Latitude;
    double Longitude;
    double Altitude;
    double Pitch;
    double Bank;
    double Heading;
    DWORD OnGround;
    DWORD Airspeed;
} SIMCONNECT_DATA_INITPOSITION;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(SIMCONNECT_RECV) == 12, "SIMCONNECT_RECV layout");
static_assert(sizeof(SIMCONNECT_RECV_EXCEPTION) == 24, "SIMCONNECT_RECV_EXCEPTION layout");
static_assert(sizeof(SIMCONNECT_RECV_SIMOBJECT_DATA) == 44, "SIMCONNECT_RECV_SIMOBJECT_DATA layout");
static_assert(sizeof(SIMCONNECT_RECV_FACILITY_DATA) == 44, "SIMCONNECT_RECV_FACILITY_DATA layout");
static_assert(sizeof(SIMCONNECT_RECV_ASSIGNED_OBJECT_ID) == 20, "SIMCONNECT_RECV_ASSIGNED_OBJECT_ID layout");
static_assert(sizeof(SIMCONNECT_DATA_INITPOSITION) == 56, "SIMCONNECT_DATA_INITPOSITION layout");
static_assert(sizeof(DWORD) == 4, "DWORD is 32-bit");
#endif

SIMCONNECTAPI SimConnect_Open(HANDLE* phSimConnect, const char* szName, HWND hWnd, DWORD UserEventWin32,
                              HANDLE hEventHandle, DWORD ConfigIndex);
SIMCONNECTAPI SimConnect_Close(HANDLE hSimConnect);
SIMCONNECTAPI SimConnect_GetNextDispatch(HANDLE hSimConnect, SIMCONNECT_RECV** ppData, DWORD* pcbData);
SIMCONNECTAPI SimConnect_AddToDataDefinition(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                             const char* DatumName, const char* UnitsName,
                                             SIMCONNECT_DATATYPE DatumType, float fEpsilon, DWORD DatumID);
SIMCONNECTAPI SimConnect_RequestDataOnSimObject(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID,
                                                SIMCONNECT_DATA_DEFINITION_ID DefineID, SIMCONNECT_OBJECT_ID ObjectID,
                                                SIMCONNECT_PERIOD Period, SIMCONNECT_DATA_REQUEST_FLAG Flags,
                                                DWORD origin, DWORD interval, DWORD limit);
SIMCONNECTAPI SimConnect_SetDataOnSimObject(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                            SIMCONNECT_OBJECT_ID ObjectID, SIMCONNECT_DATA_SET_FLAG Flags,
                                            DWORD ArrayCount, DWORD cbUnitSize, void* pDataSet);
SIMCONNECTAPI SimConnect_TransmitClientEvent(HANDLE hSimConnect, SIMCONNECT_OBJECT_ID ObjectID,
                                             SIMCONNECT_CLIENT_EVENT_ID EventID, DWORD dwData,
                                             SIMCONNECT_NOTIFICATION_GROUP_ID GroupID, DWORD Flags);
SIMCONNECTAPI SimConnect_MapClientEventToSimEvent(HANDLE hSimConnect, SIMCONNECT_CLIENT_EVENT_ID EventID,
                                                  const char* EventName);
SIMCONNECTAPI SimConnect_AddToFacilityDefinition(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                                 const char* FieldName);
SIMCONNECTAPI SimConnect_RequestFacilityData(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                             SIMCONNECT_DATA_REQUEST_ID RequestID, const char* ICAO,
                                             const char* Region);
SIMCONNECTAPI SimConnect_AICreateNonATCAircraft(HANDLE hSimConnect, const char* szContainerTitle,
                                                const char* szTailNumber, SIMCONNECT_DATA_INITPOSITION InitPos,
                                                SIMCONNECT_DATA_REQUEST_ID RequestID);
SIMCONNECTAPI SimConnect_AICreateParkedATCAircraft(HANDLE hSimConnect, const char* szContainerTitle,
                                                   const char* szTailNumber, const char* szAirportID,
                                                   SIMCONNECT_DATA_REQUEST_ID RequestID);
SIMCONNECTAPI SimConnect_AICreateSimulatedObject(HANDLE hSimConnect, const char* szContainerTitle,
                                                 SIMCONNECT_DATA_INITPOSITION InitPos,
                                                 SIMCONNECT_DATA_REQUEST_ID RequestID);
SIMCONNECTAPI SimConnect_AIReleaseControl(HANDLE hSimConnect, SIMCONNECT_OBJECT_ID ObjectID,
                                          SIMCONNECT_DATA_REQUEST_ID RequestID);
SIMCONNECTAPI SimConnect_AIRemoveObject(HANDLE hSimConnect, SIMCONNECT_OBJECT_ID ObjectID,
                                        SIMCONNECT_DATA_REQUEST_ID RequestID);

#endif
