/* The command mailbox: 256 bytes shared by all processes of one user that have libtasklink.so loaded.
 * Link with -ltasklink. This header is for both C and C++. */
#pragma once

#define TASKLINK_BUFFER_SIZE 256

#ifdef __cplusplus
extern "C" {
#endif

/* The first byte of the buffer, at the same address on every call. The bytes are zero when the first process loads
 * the library. Nothing locks them: the processes must agree on who writes when.
 * Null when the system gave the library no shared memory. */
char* _getXferCmdBuf(void);

#ifdef __cplusplus
}
#endif
