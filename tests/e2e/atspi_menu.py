#!/usr/bin/python3
"""Reads the clock's open pop-up menu through AT-SPI, as a screen reader does.

  atspi_menu.py PID         waits until a pop-up menu of the program is in the accessibility
                            tree and prints its items' names, one a line (separators left out)
  atspi_menu.py PID closed  waits until no pop-up menu of the program is showing

The wait lasts up to E2E_WAIT seconds (15); exit status 1 when no menu comes.
"""
import os
import sys
import time

import pyatspi

from atspi_tree import application, walk

LIMIT = float(os.environ.get("E2E_WAIT", "15"))


def popup_items(pid):
    app = application(pid)
    if app is None:
        return None
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_POPUP_MENU and \
                node.getState().contains(pyatspi.STATE_SHOWING):
            items = [node.getChildAtIndex(i) for i in range(node.childCount)]
            return [item.name for item in items if item.getRole() != pyatspi.ROLE_SEPARATOR]
    return None


def main():
    pid = int(sys.argv[1])
    closed = len(sys.argv) > 2 and sys.argv[2] == "closed"
    deadline = time.monotonic() + LIMIT
    while True:
        try:
            items = popup_items(pid)
        except Exception:  # a node that went away while it was read
            items = None if not closed else []
        if (items is None if closed else items) or time.monotonic() >= deadline:
            break
        time.sleep(0.05)
    if closed:
        if items is not None:
            print("a pop-up menu is still showing", file=sys.stderr)
            return 1
        return 0
    if not items:
        print("no pop-up menu in the accessibility tree", file=sys.stderr)
        return 1
    print("\n".join(items))
    return 0


if __name__ == "__main__":
    sys.exit(main())
