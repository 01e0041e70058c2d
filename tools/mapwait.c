/* Starts a program and prints the milliseconds until its first top-level
 * window is mapped on the X display, and the processor time the program
 * had used by then (user and system, in milliseconds: what the machine's
 * other work does not lengthen), then ends that program. For timing how
 * soon a window shows; used by time-window.sh.
 * Usage: mapwait PROGRAM [ARGUMENT...] */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>

#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* The processor time of process `pid` so far, from /proc, in milliseconds;
 * -1 when it cannot be read. */
static double processorTime(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE *file = fopen(path, "r");
    if (!file)
        return -1;
    unsigned long user = 0, system = 0;
    /* Fields 14 and 15; the name in field 2 has no spaces here. */
    const int read = fscanf(file, "%*d %*s %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system);
    fclose(file);
    return read == 2 ? (user + system) * 1e3 / sysconf(_SC_CLK_TCK) : -1;
}

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: mapwait PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "mapwait: cannot open the display\n");
        return 1;
    }
    /* Listening before the program starts: no map can be missed. */
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const double start = now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        perror(argv[1]);
        _exit(127);
    }
    int status = 1;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            const double wall = now() - start;
            printf("%.1f %.1f\n", wall, processorTime(child));
            status = 0;
            break;
        }
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    return status;
}
