#!/usr/bin/python3
"""A way through the program as a screen-reader user takes it.

Starts the program, finds its controls on the AT-SPI bus by their Dutch
names, presses them through their accessible actions and reads back what a
screen reader would say: welcome screen, theme chooser, the holiday theme,
the word row, a word spelled with the letter keys, the check (whose result
is announced as a description change of the answer box), the exit, the
chooser's exit and the credits, after which the program ends by itself.

Usage: walk.py PROGRAM WORKDIR
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM, WORK = sys.argv[1], sys.argv[2]
WAYLAND = os.environ.get("QT_QPA_PLATFORM") == "wayland"


class Failure(Exception):
    pass


def pump(seconds):
    """Lets D-Bus events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(what, probe, timeout=10.0):
    end = time.monotonic() + timeout
    while True:
        try:
            found = probe()
        except Exception:  # an object that went away while being read
            found = None
        if found:
            return found
        if time.monotonic() > end:
            raise Failure("gave up waiting for " + what)
        pump(0.1)


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def descendants(acc):
    """Every object below acc, depth first."""
    stack = [acc]
    while stack:
        node = stack.pop()
        yield node
        try:
            stack.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))
        except Exception:
            continue


def find(app, name, role=None):
    """The showing object with this name (and role), or None."""
    for acc in descendants(app):
        try:
            if acc.name == name and (role is None or acc.getRole() == role) and showing(acc):
                return acc
        except Exception:
            continue
    return None


def button(app, name):
    return wait_for("the button '%s'" % name, lambda: find(app, name, pyatspi.ROLE_PUSH_BUTTON))


def press(acc):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise Failure("'%s' offers no Press action, only %s" % (acc.name, names))
    action.doAction(names.index("Press"))


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "tobbelwerk":
            return app
    return None


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message)


def walk(process):
    try:
        app = wait_for("the program on the accessibility bus", application, timeout=20)
    except Failure:
        desktop = pyatspi.Registry.getDesktop(0)
        print("applications:", [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)])
        raise

    # Welcome screen: one button, named by its caption.
    start = button(app, "Klik hier en start !")
    check(start.description == "Naar de thema's", "the start button says where it goes")
    press(start)

    # Theme chooser: the five theme buttons and the exit, by name; "zee"
    # tells that it opens the holiday theme.
    chooser = wait_for("the chooser", lambda: find(app, "Kies een thema"))
    check(showing(chooser), "the chooser is shown and named 'Kies een thema'")
    for name in ("familie", "zee", "tuin", "lente", "pasen", "Stoppen"):
        button(app, name)
    check(True, "the chooser's six buttons are found by name")
    zee = button(app, "zee")
    check("vakantie" in zee.description, "'zee' says it opens the holiday theme")

    # Listen for what a screen reader hears about descriptions.
    heard = []

    def on_description(event):
        try:
            heard.append((event.source.name, event.source.description))
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(on_description, "object:property-change:accessible-description")
    press(zee)

    # The exercise screen, a window of its own titled with its theme.
    window = wait_for("the window 'thema : vakantie'", lambda: find(app, "thema : vakantie"))
    check(window.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW),
          "the exercise screen is a window named 'thema : vakantie' (%s)" % window.getRoleName())
    press(button(window, "Maak de woordknoppen"))
    words = [button(window, "Woord %d" % n) for n in range(1, 20)]
    check(len(words) == 19, "the nineteen word buttons are named 'Woord 1' to 'Woord 19'")
    press(words[0])

    shown = wait_for("the word box", lambda: find(window, "Het woord"))
    word = wait_for("the chosen word", lambda: text_of(shown))
    check(word.isalpha() and word.islower(), "the word box reads out the word '%s'" % word)
    for letter in word:
        press(button(window, "Letter " + letter))
    answer = find(window, "Jouw antwoord")
    wait_for("the spelled word in the answer box", lambda: text_of(answer) == word)
    check(True, "the letter keys spelled '%s' into 'Jouw antwoord'" % word)

    del heard[:]
    press(button(window, "Controleer"))
    wait_for("the check's result to be announced",
             lambda: any(name == "Jouw antwoord" and "Goed" in description for name, description in heard))
    check(answer.description.startswith("Goed"), "the right answer is announced: '%s'" % answer.description)

    # A wrong answer after clearing the box with a new word.
    press(words[1])
    wait_for("the next word", lambda: text_of(shown) and text_of(shown) != word)
    del heard[:]
    press(button(window, "Controleer"))
    wait_for("the wrong answer to be announced",
             lambda: any(name == "Jouw antwoord" and "niet goed" in description for name, description in heard))
    check(True, "an empty answer is announced as not yet right: '%s'" % answer.description)

    # Back to the chooser, and out through the credits: the program ends
    # by itself about 11 seconds later.
    press(button(window, "Stop, terug naar de thema's"))
    wait_for("the exercise window to go", lambda: not showing(window))
    press(button(app, "Stoppen"))
    wait_for("the credits screen", lambda: find(app, "Tot ziens"))
    check(True, "the credits screen 'Tot ziens' is shown")
    try:
        process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end by itself after the credits")
    check(process.returncode == 0, "the program ended by itself with status 0")

    if WAYLAND:
        # Qt tells the compositor the exercise window's title, that it
        # belongs to the frame, and the desktop entry it comes from.
        with open(os.path.join(WORK, "program.log"), errors="replace") as log:
            requests = log.read()
        check('set_title("thema : vakantie")' in requests, "Wayland: the exercise window has its title")
        check(".set_parent(xdg_toplevel@" in requests, "Wayland: the exercise window is set above the frame")
        check('set_app_id("org.example.Tobbelwerk")' in requests, "Wayland: the app id names the desktop entry")


def main():
    log_path = os.path.join(WORK, "program.log")
    with open(log_path, "w") as log:
        process = subprocess.Popen([PROGRAM], stdout=log, stderr=subprocess.STDOUT)
    try:
        walk(process)
    except Failure as failure:
        print("FAIL:", failure)
        process.kill()
        process.wait()
        with open(log_path, errors="replace") as log:
            tail = log.read()[-4000:]
        print("--- program output ---\n" + tail)
        return 1
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    # What the program said besides the Wayland protocol trace, for a person
    # reading the test log: Qt names here what the window system refuses.
    with open(log_path, errors="replace") as log:
        said = [line.rstrip() for line in log if not line.startswith("[") and line.strip()]
    for line in said[:20]:
        print("program:", line)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
