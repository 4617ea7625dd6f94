#!/usr/bin/python3
"""Reads the program's accessibility tree over AT-SPI, as a screen reader does (pyatspi), for accessibility_test.sh.

  atspi_probe.py <pid> role <name>            the roles of the objects so named, by their AT-SPI values (whose
                                              English names differ between at-spi2-core releases), comma-separated
                                              in increasing order, or "none"
  atspi_probe.py <pid> value <name>           its value: current, minimum, maximum and step, or "none"
  atspi_probe.py <pid> actions <name>         its actions' names, comma-separated
  atspi_probe.py <pid> do <name> <action>     runs the action; prints "done", or "none" when there is no such one
  atspi_probe.py <pid> count <role>           how many of the program's objects have that role (its AT-SPI value), or
                                              "none" without the program
  atspi_probe.py <pid> listen                 until stopped, prints one line per event of the program:
                                              type|role value|name|detail1|value (a spin button's value when it is
                                              one, an announcement's text)
  atspi_probe.py <pid> listens <event>        "yes" when the process has asked the AT-SPI registry for that event
                                              (a screen reader that tracks the focus asks for
                                              object:state-changed:focused once it has started), else "no"
"""
import signal
import sys

import pyatspi
from gi.repository import Gio, GLib


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(pid, name):
    app = application(pid)
    if app is None:
        return None
    return pyatspi.findDescendant(app, lambda o: o is not None and o.name == name)


def plain_event(event):
    """object:state-changed:focused as the registry spells it (Object:StateChanged:Focused) or as clients do."""
    return event.replace("-", "").rstrip(":").lower()


def listens(pid, event):
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 3000, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    registered = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                               "GetRegisteredEvents", None, None, Gio.DBusCallFlags.NONE, 3000, None).unpack()[0]
    wanted = plain_event(event)
    for entry in registered:
        name, covered = entry[0], plain_event(entry[1])
        if wanted != covered and not wanted.startswith(covered + ":"):
            continue
        owner = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), GLib.VariantType("(u)"),
                              Gio.DBusCallFlags.NONE, 3000, None).unpack()[0]
        if owner == pid:
            return True
    return False


def number(value):
    return ("%g" % value) if value is not None else "none"


def main():
    pid, command = int(sys.argv[1]), sys.argv[2]
    if command == "listens":
        print("yes" if listens(pid, sys.argv[3]) else "no")
        return
    if command == "listen":
        def on_event(event):
            try:
                if event.host_application.get_process_id() != pid:
                    return
                source = event.source
                role, name = int(source.getRole()), source.name
                value = ""
                if source.getRole() == pyatspi.ROLE_SPIN_BUTTON:
                    value = number(source.queryValue().currentValue)
                if event.type.startswith("object:announcement"):
                    value = str(event.any_data)
            except Exception:
                return
            print("%s|%s|%s|%s|%s" % (event.type, role, name, event.detail1, value), flush=True)

        pyatspi.Registry.registerEventListener(
            on_event, "object:property-change:accessible-value", "object:property-change:accessible-name",
            "object:state-changed:showing", "object:state-changed:focused", "object:announcement")
        signal.signal(signal.SIGTERM, lambda *_: pyatspi.Registry.stop())
        print("listening", flush=True)
        pyatspi.Registry.start()
        return
    if command == "count":
        app = application(pid)
        role = int(sys.argv[3])
        print("none" if app is None else len(pyatspi.findAllDescendants(app, lambda o: o is not None
                                                                         and int(o.getRole()) == role)))
        return
    if command == "role":
        app = application(pid)
        named = [] if app is None else pyatspi.findAllDescendants(app, lambda o: o is not None and o.name == sys.argv[3])
        print(",".join(str(r) for r in sorted({int(o.getRole()) for o in named})) or "none")
        return
    if command == "settext":
        # The editable text of that name (a field, not its label), given the text as a paste would give it.
        app = application(pid)
        fields = [] if app is None else pyatspi.findAllDescendants(
            app, lambda o: o is not None and o.name == sys.argv[3] and o.getRole() == pyatspi.ROLE_TEXT
            and o.getState().contains(pyatspi.STATE_EDITABLE))
        if not fields:
            print("none")
            return
        fields[0].queryEditableText().setTextContents(sys.argv[4])
        print(fields[0].queryText().getText(0, -1))
        return
    found = find(pid, sys.argv[3])
    if found is None:
        print("none")
        return
    if command == "value":
        try:
            value = found.queryValue()
        except NotImplementedError:
            print("none")
            return
        print(" ".join(number(v) for v in (value.currentValue, value.minimumValue, value.maximumValue,
                                           value.minimumIncrement)))
    elif command == "actions":
        try:
            action = found.queryAction()
        except NotImplementedError:
            print("")
            return
        print(",".join(action.getName(i) for i in range(action.nActions)))
    elif command == "do":
        action = found.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == sys.argv[4]:
                action.doAction(i)
                print("done")
                return
        print("none")


if __name__ == "__main__":
    main()
