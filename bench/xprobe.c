/* xprobe: times what a program draws, from outside the program, with the X
 * Damage extension on the root window. Every drawing into any window shows
 * up as a damage event, so the probe sees frames the moment the X server
 * has them, without asking the program anything.
 *
 *   xprobe launch [-s SETTLE_MS] [-t TIMEOUT_MS] [-l LOG] -- PROGRAM [ARGS]
 *       Starts PROGRAM (stdout and stderr to LOG or /dev/null) and follows
 *       the first window it maps (found by its _NET_WM_PID). A frame is a
 *       burst of damage inside that window (events less than 4 ms apart).
 *       The probe waits until no damage has come for SETTLE_MS, then prints
 *       one line of key=value pairs, times in ms since exec:
 *         pid, map (window mapped), first (first damage), full (end of the
 *         first frame after which the whole window has been drawn), last
 *         (end of the last frame: the complete frame), frames (bursts in
 *         all), shown (frames that changed what the window shows: 1 when
 *         the first picture on the screen is already the complete one),
 *         later (bursts after "full": repaints), x, y, w, h (where
 *         the window's client area lies on the display).
 *       The program is left running.
 *
 *   xprobe act [-s SETTLE_MS] [-t TIMEOUT_MS] [-r X,Y,W,H] [-p PID] -- COMMAND
 *       Runs COMMAND (say, an xdotool click), then waits for the first
 *       damage (inside the rectangle when given) and for SETTLE_MS without
 *       any damage. Prints first= (ms from the command's end to the first
 *       damage) and last=. With -p it then waits, without a timeout, for
 *       process PID to end and prints exit= (ms from the first damage to the
 *       end of PID): the credits countdown.
 *
 * Times come from CLOCK_MONOTONIC when an event is read; the probe sleeps
 * in poll() on the X connection between events, so it adds no load.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define BURST_GAP_MS 4.0
#define MAX_TRACKED 256

static Display *dpy;
static Window root;
static int damage_event_base;
static Atom net_wm_pid;

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void die(const char *message)
{
    fprintf(stderr, "xprobe: %s\n", message);
    exit(2);
}

static int ignore_errors(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;  /* windows may vanish while we look at them */
}

static void open_display(void)
{
    dpy = XOpenDisplay(NULL);
    if (!dpy)
        die("cannot open the display");
    XSetErrorHandler(ignore_errors);
    root = DefaultRootWindow(dpy);
    int error_base;
    if (!XDamageQueryExtension(dpy, &damage_event_base, &error_base))
        die("the X server has no Damage extension");
    net_wm_pid = XInternAtom(dpy, "_NET_WM_PID", False);
    XDamageCreate(dpy, root, XDamageReportRawRectangles);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    /* A new damage object reports the whole screen once: that is not news. */
    XSync(dpy, False);
    XEvent ev;
    while (XPending(dpy))
        XNextEvent(dpy, &ev);
}

/* Waits up to timeout_ms (negative: forever) for an X event or pidfd. */
static int wait_input(double timeout_ms, int pidfd)
{
    if (XPending(dpy))
        return 1;
    struct pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {pidfd, POLLIN, 0}};
    int n = pidfd >= 0 ? 2 : 1;
    int ms = timeout_ms < 0 ? -1 : (int)(timeout_ms + 0.999);
    for (;;) {
        int r = poll(fds, n, ms);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return 0;
        if (n == 2 && fds[1].revents)
            return 2;
        return 1;
    }
}

static long window_pid(Window w)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success && data && count == 1 && format == 32)
        pid = (long)*(unsigned long *)data;
    if (data)
        XFree(data);
    return pid;
}

struct rect {
    int x, y, w, h;
};

static int window_rect(Window w, struct rect *r)
{
    XWindowAttributes a;
    Window child;
    if (!XGetWindowAttributes(dpy, w, &a))
        return 0;
    if (!XTranslateCoordinates(dpy, w, root, 0, 0, &r->x, &r->y, &child))
        return 0;
    r->w = a.width;
    r->h = a.height;
    return 1;
}

static int clip(struct rect *a, const struct rect *b)
{
    int x0 = a->x > b->x ? a->x : b->x, y0 = a->y > b->y ? a->y : b->y;
    int x1 = a->x + a->w < b->x + b->w ? a->x + a->w : b->x + b->w;
    int y1 = a->y + a->h < b->y + b->h ? a->y + a->h : b->y + b->h;
    if (x1 <= x0 || y1 <= y0)
        return 0;
    *a = (struct rect){x0, y0, x1 - x0, y1 - y0};
    return 1;
}

/* Which rows of the window have been drawn, column by column: one byte a
 * pixel, enough for any window on the probe's display. */
struct coverage {
    unsigned char *bits;
    int w, h;
    long left;
};

static void coverage_reset(struct coverage *c, int w, int h)
{
    free(c->bits);
    c->w = w;
    c->h = h;
    c->bits = calloc((size_t)w * h, 1);
    c->left = (long)w * h;
}

static void coverage_add(struct coverage *c, const struct rect *r, const struct rect *win)
{
    for (int y = r->y - win->y; y < r->y - win->y + r->h; ++y) {
        if (y < 0 || y >= c->h)
            continue;
        unsigned char *row = c->bits + (size_t)y * c->w;
        for (int x = r->x - win->x; x < r->x - win->x + r->w; ++x) {
            if (x >= 0 && x < c->w && !row[x]) {
                row[x] = 1;
                --c->left;
            }
        }
    }
}

/* What the window showed at the end of the last frame. */
struct snapshot {
    char *data;
    size_t size;
    int w;
};

/* Reads the window's pixels from the screen; true when they differ from the
 * last reading (or there was none). */
static int snapshot_changed(struct snapshot *s, const struct rect *r)
{
    XImage *image = XGetImage(dpy, root, r->x, r->y, (unsigned)r->w, (unsigned)r->h, AllPlanes, ZPixmap);
    if (!image)
        return 1;
    const size_t size = (size_t)image->bytes_per_line * image->height;
    const int changed = !s->data || s->size != size || s->w != r->w || memcmp(s->data, image->data, size);
    if (changed) {
        free(s->data);
        s->data = malloc(size);
        memcpy(s->data, image->data, size);
        s->size = size;
        s->w = r->w;
    }
    XDestroyImage(image);
    return changed;
}

static void usage(void)
{
    fputs("usage: xprobe launch [-s SETTLE_MS] [-t TIMEOUT_MS] [-l LOG] -- PROGRAM [ARGS]\n"
          "       xprobe act [-s SETTLE_MS] [-t TIMEOUT_MS] [-r X,Y,W,H] [-p PID] -- COMMAND [ARGS]\n",
          stderr);
    exit(2);
}

static int launch(int argc, char **argv)
{
    double settle = 1000, timeout = 20000;
    const char *log = "/dev/null";
    int i = 0;
    for (; i < argc && strcmp(argv[i], "--"); ++i) {
        if (!strcmp(argv[i], "-s") && i + 1 < argc)
            settle = atof(argv[++i]);
        else if (!strcmp(argv[i], "-t") && i + 1 < argc)
            timeout = atof(argv[++i]);
        else if (!strcmp(argv[i], "-l") && i + 1 < argc)
            log = argv[++i];
        else
            usage();
    }
    if (i + 1 >= argc)
        usage();
    char **program = argv + i + 1;

    const int trace = getenv("XPROBE_TRACE") != NULL;
    open_display();
    const double t0 = now_ms();
    pid_t pid = fork();
    if (pid < 0)
        die("fork failed");
    if (pid == 0) {
        int fd = open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        setsid();
        execvp(program[0], program);
        _exit(127);
    }

    Window tracked[MAX_TRACKED];
    int ntracked = 0;
    Window win = 0;
    struct rect wr = {0, 0, 0, 0};
    struct coverage cov = {NULL, 0, 0, 0};
    struct snapshot shot = {NULL, 0, 0};
    double t_map = -1, t_first = -1, t_full = -1, t_last = -1, burst_end = -1;
    int frames = 0, later = 0, shown = 0, burst_open = 0;

    for (;;) {
        double wait = timeout - (now_ms() - t0);
        if (burst_end >= 0)
            wait = settle - (now_ms() - t0 - burst_end);
        if (burst_open && wait > BURST_GAP_MS)
            wait = BURST_GAP_MS;
        if (wait <= 0 || !wait_input(wait, -1)) {
            if (!burst_open)
                break;
            /* A frame has ended: did it change what the window shows? */
            burst_open = 0;
            ++frames;
            if (snapshot_changed(&shot, &wr)) {
                ++shown;
                if (t_full >= 0)
                    ++later;
                t_last = burst_end;
            }
            if (t_full < 0 && cov.left == 0)
                t_full = burst_end;
            if (trace)
                fprintf(stderr, "%8.2f end of frame %d\n", burst_end, frames);
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        const double t = now_ms() - t0;
        if (trace && ev.type != damage_event_base + XDamageNotify)
            fprintf(stderr, "%8.2f event %d window 0x%lx\n", t, ev.type, ev.xany.window);
        if (ev.type == CreateNotify && ev.xcreatewindow.parent == root && ntracked < MAX_TRACKED) {
            tracked[ntracked++] = ev.xcreatewindow.window;
            XSelectInput(dpy, ev.xcreatewindow.window, StructureNotifyMask);
        } else if (ev.type == MapNotify && !win && ev.xmap.event == ev.xmap.window) {
            if (window_pid(ev.xmap.window) == pid && window_rect(ev.xmap.window, &wr)) {
                win = ev.xmap.window;
                t_map = t;
                coverage_reset(&cov, wr.w, wr.h);
            }
        } else if (ev.type == ConfigureNotify && win && ev.xconfigure.window == win) {
            struct rect nr;
            if (window_rect(win, &nr)) {
                if (nr.w != wr.w || nr.h != wr.h)
                    coverage_reset(&cov, nr.w, nr.h);  /* a new size must be drawn anew */
                wr = nr;
            }
        } else if (ev.type == damage_event_base + XDamageNotify && win) {
            const XDamageNotifyEvent *d = (const XDamageNotifyEvent *)&ev;
            struct rect r = {d->area.x, d->area.y, d->area.width, d->area.height};
            if (trace)
                fprintf(stderr, "%8.2f damage %d,%d %dx%d\n", t, r.x, r.y, r.w, r.h);
            if (!clip(&r, &wr))
                continue;
            if (t_first < 0)
                t_first = t;
            burst_open = 1;
            burst_end = t;
            coverage_add(&cov, &r, &wr);
        }
    }
    (void)tracked;
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid)
        printf("pid=%d error=exited\n", (int)pid);
    else
        printf("pid=%d map=%.2f first=%.2f full=%.2f last=%.2f frames=%d shown=%d later=%d x=%d y=%d w=%d h=%d\n",
               (int)pid, t_map, t_first, t_full, t_last, frames, shown, later, wr.x, wr.y, wr.w, wr.h);
    fflush(stdout);
    return win ? 0 : 1;
}

static int act(int argc, char **argv)
{
    double settle = 300, timeout = 10000;
    int have_rect = 0, watch = -1;
    struct rect area = {0, 0, 0, 0};
    int i = 0;
    for (; i < argc && strcmp(argv[i], "--"); ++i) {
        if (!strcmp(argv[i], "-s") && i + 1 < argc)
            settle = atof(argv[++i]);
        else if (!strcmp(argv[i], "-t") && i + 1 < argc)
            timeout = atof(argv[++i]);
        else if (!strcmp(argv[i], "-r") && i + 1 < argc) {
            if (sscanf(argv[++i], "%d,%d,%d,%d", &area.x, &area.y, &area.w, &area.h) != 4)
                usage();
            have_rect = 1;
        } else if (!strcmp(argv[i], "-p") && i + 1 < argc)
            watch = atoi(argv[++i]);
        else
            usage();
    }
    if (i + 1 >= argc)
        usage();
    char **command = argv + i + 1;

    int pidfd = -1;
    if (watch > 0) {
        pidfd = (int)syscall(SYS_pidfd_open, watch, 0);
        if (pidfd < 0)
            die("pidfd_open failed");
    }
    const int trace = getenv("XPROBE_TRACE") != NULL;
    open_display();
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open("/dev/null", O_WRONLY);
        dup2(fd, 1);
        execvp(command[0], command);
        _exit(127);
    }
    int status;
    waitpid(pid, &status, 0);
    const double t0 = now_ms();
    double t_first = -1, t_last = -1;
    for (;;) {
        double wait = t_last >= 0 ? settle - (now_ms() - t0 - t_last) : timeout - (now_ms() - t0);
        if (wait <= 0 || !wait_input(wait, -1))
            break;
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type != damage_event_base + XDamageNotify)
            continue;
        const XDamageNotifyEvent *d = (const XDamageNotifyEvent *)&ev;
        struct rect r = {d->area.x, d->area.y, d->area.width, d->area.height};
        const double t = now_ms() - t0;
        if (trace)
            fprintf(stderr, "%8.2f damage %d,%d %dx%d\n", t, r.x, r.y, r.w, r.h);
        if (have_rect && !clip(&r, &area))
            continue;
        if (t_first < 0)
            t_first = t;
        t_last = t;
        if (pidfd >= 0)
            break;  /* the countdown starts at the first damage */
    }
    printf("first=%.2f last=%.2f", t_first, t_last);
    if (pidfd >= 0 && t_first >= 0) {
        /* Event-driven: the pidfd becomes readable when the process ends. */
        while (wait_input(-1, pidfd) != 2) {
            XEvent ev;
            while (XPending(dpy))
                XNextEvent(dpy, &ev);
        }
        printf(" exit=%.2f", now_ms() - t0 - t_first);
    }
    printf("\n");
    return t_first >= 0 ? 0 : 1;
}

int main(int argc, char **argv)
{
    signal(SIGCHLD, SIG_DFL);
    if (argc < 2)
        usage();
    if (!strcmp(argv[1], "launch"))
        return launch(argc - 2, argv + 2);
    if (!strcmp(argv[1], "act"))
        return act(argc - 2, argv + 2);
    usage();
    return 2;
}
