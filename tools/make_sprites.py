#!/usr/bin/env python3
"""Writes every SVG picture of the game into assets/sprites/.

One toy-box look: rounded glossy shapes with a dark outline, a soft top-lit gradient and a white
gloss. Every piece colour also carries its own white shape mark (circle, triangle, diamond, square,
heart, star) so the colours can be told apart without seeing colour; breakers, gingerbread rockets
and lego boxes of a colour keep that mark too.

Only what SDL2_image's SVG renderer draws is used: paths, basic shapes, strokes, opacity, groups
with transforms and gradients in percent coordinates. No text, filters, clipping, masks or <use>.
Re-run after changing a colour, a mark or a drawing: `python3 tools/make_sprites.py`.
"""
import math
import pathlib

import map_sprites

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "sprites"

# name, light, dark, mark
COLOURS = [
    ("blue", "#6cc3ff", "#1f6fd6", "circle"),
    ("green", "#8ef08a", "#2e9f3c", "triangle"),
    ("orange", "#ffc46b", "#f07a1a", "diamond"),
    ("purple", "#d7a2ff", "#8a3fd1", "square"),
    ("red", "#ff8f8f", "#d92f3a", "heart"),
    ("yellow", "#fff27a", "#e5b400", "star"),
]
INK = "#3a2458"  # outline of toys and neutral things
RAINBOW = ["#ff5f6d", "#ffa24c", "#ffe14d", "#6ee07a", "#4fb4ff", "#a97bff"]
GOLD = ("#fff3a0", "#ffc53d", "#c98a00")
STEEL = ("#d9e4f0", "#8a9db5", "#4a5a73")


# ---------------------------------------------------------------- helpers


def svg(body, w=100, h=100, defs=""):
    d = f"\n  <defs>{defs}\n  </defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{d}\n{body}\n</svg>\n")


def lin(gid, stops, x1="0%", y1="0%", x2="0%", y2="100%"):
    s = "".join(_stop(*st) for st in stops)
    return f'\n    <linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(gid, stops, cx="40%", cy="35%", r="70%"):
    s = "".join(_stop(*st) for st in stops)
    return f'\n    <radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{cx}" fy="{cy}">{s}</radialGradient>'


def _stop(offset, colour, opacity=1.0):
    return f'<stop offset="{offset}%" stop-color="{colour}" stop-opacity="{opacity}"/>'


def gloss_def(gid="gloss", top=0.75):
    return lin(gid, [(0, "#ffffff", top), (100, "#ffffff", 0)])


def shadow(cx=50, cy=92, rx=32, ry=5, opacity=0.22):
    return f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#000000" opacity="{opacity}"/>'


def star_path(cx, cy, r_out, r_in, points=5, turn=0.0):
    pts = []
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        a = -math.pi / 2 + turn + k * math.pi / points
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def rounded_star_path(cx, cy, r_out, r_in, points=5):
    """A star with softened tips: each tip is a quadratic curve through the point."""
    pts = []
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        a = -math.pi / 2 + k * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = []
    n = len(pts)
    for k in range(n):
        p0, p1, p2 = pts[k - 1], pts[k], pts[(k + 1) % n]
        if k % 2 == 0:  # tip: cut a little before and after, curve through it
            a = (p1[0] + (p0[0] - p1[0]) * 0.18, p1[1] + (p0[1] - p1[1]) * 0.18)
            b = (p1[0] + (p2[0] - p1[0]) * 0.18, p1[1] + (p2[1] - p1[1]) * 0.18)
            d.append(f"{'M' if not d else 'L'}{a[0]:.1f},{a[1]:.1f} Q{p1[0]:.1f},{p1[1]:.1f} {b[0]:.1f},{b[1]:.1f}")
        else:
            d.append(f"L{p1[0]:.1f},{p1[1]:.1f}")
    return " ".join(d) + " Z"


MARKS = {
    "circle": '<circle cx="50" cy="52" r="17"/>',
    "triangle": '<path d="M50 31 L70 67 L30 67 Z"/>',
    "diamond": '<path d="M50 30 L70 52 L50 74 L30 52 Z"/>',
    "square": '<rect x="34" y="36" width="32" height="32" rx="5"/>',
    "heart": '<path d="M50 70 C28 55 30 36 42 36 C47 36 50 40 50 43 C50 40 53 36 58 36 C70 36 72 55 50 70 Z"/>',
    "star": f'<path d="{star_path(50, 53, 21, 9)}"/>',
}


def mark(name, outline, scale=1.0, cx=50, cy=52, width=2):
    """The colour's shape mark, drawn around (cx, cy) at a scale of its full size: white, but dark
    amber with a pale edge on yellow, where white would hardly show."""
    sw = width / scale
    fill, edge = ("#9a5b00", "#fff6c4") if outline == "#e5b400" else ("#ffffff", outline)
    g = f'<g fill="{fill}" opacity="0.95" stroke="{edge}" stroke-width="{sw:.2f}" stroke-linejoin="round">{MARKS[name]}</g>'
    if scale == 1.0 and (cx, cy) == (50, 52):
        return "  " + g
    return f'  <g transform="translate({cx} {cy}) scale({scale}) translate(-50 -52)">{g}</g>'


def box_body(light, dark):
    """The rounded glossy box every coloured piece is built on; needs the body and gloss gradients."""
    return (f'  <rect x="6" y="9" width="88" height="88" rx="22" fill="#000000" opacity="0.22"/>\n'
            f'  <rect x="5" y="5" width="90" height="88" rx="22" fill="url(#body)" stroke="{dark}" stroke-width="3"/>\n'
            f'  <rect x="14" y="10" width="72" height="34" rx="16" fill="url(#gloss)"/>')


def body_defs(light, dark):
    return lin("body", [(0, light), (100, dark)]) + gloss_def()


def arrow(x, y, angle, outline, head=17, shaft=9):
    """A bold white arrow with its tip at (x, y), pointing along `angle` degrees (0 = right)."""
    h, w, b = head, head * 0.78, head * 0.34
    d = (f"M0 0 L{-h:.1f} {-w:.1f} L{-h:.1f} {-b:.1f} L{-h - shaft:.1f} {-b:.1f} L{-h - shaft:.1f} {b:.1f} "
         f"L{-h:.1f} {b:.1f} L{-h:.1f} {w:.1f} Z")
    return (f'  <path transform="translate({x} {y}) rotate({angle})" d="{d}" fill="#ffffff" stroke="{outline}" '
            f'stroke-width="2.5" stroke-linejoin="round"/>')


# ---------------------------------------------------------------- pieces


def plain_piece(light, dark, m):
    return svg(box_body(light, dark) + "\n" + mark(m, dark), defs=body_defs(light, dark))


def column_piece(light, dark, m):
    # Vertical candy stripes and arrow heads at top and bottom: it clears a column.
    body = [box_body(light, dark),
            '  <rect x="20" y="8" width="11" height="82" rx="5" fill="#ffffff" opacity="0.28"/>',
            '  <rect x="69" y="8" width="11" height="82" rx="5" fill="#ffffff" opacity="0.28"/>',
            arrow(50, 7, -90, dark), arrow(50, 91, 90, dark),
            mark(m, dark, 0.62, 50, 49)]
    return svg("\n".join(body), defs=body_defs(light, dark))


def row_piece(light, dark, m):
    body = [box_body(light, dark),
            '  <rect x="9" y="22" width="82" height="11" rx="5" fill="#ffffff" opacity="0.28"/>',
            '  <rect x="9" y="66" width="82" height="11" rx="5" fill="#ffffff" opacity="0.28"/>',
            arrow(8, 49, 180, dark), arrow(92, 49, 0, dark),
            mark(m, dark, 0.62, 50, 49)]
    return svg("\n".join(body), defs=body_defs(light, dark))


def cross_piece(light, dark, m):
    # Diagonal bands and four corner arrows: it clears both diagonals.
    body = [box_body(light, dark),
            '  <path d="M18 10 L90 82 L82 90 L10 18 Z" fill="#ffffff" opacity="0.25"/>',
            '  <path d="M82 10 L90 18 L18 90 L10 82 Z" fill="#ffffff" opacity="0.25"/>',
            arrow(12, 12, -135, dark, 15, 7), arrow(88, 12, -45, dark, 15, 7),
            arrow(12, 86, 135, dark, 15, 7), arrow(88, 86, 45, dark, 15, 7),
            mark(m, dark, 0.6, 50, 49)]
    return svg("\n".join(body), defs=body_defs(light, dark))


def bomb_piece(light, dark, m):
    # A round bomb in the colour, its fuse lit: a different silhouette from every box.
    defs = rad("body", [(0, light), (100, dark)], "38%", "35%", "70%") + gloss_def()
    body = [shadow(50, 93, 34, 5),
            f'  <path d="M62 22 C68 10 78 8 86 12" fill="none" stroke="#7a4a1e" stroke-width="5" stroke-linecap="round"/>',
            f'  <path d="{star_path(87, 11, 10, 4, 6)}" fill="#ffe14d" stroke="#ff8a1f" stroke-width="2" stroke-linejoin="round"/>',
            '  <circle cx="87" cy="11" r="3" fill="#ffffff"/>',
            f'  <rect x="52" y="16" width="18" height="14" rx="4" transform="rotate(30 61 23)" fill="#6b5a7e" stroke="{INK}" stroke-width="2.5"/>',
            f'  <circle cx="48" cy="57" r="37" fill="url(#body)" stroke="{dark}" stroke-width="3"/>',
            '  <ellipse cx="40" cy="36" rx="20" ry="11" fill="url(#gloss)"/>',
            mark(m, dark, 0.78, 48, 58)]
    return svg("\n".join(body), defs=defs)


def color_cone():
    # A rainbow scoop on a waffle cone with sprinkles: the piece that clears a whole colour.
    stops = [(i * 20, c) for i, c in enumerate(RAINBOW)]
    defs = (lin("scoop", stops, "0%", "0%", "100%", "100%") + gloss_def() +
            lin("cone", [(0, "#ffd08a"), (100, "#d98a3a")]))
    sprinkles = []
    for i, (x, y, a) in enumerate([(34, 34, 30), (52, 24, -20), (64, 40, 60), (44, 48, -50), (70, 28, 10), (30, 50, 80)]):
        sprinkles.append(f'  <rect x="{x - 4}" y="{y - 1.5}" width="8" height="3" rx="1.5" transform="rotate({a} {x} {y})" fill="#ffffff" opacity="0.9"/>')
    body = [shadow(50, 95, 16, 3),
            f'  <path d="M27 56 L73 56 L50 96 Z" fill="url(#cone)" stroke="#9c5a1c" stroke-width="3" stroke-linejoin="round"/>',
            '  <path d="M34 62 L58 84 M46 60 L64 74 M66 62 L42 84 M54 60 L36 74" stroke="#b06a26" stroke-width="2" opacity="0.7"/>',
            f'  <path d="M20 52 C14 36 24 14 50 12 C76 14 86 36 80 52 C74 62 26 62 20 52 Z" fill="url(#scoop)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>',
            '  <path d="M28 30 C34 18 50 14 62 18" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.7"/>',
            *sprinkles,
            f'  <path d="{star_path(82, 14, 9, 3.5, 4)}" fill="#ffffff"/>',
            f'  <path d="{star_path(16, 26, 6, 2.5, 4)}" fill="#ffffff"/>']
    return svg("\n".join(body), defs=defs)


def generic_box(kind):
    """Neutral target icons: the breaker shapes in pearl white, so they stand for any colour."""
    light, dark = "#ffffff", "#9d8cc0"
    if kind == "bomb":
        defs = rad("body", [(0, "#ffffff"), (60, "#d9d0ee"), (100, dark)], "38%", "35%", "70%") + gloss_def()
        parts = [shadow(50, 93, 34, 5),
                 '  <path d="M62 22 C68 10 78 8 86 12" fill="none" stroke="#7a4a1e" stroke-width="5" stroke-linecap="round"/>',
                 f'  <path d="{star_path(87, 11, 10, 4, 6)}" fill="#ffe14d" stroke="#ff8a1f" stroke-width="2"/>',
                 f'  <rect x="52" y="16" width="18" height="14" rx="4" transform="rotate(30 61 23)" fill="#6b5a7e" stroke="{INK}" stroke-width="2.5"/>',
                 f'  <circle cx="48" cy="57" r="37" fill="url(#body)" stroke="{dark}" stroke-width="3"/>',
                 '  <ellipse cx="40" cy="36" rx="20" ry="11" fill="url(#gloss)"/>']
        for i, c in enumerate(RAINBOW):
            a = math.radians(i * 60 - 90)
            parts.append(f'  <circle cx="{48 + 15 * math.cos(a):.1f}" cy="{58 + 15 * math.sin(a):.1f}" r="6" fill="{c}" stroke="{INK}" stroke-width="1.5"/>')
        return svg("\n".join(parts), defs=defs)
    defs = lin("body", [(0, light), (100, "#cfc4ea")]) + gloss_def()
    parts = [f'  <rect x="6" y="9" width="88" height="88" rx="22" fill="#000000" opacity="0.22"/>',
             f'  <rect x="5" y="5" width="90" height="88" rx="22" fill="url(#body)" stroke="{dark}" stroke-width="3"/>']
    if kind == "column_row":
        parts += ['  <path d="M44 14 L56 14 L56 44 L86 44 L86 56 L56 56 L56 86 L44 86 L44 56 L14 56 L14 44 L44 44 Z" fill="#8b6fd6" opacity="0.9"/>',
                  arrow(50, 7, -90, INK), arrow(50, 91, 90, INK),
                  arrow(8, 49, 180, INK), arrow(92, 49, 0, INK)]
    else:
        parts += ['  <path d="M18 10 L90 82 L82 90 L10 18 Z" fill="#8b6fd6" opacity="0.9"/>',
                  '  <path d="M82 10 L90 18 L18 90 L10 82 Z" fill="#8b6fd6" opacity="0.9"/>',
                  arrow(12, 12, -135, INK, 15, 7), arrow(88, 12, -45, INK, 15, 7),
                  arrow(12, 86, 135, INK, 15, 7), arrow(88, 86, 45, INK, 15, 7)]
    parts.append('  <rect x="14" y="10" width="72" height="30" rx="15" fill="url(#gloss)"/>')
    return svg("\n".join(parts), defs=defs)


# ---------------------------------------------------------------- obstacles


def marshmallow():
    defs = lin("side", [(0, "#fff7fb"), (100, "#f2b8d2")]) + lin("top", [(0, "#ffffff"), (100, "#ffe1ee")])
    body = [shadow(50, 92, 36, 5),
            '  <path d="M14 30 L14 76 C14 90 86 90 86 76 L86 30 Z" fill="url(#side)" stroke="#c87aa0" stroke-width="3" stroke-linejoin="round"/>',
            '  <ellipse cx="50" cy="30" rx="36" ry="14" fill="url(#top)" stroke="#c87aa0" stroke-width="3"/>',
            '  <path d="M30 30 C36 24 48 24 52 30 C56 36 68 36 72 30" fill="none" stroke="#f49ac1" stroke-width="4" stroke-linecap="round"/>',
            '  <path d="M22 44 L22 74" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.8"/>',
            '  <circle cx="66" cy="58" r="3" fill="#f49ac1" opacity="0.7"/>',
            '  <circle cx="44" cy="68" r="2.5" fill="#f49ac1" opacity="0.7"/>']
    return svg("\n".join(body), defs=defs)


def rocket(light, dark, m):
    """A toy rocket in the colour with its mark in the porthole; white icing zigzag (it is gingerbread)."""
    defs = lin("body", [(0, light), (100, dark)], "0%", "0%", "100%", "0%") + gloss_def() + \
        lin("flame", [(0, "#fff27a"), (100, "#ff6a2a")])
    body = [shadow(50, 95, 22, 4),
            f'  <path d="M38 76 C40 88 46 94 50 98 C54 94 60 88 62 76 Z" fill="url(#flame)" stroke="#e0541a" stroke-width="2"/>',
            f'  <path d="M32 52 L14 78 L16 84 L34 76 Z" fill="{dark}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>',
            f'  <path d="M68 52 L86 78 L84 84 L66 76 Z" fill="{dark}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>',
            f'  <path d="M50 4 C66 16 72 36 70 60 L68 78 L32 78 L30 60 C28 36 34 16 50 4 Z" fill="url(#body)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>',
            f'  <path d="M50 4 C58 10 63 17 66 24 L34 24 C37 17 42 10 50 4 Z" fill="#ffffff" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>',
            '  <path d="M33 70 L38 65 L43 70 L48 65 L53 70 L58 65 L63 70 L67 66" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>',
            f'  <circle cx="50" cy="45" r="15" fill="{dark}" stroke="#ffffff" stroke-width="4"/>',
            mark(m, dark, 0.55, 50, 46, 1.5),
            '  <path d="M38 28 C37 40 37 52 38 60" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.55"/>']
    return svg("\n".join(body), defs=defs)


def rocket_generic():
    light, dark = "#ffffff", "#a596c9"
    defs = lin("body", [(0, light), (100, "#c6b9e6")], "0%", "0%", "100%", "0%") + \
        lin("flame", [(0, "#fff27a"), (100, "#ff6a2a")]) + \
        lin("window", [(i * 20, c) for i, c in enumerate(RAINBOW)], "0%", "0%", "100%", "100%")
    body = [shadow(50, 95, 22, 4),
            '  <path d="M38 76 C40 88 46 94 50 98 C54 94 60 88 62 76 Z" fill="url(#flame)" stroke="#e0541a" stroke-width="2"/>',
            f'  <path d="M32 52 L14 78 L16 84 L34 76 Z" fill="{dark}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>',
            f'  <path d="M68 52 L86 78 L84 84 L66 76 Z" fill="{dark}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>',
            f'  <path d="M50 4 C66 16 72 36 70 60 L68 78 L32 78 L30 60 C28 36 34 16 50 4 Z" fill="url(#body)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>',
            f'  <path d="M50 4 C58 10 63 17 66 24 L34 24 C37 17 42 10 50 4 Z" fill="#ff7a9a" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>',
            '  <path d="M33 70 L38 65 L43 70 L48 65 L53 70 L58 65 L63 70 L67 66" fill="none" stroke="#a596c9" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>',
            f'  <circle cx="50" cy="45" r="15" fill="url(#window)" stroke="{INK}" stroke-width="3"/>',
            '  <circle cx="45" cy="40" r="4" fill="#ffffff" opacity="0.8"/>']
    return svg("\n".join(body), defs=defs)


# Dice layouts: a toy mine shows how many hits it still takes as pips, read at a glance.
PIPS = {
    1: [(0, 0)],
    2: [(-1, -1), (1, 1)],
    3: [(-1, -1), (0, 0), (1, 1)],
    4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
    5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
    6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)],
}


def toy_mine(layers):
    hi, mid, lo = STEEL
    defs = rad("body", [(0, hi), (55, mid), (100, lo)], "38%", "32%", "72%") + gloss_def() + \
        rad("pip", [(0, "#ffffff"), (45, "#fff27a"), (100, "#ffb020")], "40%", "35%", "70%")
    parts = [shadow(50, 94, 32, 5)]
    for k in range(8):  # studs around the ball
        a = math.radians(k * 45 + 22.5)
        x, y = 50 + 40 * math.cos(a), 52 + 40 * math.sin(a)
        parts.append(f'  <circle cx="{x:.1f}" cy="{y:.1f}" r="7" fill="{mid}" stroke="{INK}" stroke-width="2.5"/>')
    parts += [f'  <circle cx="50" cy="52" r="37" fill="url(#body)" stroke="{INK}" stroke-width="3"/>',
              '  <ellipse cx="40" cy="30" rx="18" ry="9" fill="url(#gloss)"/>',
              f'  <rect x="28" y="30" width="44" height="44" rx="11" fill="#2b2f4a" stroke="{INK}" stroke-width="2.5"/>']
    for dx, dy in PIPS[layers]:
        parts.append(f'  <circle cx="{50 + dx * 12}" cy="{52 + dy * 12}" r="5.5" fill="url(#pip)"/>')
    return svg("\n".join(parts), defs=defs)


def lego_box(light, dark, m):
    defs = lin("body", [(0, light), (100, dark)]) + gloss_def() + lin("stud", [(0, "#ffffff"), (100, light)])
    parts = [shadow(50, 94, 40, 4),
             f'  <rect x="7" y="28" width="86" height="64" rx="9" fill="url(#body)" stroke="{INK}" stroke-width="3"/>']
    for x in (26, 50, 74):
        parts += [f'  <rect x="{x - 10}" y="14" width="20" height="16" rx="3" fill="{dark}" stroke="{INK}" stroke-width="2.5"/>',
                  f'  <ellipse cx="{x}" cy="15" rx="10" ry="4.5" fill="url(#stud)" stroke="{INK}" stroke-width="2.5"/>']
    parts += ['  <rect x="13" y="32" width="74" height="14" rx="6" fill="url(#gloss)"/>',
              f'  <path d="M7 78 L93 78" stroke="{dark}" stroke-width="2" opacity="0.6"/>',
              mark(m, dark, 0.62, 50, 62)]
    return svg("\n".join(parts), defs=defs)


def lego_box_generic():
    defs = lin("body", [(0, "#ffffff"), (100, "#c9bfe3")]) + gloss_def()
    parts = [shadow(50, 94, 40, 4),
             f'  <rect x="7" y="28" width="86" height="64" rx="9" fill="url(#body)" stroke="{INK}" stroke-width="3"/>']
    for x, c in ((26, RAINBOW[0]), (50, RAINBOW[2]), (74, RAINBOW[4])):
        parts += [f'  <rect x="{x - 10}" y="14" width="20" height="16" rx="3" fill="{c}" stroke="{INK}" stroke-width="2.5"/>',
                  f'  <ellipse cx="{x}" cy="15" rx="10" ry="4.5" fill="#ffffff" stroke="{INK}" stroke-width="2.5"/>']
    parts.append('  <rect x="13" y="32" width="74" height="14" rx="6" fill="url(#gloss)"/>')
    for i, c in enumerate(RAINBOW):
        parts.append(f'  <rect x="{17 + i * 11.5:.1f}" y="58" width="9" height="18" rx="3" fill="{c}" stroke="{INK}" stroke-width="1.5"/>')
    return svg("\n".join(parts), defs=defs)


WAFFLE_TONES = {1: ("#ffe7a8", "#f2c46a", "#c9913b"), 2: ("#f7c76e", "#dc9a3c", "#a8691f"),
                3: ("#d99a48", "#b06d26", "#7a4513")}


def waffle(depth):
    """A waffle floor; deeper waffles are darker and show more stacked slabs at the bottom."""
    light, mid, dark = WAFFLE_TONES[depth]
    defs = lin("w", [(0, light), (100, mid)])
    parts = []
    for k in range(depth, 0, -1):  # slabs under the top one
        parts.append(f'  <rect x="3" y="{3 + k * 3}" width="94" height="{91}" rx="12" fill="{dark}" stroke="{INK}" stroke-width="1.5" opacity="0.9"/>')
    parts.append(f'  <rect x="3" y="3" width="94" height="{91 - depth * 2}" rx="12" fill="url(#w)" stroke="{dark}" stroke-width="3"/>')
    top_h = 91 - depth * 2
    for i in range(4):
        for j in range(4):
            x, y = 10 + j * 21, 10 + i * (top_h - 14) / 4
            parts.append(f'  <rect x="{x:.1f}" y="{y:.1f}" width="17" height="{(top_h - 14) / 4 - 4:.1f}" rx="4" fill="{dark}" opacity="0.45"/>')
    parts.append('  <path d="M12 9 L88 9" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.55"/>')
    if depth == 3:  # a syrup drizzle on the thickest one
        parts.append('  <path d="M14 30 C30 20 40 44 56 32 C68 24 76 40 88 30" fill="none" stroke="#7a3a0c" stroke-width="5" stroke-linecap="round" opacity="0.6"/>')
    return svg("\n".join(parts), defs=defs)


def cage():
    """Candy-cane bars and a padlock over the piece; the gaps stay open so the piece shows."""
    defs = lin("bar", [(0, "#ffffff"), (50, "#d7dde8"), (100, "#8a97ad")], "0%", "0%", "100%", "0%") + \
        lin("hbar", [(0, "#ffffff"), (50, "#d7dde8"), (100, "#8a97ad")]) + lin("lock", [(0, "#ffe58a"), (100, "#d99a00")])
    parts = [f'  <rect x="5" y="5" width="90" height="90" rx="16" fill="none" stroke="{INK}" stroke-width="9"/>',
             '  <rect x="5" y="5" width="90" height="90" rx="16" fill="none" stroke="#dfe5ef" stroke-width="5"/>']
    for x in (28, 50, 72):
        parts.append(f'  <rect x="{x - 5}" y="6" width="10" height="88" rx="5" fill="url(#bar)" stroke="{INK}" stroke-width="2.5"/>')
    parts += [f'  <rect x="6" y="45" width="88" height="10" rx="5" fill="url(#hbar)" stroke="{INK}" stroke-width="2.5"/>',
              f'  <path d="M42 70 L42 62 C42 52 58 52 58 62 L58 70" fill="none" stroke="{INK}" stroke-width="7"/>',
              '  <path d="M42 70 L42 62 C42 52 58 52 58 62 L58 70" fill="none" stroke="#c9ced8" stroke-width="3.5"/>',
              f'  <rect x="36" y="68" width="28" height="22" rx="5" fill="url(#lock)" stroke="{INK}" stroke-width="2.5"/>',
              f'  <circle cx="50" cy="77" r="3.5" fill="{INK}"/>',
              f'  <rect x="48.5" y="78" width="3" height="7" fill="{INK}"/>']
    return svg("\n".join(parts), defs=defs)


# ---------------------------------------------------------------- twenty toys


def toy(body, defs=""):
    return svg(shadow(50, 93, 30, 5) + "\n" + body, defs=defs)


def toys():
    s = 'stroke="%s" stroke-width="3" stroke-linejoin="round"' % INK
    t = {}
    # 1 rubber duck
    t[1] = toy(f'''  <path d="M10 46 L22 56 L20 62 Z" fill="#ffd21f" {s}/>
  <ellipse cx="46" cy="66" rx="34" ry="22" fill="url(#y)" {s}/>
  <circle cx="62" cy="36" r="18" fill="url(#y)" {s}/>
  <path d="M78 36 L94 40 L80 47 Z" fill="#ff8a1f" {s}/>
  <path d="M30 64 C36 56 50 56 56 64 C50 72 38 72 30 64 Z" fill="#ffc400" {s}/>
  <circle cx="66" cy="32" r="4" fill="{INK}"/><circle cx="67.5" cy="30.5" r="1.5" fill="#ffffff"/>''',
               lin("y", [(0, "#fff3a0"), (100, "#ffc400")]))
    # 2 beach ball
    t[2] = toy(f'''  <circle cx="50" cy="50" r="38" fill="#ffffff" {s}/>
  <path d="M50 12 C30 26 30 74 50 88 C40 74 40 26 50 12 Z" fill="#ff5f6d"/>
  <path d="M50 12 C70 26 70 74 50 88 C60 74 60 26 50 12 Z" fill="#4fb4ff"/>
  <path d="M50 12 C16 20 14 70 50 88 C26 72 26 26 50 12 Z" fill="#ffe14d"/>
  <path d="M50 12 C84 20 86 70 50 88 C74 72 74 26 50 12 Z" fill="#6ee07a"/>
  <circle cx="50" cy="50" r="38" fill="none" {s}/>
  <ellipse cx="38" cy="30" rx="12" ry="7" fill="#ffffff" opacity="0.6"/>''')
    # 3 robot
    t[3] = toy(f'''  <path d="M50 14 L50 6" stroke="{INK}" stroke-width="3"/><circle cx="50" cy="6" r="4" fill="#ff5f6d" {s}/>
  <rect x="26" y="14" width="48" height="34" rx="9" fill="url(#m)" {s}/>
  <circle cx="40" cy="30" r="7" fill="#7ff0ff" {s}/><circle cx="60" cy="30" r="7" fill="#7ff0ff" {s}/>
  <path d="M40 41 L60 41" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>
  <rect x="14" y="54" width="10" height="24" rx="5" fill="#a9b6c9" {s}/><rect x="76" y="54" width="10" height="24" rx="5" fill="#a9b6c9" {s}/>
  <rect x="24" y="50" width="52" height="36" rx="8" fill="url(#m)" {s}/>
  <circle cx="40" cy="64" r="5" fill="#ffe14d" {s}/><circle cx="60" cy="64" r="5" fill="#ff5f6d" {s}/>
  <rect x="36" y="74" width="28" height="5" rx="2.5" fill="#6b7a93"/>''',
               lin("m", [(0, "#eef3fa"), (100, "#9aa9bf")]))
    # 4 car
    t[4] = toy(f'''  <path d="M8 70 L8 56 C8 50 14 48 20 47 L30 30 C32 27 36 25 40 25 L62 25 C66 25 69 27 71 30 L80 46 C88 47 92 51 92 57 L92 70 Z" fill="url(#r)" {s}/>
  <path d="M34 45 L41 31 L50 31 L50 45 Z" fill="#bfe9ff" {s}/><path d="M56 45 L56 31 L64 31 L72 45 Z" fill="#bfe9ff" {s}/>
  <circle cx="28" cy="72" r="11" fill="#3b3b4f" {s}/><circle cx="28" cy="72" r="4" fill="#d7dde8"/>
  <circle cx="72" cy="72" r="11" fill="#3b3b4f" {s}/><circle cx="72" cy="72" r="4" fill="#d7dde8"/>
  <rect x="84" y="52" width="7" height="5" rx="2" fill="#fff27a"/>''',
               lin("r", [(0, "#ff8f8f"), (100, "#d92f3a")]))
    # 5 teddy bear
    t[5] = toy(f'''  <circle cx="26" cy="20" r="10" fill="#b9773e" {s}/><circle cx="74" cy="20" r="10" fill="#b9773e" {s}/>
  <circle cx="26" cy="20" r="4.5" fill="#f0c79a"/><circle cx="74" cy="20" r="4.5" fill="#f0c79a"/>
  <ellipse cx="50" cy="72" rx="28" ry="20" fill="url(#b)" {s}/>
  <circle cx="50" cy="40" r="26" fill="url(#b)" {s}/>
  <ellipse cx="50" cy="50" rx="12" ry="9" fill="#f0c79a" {s}/>
  <ellipse cx="50" cy="46" rx="4.5" ry="3.5" fill="{INK}"/>
  <circle cx="40" cy="34" r="3.5" fill="{INK}"/><circle cx="60" cy="34" r="3.5" fill="{INK}"/>
  <ellipse cx="50" cy="76" rx="12" ry="9" fill="#f0c79a"/>''',
               lin("b", [(0, "#d99a5e"), (100, "#9c5f2c")]))
    # 6 spinning top
    t[6] = toy(f'''  <rect x="45" y="6" width="10" height="18" rx="4" fill="#c9a36b" {s}/>
  <path d="M12 40 C12 28 88 28 88 40 C88 56 62 78 50 92 C38 78 12 56 12 40 Z" fill="url(#p)" {s}/>
  <path d="M14 44 C30 52 70 52 86 44" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.8"/>
  <path d="M24 60 C38 66 62 66 76 60" fill="none" stroke="#4fb4ff" stroke-width="6"/>
  <ellipse cx="50" cy="34" rx="38" ry="8" fill="#ffb3d1" {s}/>''',
               lin("p", [(0, "#ff9ac8"), (100, "#d84b8c")]))
    # 7 yo-yo
    t[7] = toy(f'''  <path d="M50 8 C56 8 58 14 54 18 L50 50" fill="none" stroke="{INK}" stroke-width="2.5"/>
  <circle cx="50" cy="8" r="5" fill="none" stroke="{INK}" stroke-width="2.5"/>
  <circle cx="50" cy="58" r="32" fill="url(#g)" {s}/>
  <circle cx="50" cy="58" r="20" fill="#b6f5a8" {s}/>
  <circle cx="50" cy="58" r="6" fill="#ffffff" {s}/>
  <path d="M28 44 C32 36 40 32 48 31" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.7"/>''',
               lin("g", [(0, "#8ef08a"), (100, "#2e9f3c")]))
    # 8 sailboat
    t[8] = toy(f'''  <path d="M52 10 L52 66" stroke="{INK}" stroke-width="3"/>
  <path d="M52 12 L52 60 L20 60 Z" fill="#ffffff" {s}/>
  <path d="M56 22 L56 60 L80 60 Z" fill="#ffe14d" {s}/>
  <path d="M52 10 L66 14 L52 18 Z" fill="#ff5f6d" {s}/>
  <path d="M12 64 L88 64 L76 84 L24 84 Z" fill="url(#h)" {s}/>
  <path d="M24 74 L76 74" stroke="#ffffff" stroke-width="3" opacity="0.7"/>''',
               lin("h", [(0, "#ff8f8f"), (100, "#b8283a")]))
    # 9 airplane
    t[9] = toy(f'''  <path d="M36 46 L14 20 L24 18 L56 44 Z" fill="#ff8a1f" {s}/>
  <path d="M36 56 L14 82 L24 84 L56 58 Z" fill="#ff8a1f" {s}/>
  <path d="M14 42 L6 30 L12 30 L22 42 Z" fill="#4fb4ff" {s}/>
  <path d="M8 50 C8 42 16 40 24 40 L78 42 C88 42 94 46 94 51 C94 56 88 60 78 60 L24 62 C16 62 8 58 8 50 Z" fill="url(#a)" {s}/>
  <circle cx="60" cy="50" r="4" fill="#bfe9ff" {s}/><circle cx="46" cy="50" r="4" fill="#bfe9ff" {s}/>
  <path d="M80 44 C86 44 90 47 90 51 L80 51 Z" fill="#bfe9ff" {s}/>''',
               lin("a", [(0, "#eaf6ff"), (100, "#6cc3ff")]))
    # 10 drum
    t[10] = toy(f'''  <path d="M14 34 L14 74 C14 88 86 88 86 74 L86 34 Z" fill="url(#d)" {s}/>
  <path d="M16 40 L30 80 L44 42 L58 82 L72 42 L84 78" fill="none" stroke="#ffe14d" stroke-width="3.5" stroke-linejoin="round"/>
  <ellipse cx="50" cy="34" rx="36" ry="12" fill="#fff3dc" {s}/>
  <path d="M58 6 L40 30" stroke="#c9a36b" stroke-width="5" stroke-linecap="round"/><circle cx="58" cy="6" r="5" fill="#ff5f6d" {s}/>
  <path d="M78 10 L54 32" stroke="#c9a36b" stroke-width="5" stroke-linecap="round"/><circle cx="78" cy="10" r="5" fill="#ff5f6d" {s}/>''',
                lin("d", [(0, "#6cc3ff"), (100, "#1f6fd6")]))
    # 11 train engine
    t[11] = toy(f'''  <rect x="22" y="12" width="12" height="20" rx="3" fill="#3b3b4f" {s}/>
  <rect x="14" y="30" width="50" height="34" rx="10" fill="url(#t)" {s}/>
  <rect x="56" y="18" width="32" height="46" rx="6" fill="#ffe14d" {s}/>
  <rect x="63" y="25" width="18" height="14" rx="3" fill="#bfe9ff" {s}/>
  <rect x="8" y="62" width="84" height="10" rx="4" fill="#ff5f6d" {s}/>
  <circle cx="26" cy="76" r="10" fill="#3b3b4f" {s}/><circle cx="26" cy="76" r="3.5" fill="#d7dde8"/>
  <circle cx="72" cy="76" r="10" fill="#3b3b4f" {s}/><circle cx="72" cy="76" r="3.5" fill="#d7dde8"/>
  <circle cx="48" cy="78" r="7" fill="#3b3b4f" {s}/>''',
                lin("t", [(0, "#8ef08a"), (100, "#2e9f3c")]))
    # 12 kite
    t[12] = toy(f'''  <path d="M50 58 C46 70 56 76 50 88 C46 94 52 96 56 98" fill="none" stroke="{INK}" stroke-width="2.5"/>
  <path d="M44 74 L56 70 L54 80 Z" fill="#ff5f6d" {s}/><path d="M46 88 L58 86 L54 96 Z" fill="#4fb4ff" {s}/>
  <path d="M50 6 L50 58 L20 30 Z" fill="#ffe14d"/>
  <path d="M50 6 L50 58 L80 30 Z" fill="#ff5f6d"/>
  <path d="M20 30 L50 58 L50 40 Z" fill="#4fb4ff"/>
  <path d="M80 30 L50 58 L50 40 Z" fill="#6ee07a"/>
  <path d="M50 6 L80 30 L50 58 L20 30 Z" fill="none" {s}/>
  <path d="M50 6 L50 58 M20 30 L80 30" stroke="{INK}" stroke-width="2"/>''')
    # 13 dinosaur
    t[13] = toy(f'''  <path d="M8 72 C20 70 26 62 30 54 C34 44 46 40 58 44 L64 22 C66 12 80 10 86 18 C90 24 86 30 78 30 L74 30 L72 56 C74 66 70 76 62 80 L62 88 L52 88 L52 80 L40 80 L40 88 L30 88 L30 78 C22 80 14 78 8 72 Z" fill="url(#n)" {s}/>
  <path d="M36 46 L40 38 L44 44 L48 36 L52 43 L56 35 L60 42" fill="#ffe14d" {s}/>
  <circle cx="79" cy="20" r="3" fill="{INK}"/>
  <path d="M44 60 C50 66 60 66 66 60" fill="none" stroke="#c8f5a8" stroke-width="4" stroke-linecap="round"/>''',
                lin("n", [(0, "#8ef08a"), (100, "#2e9f3c")]))
    # 14 nesting doll
    t[14] = toy(f'''  <path d="M50 8 C66 8 72 22 70 36 C82 48 84 72 76 84 C70 92 30 92 24 84 C16 72 18 48 30 36 C28 22 34 8 50 8 Z" fill="url(#k)" {s}/>
  <circle cx="50" cy="32" r="15" fill="#ffe3cc" {s}/>
  <circle cx="44" cy="30" r="2.5" fill="{INK}"/><circle cx="56" cy="30" r="2.5" fill="{INK}"/>
  <circle cx="41" cy="37" r="3" fill="#ff9ab0"/><circle cx="59" cy="37" r="3" fill="#ff9ab0"/>
  <path d="M46 39 C48 41 52 41 54 39" fill="none" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>
  <ellipse cx="50" cy="68" rx="18" ry="14" fill="#fff3dc" {s}/>
  <path d="{star_path(50, 68, 10, 4.5, 5)}" fill="#ffe14d" stroke="{INK}" stroke-width="1.5"/>''',
                lin("k", [(0, "#ff8f8f"), (100, "#c0283a")]))
    # 15 balloon
    t[15] = toy(f'''  <path d="M50 74 C44 82 56 86 50 94" fill="none" stroke="{INK}" stroke-width="2.5"/>
  <path d="M50 72 L44 80 L56 80 Z" fill="#c0283a" {s}/>
  <ellipse cx="50" cy="40" rx="28" ry="33" fill="url(#l)" {s}/>
  <ellipse cx="40" cy="26" rx="7" ry="11" fill="#ffffff" opacity="0.6" transform="rotate(20 40 26)"/>''',
                rad("l", [(0, "#ffb0b8"), (100, "#d92f3a")], "40%", "30%", "70%"))
    # 16 trumpet
    t[16] = toy(f'''  <path d="M8 44 L16 44 L16 56 L8 56 Z" fill="#ffc53d" {s}/>
  <path d="M16 46 L58 46 L86 24 C90 34 90 66 86 76 L58 54 L16 54 Z" fill="url(#o)" {s}/>
  <ellipse cx="86" cy="50" rx="6" ry="26" fill="#ffe58a" {s}/>
  <rect x="30" y="30" width="6" height="16" rx="2" fill="#ffc53d" {s}/><rect x="40" y="30" width="6" height="16" rx="2" fill="#ffc53d" {s}/>
  <path d="M22 62 C30 72 46 72 54 62" fill="none" stroke="#ffc53d" stroke-width="5"/>
  <path d="M20 49 L56 49" stroke="#ffffff" stroke-width="2" opacity="0.7"/>''',
                lin("o", [(0, "#fff3a0"), (100, "#d99a00")]))
    # 17 pinwheel
    vanes = []
    for k, c in enumerate(["#ff5f6d", "#4fb4ff", "#ffe14d", "#6ee07a"]):
        vanes.append(f'  <path transform="rotate({k * 90} 50 40)" d="M50 40 L50 8 C64 10 70 22 66 30 Z" fill="{c}" {s}/>')
    t[17] = toy(f'''  <path d="M50 40 L50 94" stroke="#c9a36b" stroke-width="6" stroke-linecap="round"/>
  <path d="M50 40 L50 94" stroke="{INK}" stroke-width="1" opacity="0.4"/>
''' + "\n".join(vanes) + f'''
  <circle cx="50" cy="40" r="5" fill="#ffffff" {s}/>''')
    # 18 xylophone
    bars = []
    for k, c in enumerate(RAINBOW[:5]):
        h = 56 - k * 7
        bars.append(f'  <rect x="{14 + k * 15}" y="{50 - h / 2:.0f}" width="12" height="{h}" rx="4" fill="{c}" {s}/>')
        bars.append(f'  <circle cx="{20 + k * 15}" cy="{50 - h / 2 + 6:.0f}" r="1.8" fill="{INK}"/>')
    t[18] = toy(f'''  <path d="M10 30 L90 42 M10 72 L90 62" stroke="#9c5f2c" stroke-width="6" stroke-linecap="round"/>
''' + "\n".join(bars) + f'''
  <path d="M62 88 L90 70" stroke="#c9a36b" stroke-width="4" stroke-linecap="round"/>
  <circle cx="90" cy="70" r="6" fill="#ff5f6d" {s}/>''')
    # 19 toy fish
    t[19] = toy(f'''  <path d="M70 50 L92 30 L90 70 Z" fill="#ff8a1f" {s}/>
  <path d="M8 50 C16 26 48 20 68 34 C74 40 76 46 76 50 C76 54 74 60 68 66 C48 80 16 74 8 50 Z" fill="url(#f)" {s}/>
  <path d="M36 28 C32 40 32 60 36 72" fill="none" stroke="#ffffff" stroke-width="7"/>
  <path d="M56 30 C52 40 52 60 56 70" fill="none" stroke="#ffffff" stroke-width="6"/>
  <path d="M44 26 L52 14 L60 30 Z" fill="#ff8a1f" {s}/>
  <circle cx="22" cy="46" r="5" fill="#ffffff" {s}/><circle cx="21" cy="46" r="2.5" fill="{INK}"/>''',
                lin("f", [(0, "#ffc46b"), (100, "#f07a1a")]))
    # 20 block tower
    t[20] = toy(f'''  <rect x="12" y="58" width="34" height="32" rx="5" fill="#4fb4ff" {s}/>
  <rect x="50" y="58" width="34" height="32" rx="5" fill="#ff5f6d" {s}/>
  <rect x="30" y="22" width="34" height="34" rx="5" fill="#ffe14d" {s}/>
  <circle cx="29" cy="74" r="8" fill="#ffffff" opacity="0.9"/>
  <path d="M67 66 L76 82 L58 82 Z" fill="#ffffff" opacity="0.9"/>
  <path d="{star_path(47, 40, 11, 5)}" fill="#ffffff" opacity="0.95"/>
  <path d="M16 62 L42 62 M54 62 L80 62 M34 26 L60 26" stroke="#ffffff" stroke-width="2.5" opacity="0.6" stroke-linecap="round"/>''')
    return t


# ---------------------------------------------------------------- board


def tile(fill, edge):
    return svg(f'  <rect x="1" y="1" width="98" height="98" rx="10" fill="{fill}" stroke="{edge}" stroke-width="2"/>')


def none_tile():
    # A hole in the board; drawn see-through in play, outlined so it can be reviewed.
    return svg('  <rect x="4" y="4" width="92" height="92" rx="10" fill="none" stroke="#b9a6ff" stroke-width="3" stroke-dasharray="8 6"/>')


def cell_mask():
    return svg('  <rect x="0" y="0" width="100" height="100" rx="8" fill="#ffffff"/>')


def toy_box():
    """The open toy box under a collection column: toys that reach the bottom drop in."""
    defs = lin("box", [(0, "#ff8f8f"), (100, "#c0283a")]) + lin("rim", [(0, "#fff3a0"), (100, "#ffc53d")])
    body = [f'  <ellipse cx="100" cy="116" rx="80" ry="4" fill="#000000" opacity="0.25"/>',
            f'  <path d="M18 34 L182 34 L172 112 L28 112 Z" fill="url(#box)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>',
            f'  <rect x="8" y="20" width="184" height="20" rx="8" fill="url(#rim)" stroke="{INK}" stroke-width="4"/>',
            '  <path d="M30 52 L170 52" stroke="#ffffff" stroke-width="4" opacity="0.35" stroke-linecap="round"/>',
            f'  <path d="{star_path(100, 76, 24, 11)}" fill="#ffe14d" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>',
            '  <circle cx="52" cy="82" r="9" fill="#4fb4ff" stroke="#3a2458" stroke-width="2.5"/>',
            '  <path d="M148 72 L160 92 L136 92 Z" fill="#6ee07a" stroke="#3a2458" stroke-width="2.5" stroke-linejoin="round"/>']
    return svg("\n".join(body), 200, 120, defs)


# Border pieces frame the floor. Every piece of a side has the same size: the tile's width plus a
# corner square at each end (1.45 x 0.35 cells in world units, 290 x 70 here), and sits on the
# tile's edge. The band runs along that edge; each end is one of three drawn parts:
# - flush: the next tile's band carries on in line;
# - corner: a quarter disc rounds the field's outer corner (the side piece of the same tile draws
#   the same disc, so the two overlap exactly);
# - bevel: the diagonal tile's band comes in at a right angle. Both bands are mitred along the
#   diagonal of the shared square, so their shading meets without a seam, and a small fillet
#   softens the elbow.
# The other sides are the top piece turned, so every part is drawn once.
BAND_IN, BAND_OUT = 70, 24  # y of the band's inner (tile) edge and outer edge in the top piece
BAND = BAND_IN - BAND_OUT
FILLET = 12
OVERLAP = 1.5  # each band end reaches this far into its neighbour's, so no crack shows between them
RIM = "#8f74c9"


def border_defs():
    light, dark = "#fffaff", "#cdb8ef"
    return (lin("band", [(0, light), (100, dark)]) +
            rad("cornerL", [(0, dark), (100, light)], "100%", "100%", "100%") +
            rad("cornerR", [(0, dark), (100, light)], "0%", "100%", "100%"))


def border_top(first, second):
    """The top side's piece; `first` and `second` are 'flush', 'corner' or 'bevel' (left, right end)."""
    fills, rims = [], []
    band = []  # the band's outline: inner edge left to right, then outer edge back
    rim_from = {}
    for end, x0, out in ((first, 70, -1), (second, 220, 1)):
        inward = -out
        if end == "bevel":
            elbow = x0 + inward * BAND
            band.append((x0 + out * OVERLAP, BAND_IN, elbow + out * OVERLAP, BAND_OUT))
            f = elbow + inward * FILLET
            sweep = 1 if out < 0 else 0
            fills.append(f'  <path d="M{elbow} {BAND_OUT - FILLET} L{elbow} {BAND_OUT} L{f} {BAND_OUT} '
                         f'A{FILLET} {FILLET} 0 0 {sweep} {elbow} {BAND_OUT - FILLET} Z" fill="#fffaff"/>')
            rims.append(f'  <path d="M{f} {BAND_OUT} A{FILLET} {FILLET} 0 0 {sweep} {elbow} {BAND_OUT - FILLET}" '
                        f'fill="none" stroke="{RIM}" stroke-width="4" stroke-linecap="round"/>')
            rim_from[out] = f
        else:
            band.append((x0 + out * OVERLAP, BAND_IN, x0 + out * OVERLAP, BAND_OUT))
            rim_from[out] = x0 + (out * OVERLAP if end == "flush" else 0)
            if end == "corner":
                tip = x0 + out * BAND
                sweep = 1 if out < 0 else 0
                grad = "cornerL" if out < 0 else "cornerR"
                fills.append(f'  <path d="M{x0} {BAND_IN} L{tip} {BAND_IN} A{BAND} {BAND} 0 0 {sweep} {x0} {BAND_OUT} Z" '
                             f'fill="url(#{grad})"/>')
                rims.append(f'  <path d="M{tip} {BAND_IN} A{BAND} {BAND} 0 0 {sweep} {x0} {BAND_OUT}" '
                            f'fill="none" stroke="{RIM}" stroke-width="4"/>')
    (li, lyi, lo, lyo), (ri, ryi, ro, ryo) = band
    fills.insert(0, f'  <path d="M{li} {lyi} L{ri} {ryi} L{ro} {ryo} L{lo} {lyo} Z" fill="url(#band)"/>')
    rims.insert(0, f'  <path d="M{rim_from[-1]} {BAND_OUT} L{rim_from[1]} {BAND_OUT}" stroke="{RIM}" stroke-width="4"/>')
    return fills + rims


# name parts of each side: (prefix, first parts, second parts, transform of the top piece)
BORDER_SIDES = {
    "top": ("top_", ("left_bevel_", "top_", "left_corner_"), ("right_bevel", "top", "right_corner"), None),
    "bottom": ("bottom_", ("left_bevel_", "bottom_", "left_corner_"), ("right_bevel", "bottom", "right_corner"),
               "matrix(1 0 0 -1 0 70)"),
    "left": ("left_", ("top_bevel_", "left_", "top_corner_"), ("bottom_bevel", "left", "bottom_corner"),
             "matrix(0 1 1 0 0 0)"),
    "right": ("right_", ("top_bevel_", "right_", "top_corner_"), ("bottom_bevel", "right", "bottom_corner"),
              "matrix(0 1 -1 0 70 0)"),
}
END_KIND = ("bevel", "flush", "corner")  # the order of the parts above


def border_pieces():
    out = {}
    for side, (prefix, firsts, seconds, transform) in BORDER_SIDES.items():
        for i, a in enumerate(firsts):
            for j, b in enumerate(seconds):
                body = "\n".join(border_top(END_KIND[i], END_KIND[j]))
                w, h = (290, 70) if side in ("top", "bottom") else (70, 290)
                if transform:
                    body = f'  <g transform="{transform}">\n{body}\n  </g>'
                out[prefix + a + b] = svg(body, w, h, border_defs())
    return out


# ---------------------------------------------------------------- effects


def stripe(light, dark, big):
    """A beam of light down a column; rows use it turned. Big beams cover three columns."""
    w = 60 if big else 20
    core = [(0, dark, 0), (22, dark, 0.55), (42, light, 0.95), (50, "#ffffff", 1), (58, light, 0.95), (78, dark, 0.55), (100, dark, 0)]
    defs = lin("beam", core, "0%", "0%", "100%", "0%")
    cx = w / 2
    body = [f'  <path d="M{cx} 0 C{w * 0.95:.1f} 40 {w:.1f} 120 {w:.1f} 200 C{w:.1f} 280 {w * 0.95:.1f} 360 {cx} 400 '
            f'C{w * 0.05:.1f} 360 0 280 0 200 C0 120 {w * 0.05:.1f} 40 {cx} 0 Z" fill="url(#beam)"/>']
    if big:
        body.append(f'  <path d="M{cx} 20 L{cx} 380" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.9"/>')
    for k in range(6):  # sparkles along the beam
        y = 40 + k * 64
        body.append(f'  <path d="{star_path(cx, y, w * 0.5, w * 0.14, 4)}" fill="#ffffff" opacity="0.85"/>')
    return svg("\n".join(body), w, 400, defs)


def particles():
    """White particles; each effect tints them with its own colour."""
    return {
        "particle_spark": svg(f'''  <path d="{star_path(50, 50, 48, 10, 4)}" fill="url(#g)"/>
  <circle cx="50" cy="50" r="10" fill="#ffffff"/>''', defs=rad("g", [(0, "#ffffff"), (100, "#ffffff", 0.6)], "50%", "50%", "50%")),
        "particle_star": svg(f'''  <path d="{rounded_star_path(50, 53, 46, 20)}" fill="url(#g)" stroke="#d8d0e8" stroke-width="4" stroke-linejoin="round"/>
  <path d="M34 36 C40 28 48 24 56 24" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>''',
                             defs=lin("g", [(0, "#ffffff"), (100, "#e2dbef")])),
        "particle_crumb": svg('''  <path d="M22 30 C34 10 70 12 82 32 C94 52 80 84 54 86 C30 88 8 66 12 48 C13 40 17 34 22 30 Z" fill="url(#g)" stroke="#c9c0dc" stroke-width="4"/>
  <ellipse cx="40" cy="34" rx="14" ry="8" fill="#ffffff" opacity="0.9"/>''',
                              defs=lin("g", [(0, "#ffffff"), (100, "#cfc6e2")])),
        "particle_ring": svg('''  <circle cx="50" cy="50" r="42" fill="none" stroke="#ffffff" stroke-width="9"/>
  <circle cx="50" cy="50" r="42" fill="none" stroke="#ffffff" stroke-width="18" opacity="0.3"/>'''),
        "particle_glow": svg('  <circle cx="50" cy="50" r="48" fill="url(#g)"/>',
                             defs=rad("g", [(0, "#ffffff"), (40, "#ffffff", 0.8), (100, "#ffffff", 0)], "50%", "50%", "50%")),
        "particle_puff": svg('''  <path d="M20 70 C6 70 6 48 20 46 C18 28 40 22 48 34 C54 18 80 22 78 42 C94 44 94 70 78 70 Z" fill="url(#g)" stroke="#d9d0ea" stroke-width="4" stroke-linejoin="round"/>''',
                             defs=lin("g", [(0, "#ffffff"), (100, "#e9e3f4")])),
    }


def booster_active():
    """The marker on a cell the oven booster has picked: a pulsing gold frame with sparkles."""
    defs = lin("g", [(0, GOLD[0]), (100, GOLD[2])])
    parts = ['  <rect x="6" y="6" width="88" height="88" rx="20" fill="#fff3a0" opacity="0.25"/>',
             f'  <rect x="6" y="6" width="88" height="88" rx="20" fill="none" stroke="{INK}" stroke-width="10"/>',
             '  <rect x="6" y="6" width="88" height="88" rx="20" fill="none" stroke="url(#g)" stroke-width="6"/>']
    for x, y in ((8, 8), (92, 8), (8, 92), (92, 92)):
        parts.append(f'  <path d="{star_path(x, y, 9, 3, 4)}" fill="#ffffff"/>')
    return svg("\n".join(parts), defs=defs)


def star_gold():
    defs = lin("g", [(0, GOLD[0]), (55, GOLD[1]), (100, GOLD[2])]) + gloss_def()
    return svg(f'''  <path d="{rounded_star_path(50, 56, 47, 21)}" fill="#000000" opacity="0.2" transform="translate(2 4)"/>
  <path d="{rounded_star_path(50, 54, 47, 21)}" fill="url(#g)" stroke="#b07400" stroke-width="4" stroke-linejoin="round"/>
  <path d="{rounded_star_path(50, 54, 30, 13)}" fill="#ffe066" opacity="0.7"/>
  <path d="M30 36 C36 26 46 20 56 20" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.85"/>''', defs=defs)


def loading_picture():
    """The picture behind a scene change: the toy box spilling pieces under a starry sky."""
    defs = (lin("sky", [(0, "#3a2a78"), (55, "#7a4fd0"), (100, "#ff9ac8")]) +
            lin("box", [(0, "#ff8f8f"), (100, "#c0283a")]) + lin("rim", [(0, "#fff3a0"), (100, "#ffc53d")]) +
            rad("glow", [(0, "#ffffff", 0.55), (100, "#ffffff", 0)], "50%", "50%", "50%"))
    parts = ['  <rect x="0" y="0" width="720" height="1280" fill="url(#sky)"/>',
             '  <circle cx="360" cy="600" r="330" fill="url(#glow)"/>']
    stars = [(90, 150, 16), (600, 120, 22), (520, 300, 12), (150, 380, 10), (640, 470, 14), (70, 620, 12), (280, 200, 10), (440, 90, 9)]
    for x, y, r in stars:
        parts.append(f'  <path d="{star_path(x, y, r, r * 0.42)}" fill="#fff3a0" opacity="0.9"/>')
    # pieces flying out of the box, each with its mark
    flying = [(0, 230, 470, -14), (1, 400, 400, 10), (2, 520, 560, 18), (3, 180, 620, -20), (4, 330, 560, 6), (5, 470, 700, -8)]
    for idx, x, y, a in flying:
        _, light, dark, m = COLOURS[idx]
        defs += lin(f"p{idx}", [(0, light), (100, dark)])
        parts.append(f'  <g transform="translate({x} {y}) rotate({a}) scale(1.3) translate(-50 -50)">'
                     f'<rect x="5" y="5" width="90" height="88" rx="22" fill="url(#p{idx})" stroke="{dark}" stroke-width="3"/>'
                     f'<rect x="14" y="10" width="72" height="30" rx="15" fill="#ffffff" opacity="0.35"/>'
                     f'<g fill="#ffffff" stroke="{dark}" stroke-width="2">{MARKS[m]}</g></g>')
    parts += ['  <ellipse cx="360" cy="1070" rx="250" ry="26" fill="#000000" opacity="0.25"/>',
              f'  <path d="M140 800 L580 800 L550 1060 L170 1060 Z" fill="url(#box)" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>',
              f'  <path d="M120 760 L600 760 L600 810 L120 810 Z" fill="url(#rim)" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>',
              f'  <path d="M130 760 L90 640 L320 700 L300 760 Z" fill="#ffc53d" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>',
              f'  <path d="{star_path(360, 920, 70, 30)}" fill="#ffe14d" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>',
              '  <path d="M180 850 L540 850" stroke="#ffffff" stroke-width="10" opacity="0.3" stroke-linecap="round"/>']
    for k in range(3):  # the waiting dots
        parts.append(f'  <circle cx="{300 + k * 60}" cy="1170" r="16" fill="#ffffff" opacity="{0.45 + 0.25 * k:.2f}"/>')
    return svg("\n".join(parts), 720, 1280, defs)


def hint_panel(w=620, h=280):
    # A tutorial step's or a map message's card: a stitched border with a sparkle in two corners.
    defs = lin("p", [(0, "#fffaf2"), (100, "#f3e6ff")])
    return svg(f'''  <rect x="10" y="14" width="{w - 20}" height="{h - 20}" rx="36" fill="#000000" opacity="0.25"/>
  <rect x="8" y="8" width="{w - 16}" height="{h - 24}" rx="36" fill="url(#p)" stroke="{INK}" stroke-width="6"/>
  <rect x="20" y="20" width="{w - 40}" height="{h - 48}" rx="26" fill="none" stroke="#c9b3f0" stroke-width="4" stroke-dasharray="14 10"/>
  <path d="{star_path(40, 36, 16, 6, 4)}" fill="#ffc53d"/>
  <path d="{star_path(w - 40, h - 44, 12, 5, 4)}" fill="#ffc53d"/>''', w, h, defs)


def gallery_plate():
    return svg('  <rect x="3" y="3" width="94" height="94" rx="14" fill="#ffffff" opacity="0.06" stroke="#ffffff" stroke-opacity="0.12" stroke-width="2"/>')


# ---------------------------------------------------------------- boosters


def booster_slot():
    """The face of a booster button: a raised candy-violet tile the booster's picture sits on."""
    defs = lin("face", [(0, "#b58cff"), (100, "#6a3fc4")]) + gloss_def()
    return svg(f'''  <rect x="6" y="10" width="88" height="88" rx="24" fill="#000000" opacity="0.25"/>
  <rect x="5" y="5" width="90" height="88" rx="24" fill="#4a2a8a"/>
  <rect x="5" y="3" width="90" height="82" rx="24" fill="url(#face)" stroke="{INK}" stroke-width="3"/>
  <rect x="14" y="8" width="72" height="28" rx="14" fill="url(#gloss)"/>''', defs=defs)


def booster_bar():
    """The shelf the five booster buttons stand on."""
    defs = lin("p", [(0, "#fff6e6"), (100, "#f0d9ff")])
    return svg(f'''  <rect x="8" y="14" width="684" height="152" rx="46" fill="#000000" opacity="0.22"/>
  <rect x="6" y="6" width="688" height="150" rx="46" fill="url(#p)" stroke="{INK}" stroke-width="6"/>
  <rect x="20" y="18" width="660" height="126" rx="36" fill="none" stroke="#c9b3f0" stroke-width="4" stroke-dasharray="14 10"/>''',
               700, 170, defs)


def booster_armed():
    """The armed marker: a gold ring with sparkles round the button; a thick ring and four stars,
    so it reads without colour too."""
    defs = lin("g", [(0, GOLD[0]), (55, GOLD[1]), (100, GOLD[2])])
    parts = ['  <rect x="3" y="3" width="94" height="94" rx="27" fill="#fff3a0" opacity="0.35"/>',
             f'  <rect x="4" y="4" width="92" height="92" rx="26" fill="none" stroke="{INK}" stroke-width="9"/>',
             '  <rect x="4" y="4" width="92" height="92" rx="26" fill="none" stroke="url(#g)" stroke-width="5"/>']
    for x, y, r in ((10, 10, 10), (90, 10, 7), (10, 90, 7), (90, 90, 10)):
        parts.append(f'  <path d="{star_path(x, y, r, r * 0.35, 4)}" fill="#ffffff" stroke="{GOLD[2]}" stroke-width="1.5"/>')
    return svg("\n".join(parts), defs=defs)


def booster_single():
    """A toy mallet: one piece, one knock."""
    defs = lin("head", [(0, "#ff9a9a"), (100, "#d92f3a")]) + lin("wood", [(0, "#f7c98a"), (100, "#c9873e")])
    return svg(f'''  <ellipse cx="50" cy="92" rx="26" ry="4" fill="#000000" opacity="0.2"/>
  <g transform="rotate(-35 50 50)">
    <rect x="44" y="34" width="12" height="60" rx="6" fill="url(#wood)" stroke="{INK}" stroke-width="3"/>
    <rect x="18" y="12" width="64" height="30" rx="10" fill="url(#head)" stroke="{INK}" stroke-width="3"/>
    <rect x="14" y="10" width="12" height="34" rx="5" fill="#ffe14d" stroke="{INK}" stroke-width="3"/>
    <rect x="74" y="10" width="12" height="34" rx="5" fill="#ffe14d" stroke="{INK}" stroke-width="3"/>
    <rect x="28" y="15" width="44" height="9" rx="4" fill="#ffffff" opacity="0.6"/>
  </g>
  <path d="{star_path(80, 76, 11, 4, 4)}" fill="#ffffff" stroke="{INK}" stroke-width="2"/>''', defs=defs)


def line_booster(vertical):
    """A double-headed arrow through a row of three blocks: clears a row (or, turned, a column)."""
    defs = lin("beam", [(0, "#e2f4ff"), (100, "#4fb4ff")])
    body = [f'  <rect x="8" y="38" width="84" height="24" rx="12" fill="url(#beam)" stroke="{INK}" stroke-width="3"/>']
    for x in (24, 50, 76):
        body.append(f'  <rect x="{x - 9}" y="41" width="18" height="18" rx="5" fill="#ffffff" stroke="{INK}" stroke-width="2.5"/>')
    body.append(arrow(4, 50, 180, INK, 20, 2))
    body.append(arrow(96, 50, 0, INK, 20, 2))
    g = "\n".join(body)
    if vertical:
        g = f'  <g transform="rotate(90 50 50)">\n{g}\n  </g>'
    return svg(g, defs=defs)


def booster_rainbow():
    """A magic wand with a star tip and a rainbow trail: clears every piece of one colour."""
    defs = lin("star", [(0, GOLD[0]), (100, GOLD[1])])
    arcs = []
    for k, c in enumerate(RAINBOW[:4]):
        r = 40 - k * 6
        arcs.append(f'  <path d="M{50 - r} 66 A{r} {r} 0 0 1 {50 + r} 66" fill="none" stroke="{c}" stroke-width="6" stroke-linecap="round"/>')
    return svg("\n".join(arcs) + f'''
  <rect x="46" y="40" width="9" height="56" rx="4" transform="rotate(35 50 66)" fill="{INK}"/>
  <rect x="47.5" y="42" width="6" height="14" rx="3" transform="rotate(35 50 66)" fill="#ffffff"/>
  <path d="{rounded_star_path(66, 34, 24, 11)}" fill="url(#star)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>
  <path d="{star_path(18, 18, 7, 2.5, 4)}" fill="#ffffff" stroke="{INK}" stroke-width="1.5"/>
  <path d="{star_path(90, 76, 6, 2.2, 4)}" fill="#ffffff" stroke="{INK}" stroke-width="1.5"/>''', defs=defs)


def booster_oven():
    """A toy oven with two curved arrows chasing each other: any two pieces change places."""
    defs = lin("body", [(0, "#ffe7c2"), (100, "#f0a35a")]) + lin("door", [(0, "#6b5a7e"), (100, "#3a2458")])
    return svg(f'''  <ellipse cx="50" cy="94" rx="34" ry="4" fill="#000000" opacity="0.2"/>
  <rect x="12" y="22" width="76" height="68" rx="12" fill="url(#body)" stroke="{INK}" stroke-width="3"/>
  <rect x="16" y="25" width="68" height="12" rx="6" fill="#ffffff" opacity="0.45"/>
  <circle cx="28" cy="31" r="4" fill="{INK}"/><circle cx="42" cy="31" r="4" fill="{INK}"/>
  <rect x="20" y="42" width="60" height="42" rx="8" fill="url(#door)" stroke="{INK}" stroke-width="3"/>
  <path d="M30 58 C36 48 56 46 64 55" fill="none" stroke="#ffe14d" stroke-width="5" stroke-linecap="round"/>
  <path d="M60 46 L70 57 L56 60 Z" fill="#ffe14d"/>
  <path d="M70 70 C64 80 44 82 36 73" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>
  <path d="M40 82 L30 71 L44 68 Z" fill="#ffffff"/>
  <path d="M34 18 C30 12 38 8 34 2 M50 18 C46 12 54 8 50 2 M66 18 C62 12 70 8 66 2" fill="none" stroke="{STEEL[1]}" stroke-width="3" stroke-linecap="round" opacity="0.8"/>''',
               defs=defs)


def booster_moves():
    """Five extra moves: five dots round a bold plus."""
    defs = lin("g", [(0, "#a6f5a0"), (100, "#2e9f3c")])
    dots = "".join(f'<circle cx="{50 + 36 * math.cos(math.radians(-90 + k * 72)):.1f}" '
                   f'cy="{52 + 36 * math.sin(math.radians(-90 + k * 72)):.1f}" r="8" fill="#ffe14d" stroke="{INK}" stroke-width="2.5"/>'
                   for k in range(5))
    return svg(f'''  <circle cx="50" cy="52" r="26" fill="url(#g)" stroke="{INK}" stroke-width="3"/>
  <path d="M44 36 L56 36 L56 46 L66 46 L66 58 L56 58 L56 68 L44 68 L44 58 L34 58 L34 46 L44 46 Z" fill="#ffffff" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>
  {dots}''', defs=defs)


def add_sign():
    """The buy sign on a spent booster: a green plus in a bubble."""
    defs = lin("g", [(0, "#a6f5a0"), (100, "#2e9f3c")])
    return svg(f'''  <circle cx="50" cy="50" r="44" fill="url(#g)" stroke="{INK}" stroke-width="5"/>
  <path d="M42 22 L58 22 L58 42 L78 42 L78 58 L58 58 L58 78 L42 78 L42 58 L22 58 L22 42 L42 42 Z" fill="#ffffff" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>''',
               defs=defs)


def stock_badge():
    return svg(f'  <circle cx="50" cy="50" r="44" fill="#ff5f8a" stroke="{INK}" stroke-width="6"/>\n'
               '  <ellipse cx="50" cy="30" rx="26" ry="12" fill="#ffffff" opacity="0.35"/>')


def boosters():
    return {
        "booster_slot": booster_slot(), "booster_bar": booster_bar(), "booster_armed": booster_armed(),
        "booster_single": booster_single(), "booster_row": line_booster(False),
        "booster_column": line_booster(True), "booster_rainbow": booster_rainbow(), "booster_oven": booster_oven(),
        "booster_moves": booster_moves(), "add_sign": add_sign(), "stock_badge": stock_badge(),
    }


# ---------------------------------------------------------------- writing


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    files = {}
    for name, light, dark, m in COLOURS:
        files[f"{name}box"] = plain_piece(light, dark, m)
        files[f"{name}_column"] = column_piece(light, dark, m)
        files[f"{name}_row"] = row_piece(light, dark, m)
        files[f"{name}_bomb"] = bomb_piece(light, dark, m)
        files[f"{name}_cross"] = cross_piece(light, dark, m)
    files["colorcone"] = color_cone()
    files["column_row_breaker"] = generic_box("column_row")
    files["generic_bomb"] = generic_box("bomb")
    files["generic_cross"] = generic_box("cross")

    files["breakable"] = marshmallow()
    for n, (name, light, dark, m) in enumerate(COLOURS, start=1):
        files[f"rocket_{n}"] = rocket(light, dark, m)
        files[f"lego_box_{n}"] = lego_box(light, dark, m)
        files[f"toymine_{n}"] = toy_mine(n)
        files[f"stripe_{n}"] = stripe(light, dark, big=False)
        files[f"big_stripe_{n}"] = stripe(light, dark, big=True)
    files["rocket_generic"] = rocket_generic()
    files["lego_box_generic"] = lego_box_generic()
    for k, picture in toys().items():
        files[f"toy_{k}"] = picture
    for depth in (1, 2, 3):
        files[f"waffle_{depth}"] = waffle(depth)
    files["cage"] = cage()

    files["light_tile"] = tile("#5b4a8f", "#6d5ca3")
    files["dark_tile"] = tile("#4a3b7a", "#5b4a8f")
    files["none_tile"] = none_tile()
    files["cell_mask"] = cell_mask()
    files["toy_box"] = toy_box()
    for name, picture in border_pieces().items():
        files[f"border_{name}"] = picture

    files.update(particles())
    files.update(boosters())
    files["booster_active"] = booster_active()
    files["star_gold"] = star_gold()
    files["loading"] = loading_picture()
    files["hint_panel"] = hint_panel()
    files["message_panel"] = hint_panel(620, 130)
    files["gallery_plate"] = gallery_plate()
    files.update(map_sprites.pictures())

    for name, text in files.items():
        (OUT / f"{name}.svg").write_text(text)
    print(f"wrote {len(files)} pictures to {OUT}")


if __name__ == "__main__":
    main()
