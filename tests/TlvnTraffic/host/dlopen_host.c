/* Loads libTlvnTraffic.so at run time the way a C host would: every plain
 * export must resolve by name, and a few calls must behave with no simulator.
 * usage: dlopen_host <path to libTlvnTraffic.so> */
#define _POSIX_C_SOURCE 200809L

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

/* export_names: the undecorated names of TlvnTraffic/exports.txt. */
#include "export_names.h"
enum { plain_count = sizeof export_names / sizeof export_names[0] };

typedef int (*int_of_void)(void);
typedef int (*int_of_int)(int);

/* A loopback port that is bound but not listening refuses connections, and
 * stays ours while the socket is open. Returns the socket, or -1. */
static int refusing_port(char* address, size_t size) {
    struct sockaddr_in sa;
    socklen_t length = sizeof sa;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, (struct sockaddr*)&sa, sizeof sa) != 0 || getsockname(fd, (struct sockaddr*)&sa, &length) != 0) {
        close(fd);
        return -1;
    }
    snprintf(address, size, "127.0.0.1:%u", (unsigned)ntohs(sa.sin_port));
    return fd;
}

int main(int argc, char** argv) {
    void* library;
    int missing = 0, i, result, fd;
    char address[32];

    if (argc != 2) {
        fprintf(stderr, "usage: %s <libTlvnTraffic.so>\n", argv[0]);
        return 2;
    }
    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    for (i = 0; i < plain_count; ++i) {
        if (dlsym(library, export_names[i]) == NULL) {
            fprintf(stderr, "missing export %s\n", export_names[i]);
            ++missing;
        }
    }
    if (missing != 0) return 1;

    /* Object pointers and function pointers share one representation under
     * POSIX; memcpy keeps the conversion free of pedantic warnings. */
    {
        int_of_int get_registered_object_id;
        int_of_void open_sim_connect, close_sim_connect;
        void* symbol = dlsym(library, "getRegisteredObjectId");
        memcpy(&get_registered_object_id, &symbol, sizeof get_registered_object_id);
        symbol = dlsym(library, "openSimConnect");
        memcpy(&open_sim_connect, &symbol, sizeof open_sim_connect);
        symbol = dlsym(library, "closeSimConnect");
        memcpy(&close_sim_connect, &symbol, sizeof close_sim_connect);

        result = get_registered_object_id(5);
        if (result != 0) {
            fprintf(stderr, "getRegisteredObjectId(5) returned %d, expected 0\n", result);
            return 1;
        }
        fd = refusing_port(address, sizeof address);
        if (fd < 0) {
            perror("reserving a loopback port");
            return 1;
        }
        setenv("SIMCONNECT_STANDIN", address, 1);
        result = open_sim_connect();
        close(fd);
        if (result != -1) {
            fprintf(stderr, "openSimConnect() against refusing %s returned %d, expected -1\n", address, result);
            return 1;
        }
        result = close_sim_connect();
        if (result != -1) {
            fprintf(stderr, "closeSimConnect() with no connection returned %d, expected -1\n", result);
            return 1;
        }
    }
    dlclose(library);
    printf("dlopen host: all %d plain exports resolved and called\n", plain_count);
    return 0;
}
