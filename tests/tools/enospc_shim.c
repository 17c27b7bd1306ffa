// A write() that fails with ENOSPC at the n-th write to a regular file (n from
// KVX_FAIL_WRITE), loaded with LD_PRELOAD by the tests of full disks.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static long writes;

ssize_t write(int fd, const void* buf, size_t n) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    const char* fail = getenv("KVX_FAIL_WRITE");
    struct stat st;
    if (fail && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ++writes == atol(fail)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, n);
}
