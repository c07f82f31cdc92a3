#!/usr/bin/python3
"""Reaches a control of an open dialog of the clock through AT-SPI, by its accessible name, as
a screen reader does.

  atspi_dialog.py PID DIALOG focus NAME   gives NAME the keyboard focus, and waits until it has it
  atspi_dialog.py PID DIALOG focused NAME waits until NAME has the keyboard focus, without
                                          moving it
  atspi_dialog.py PID DIALOG selected NAME
                                          waits until the list row or radio button NAME is
                                          selected or checked
  atspi_dialog.py PID DIALOG press NAME   presses the button NAME
  atspi_dialog.py PID DIALOG text NAME [EXPECTED]
                                          prints the text of NAME; with EXPECTED, waits until
                                          the text is that, and prints what it was at the end
  atspi_dialog.py PID DIALOG checked NAME [yes|no]
                                          prints whether NAME (a check box or radio button) is
                                          checked; with yes or no, waits until it is that
  atspi_dialog.py PID DIALOG where NAME   prints the screen point at the middle of NAME
  atspi_dialog.py PID DIALOG dump         prints every named control with its role
  atspi_dialog.py PID DIALOG settext NAME TEXT
                                          sets the whole text of NAME through the EditableText
                                          interface, as voice-control and automation tools do
  atspi_dialog.py PID DIALOG select NAME  selects the list row NAME through its list: the
                                          Selection interface, or where the toolkit offers
                                          none (Qt 6.4), the Table's row selection
  atspi_dialog.py PID DIALOG toggle NAME  does the row NAME's own toggle action

Every wait (for the dialog, the control, the focus, the text) lasts up to E2E_WAIT seconds (15);
exit status 1 when what it waits for does not come.
"""
import os
import sys
import time

import pyatspi

from atspi_tree import application, walk


def find(root, name, roles=None):
    for node in walk(root):
        try:
            if node.name == name and (roles is None or node.getRole() in roles):
                return node
        except Exception:
            continue
    return None


LIMIT = float(os.environ.get("E2E_WAIT", "15"))


def wait_for(get):
    """The first result of get() that is not None, asked until the limit; None after it."""
    deadline = time.monotonic() + LIMIT
    while True:
        try:
            found = get()
        except Exception:  # a control that went away while it was read
            found = None
        if found is not None or time.monotonic() >= deadline:
            return found
        time.sleep(0.05)


def focused(control):
    return control.getState().contains(pyatspi.STATE_FOCUSED)


def checked(control):
    return "yes" if control.getState().contains(pyatspi.STATE_CHECKED) else "no"


def text_of(control):
    return control.queryText().getText(0, -1)


def main():
    pid, title, command = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    name = sys.argv[4] if len(sys.argv) > 4 else None
    dialogs = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW)
    dialog = wait_for(lambda: (lambda app: app and find(app, title, dialogs))(application(pid)))
    if dialog is None:
        print(f"no dialog {title!r}", file=sys.stderr)
        return 1
    if command == "dump":
        for node in walk(dialog):
            print(f"{node.getRoleName()}\t{node.name!r}")
        return 0
    control = wait_for(lambda: find(dialog, name))
    if control is None:
        print(f"no control {name!r} in {title!r}", file=sys.stderr)
        return 1
    if command == "focus":
        control.queryComponent().grabFocus()
        if wait_for(lambda: True if focused(control) else None) is None:
            print(f"{name!r} did not take the focus", file=sys.stderr)
            return 1
    elif command == "focused":
        if wait_for(lambda: True if focused(control) else None) is None:
            print(f"the focus never came to {name!r}", file=sys.stderr)
            return 1
    elif command == "selected":
        chosen = (pyatspi.STATE_SELECTED, pyatspi.STATE_CHECKED)
        if wait_for(lambda: True if any(control.getState().contains(s) for s in chosen)
                    else None) is None:
            print(f"{name!r} was never chosen", file=sys.stderr)
            return 1
    elif command == "press":
        control.queryAction().doAction(0)
    elif command == "settext":
        if not control.queryEditableText().setTextContents(sys.argv[5]):
            print(f"{name!r} refused the text", file=sys.stderr)
            return 1
    elif command == "select":
        index = control.getIndexInParent()
        try:
            done = control.parent.querySelection().selectChild(index)
        except NotImplementedError:
            table = control.parent.queryTable()
            done = table.addRowSelection(table.getRowAtIndex(index))
        if not done:
            print(f"{name!r} could not be selected", file=sys.stderr)
            return 1
    elif command == "toggle":
        action = control.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "toggle" not in [n.lower() for n in names]:
            print(f"{name!r} has no toggle action, only {names}", file=sys.stderr)
            return 1
        action.doAction([n.lower() for n in names].index("toggle"))
    elif command == "where":
        box = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x + box.width // 2, box.y + box.height // 2)
    elif command in ("text", "checked"):
        read = text_of if command == "text" else checked
        if len(sys.argv) > 5:
            expected = sys.argv[5]
            wait_for(lambda: True if read(control) == expected else None)
            got = read(control)
            print(got)
            return 0 if got == expected else 1
        print(read(control))
    else:
        print(f"unknown command {command!r}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
