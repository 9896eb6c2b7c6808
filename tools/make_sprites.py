#!/usr/bin/env python3
"""Writes the SVG pictures of the plain pieces and floor tiles into assets/sprites/.

One toy-box look: a rounded glossy box per colour, each with its own white shape mark so the
colours can be told apart without seeing colour. Re-run after changing a colour or a mark.
"""
import math
import pathlib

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


def star(cx, cy, r_out, r_in, points=5):
    pts = []
    for k in range(points * 2):
        r = r_out if k % 2 == 0 else r_in
        a = -math.pi / 2 + k * math.pi / points
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


MARKS = {
    "circle": '<circle cx="50" cy="52" r="17"/>',
    "triangle": '<path d="M50 31 L70 67 L30 67 Z"/>',
    "diamond": '<path d="M50 30 L70 52 L50 74 L30 52 Z"/>',
    "square": '<rect x="34" y="36" width="32" height="32" rx="5"/>',
    "heart": '<path d="M50 70 C28 55 30 36 42 36 C47 36 50 40 50 43 C50 40 53 36 58 36 C70 36 72 55 50 70 Z"/>',
    "star": f'<path d="{star(50, 53, 21, 9)}"/>',
}


def piece(light, dark, mark):
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
  <defs>
    <linearGradient id="body" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="{light}"/>
      <stop offset="100%" stop-color="{dark}"/>
    </linearGradient>
    <linearGradient id="gloss" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#ffffff" stop-opacity="0.75"/>
      <stop offset="100%" stop-color="#ffffff" stop-opacity="0"/>
    </linearGradient>
  </defs>
  <rect x="6" y="9" width="88" height="88" rx="22" fill="#000000" opacity="0.22"/>
  <rect x="5" y="5" width="90" height="88" rx="22" fill="url(#body)" stroke="{dark}" stroke-width="3"/>
  <rect x="14" y="10" width="72" height="34" rx="16" fill="url(#gloss)"/>
  <g fill="#ffffff" opacity="0.9" stroke="{dark}" stroke-width="2">{MARKS[mark]}</g>
</svg>
"""


def tile(fill, edge):
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
  <rect x="1" y="1" width="98" height="98" rx="10" fill="{fill}" stroke="{edge}" stroke-width="2"/>
</svg>
"""


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, light, dark, mark in COLOURS:
        (OUT / f"{name}box.svg").write_text(piece(light, dark, mark))
    (OUT / "light_tile.svg").write_text(tile("#5b4a8f", "#6d5ca3"))
    (OUT / "dark_tile.svg").write_text(tile("#4a3b7a", "#5b4a8f"))


if __name__ == "__main__":
    main()
