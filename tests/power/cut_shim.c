/* Preloaded into trackmend inside the power-cut machine: counts the calls
   that put files on the disk or give them their names (fsync, fdatasync,
   syncfs, rename) and, at the one CUT_AT names, tells the host over the
   second serial port and waits there to have its power cut. CUT_AT is
   "KIND:N" (KIND one of fsync, syncfs, rename or any: fsync and fdatasync
   count as fsync), the Nth call of it, stopped at its entry; CUT_NAME names
   the stop in the message. With CUT_SHUTDOWN (a folder) its file system is
   shut down first, its journal written and nothing else, as the file
   systems' own tests cut the power (FS_IOC_SHUTDOWN with LOGFLUSH): what
   was renamed is then on the disk, what was only written is not. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <sys/ioctl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* As xfs and ext4 take it (linux/fs.h of newer kernels names it). */
#define SHUTDOWN_REQUEST _IOR('X', 125, uint32_t)
#define SHUTDOWN_FLUSHING_THE_JOURNAL 0x1

static int counted[4];
static const char* kinds[] = {"fsync", "syncfs", "rename", "any"};

static void reach(int kind) {
    const char* at = getenv("CUT_AT");
    if (at == NULL) return;
    int ofKind = __atomic_add_fetch(&counted[kind], 1, __ATOMIC_SEQ_CST);
    int ofAny = __atomic_add_fetch(&counted[3], 1, __ATOMIC_SEQ_CST);
    const char* colon = strchr(at, ':');
    if (colon == NULL) return;
    size_t length = (size_t)(colon - at);
    int wanted = atoi(colon + 1);
    int which = -1;
    for (int k = 0; k < 4; ++k) {
        if (strlen(kinds[k]) == length && strncmp(kinds[k], at, length) == 0) which = k;
    }
    if (which < 0 || (which == 3 ? ofAny : which == kind ? ofKind : -1) != wanted) return;
    const char* shut = getenv("CUT_SHUTDOWN");
    const char* outcome = "";
    if (shut != NULL) {
        int folder = open(shut, O_RDONLY | O_DIRECTORY);
        uint32_t flags = SHUTDOWN_FLUSHING_THE_JOURNAL;
        outcome = folder >= 0 && ioctl(folder, SHUTDOWN_REQUEST, &flags) == 0 ? " shut-down" : " not-shut-down";
        if (folder >= 0) close(folder);
    }
    char line[256];
    const char* name = getenv("CUT_NAME");
    int size = snprintf(line, sizeof line, "TM-AT-CUT %s%s\n", name != NULL ? name : "?", outcome);
    int port = open("/dev/ttyS1", O_WRONLY | O_NOCTTY);
    if (port >= 0) {
        ssize_t written = write(port, line, (size_t)size);
        (void)written;
        close(port);
    }
    for (;;) pause();
}


static int (*realFsync)(int);
static int (*realFdatasync)(int);
static int (*realSyncfs)(int);
static int (*realRename)(const char*, const char*);

int fsync(int fd) {
    if (realFsync == NULL) realFsync = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    reach(0);
    return realFsync(fd);
}

int fdatasync(int fd) {
    if (realFdatasync == NULL) realFdatasync = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    reach(0);
    return realFdatasync(fd);
}

int syncfs(int fd) {
    if (realSyncfs == NULL) realSyncfs = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    reach(1);
    return realSyncfs(fd);
}

int rename(const char* from, const char* to) {
    if (realRename == NULL) realRename = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    reach(2);
    return realRename(from, to);
}
