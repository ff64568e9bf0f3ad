#!/usr/bin/env python3
"""Runs every benchmark of Tobbelwerk and prints the table (see README.md).

Outside the program, on a private Xvfb with openbox:
  start-up   exec -> first complete frame, bare window (as large as the
             frame, with a menu bar) and tobbelwerk alternating, timed by
             xprobe from X Damage events; and how many different pictures
             the window showed up to the complete one (1: no half-drawn
             frame reached the screen)
  memory     VmRSS right after start, and after all five exercise screens
             have been opened once (tobbelwerk)
  idle       CPU time and wake-ups (context switches, all threads) over 5 s
             on the welcome screen, the chooser and an exercise screen
  countdown  first damage of the credits screen -> end of the process,
             alone and with a busy loop on the other core
Inside the program (offscreen, Qt Test's QBENCHMARK): bench_exercise.

The program is driven with xdotool at positions computed from its layout
tables (twips, 15 to a pixel), the same way the program places its screens.
"""

import argparse
import datetime
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TW = 15  # twips per pixel
DISPLAY_W, DISPLAY_H = 1024, 768
IDLE_SECONDS = 5.0


def px(twips):
    """Twips to pixels, halves away from zero, like the program."""
    v = twips / TW
    return int(v + 0.5) if v >= 0 else -int(-v + 0.5)


def centred(client_w, client_h, extra_w, extra_h):
    """Left and top (twips) of a screen centred on the display."""
    return ((DISPLAY_W * TW - (client_w + extra_w)) / 2, (DISPLAY_H * TW - (client_h + extra_h)) / 2)


# The theme chooser: an inner screen (3-pixel border) centred on the display
# but measured from the frame's client area; Frame1 at 360,240; buttons
# 1215 x 975 twips.
CHOOSER_LEFT, CHOOSER_TOP = centred(8085, 4695, 90, 90)
CHOOSER_BUTTONS = {  # name: (left, top) inside Frame1, in twips
    "familie": (480, 480), "zee": (1860, 480), "tuin": (3240, 480),
    "lente": (480, 1680), "pasen": (1920, 1680), "stop": (3240, 1680),
}
CREDITS_LEFT, CREDITS_TOP = centred(10185, 5925, 90, 90)
CREDITS_SIZE = (px(10185) + 6, px(5925) + 6)

# Exercise screens: window caption, cmdCreate and cmdExit (left, top,
# width, height in twips, from the screen's client area).
EXERCISES = [
    ("familie", "thema : familie", (6840, 6240, 1215, 735)),
    ("zee", "thema : vakantie", (6360, 6240, 1215, 735)),
    ("tuin", "thema : tuin", (6360, 6240, 1215, 735)),
    ("lente", "thema : lente en water", (6360, 6240, 1215, 735)),
    ("pasen", "thema : Pasen", (6360, 6240, 1215, 735)),
]
CMD_EXIT = (10320, 6240, 1215, 735)
CLIENT_COLOUR = bytes((234, 226, 138))


START_RATIO = 1.2  # target: Tobbelwerk's start-up against the bare window's


class Bench:
    def __init__(self, build, runs, log, window_manager=True):
        self.build = build
        self.window_manager = window_manager
        self.runs = runs
        self.log = log
        self.probe = os.path.join(build, "bench", "xprobe")
        self.bare = os.path.join(build, "bench", "bare_window")
        self.app = os.path.join(build, "tobbelwerk")
        self.bench_exercise = os.path.join(build, "bench", "bench_exercise")
        self.xvfb = None
        self.wm = None
        self.env = None
        self.results = {}
        self.retries = []

    # --- the private display ------------------------------------------------

    def start_display(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{DISPLAY_W}x{DISPLAY_H}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise SystemExit("Xvfb did not start")
            number += chunk
        os.close(read_fd)
        self.display = ":" + number.decode().strip()
        runtime = tempfile.mkdtemp(prefix="tobbelwerk-bench-")
        os.chmod(runtime, 0o700)
        self.env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)
        for key in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "WAYLAND_DISPLAY"):
            self.env.pop(key, None)
        if not self.window_manager:
            self.say(f"display {self.display} without a window manager")
            return
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:  # set-up only, not a measurement
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                 capture_output=True, text=True).stdout
            if "window id" in out:
                break
            time.sleep(0.05)
        self.say(f"display {self.display} with openbox")

    def stop_display(self):
        for p in (self.wm, self.xvfb):
            if p and p.poll() is None:
                p.terminate()
                p.wait()

    def say(self, text):
        print(text, file=self.log, flush=True)

    # --- helpers ----------------------------------------------------------------

    def record(self, key, value):
        self.results.setdefault(key, []).append(value)

    def launch(self, program):
        self.program_log = os.path.join(self.env["XDG_RUNTIME_DIR"], os.path.basename(program) + ".log")
        for attempt in range(3):
            out = subprocess.run([self.probe, "launch", "-s", "1000", "-t", "30000", "-l", self.program_log, "--",
                                  program], env=self.env, capture_output=True, text=True).stdout
            fields = dict(re.findall(r"(\w+)=([-\d.]+|\w+)", out))
            if "error" in fields or "last" not in fields:
                raise RuntimeError(f"{program} did not draw a window: {out!r}")
            r = {k: (float(v) if re.fullmatch(r"-?[\d.]+", v) else v) for k, v in fields.items()}
            if r["last"] >= 0:
                return r
            # The probe saw the window but no drawing in it (it happens
            # rarely on a loaded machine): not a sample; start again.
            self.say(f"{os.path.basename(program)}: no frame seen ({out.strip()}); starting it again")
            self.end(int(r["pid"]))
        raise RuntimeError(f"{program} drew nothing in three starts")

    def act(self, command, settle=300, rect=None, pid=None, timeout=10000):
        args = [self.probe, "act", "-s", str(settle), "-t", str(timeout)]
        if rect:
            args += ["-r", ",".join(str(v) for v in rect)]
        if pid:
            args += ["-p", str(pid)]
        out = subprocess.run(args + ["--"] + command, env=self.env, capture_output=True, text=True).stdout
        return {k: float(v) for k, v in re.findall(r"(\w+)=([-\d.]+)", out)}

    def click(self, x, y, settle=300):
        r = self.act(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], settle=settle)
        if r.get("first", -1) < 0:
            raise RuntimeError(f"a click at {x},{y} changed nothing on the display")
        return r

    @staticmethod
    def rss_kib(pid):
        with open(f"/proc/{pid}/status") as f:
            return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))

    @staticmethod
    def cpu_and_switches(pid):
        cpu_ns = 0
        switches = 0
        for tid in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                    cpu_ns += int(f.read().split()[0])
                with open(f"/proc/{pid}/task/{tid}/status") as f:
                    text = f.read()
                switches += sum(int(v) for v in re.findall(r"ctxt_switches:\s+(\d+)", text))
            except FileNotFoundError:
                pass
        return cpu_ns, switches

    def idle(self, pid, name):
        cpu0, sw0 = self.cpu_and_switches(pid)
        time.sleep(IDLE_SECONDS)  # the measuring window itself
        cpu1, sw1 = self.cpu_and_switches(pid)
        self.record(f"idle_cpu_{name}", (cpu1 - cpu0) / 1e6)
        self.record(f"idle_wake_{name}", sw1 - sw0)

    @staticmethod
    def end(pid):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        fd = os.pidfd_open(pid)
        import select
        select.select([fd], [], [], 5)
        os.close(fd)

    def window_origin(self, name):
        out = subprocess.run(["xwininfo", "-name", name], env=self.env, capture_output=True, text=True).stdout
        x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", out).group(1))
        y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", out).group(1))
        return x, y

    def client_area_origin(self, win_x, win_y):
        """Top-left of the frame's client area: below the menu bar, where the
        client colour begins in the frame's left column."""
        shot = subprocess.run(["import", "-display", self.display, "-window", "root", "-crop",
                               f"1x80+{win_x + 2}+{win_y}", "-depth", "8", "rgb:-"],
                              env=self.env, capture_output=True).stdout
        for row in range(len(shot) // 3):
            if shot[3 * row:3 * row + 3] == CLIENT_COLOUR:
                return win_x, win_y + row
        raise RuntimeError("cannot find the frame's client area")

    # --- one session of the program --------------------------------------------

    def bare_session(self):
        r = self.launch(self.bare)
        pid = int(r["pid"])
        self.record("start_bare", r["last"])
        self.record("rss_bare", self.rss_kib(pid))
        self.end(pid)

    def app_session(self, full, busy):
        r = self.launch(self.app)
        pid = int(r["pid"])
        self.record("start_app", r["last"])
        self.record("repaints_app", r["later"])
        self.record("shown_app", r["shown"])
        self.record("frames_app", r["frames"])
        self.record("rss_app_start", self.rss_kib(pid))
        cx, cy = self.client_area_origin(int(r["x"]), int(r["y"]))

        def chooser_button(name):
            left, top = CHOOSER_BUTTONS[name]
            return (cx + px(CHOOSER_LEFT) + 3 + px(360) + px(left) + px(1215) // 2,
                    cy + px(CHOOSER_TOP) + 3 + px(240) + px(top) + px(975) // 2)

        if full:
            self.idle(pid, "welcome")
        self.act(["xdotool", "key", "--clearmodifiers", "ctrl+s"])
        if full:
            self.idle(pid, "chooser")
            for i, (button, caption, create) in enumerate(EXERCISES):
                self.click(*chooser_button(button))
                ex, ey = self.window_origin(caption)
                if i == 0:
                    self.idle(pid, "exercise")
                self.click(ex + px(create[0] + create[2] / 2), ey + px(create[1] + create[3] / 2))
                self.click(ex + px(CMD_EXIT[0] + CMD_EXIT[2] / 2), ey + px(CMD_EXIT[1] + CMD_EXIT[3] / 2))
            self.record("rss_app_five", self.rss_kib(pid))

        # The countdown: press the stop button, then time from the release
        # (which opens the credits screen) to the end of the process.
        x, y = chooser_button("stop")
        self.act(["xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1"])
        rect = (cx + px(CREDITS_LEFT), cy + px(CREDITS_TOP)) + CREDITS_SIZE
        hog = None
        if busy:
            hog = subprocess.Popen([sys.executable, "-c", "while True: pass"])
            os.sched_setaffinity(hog.pid, {max(os.sched_getaffinity(0))})
        try:
            c = self.act(["xdotool", "mouseup", "1"], rect=rect, pid=pid, timeout=5000)
        finally:
            if hog:
                hog.kill()
                hog.wait()
        self.record("countdown_busy" if busy else "countdown", c.get("exit", float("nan")) / 1000.0)

    def retrying(self, session):
        """Runs a session again (once) when the program vanished under it, say
        because something else on the machine ended it; the failed session's
        figures are dropped and the retry is reported."""
        saved = {k: list(v) for k, v in self.results.items()}
        try:
            session()
        except (RuntimeError, FileNotFoundError, ProcessLookupError, AttributeError) as error:
            log = ""
            try:
                with open(self.program_log) as f:
                    log = f.read()[-2000:]
            except OSError:
                pass
            self.say(f"session failed ({error!r}); program output: {log!r}; running it again")
            self.results = saved
            self.retries.append(repr(error))
            session()

    # --- in-process -------------------------------------------------------------------

    def in_process(self):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_FONT_DPI="96")
        env.pop("DISPLAY", None)
        for run in range(self.runs):
            for name, *_ in EXERCISES:
                tag = {"familie": "frmfamilie", "zee": "frmvakantie", "tuin": "frmtuin", "lente": "frmlente",
                       "pasen": "frmpasen"}[name]
                self.run_qbench(env, [f"firstShow:{tag}"])
            self.run_qbench(env, ["laterShow", "round"])
            self.say(f"in-process run {run + 1}/{self.runs}")

    def run_qbench(self, env, functions):
        out = subprocess.run([self.bench_exercise, "-csv"] + functions, env=env, capture_output=True,
                             text=True)
        found = False
        for line in out.stdout.splitlines():
            fields = [f.strip('"') for f in line.split(",")]
            if len(fields) >= 4 and fields[2].startswith("Walltime"):
                self.record(f"{fields[0]}_{fields[1]}", float(fields[3]))
                found = True
        if out.returncode != 0 or not found:
            raise RuntimeError(f"bench_exercise {functions} failed:\n{out.stdout}\n{out.stderr}")

    def startup_only(self):
        """Only the start-up figures: bare window and Tobbelwerk alternating,
        two starts of each per run as in the full suite, each ended as soon
        as its first frame has settled."""
        self.start_display()
        try:
            for program in (self.bare, self.app):
                self.end(int(self.launch(program)["pid"]))
            for run in range(self.runs):
                for _ in range(2):
                    r = self.launch(self.bare)
                    self.record("start_bare", r["last"])
                    self.end(int(r["pid"]))
                    r = self.launch(self.app)
                    self.record("start_app", r["last"])
                    self.record("repaints_app", r["later"])
                    self.record("shown_app", r["shown"])
                    self.end(int(r["pid"]))
                self.say(f"start-up run {run + 1}/{self.runs}")
        finally:
            self.stop_display()

    # --- all of it --------------------------------------------------------------------

    def run(self):
        self.start_display()
        try:
            # First starts fill the caches; they are not counted.
            for program in (self.bare, self.app):
                self.end(int(self.launch(program)["pid"]))
            for run in range(self.runs):
                self.bare_session()
                self.retrying(lambda: self.app_session(full=True, busy=False))
                self.bare_session()
                self.retrying(lambda: self.app_session(full=False, busy=True))
                self.say(f"outside run {run + 1}/{self.runs}")
        finally:
            self.stop_display()
        self.in_process()


def fmt(values, unit, digits=1):
    if not values:
        return "–"
    m = statistics.median(values)
    return f"{m:.{digits}f} {unit} ({min(values):.{digits}f}–{max(values):.{digits}f})"


def table(res, runs):
    med = lambda k: statistics.median(res[k])
    rows = []

    def row(figure, bare, ours, ratio, target, ok):
        rows.append((figure, bare, ours, ratio, target, "pass" if ok else "FAIL"))

    sb, sa = med("start_bare"), med("start_app")
    row("Start-up: exec → first complete frame", fmt(res["start_bare"], "ms"), fmt(res["start_app"], "ms"),
        f"{sa / sb:.2f}", f"≤ {START_RATIO:.2f} × bare", sa / sb <= START_RATIO)
    row("Start-up: pictures shown up to the complete frame", "", fmt(res["shown_app"], "", 0), "",
        "1", max(res["shown_app"]) == 1)
    row("Start-up: repaints after the first complete frame", "", fmt(res["repaints_app"], "", 0), "",
        "0", max(res["repaints_app"]) == 0)
    rb = med("rss_bare") / 1024
    ra = med("rss_app_start") / 1024
    r5 = med("rss_app_five") / 1024
    mib = lambda k: [v / 1024 for v in res[k]]
    row("Memory: RSS right after start", fmt(mib("rss_bare"), "MiB"), fmt(mib("rss_app_start"), "MiB"),
        f"{ra / rb:.2f}", "≤ 1.5 × bare", ra / rb <= 1.5)
    row("Memory: RSS after the five exercise screens", fmt(mib("rss_bare"), "MiB"), fmt(mib("rss_app_five"), "MiB"),
        f"{r5 / rb:.2f}", "≤ 2 × bare", r5 / rb <= 2.0)
    themes = [("familie", "frmfamilie"), ("zee", "frmvakantie"), ("lente", "frmlente"), ("pasen", "frmpasen"),
              ("tuin", "frmtuin")]
    for label, key, target in (("first show", "firstShow", 30.0), ("later show", "laterShow", 3.0),
                               ("round", "round", 5.0)):
        for name, tag in themes:
            k = f"{key}_{tag}"
            digits = 0 if key == "firstShow" else 3
            row(f"Exercise {name}: {label}", "", fmt(res.get(k, []), "ms", digits), "",
                f"≤ {target:g} ms", bool(res.get(k)) and med(k) <= target)
    for screen in ("welcome", "chooser", "exercise"):
        c, w = res[f"idle_cpu_{screen}"], res[f"idle_wake_{screen}"]
        row(f"Idle 5 s, {screen}: CPU time", "", fmt(c, "ms", 2), "", "0", max(c) == 0)
        row(f"Idle 5 s, {screen}: wake-ups", "", fmt(w, "", 0), "", "0", max(w) == 0)
    for key, label in (("countdown", "alone"), ("countdown_busy", "other core busy")):
        v = res[key]
        row(f"Countdown, {label}: credits → end", "", fmt(v, "s", 3), "", "11.2–11.5 s",
            all(11.2 <= x <= 11.5 for x in v))

    head = ("Figure", "Bare window, median (min–max)", "Tobbelwerk, median (min–max)", "Ratio", "Target", "")
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    failed = [r[0] for r in rows if r[5] != "pass"]
    return "\n".join(lines), failed


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                         "build-bench"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--skip-outside", action="store_true", help="only the in-process benchmarks")
    parser.add_argument("--only", choices=["startup"], help="only the start-up figures")
    parser.add_argument("--no-window-manager", action="store_true",
                        help="start-up figures on an X server without a window manager (with --only startup)")
    args = parser.parse_args()
    if args.runs < 5:
        parser.error("at least 5 runs")
    if args.no_window_manager and args.only != "startup":
        parser.error("--no-window-manager needs --only startup")
    bench = Bench(os.path.abspath(args.build), args.runs, sys.stderr, window_manager=not args.no_window_manager)
    if args.only == "startup":
        bench.startup_only()
        res = bench.results
        sb, sa = statistics.median(res["start_bare"]), statistics.median(res["start_app"])
        wm = "no window manager" if args.no_window_manager else "openbox"
        print(f"Start-up, {datetime.date.today().isoformat()}, {wm}, {args.runs} runs, load average "
              f"{' '.join(f'{v:.2f}' for v in os.getloadavg())}")
        print(f"exec → first complete frame: bare {fmt(res['start_bare'], 'ms')}, "
              f"tobbelwerk {fmt(res['start_app'], 'ms')}, ratio {sa / sb:.2f} (target ≤ {START_RATIO:.2f})")
        print(f"pictures shown up to the complete frame: {fmt(res['shown_app'], '', 0)} (target 1)")
        print(f"repaints after the first complete frame: {fmt(res['repaints_app'], '', 0)} (target 0)")
        return 0 if (sa / sb <= START_RATIO and max(res["shown_app"]) == 1
                     and max(res["repaints_app"]) == 0) else 1
    if args.skip_outside:
        bench.in_process()
        for k, v in sorted(bench.results.items()):
            print(k, fmt(v, "ms", 3))
        return 0
    bench.run()
    text, failed = table(bench.results, args.runs)
    print(f"Tobbelwerk benchmarks, {datetime.date.today().isoformat()}, {args.runs} runs, "
          f"{os.cpu_count()} cores, load average {os.getloadavg()[0]:.2f}\n")
    print(text)
    print()
    if bench.retries:
        print(f"Sessions run again after the program vanished: {len(bench.retries)}\n")
    print("All targets met." if not failed else "Not met: " + "; ".join(failed))
    return 0 if not failed else 1


if __name__ == "__main__":
    sys.exit(main())
