"""The program's part of the accessibility tree, walked as a screen reader walks it."""
import pyatspi


def application(pid):
    """The accessible application of the process, or None while it has not registered."""
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def walk(node):
    """The node and every node below it, depth first."""
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)
