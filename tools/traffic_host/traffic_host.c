/* Loads TlvnTraffic.dll at run time the way the Windows host does: every
 * export, decorated names included, must resolve, and a connection to the
 * simulator (or its stand-in) must open, carry an event and close.
 * Exit 0 when everything worked, 1 otherwise. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

/* export_names: every name of TlvnTraffic/exports.txt. */
#include "export_names.h"
enum { export_count = sizeof export_names / sizeof export_names[0] };

typedef int (*int_of_void)(void);
typedef int (*int_of_int)(int);

static HMODULE library;

/* FARPROC goes through a generic function pointer, which the compiler accepts
 * as a cast to any other function type. */
static int_of_void as_int_of_void(const char* name) {
    return (int_of_void)(void (*)(void))GetProcAddress(library, name);
}
static int_of_int as_int_of_int(const char* name) { return (int_of_int)(void (*)(void))GetProcAddress(library, name); }

static int expect(const char* what, int result, int expected) {
    if (result == expected) return 1;
    fprintf(stderr, "%s returned %d, expected %d\n", what, result, expected);
    return 0;
}

int main(void) {
    int missing = 0, i;
    FARPROC variable;
    const int* value;

    library = LoadLibraryA("TlvnTraffic.dll");
    if (library == NULL) {
        fprintf(stderr, "LoadLibraryA(TlvnTraffic.dll) failed: error %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    for (i = 0; i < export_count; ++i) {
        if (GetProcAddress(library, export_names[i]) == NULL) {
            fprintf(stderr, "missing export %s\n", export_names[i]);
            ++missing;
        }
    }
    if (missing != 0) return 1;

    if (!expect("?fnTlvnTraffic@@YAHXZ", as_int_of_void("?fnTlvnTraffic@@YAHXZ")(), 0)) return 1;
    /* A DATA export: the address of the variable itself. */
    variable = GetProcAddress(library, "?nTlvnTraffic@@3HA");
    memcpy(&value, &variable, sizeof value);
    if (!expect("?nTlvnTraffic@@3HA", *value, 0)) return 1;
    if (!expect("openSimConnect", as_int_of_void("openSimConnect")(), 0)) return 1;
    if (!expect("?setEngineStartup@@YAHH@Z(1)", as_int_of_int("?setEngineStartup@@YAHH@Z")(1), 0)) {
        as_int_of_void("closeSimConnect")();
        return 1;
    }
    if (!expect("closeSimConnect", as_int_of_void("closeSimConnect")(), 0)) return 1;

    FreeLibrary(library);
    printf("traffic host: all %d exports resolved and called\n", export_count);
    return 0;
}
