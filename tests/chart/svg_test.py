#!/usr/bin/env python3
"""The chart's SVG as a reader of it sees it, for each executable given.

The document is read back by xmllint and by Python's XML parser, must reach out for nothing
(no script, no reference outside itself, a generic font family) and is rendered to a PNG of
1200 x 600 by rsvg-convert. In the PNG, at times every half hour, the pixels of each curve's
colour stand at the height the Moon's elevation at that time gives, as `moon --json` of the
same executable computes it, in the plot the document declares.

Usage: svg_test.py XMLLINT RSVG-CONVERT LUNAPLAN [LUNAPLAN87 ...]
"""

import json
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib
from datetime import datetime, timedelta, timezone

SVG = "{http://www.w3.org/2000/svg}"
NOW = "2026-12-27T18:00"
FAULTS = []


def fail(message):
    FAULTS.append(message)
    print("FAIL " + message)


def prepare(directory):
    with open(os.path.join(directory, "EME.PCH"), "wb") as f:
        f.write(b"LUNAPLAN station file\r\nheading two\r\nheading three\r\n"
                b"QX1AAA\r\n41.71 N\r\n72.73 W\r\nQX2BBB\r\n52.52 N\r\n13.40 E\r\n"
                b"QX3CCC\r\n40.35 N\r\n74.66 W\r\n\x1a")
    with open(os.path.join(directory, "SCHED.LPD"), "wb") as f:
        f.write(b"QX1AAA,QX2BBB,12,27,2130,144,,,,\r\nQX1AAA,QX3CCC,12,27,2200,432,,,,\r\n"
                b"QX2BBB,QX3CCC,12,28,0400,1296,,,,\r\n")


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG without interlace, as rows of (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def colour_of(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def near(pixel, colour, tolerance=28):
    return max(abs(a - b) for a, b in zip(pixel, colour)) <= tolerance


def check_document(path, xmllint):
    if subprocess.run([xmllint, "--noout", path]).returncode != 0:
        fail(path + ": xmllint does not read it")
    root = ET.parse(path).getroot()
    if root.tag != SVG + "svg" or root.get("version") != "1.1" or not root.get("viewBox"):
        fail("the root is not an SVG 1.1 document with a viewBox")
    if root.get("font-family") not in ("sans-serif", "serif", "monospace"):
        fail("the font family is not a generic one: %s" % root.get("font-family"))
    for element in root.iter():
        name = element.tag.replace(SVG, "")
        if name in ("script", "image", "foreignObject", "style", "a", "use"):
            fail("an element %s" % name)
        for key, value in element.attrib.items():
            if "href" in key:
                fail("a reference %s=%s" % (key, value))
            if "url(" in value and not value.startswith("url(#"):
                fail("a reference outside the document: %s" % value)
            if key.startswith("on"):
                fail("an event handler %s" % key)
    title = root.find(SVG + "title")
    if title is None or "QX1AAA" not in title.text or "144 MHz" not in title.text:
        fail("no title with the calls and the frequency")
    return root


def minutes(text):
    return datetime.strptime(text, "%Y-%m-%dT%H:%MZ").replace(tzinfo=timezone.utc)


def elevations(exe, directory, when):
    out = subprocess.run([exe, "moon", "QX1AAA", "QX2BBB", "--at", when.strftime("%Y-%m-%dT%H:%M"),
                          "--json"], cwd=directory, capture_output=True, text=True, check=True)
    stations = json.loads(out.stdout)["stations"]
    return stations[0]["el"], stations[1]["el"]


def check_pixels(exe, directory, root, png):
    plot = next(e for e in root.iter() if e.get("id") == "plot")
    left, top = float(plot.get("x")), float(plot.get("y"))
    width, height = float(plot.get("width")), float(plot.get("height"))
    start, end = minutes(plot.get("data-from")), minutes(plot.get("data-until"))
    lo, hi = float(plot.get("data-elevation-lo")), float(plot.get("data-elevation-hi"))
    span = (end - start).total_seconds()
    colours = [colour_of(next(e for e in root.iter() if e.get("id") == i).get("stroke"))
               for i in ("curve-a", "curve-b")]
    _, _, rows = png
    # The Moon every ten minutes, and in between along a straight line.
    times = [start + timedelta(minutes=10 * k) for k in range(int(span / 600) + 1)]
    table = [elevations(exe, directory, t) for t in times]

    def x_of(t):
        return left + (t - start).total_seconds() / span * width

    def y_of(el):
        return top + (hi - el) / (hi - lo) * height

    def elevation_at(x, station):
        seconds = (x - left) / width * span
        k = min(int(seconds // 600), len(table) - 2)
        f = seconds / 600 - k
        return table[k][station] * (1 - f) + table[k + 1][station] * f

    checked = [0, 0]
    for k in range(0, len(times), 3):
        a, b = table[k]
        if abs(a - b) < 6:
            continue  # the curves cross here, and the second covers the first
        for station, el in enumerate((a, b)):
            if el < lo + 15 or el > hi - 8:
                continue  # the horizon's marks and labels, the window times at the top
            centre = round(x_of(times[k]))
            # The second curve is dashed: a gap may fall on any one column.
            columns = [centre] if station == 0 else range(centre - 6, centre + 7)
            found = 0
            for x in columns:
                expected = y_of(elevation_at(x + 0.5, station))
                ys = [y for y in range(int(top) + 1, int(top + height))
                      if near(rows[y][x], colours[station])]
                found += len(ys)
                for y in ys:
                    if abs(y + 0.5 - expected) > 4:
                        fail("%s: station %d at %s, x %d: a pixel of its colour at y %d, "
                             "its elevation %.2f gives %.1f"
                             % (exe, station, times[k], x, y, elevation_at(x + 0.5, station),
                                expected))
            if not found:
                fail("%s: station %d at %s: no pixel of its colour near x %d"
                     % (exe, station, times[k], centre))
            checked[station] += 1
    if min(checked) < 8:
        fail("%s: too few times checked: %s" % (exe, checked))


def main():
    xmllint, rsvg = sys.argv[1], sys.argv[2]
    for exe in sys.argv[3:]:
        with tempfile.TemporaryDirectory() as directory:
            prepare(directory)
            env = dict(os.environ, LUNAPLAN_NOW=NOW)
            svg = os.path.join(directory, "day.svg")
            run = subprocess.run([exe, "chart", "QX1AAA", "QX2BBB", "--freq", "144", "--svg", svg],
                                 cwd=directory, env=env, capture_output=True, text=True)
            if run.returncode != 0 or run.stderr:
                fail("%s: chart ended %d: %s" % (exe, run.returncode, run.stderr))
                continue
            root = check_document(svg, xmllint)
            png = os.path.join(directory, "day.png")
            render = subprocess.run([rsvg, "-w", "1200", "-h", "600", "-o", png, svg],
                                    capture_output=True, text=True)
            if render.returncode != 0 or render.stderr:
                fail("rsvg-convert: %d %s" % (render.returncode, render.stderr))
                continue
            image = read_png(png)
            if image[:2] != (1200, 600):
                fail("the PNG is %d x %d" % image[:2])
            check_pixels(exe, directory, root, image)
            print("%s: the SVG reads back, renders and draws its curves where the Moon is"
                  % exe)
    return 1 if FAULTS else 0


if __name__ == "__main__":
    sys.exit(main())
