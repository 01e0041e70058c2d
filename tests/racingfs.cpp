// Preloaded into a program under test (LD_PRELOAD) to make file-system
// conditions and races repeatable:
//   TYPELOOM_TEST_NO_TMPFILE=1         opening an anonymous file (O_TMPFILE)
//                                      fails, as on FAT, exFAT and FUSE
//   TYPELOOM_TEST_RENAME_DELAY_MS=N    every rename waits N ms first ...
//   TYPELOOM_TEST_RENAME_SIGNAL=FILE   ... after creating FILE, so that a
//                                      test knows the program is there
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool tmpfileRefused(int flags)
{
    static const bool refused = std::getenv("TYPELOOM_TEST_NO_TMPFILE") != nullptr;
    return refused && (flags & O_TMPFILE) == O_TMPFILE;
}

void beforeRename()
{
    const char *delay = std::getenv("TYPELOOM_TEST_RENAME_DELAY_MS");
    if (!delay)
        return;
    if (const char *signal = std::getenv("TYPELOOM_TEST_RENAME_SIGNAL")) {
        using OpenFn = int (*)(const char *, int, ...);
        static const auto realOpen = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
        const int fd = realOpen(signal, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            close(fd);
    }
    usleep(useconds_t(std::atoi(delay)) * 1000);
}

template<typename Fn>
Fn next(const char *name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

int openChecked(const char *realName, int dir, const char *path, int flags, mode_t mode)
{
    if (tmpfileRefused(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<int (*)(int, const char *, int, ...)>(realName)(dir, path, flags, mode);
}

mode_t modeOf(int flags, va_list args)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {

// Both names of the call: which one a program reaches depends on how it
// was built.
int openat(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openChecked("openat", dir, path, flags, mode);
}

int openat64(int dir, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openChecked("openat64", dir, path, flags, mode);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    beforeRename();
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    return real(fromDir, from, toDir, to);
}

int rename(const char *from, const char *to)
{
    beforeRename();
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    return real(from, to);
}

} // extern "C"
