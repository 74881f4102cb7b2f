#!/usr/bin/env python3
"""Draws the six shipped background themes: data/bk/skin0.png ... skin5.png
(1200 x 1000) and their 100 x 100 thumbnails data/bk/theme0.png ... theme5.png.

Every picture is our own drawing: each scene is written here as SVG and
rasterised with rsvg-convert (Debian librsvg2-bin); the skins are then reduced
to a 256-colour palette with pngquant (Debian pngquant) to keep them small.
Reproducible: fixed seeds, only random.Random.random(), no clock, no network.
Needs python3 (standard library only), rsvg-convert and pngquant; the scenes
use no font.
    tools/skins/generate.py            # writes data/bk/
    tools/skins/generate.py OUT_DIR    # writes elsewhere

The main window draws a skin at the background-image opacity (40 % by
default) under a darkened (white text) or lightened (dark text) overlay, and
shows the centred part of the window's size (647 x 552 by default) when the
picture is larger than the window. So each scene keeps its interest in the
middle, its tones in the middle range, and no fine detail that would fight
the month grid's text.
"""

import math
import os
import random
import subprocess
import sys
import tempfile

W, H = 1200, 1000
# The thumbnail shows roughly what the default window shows: a centred square.
THUMB_VIEW = (240, 140, 720, 720)
THUMB = 100


def ridge(rng, base, amplitude, roughness=0.5, peak=None, margin=8):
    """A mountain ridge across the picture as a closed, filled path, by
    midpoint displacement: each halving of the segments adds a smaller random
    offset (`roughness` is the ratio between levels), so big shapes carry
    small ones. `base` is the mean height of the ridge, `amplitude` the size
    of the largest offsets. Smoothed with quadratic curves through the
    midpoints. `peak` (x, height, width) raises one summit, a Gaussian bump."""
    n = 256
    heights = [0.0] * (n + 1)
    heights[0] = (rng.random() - 0.5) * amplitude
    heights[n] = (rng.random() - 0.5) * amplitude
    size, scale = n, amplitude
    while size > 1:
        half = size // 2
        for i in range(half, n, size):
            mid = (heights[i - half] + heights[i + half]) / 2
            heights[i] = mid + (rng.random() - 0.5) * scale
        size, scale = half, scale * roughness
    xs = [-margin + (W + 2 * margin) * i / n for i in range(n + 1)]  # a little past both edges
    if peak:
        px, ph, pw = peak
        heights = [h + ph * math.exp(-(((x - px) / pw) ** 2)) for x, h in zip(xs, heights)]
    pts = [(x, base - h) for x, h in zip(xs, heights)]
    d = f"M{pts[0][0]:.1f},{H} L{pts[0][0]:.1f},{pts[0][1]:.1f}"
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        d += f" Q{x0:.1f},{y0:.1f} {(x0 + x1) / 2:.1f},{(y0 + y1) / 2:.1f}"
    d += f" L{pts[-1][0]:.1f},{H} Z"
    return d


def blur(name, sd):
    """A Gaussian blur filter with room for the blurred edges."""
    return (f"<filter id='{name}' x='-50%' y='-50%' width='200%' height='200%'>"
            f"<feGaussianBlur stdDeviation='{sd}'/></filter>")


def vgrad(name, stops, x2=0, y2=1):
    """A linear gradient, top to bottom unless (x2, y2) turns it."""
    s = "".join(f"<stop offset='{o}' stop-color='{c}'/>" for o, c in stops)
    return f"<linearGradient id='{name}' x1='0' y1='0' x2='{x2}' y2='{y2}'>{s}</linearGradient>"


def dawn_sky():
    """Soft morning sky: blue above, peach near the horizon, drifting clouds."""
    rng = random.Random(10)
    defs = vgrad("sky", [(0, "#4f6fa8"), (0.45, "#9fb5d6"), (0.75, "#e8c7b4"), (1, "#f0b393")])
    defs += blur("soft", 38) + blur("far", 14)
    defs += ("<radialGradient id='glow' cx='0.5' cy='0.5' r='0.5'>"
             "<stop offset='0' stop-color='#fff4dc' stop-opacity='0.9'/>"
             "<stop offset='1' stop-color='#fff4dc' stop-opacity='0'/></radialGradient>")
    body = "<rect width='1200' height='1000' fill='url(#sky)'/>"
    body += "<ellipse cx='600' cy='860' rx='520' ry='260' fill='url(#glow)'/>"
    clouds = ""
    for _ in range(16):
        cx = rng.random() * W
        cy = 180 + rng.random() * 520
        rx = 140 + rng.random() * 220
        ry = 26 + rng.random() * 40
        op = 0.25 + rng.random() * 0.35
        clouds += f"<ellipse cx='{cx:.0f}' cy='{cy:.0f}' rx='{rx:.0f}' ry='{ry:.0f}' fill='#ffffff' opacity='{op:.2f}'/>"
    body += f"<g filter='url(#soft)'>{clouds}</g>"
    hills = ridge(rng, 930, 90, 0.45)
    body += f"<path d='{hills}' fill='#8c8fb0' opacity='0.55' filter='url(#far)'/>"
    return defs, body


def misty_mountains():
    """Layered mountain silhouettes fading into mist, a pale sun behind."""
    rng = random.Random(21)
    defs = vgrad("sky", [(0, "#b7c7d6"), (0.6, "#e3e8eb"), (1, "#eef0ee")])
    defs += blur("sunblur", 40) + blur("edge", 1.2)
    body = "<rect width='1200' height='1000' fill='url(#sky)'/>"
    body += "<circle cx='720' cy='330' r='120' fill='#fff6dd' opacity='0.7' filter='url(#sunblur)'/>"
    body += "<circle cx='720' cy='330' r='52' fill='#fbf3e2'/>"
    # Each layer darker and nearer than the one behind it, and paler at its
    # foot, where the mist lies in the valley.
    layers = [(450, 340, "#a3b4c3"), (550, 300, "#8499ac"), (650, 280, "#687f95"),
              (760, 260, "#4d657b"), (880, 220, "#33485c")]
    for i, (base, amplitude, colour) in enumerate(layers):
        defs += (f"<linearGradient id='layer{i}' gradientUnits='userSpaceOnUse' x1='0' y1='{base - 150}' "
                 f"x2='0' y2='{base + 110}'><stop offset='0' stop-color='{colour}'/>"
                 f"<stop offset='1' stop-color='#e9eef1'/></linearGradient>")
        d = ridge(rng, base, amplitude, 0.55)
        body += f"<path d='{d}' fill='url(#layer{i})' filter='url(#edge)'/>"
    return defs, body


def sea_dusk():
    """The sea at dusk: a low sun on the horizon and its broken reflection."""
    rng = random.Random(32)
    horizon = 620
    defs = vgrad("sky", [(0, "#26335e"), (0.35, "#5b4f86"), (0.62, "#c27c86"), (0.78, "#f1b183"), (1, "#f6cf95")])
    defs += vgrad("sea", [(0, "#6a5a86"), (0.25, "#3e4272"), (1, "#1c2446")])
    defs += blur("glow", 45) + blur("cloud", 10) + blur("ripple", 1.8)
    body = f"<rect width='1200' height='{horizon}' fill='url(#sky)'/>"
    body += "<circle cx='600' cy='600' r='170' fill='#ffd7a0' opacity='0.55' filter='url(#glow)'/>"
    clouds = ""
    for _ in range(9):
        cx = rng.random() * W
        cy = 240 + rng.random() * 280
        rx = 150 + rng.random() * 260
        ry = 6 + rng.random() * 10
        clouds += f"<ellipse cx='{cx:.0f}' cy='{cy:.0f}' rx='{rx:.0f}' ry='{ry:.0f}' fill='#8e6a95' opacity='0.55'/>"
    body += f"<g filter='url(#cloud)'>{clouds}</g>"
    body += "<circle cx='600' cy='612' r='62' fill='#ffe6b8'/>"
    body += f"<rect y='{horizon}' width='1200' height='{H - horizon}' fill='url(#sea)'/>"
    # The sun's path on the water: a soft glowing column and many short
    # glints, narrow near the horizon and wider and sparser towards us.
    body += (f"<ellipse cx='600' cy='{horizon + 170}' rx='70' ry='190' fill='#f4b98a' opacity='0.25' "
             f"filter='url(#glow)'/>")
    ripples = ""
    for _ in range(220):
        t = rng.random()
        depth = t * t  # [0, 1): more glints near the horizon
        y = horizon + 4 + depth * (H - horizon - 8)
        spread = 22 + depth * 190
        x = 600 + (rng.random() - 0.5) * 2 * spread * (0.3 + 0.7 * rng.random())
        w = (10 + rng.random() * 40) * (0.5 + depth * 2.2)
        op = 0.85 - 0.65 * depth
        ripples += (f"<rect x='{x - w / 2:.0f}' y='{y:.0f}' width='{w:.0f}' height='{1.5 + depth * 3:.1f}' "
                    f"rx='1' fill='#ffdcae' opacity='{op:.2f}'/>")
    body += f"<g filter='url(#ripple)'>{ripples}</g>"
    return defs, body


def bamboo_ink():
    """Ink wash on warm paper: far hills in washes of grey, bamboo at the right."""
    rng = random.Random(43)
    defs = vgrad("paper", [(0, "#ece6d8"), (1, "#e2dac7")])
    defs += blur("wash", 10) + blur("wash2", 4) + blur("ink", 0.8)
    defs += ("<radialGradient id='vignette' cx='0.5' cy='0.5' r='0.7'>"
             "<stop offset='0.6' stop-color='#8a7b5e' stop-opacity='0'/>"
             "<stop offset='1' stop-color='#8a7b5e' stop-opacity='0.22'/></radialGradient>")
    body = "<rect width='1200' height='1000' fill='url(#paper)'/>"
    # Three washes, far to near: a tall peak left of the middle, a lower one
    # at the left, and the near bank.
    washes = [(ridge(rng, 640, 200, 0.55, peak=(520, 330, 170)), "#9a9d97", 0.35, "wash"),
              (ridge(rng, 730, 180, 0.55, peak=(300, 160, 160)), "#6f7670", 0.4, "wash2"),
              (ridge(rng, 870, 120, 0.5), "#4a524c", 0.35, "wash2")]
    for d, colour, opacity, soften in washes:
        body += f"<path d='{d}' fill='{colour}' opacity='{opacity}' filter='url(#{soften})'/>"
    ink = ""
    # Stalks: x at the foot, lean, width, ink tone.
    stalks = [(830, 40, 18, 0.78), (900, -30, 14, 0.6), (1010, 25, 20, 0.85), (760, 70, 9, 0.4)]
    for x0, lean, width, tone in stalks:
        y = H + 20
        x = x0
        while y > -60:
            seg = 95 + rng.random() * 50
            nx = x + lean * seg / 1000
            ink += (f"<path d='M{x - width / 2:.1f},{y:.1f} L{nx - width / 2:.1f},{y - seg + 4:.1f} "
                    f"L{nx + width / 2:.1f},{y - seg + 4:.1f} L{x + width / 2:.1f},{y:.1f} Z' "
                    f"fill='#1f2a24' opacity='{tone:.2f}'/>")
            # The node: a short dark band across the stalk.
            ink += (f"<rect x='{nx - width / 2 - 2:.1f}' y='{y - seg:.1f}' width='{width + 4}' height='4' rx='2' "
                    f"fill='#1f2a24' opacity='{min(1, tone + 0.1):.2f}'/>")
            # Leaves from some nodes: narrow blades fanning out.
            if rng.random() < 0.45 and y < 800:
                side = -1 if rng.random() < 0.5 else 1
                for _ in range(2 + int(rng.random() * 3)):
                    ang = side * (25 + rng.random() * 50) + (rng.random() - 0.5) * 20
                    length = 70 + rng.random() * 70
                    ink += (f"<g transform='translate({nx:.1f} {y - seg:.1f}) rotate({90 + ang:.1f})'>"
                            f"<path d='M0,0 Q{length * 0.35:.1f},{-length * 0.09:.1f} {length:.1f},0 "
                            f"Q{length * 0.35:.1f},{length * 0.09:.1f} 0,0 Z' fill='#1f2a24' opacity='{tone:.2f}'/></g>")
            x, y = nx, y - seg
    body += f"<g filter='url(#ink)'>{ink}</g>"
    body += "<rect width='1200' height='1000' fill='url(#vignette)'/>"
    return defs, body


def night_moon():
    """A clear night: stars, a crescent moon and dark hills."""
    rng = random.Random(54)
    defs = vgrad("sky", [(0, "#0b1330"), (0.55, "#1d2b58"), (1, "#3a4c80")])
    defs += blur("band", 60) + blur("moonglow", 35) + blur("star", 1.2)
    defs += ("<mask id='crescent'><circle cx='740' cy='280' r='42' fill='#fff'/>"
             "<circle cx='759' cy='266' r='37' fill='#000'/></mask>")
    body = "<rect width='1200' height='1000' fill='url(#sky)'/>"
    body += ("<ellipse cx='560' cy='420' rx='700' ry='110' fill='#c9d4ff' opacity='0.10' "
             "transform='rotate(-24 560 420)' filter='url(#band)'/>")
    stars = ""
    for _ in range(420):
        x, y = rng.random() * W, rng.random() * 820
        r = 0.5 + rng.random() ** 3 * 1.6
        op = 0.25 + rng.random() * 0.65
        stars += f"<circle cx='{x:.0f}' cy='{y:.0f}' r='{r:.2f}' fill='#eef2ff' opacity='{op:.2f}'/>"
    bright = ""
    for _ in range(14):
        x, y = rng.random() * W, rng.random() * 760
        bright += f"<circle cx='{x:.0f}' cy='{y:.0f}' r='5' fill='#dfe7ff' opacity='0.35'/>"
        stars += f"<circle cx='{x:.0f}' cy='{y:.0f}' r='1.8' fill='#ffffff'/>"
    body += f"<g filter='url(#star)'>{bright}</g>{stars}"
    body += "<circle cx='740' cy='280' r='90' fill='#fff0c8' opacity='0.30' filter='url(#moonglow)'/>"
    body += "<rect width='1200' height='1000' fill='#fbf1d0' mask='url(#crescent)'/>"
    body += f"<path d='{ridge(rng, 870, 150, 0.5)}' fill='#17224a'/>"
    body += f"<path d='{ridge(rng, 940, 110, 0.5)}' fill='#0c1430'/>"
    return defs, body


def blossom_bokeh():
    """Spring light: soft out-of-focus circles and a flowering branch."""
    rng = random.Random(65)
    defs = vgrad("sky", [(0, "#f5d3de"), (0.5, "#e6cbe8"), (1, "#c8d7f0")], x2=1, y2=1)
    defs += blur("far", 16) + blur("near", 5) + blur("soft", 0.7)
    body = "<rect width='1200' height='1000' fill='url(#sky)'/>"
    palette = ["#ffffff", "#fbe3ec", "#fde8d8", "#f3c7da", "#e3d6f5"]
    for layer, count, rmin, rmax in [("far", 40, 40, 120), ("near", 18, 20, 60)]:
        g = ""
        for _ in range(count):
            x, y = rng.random() * W, rng.random() * H
            r = rmin + rng.random() * (rmax - rmin)
            c = palette[int(rng.random() * len(palette))]
            op = 0.18 + rng.random() * 0.32
            g += f"<circle cx='{x:.0f}' cy='{y:.0f}' r='{r:.0f}' fill='{c}' opacity='{op:.2f}'/>"
        body += f"<g filter='url(#{layer})'>{g}</g>"
    # A flowering branch enters at the top left and stays in the upper part
    # of the window (behind the clock rather than the month grid), drawn in
    # soft tones so that dark text over it still reads.
    limbs = [  # cubic segments (start, control, control, end), stroke width
        (((-40, 150), (120, 200), (260, 250), (400, 280)), 13),
        (((400, 280), (520, 305), (620, 300), (720, 270)), 9),
        (((200, 215), (230, 170), (270, 150), (330, 140)), 6),
        (((470, 295), (500, 330), (540, 350), (590, 355)), 5),
        (((610, 296), (640, 262), (680, 246), (730, 240)), 4),
    ]
    wood, flowers = "", ""
    for (p0, p1, p2, p3), width in limbs:
        wood += (f"<path d='M{p0[0]},{p0[1]} C{p1[0]},{p1[1]} {p2[0]},{p2[1]} {p3[0]},{p3[1]}' fill='none' "
                 f"stroke='#8a6666' stroke-width='{width}' stroke-linecap='round'/>")
        for _ in range(2 + width // 2):
            t = rng.random()
            u = 1 - t
            fx = u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0]
            fy = u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]
            fx += (rng.random() - 0.5) * 24
            fy += (rng.random() - 0.5) * 24
            if rng.random() < 0.25:  # a bud
                flowers += f"<circle cx='{fx:.1f}' cy='{fy:.1f}' r='{5 + rng.random() * 3:.1f}' fill='#ef9fbb'/>"
                continue
            size = 15 + rng.random() * 11
            turn = rng.random() * 72
            petals = "".join(
                f"<ellipse cx='0' cy='{-size * 0.62:.1f}' rx='{size * 0.45:.1f}' ry='{size * 0.62:.1f}' "
                f"transform='rotate({turn + k * 72:.1f})'/>" for k in range(5))
            flowers += (f"<g transform='translate({fx:.1f} {fy:.1f})'><g fill='#f7bfd1'>{petals}</g>"
                        f"<circle r='{size * 0.22:.1f}' fill='#dc7096'/></g>")
    body += f"<g filter='url(#soft)' opacity='0.9'>{wood}{flowers}</g>"
    return defs, body


SCENES = [dawn_sky, misty_mountains, sea_dusk, bamboo_ink, night_moon, blossom_bokeh]


def render(svg_text, width, height, dest, work):
    path = os.path.join(work, "scene.svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), path, "-o", dest], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "bk")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for n, scene in enumerate(SCENES):
            defs, body = scene()
            svg = ("<svg xmlns='http://www.w3.org/2000/svg' width='{w}' height='{h}' viewBox='{vb}'>"
                   "<defs>{defs}</defs>{body}</svg>")
            skin = os.path.join(out, f"skin{n}.png")
            render(svg.format(w=W, h=H, vb=f"0 0 {W} {H}", defs=defs, body=body), W, H, skin, work)
            subprocess.run(["pngquant", "--force", "--skip-if-larger", "--speed", "1", "--strip",
                            "--output", skin, "256", "--", skin], check=False)
            vb = " ".join(str(v) for v in THUMB_VIEW)
            render(svg.format(w=THUMB, h=THUMB, vb=vb, defs=defs, body=body), THUMB, THUMB,
                   os.path.join(out, f"theme{n}.png"), work)
    print(f"skins written to {out}")


if __name__ == "__main__":
    main()
