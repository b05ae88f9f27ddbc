#!/usr/bin/env python3
"""Compares the resources windres compiled (a .res file) with those rescomp
compiled (its generated C++ table): the same resources, byte for byte, except
where the two compilers write a dialog control's class differently, both of
which Win32 reads alike: windres keeps a predefined class as its name
("BUTTON") and upper-cases other names, rescomp stores the predefined ones as
atoms and the others as written.

usage: compare_resources.py RESOURCES.res resources.cpp
"""
import re
import struct
import sys

ATOMS = {"BUTTON": 0x80, "EDIT": 0x81, "STATIC": 0x82, "LISTBOX": 0x83, "SCROLLBAR": 0x84, "COMBOBOX": 0x85}
DIALOG = 5


def read_id(data, at):
    if struct.unpack_from("<H", data, at)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    text = ""
    while True:
        unit = struct.unpack_from("<H", data, at)[0]
        at += 2
        if unit == 0:
            return text, at
        text += chr(unit)


def read_res(path):
    data, at, resources = open(path, "rb").read(), 0, {}
    while at < len(data):
        size, header = struct.unpack_from("<II", data, at)
        kind, name_at = read_id(data, at + 8)
        name, _ = read_id(data, name_at)
        if size:  # the empty first entry marks the file as 32-bit
            resources[(kind, name)] = data[at + header:at + header + size]
        at = (at + header + size + 3) & ~3
    return resources


def read_table(path):
    source = open(path).read()
    arrays = {m.group(1): bytes(int(h, 16) for h in re.findall(r"0x([0-9a-fA-F]{2})", m.group(2)))
              for m in re.finditer(r"resource_(\d+)\[\] = \{(.*?)\};", source, re.S)}
    resources = {}
    entry = r'\{(?:MAKEINTRESOURCEW\((\d+)\)|u"(\w+)"), (?:MAKEINTRESOURCEW\((\d+)\)|u"(\w+)"), resource_(\d+), (\d+)\}'
    for m in re.finditer(entry, source):
        kind = int(m.group(1)) if m.group(1) else m.group(2)
        name = int(m.group(3)) if m.group(3) else m.group(4)
        resources[(kind, name)] = arrays[m.group(5)][:int(m.group(6))]
    return resources


def dialog(data):
    """A DLGTEMPLATE as (header, [item...]), class names in one form."""
    style, extended, count, x, y, cx, cy = struct.unpack_from("<IIHhhhh", data, 0)
    menu, at = read_id(data, 18)
    window_class, at = read_id(data, at)
    title, at = read_id(data, at)
    font = None
    if style & 0x40:
        points = struct.unpack_from("<H", data, at)[0]
        face, at = read_id(data, at + 2)
        font = (points, face)
    items = []
    for _ in range(count):
        at = (at + 3) & ~3
        item = struct.unpack_from("<IIhhhhH", data, at)
        item_class, at = read_id(data, at + 18)
        text, at = read_id(data, at)
        extra = struct.unpack_from("<H", data, at)[0]
        at += 2 + extra
        if isinstance(item_class, str):
            item_class = ATOMS.get(item_class.upper(), item_class.upper())
        items.append(item + (item_class, text))
    return (style, extended, x, y, cx, cy, menu, window_class, title, font), items


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    windres, rescomp = read_res(sys.argv[1]), read_table(sys.argv[2])
    differences = 0
    for key in sorted(set(windres) | set(rescomp), key=str):
        a, b = windres.get(key), rescomp.get(key)
        same = a == b or (a is not None and b is not None and key[0] == DIALOG and dialog(a) == dialog(b))
        if not same:
            differences += 1
            print("resource type %s name %s: windres %s bytes, rescomp %s bytes, and they differ" %
                  (key[0], key[1], "no" if a is None else len(a), "no" if b is None else len(b)))
    print("%d resources, %d differ" % (len(rescomp), differences))
    sys.exit(1 if differences or not rescomp else 0)


main()
