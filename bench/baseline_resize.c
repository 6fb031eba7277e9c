/* The same size changes a repair makes, with the fewest system calls: for each
 * file named, open it, write the two WAV size fields (for audio), then cut it
 * or append zeros in one vectored write, and close it. It reads no folder,
 * checks no header and writes no sheet: the floor under any repair.
 *
 * Usage: baseline_resize PATH TARGET AUDIO [PATH TARGET AUDIO ...]   (AUDIO 0 or 1)
 */
#define _GNU_SOURCE /* pwritev and IOV_MAX */
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

static const char zeroBlock[4096];

static int appendZeros(int fd, off_t from, off_t count) {
    static struct iovec pieces[IOV_MAX];
    while (count > 0) {
        int used = 0;
        off_t planned = 0;
        while (used < IOV_MAX && planned < count) {
            off_t length = count - planned < (off_t)sizeof zeroBlock ? count - planned : (off_t)sizeof zeroBlock;
            pieces[used].iov_base = (void*)zeroBlock;
            pieces[used].iov_len = (size_t)length;
            planned += length;
            ++used;
        }
        ssize_t put = pwritev(fd, pieces, used, from);
        if (put <= 0) return -1;
        from += put;
        count -= put;
    }
    return 0;
}

int main(int argc, char** argv) {
    for (int i = 1; i + 2 < argc; i += 3) {
        off_t target = (off_t)strtoll(argv[i + 1], NULL, 10);
        int fd = open(argv[i], O_WRONLY);
        struct stat info;
        if (fd < 0 || fstat(fd, &info) != 0) return 1;
        if (argv[i + 2][0] == '1') {
            uint32_t data = (uint32_t)(target - 44), riff = (uint32_t)(target - 8);
            if (pwrite(fd, &data, 4, 40) != 4 || pwrite(fd, &riff, 4, 4) != 4) return 1;
        }
        int failed = target < info.st_size ? ftruncate(fd, target) : appendZeros(fd, info.st_size, target - info.st_size);
        close(fd);
        if (failed) return 1;
    }
    return 0;
}
