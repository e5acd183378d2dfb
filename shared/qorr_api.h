/* The two feed libraries the programs call: QorrCoreAS1 (bar data, QORR_BDClient_*)
   and QorrCoreASR1 (streaming, QORR_SClient_*). C calling convention, texts are
   NUL-terminated single-byte strings. */
#ifndef PVLK_QORR_API_H
#define PVLK_QORR_API_H

#include <stdint.h>

#include "feed_records.h"

#ifdef _WIN32
/* The functions and QORR_CALLBACK both use this convention, so a callback declared with QORR_CALL
   matches the pointer type the libraries take. */
#define QORR_CALL __cdecl
#ifdef QORR_BUILDING_LIBRARY
/* Defined only while a library itself is compiled, so its functions are exported; the programs get
   the import form below. */
#define QORR_API __declspec(dllexport)
#else
/* The programs import the functions from the libraries' DLLs. */
#define QORR_API __declspec(dllimport)
#endif
#else
#define QORR_CALL
#define QORR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* int callback(kind, code, a3, symbol, a5, data), called on a thread of the library. */
typedef int(QORR_CALL* QORR_CALLBACK)(int kind, int code, intptr_t a3, const char* symbol, intptr_t a5, void* data);

/* Callback kinds. */
enum { QORR_KIND_STREAM_DATA = 1, QORR_KIND_ADMIN = 3, QORR_KIND_BAR_DATA = 6 };

/* Administrative codes (kind 3). */
enum {
    /* These arrive as `code` with kind QORR_KIND_ADMIN; the numbering has gaps and must keep the
       library's values, so nothing here may be renumbered. */
    QORR_QZX_READY = 1,
    QORR_QZX_DISCONNECT = 2,
    QORR_QZX_BADUSER = 3,
    QORR_QZX_BADPASSWORD = 4,
    QORR_QZX_DUPLICATEUSER = 5,
    QORR_QZX_DUPLICATEAPP = 6,
    QORR_QZX_BADAPP = 7,
    QORR_QZX_CONNECTIONESTABLISH = 11,
    QORR_QZX_CONNECTIONERROR = 12,
    QORR_QZX_SLAVERETRYCONNECTION = 20,
    QORR_QZX_SLAVERECONNECT = 21,
    QORR_QZX_CORESTART = 26,
    QORR_QZX_CORESTOP = 27,
    QORR_QZX_MIDNIGHTROLL = 28
};

/* Bar-data codes (kind 6). */
enum { QORR_BD_BARDATAINFO = 1, QORR_BD_DATENOTICE = 2, QORR_BD_SYMBOLERROR = -1 };

/* Streaming codes (kind 1). */
enum {
    /* These arrive as `code` with kind QORR_KIND_STREAM_DATA; each error code of an interest
       change is its success code plus 2 (50 to 52, 51 to 53). */
    QORR_SS_TRADE = 4,
    QORR_SS_INITSPIN = 25,
    QORR_SS_SYMRESET = 28,
    QORR_SS_INTERESTSET = 50,
    QORR_SS_INTERESTDEL = 51,
    QORR_SS_INTERESTSETERROR = 52,
    QORR_SS_INTERESTDELERROR = 53,
    QORR_SS_INTERESTSETINC = 55,
    QORR_SS_INTERESTDELDEC = 56,
    QORR_SS_SIMSYMLIMITERROR = 57
};

/* Bar-data library QorrCoreAS1. */
QORR_API int QORR_CALL QORR_BDClient_SetParms(const char* host, int port, const char* user, const char* password,
                                              const char* application);
QORR_API int QORR_CALL QORR_BDClient_Init(void);
QORR_API int QORR_CALL QORR_BDClient_SetCallback(QORR_CALLBACK callback);
QORR_API int QORR_CALL QORR_BDClient_Start(void);
/* The request goes in as a HistoryRequest from feed_records.h, and blocks come back as
   BarDataBlock, the type DeleteBarData takes. */
QORR_API int QORR_CALL QORR_BDClient_GetBarData(HistoryRequest* request, int a2, int a3);
QORR_API int QORR_CALL QORR_BDClient_DeleteBarData(BarDataBlock* block);
QORR_API int QORR_CALL QORR_BDClient_SendHeartbeat(void);
QORR_API int QORR_CALL QORR_BDClient_Stop(void);
QORR_API int QORR_CALL QORR_BDClient_ShutDown(void);
/* Ours, for tests: delivered blocks not released yet. */
QORR_API int QORR_CALL QORR_BDClient_OutstandingBlocks(void);

/* Streaming library QorrCoreASR1. */
QORR_API int QORR_CALL QORR_SClient_SetParms(const char* host, int port, const char* user, const char* password,
                                             const char* application);
/* Unlike the bar-data Init, this one takes two arguments. */
QORR_API int QORR_CALL QORR_SClient_Init(int a1, int a2);
QORR_API int QORR_CALL QORR_SClient_SetDPakControl(int on);
QORR_API int QORR_CALL QORR_SClient_SetCallback(QORR_CALLBACK callback);
QORR_API int QORR_CALL QORR_SClient_SetGlobalListenFlag(int on);
QORR_API int QORR_CALL QORR_SClient_Start(void);
/* Interest is set and deleted by symbol, a NUL-terminated single-byte string like every text here. */
QORR_API int QORR_CALL QORR_SClient_SetInterest(const char* symbol, int type, int a3);
QORR_API int QORR_CALL QORR_SClient_DelInterest(const char* symbol, int a2);
/* Only the output is typed; `data` is untyped, so its layout is the library's and it is passed on
   unchanged. */
QORR_API int QORR_CALL QORR_SClient_ExtractTrade(const char* symbol, void* data, UpdateRecord* out);
/* Both the source and the record are untyped here, so the caller must pass a record laid out the
   way the library writes it. */
QORR_API int QORR_CALL QORR_SClient_ExtractQuote(void* data, void* record);
QORR_API int QORR_CALL QORR_SClient_ExtractBBOQuote(void* data, void* record);
QORR_API int QORR_CALL QORR_SClient_SendHeartbeat(void);
QORR_API int QORR_CALL QORR_SClient_Stop(void);
/* Both libraries have separate Stop and ShutDown entry points. */
QORR_API int QORR_CALL QORR_SClient_ShutDown(void);

#ifdef __cplusplus
}
#endif

#endif
