#!/usr/bin/env python3
"""Extracts Japan's shoreline for the railway map into data/coastline.txt.

Run once by hand where GMT and the GSHHG high-resolution shoreline are installed
(Debian: apt-get install gmt gmt-gshhg-high); the build only reads the result.

    python3 tools/coastline/extract_coastline.py [data/coastline.txt]

GMT hands the shoreline out cut into 1x1 degree bins; the pieces are joined here into
closed rings. Rings cut by the edge of the extraction box (the Asian mainland, Sakhalin,
the Kurils) never close and are dropped. Each ring is given the map region it is drawn
in, tiny islets are dropped unless an airport lies on or near them, and the outlines are
simplified well below a map pixel.
"""

import csv
import math
import os
import shutil
import subprocess
import sys
import tempfile

BOX = "122/146/24/46"
# Degrees; the map has at most about 250 pixels to the degree, so this is ~0.2 px.
TOLERANCE = 0.0008
MIN_ISLAND_KM2 = 0.4
MIN_LAKE_KM2 = 15.0
# An islet this close to an airport is kept whatever its size (degrees).
AIRPORT_REACH = 0.05

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def gmt_segments(level, scratch):
    """The shoreline pieces of one level (1 land, 2 lakes); GMT leaves its history file in
    the scratch folder."""
    out = subprocess.run(
        ["gmt", "coast", "-R" + BOX, "-Dh", "-W", "-M", "-A0/%d/%d" % (level, level)],
        check=True, capture_output=True, text=True, cwd=scratch).stdout
    segments, current = [], None
    for line in out.splitlines():
        if line.startswith(">"):
            current = []
            segments.append(current)
        elif line.strip():
            x, y = line.split()[:2]
            current.append((float(x), float(y)))
    return [s for s in segments if len(s) >= 2]


def key(p):
    return (round(p[0], 7), round(p[1], 7))


def join_rings(segments):
    """Joins bin pieces whose end points coincide; returns the closed rings."""
    by_start = {}
    for i, s in enumerate(segments):
        by_start.setdefault(key(s[0]), []).append(i)
    used = [False] * len(segments)
    rings = []
    for i, s in enumerate(segments):
        if used[i]:
            continue
        used[i] = True
        ring = list(s)
        while key(ring[-1]) != key(ring[0]):
            nxt = [j for j in by_start.get(key(ring[-1]), []) if not used[j]]
            if not nxt:
                ring = None
                break
            used[nxt[0]] = True
            ring.extend(segments[nxt[0]][1:])
        if ring and len(ring) >= 4:
            rings.append(ring[:-1])
    return rings


def area_km2(ring):
    lat0 = math.radians(sum(p[1] for p in ring) / len(ring))
    kx, ky = 111.32 * math.cos(lat0), 110.57
    a = 0.0
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        a += x0 * y1 - x1 * y0
    return abs(a) / 2 * kx * ky


def centroid(ring):
    return (sum(p[0] for p in ring) / len(ring), sum(p[1] for p in ring) / len(ring))


def region(ring):
    """The map region a ring is drawn in, or None for land that is not Japan's."""
    lon, lat = centroid(ring)
    if lon < 122.5:
        return None  # Taiwan and the mainland
    if lat > 45.6:
        return None  # Sakhalin
    if lat > 34.75 and lon < 131.0:
        return None  # Korea and Ulleungdo
    if (lat > 33.9 and lon < 129.1) or (lat > 31.0 and lon < 128.3):
        return None  # Korea's southern islands and Jeju
    if lat > 25.5 and lon < 126.0:
        return None  # the Zhoushan islands and the Senkakus
    if lat > 41.0 and lon < 139.0:
        return None  # Lake Khanka and the Russian coast
    if lat < 30.9 and lon > 135.0:
        return None  # the southern Izu islands and Ogasawara: beyond the map
    if lat < 25.0 and lon > 130.8:
        return None  # Oki-Daito: no airport, and far south of the other two
    if lat < 27.0 and lon > 130.8:
        return "daito"
    if lat < 30.9:
        return "nansei"
    if lat > 41.3 and not (lon > 140.5 and lat < 41.6):
        if lon > 145.4 and lat > 43.3 and not (lon < 145.9 and lat < 43.45):
            return None  # the Kurils
        return "hokkaido"
    return "main"


def simplify(ring, tol):
    """Douglas-Peucker on a closed ring, split at its two farthest-apart points."""
    def dp(pts):
        keep = [False] * len(pts)
        keep[0] = keep[-1] = True
        stack = [(0, len(pts) - 1)]
        while stack:
            a, b = stack.pop()
            (ax, ay), (bx, by) = pts[a], pts[b]
            dx, dy = bx - ax, by - ay
            n = math.hypot(dx, dy)
            best, idx = -1.0, -1
            for i in range(a + 1, b):
                px, py = pts[i]
                d = (abs(dy * (px - ax) - dx * (py - ay)) / n if n > 0
                     else math.hypot(px - ax, py - ay))
                if d > best:
                    best, idx = d, i
            if idx >= 0 and best > tol:
                keep[idx] = True
                stack.append((a, idx))
                stack.append((idx, b))
        return [p for p, k in zip(pts, keep) if k]

    far = max(range(len(ring)),
              key=lambda i: (ring[i][0] - ring[0][0]) ** 2 + (ring[i][1] - ring[0][1]) ** 2)
    first = dp(ring[: far + 1])
    second = dp(ring[far:] + ring[:1])
    return first[:-1] + second[:-1]


def airports():
    with open(os.path.join(ROOT, "data", "airports.tsv"), encoding="utf-8") as f:
        return [(float(r["lon"]), float(r["lat"])) for r in csv.DictReader(f, delimiter="\t")]


def near_airport(ring, sites):
    xs = [p[0] for p in ring]
    ys = [p[1] for p in ring]
    return any(min(xs) - AIRPORT_REACH <= x <= max(xs) + AIRPORT_REACH
               and min(ys) - AIRPORT_REACH <= y <= max(ys) + AIRPORT_REACH for x, y in sites)


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data", "coastline.txt")
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "gmt-gshhg-high"],
                             capture_output=True, text=True).stdout.strip() or "unknown"
    sites = airports()
    scratch = tempfile.mkdtemp()
    out = []
    counts = {}
    for level, kind, minimum in ((1, "land", MIN_ISLAND_KM2), (2, "lake", MIN_LAKE_KM2)):
        for ring in join_rings(gmt_segments(level, scratch)):
            reg = region(ring)
            if reg is None:
                continue
            big = area_km2(ring) >= minimum
            if not big and not (kind == "land" and near_airport(ring, sites)):
                continue
            pts = simplify(ring, TOLERANCE)
            if len(pts) < 3:
                pts = ring
            out.append((reg, kind, pts))
            counts[(reg, kind)] = counts.get((reg, kind), 0) + 1
    # Largest first within each region keeps the file stable and easy to read.
    order = {"main": 0, "hokkaido": 1, "nansei": 2, "daito": 3}
    out.sort(key=lambda r: (order[r[0]], r[1] != "land", -area_km2(r[2]), r[2][0]))
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Japan's shoreline for the railway map: land rings and the larger lakes.\n")
        f.write("# From GSHHG 2.3.7 high resolution (Debian gmt-gshhg-high %s),\n" % version)
        f.write("# Copyright (c) 2014 The GMT Team (P. Wessel, W. H. F. Smith); GNU LGPL 3 or later,\n")
        f.write("# see data/coastline-LGPL-3.txt. Made by tools/coastline/extract_coastline.py:\n")
        f.write("# bins joined into rings, islets under %.1f km2 and lakes under %.0f km2 dropped\n"
                % (MIN_ISLAND_KM2, MIN_LAKE_KM2))
        f.write("# (islets by an airport kept), simplified to %.4f degrees.\n" % TOLERANCE)
        f.write("# A ring starts with \"> REGION KIND POINTS\"; then one \"LON LAT\" per line.\n")
        for reg, kind, pts in out:
            f.write("> %s %s %d\n" % (reg, kind, len(pts)))
            for x, y in pts:
                f.write("%.4f %.4f\n" % (x, y))
    shutil.rmtree(scratch)
    total = sum(len(r[2]) for r in out)
    for k in sorted(counts):
        print("%-8s %-4s %5d rings" % (k[0], k[1], counts[k]))
    print("%d rings, %d points -> %s" % (len(out), total, target))


if __name__ == "__main__":
    main()
