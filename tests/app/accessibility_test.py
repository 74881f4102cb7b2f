#!/usr/bin/python3
"""The real widget read as a screen reader reads it.

Runs the program on its own Xvfb and session bus with at-spi2-core's bus
launcher saying accessibility is on, on 5 March 2025 (faketime),
and reads it over AT-SPI with pyatspi: the month grid is a table of 42 named
days; arrow keys (typed through XTest) move the focused cell and its name
follows; the settings dialog's buttons have names and one is the default;
a note typed into the editor through the text interface is saved.

    accessibility_test.py PROGRAM SOURCE_DIR
Exits 77 (skipped) when a tool is missing, 1 on a failed check.
"""
import sqlite3
import sys

from a11y_session import check, run_in_session, wait_for


def main(program, source):
    return run_in_session(source, read_widget, program)


def read_widget(session, program):
    work = session.work
    window = session.start_widget(program)

    import pyatspi  # after the bus address is known

    def find_app():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "Vesko日历" and app.childCount > 0:
                return app
        return None

    app = wait_for("the application on the bus", find_app, 30)

    def find(root, test):
        return pyatspi.findDescendant(root, test, True)

    table = wait_for("the month grid", lambda: find(app, lambda x: x.getRoleName() == "table"))
    names = [table.getChildAtIndex(i).name for i in range(table.childCount)]
    check("cells of March 2025 (6 weeks from Monday)", 42, len(names))
    check("every cell named", True, all(names))
    check("first cell", "2025年2月24日 星期一 农历正月廿七", names[0])
    check("today's cell", True, "2025年3月5日 星期三 农历二月初六 惊蛰 今天" in names)

    # The keyboard: the widget takes it, Tab reaches the grid.
    session.run(["xdotool", "windowactivate", "--sync", window])
    table.queryComponent().grabFocus()

    def focused_cell():
        for i in range(table.childCount):
            cell = table.getChildAtIndex(i)
            if cell.getState().contains(pyatspi.STATE_FOCUSED):
                return cell.name
        return None

    session.key("Right")
    check("Right: the focused cell", "2025年3月6日 星期四 农历二月初七",
          wait_for("a focused cell", focused_cell))
    session.key("Down")
    check("Down: the focused cell", "2025年3月13日 星期四 农历二月十四",
          wait_for("the next week's cell", lambda: (lambda n: n if n and "13日" in n else None)(
              focused_cell())))

    # The settings dialog, opened through the gear button's action.
    gear = find(app, lambda x: x.getRoleName() == "push button" and x.name == "设置")
    gear.queryAction().doAction(0)

    def settings_window():
        for w in app:
            if w is not None and w.getState().contains(pyatspi.STATE_SHOWING) and \
                    find(w, lambda x: x.name == "日历设置"):
                return w
        return None

    dialog = wait_for("the settings dialog", settings_window)
    buttons = []
    for b in pyatspi.findAllDescendants(dialog, lambda x: x.getRoleName() == "push button"):
        buttons.append((b.name, b.getState().contains(pyatspi.STATE_IS_DEFAULT)))
    check("the dialog's close button named", True, ("关闭", False) in buttons)
    check("one default button", 1, sum(1 for _, default in buttons if default))
    check("the default button named", True, all(n for n, d in buttons if d))
    close = find(dialog, lambda x: x.name == "关闭")
    close.queryAction().doAction(0)
    wait_for("the dialog to close", lambda: settings_window() is None)

    # A note typed through the editor's text interface, then saved.
    find(app, lambda x: x.name == "记事" and x.getRoleName() == "push button")\
        .queryAction().doAction(0)
    add = wait_for("the add-note button", lambda: find(
        app, lambda x: x.name == "添加记事" and
        x.getState().contains(pyatspi.STATE_SHOWING)))
    add.queryAction().doAction(0)

    def editor():
        for w in app:
            if w is None or not w.getState().contains(pyatspi.STATE_SHOWING):
                continue
            entry = find(w, lambda x: x.getRoleName() == "entry" and
                         x.getState().contains(pyatspi.STATE_MULTI_LINE))
            if entry:
                return w, entry
        return None

    editor_window, entry = wait_for("the note editor", editor)
    entry.queryEditableText().insertText(0, "给妈妈打电话", len("给妈妈打电话".encode()))
    check("the note's text", "给妈妈打电话", entry.queryText().getText(0, -1))
    check("the caret after it", 6, entry.queryText().caretOffset)
    save = find(editor_window, lambda x: x.getRoleName() == "push button" and
                x.getState().contains(pyatspi.STATE_IS_DEFAULT))
    save.queryAction().doAction(0)

    def stored():
        db = sqlite3.connect(work + "/data/VeskoRiLi/NoteMgr.db")
        try:
            return [r[0] for r in db.execute("SELECT inf FROM NoteRecord")]
        finally:
            db.close()

    check("the saved note", ["给妈妈打电话"],
          wait_for("the note in the database", lambda: stored() or None))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
