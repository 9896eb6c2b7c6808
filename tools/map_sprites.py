"""The level map's pictures, in the toy-box look of make_sprites.py: ten sceneries of twenty levels
each (meadow, candy hills, beach, forest, snow, biscuit desert, jelly lake, autumn, clouds, night),
the road's stepping stones, the three faces of a level button, the pointer, the bar's plates and
icons, and the parts of the level start popup and the shop. make_sprites.py writes them."""
import math
import random

INK = "#3a2458"

# bottom colour, top colour, band colours (far to near), props
THEMES = [
    ("meadow", "#9fe07a", "#ffd9ef", ["#b8ef8e", "#97dd6f", "#7acb57", "#62b845"], ["tree", "flower", "bush"]),
    ("candy", "#ffb3d9", "#ffe9b8", ["#ffd0e8", "#ffb8dc", "#ff9fcf", "#f784c0"], ["cane", "lolly", "drop"]),
    ("beach", "#ffe6a3", "#a8e4ff", ["#9fe0f5", "#6cc8ea", "#ffeab0", "#ffd98a"], ["palm", "ball", "shell"]),
    ("forest", "#5fb35a", "#bdf2a6", ["#a6e08d", "#7fc96a", "#62b04f", "#4c9a3e"], ["pine", "mushroom", "bush"]),
    ("snow", "#e9f6ff", "#c7d9ff", ["#ffffff", "#eef7ff", "#dcecff", "#cfe3fb"], ["snowpine", "snowman", "flake"]),
    ("biscuit", "#ffc987", "#ffb0a0", ["#ffd9a8", "#ffc98a", "#f5b46e", "#e89f57"], ["cactus", "cookie", "drop"]),
    ("jelly", "#c8a2ff", "#ffc2e6", ["#dcc0ff", "#caa6ff", "#b88cf5", "#a575ea"], ["bubble", "lolly", "flower"]),
    ("autumn", "#ffb066", "#ffe08a", ["#ffd28c", "#ffbf6b", "#f3a34f", "#e08a3b"], ["autumntree", "mushroom", "leaf"]),
    ("clouds", "#bfe8ff", "#7fb0ff", ["#ffffff", "#f2f9ff", "#e2f1ff", "#d3eaff"], ["rainbow", "cloud", "star"]),
    ("night", "#6f64c8", "#20184f", ["#8a7fe0", "#7468cf", "#5f54b8", "#4c43a0"], ["moon", "planet", "star"]),
]

W, H = 1200, 3000  # wider than the reference screen, so wide windows show no edge
MID = W // 2


def _svg(body, w, h, defs=""):
    d = f"\n  <defs>{defs}\n  </defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{d}\n{body}\n</svg>\n")


def _lin(gid, stops, x2="0%", y2="100%"):
    s = "".join(f'<stop offset="{o}%" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'\n    <linearGradient id="{gid}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def _rad(gid, stops, cx="40%", cy="35%", r="70%"):
    s = "".join(f'<stop offset="{o}%" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'\n    <radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" fx="{cx}" fy="{cy}">{s}</radialGradient>'


def _star(cx, cy, ro, ri, n=5):
    pts = []
    for k in range(n * 2):
        r = ro if k % 2 == 0 else ri
        a = -math.pi / 2 + k * math.pi / n
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def _mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ca, cb))


# ---------------------------------------------------------------- scenery props (drawn at 0,0 ~ 100 tall)


def _prop(kind, rng):
    o = f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"'
    if kind == "tree":
        return (f'<rect x="-9" y="-40" width="18" height="44" rx="6" fill="#b0703a" {o}/>'
                f'<circle cx="0" cy="-70" r="42" fill="#5cc14a" {o}/><circle cx="-14" cy="-82" r="14" fill="#ffffff" opacity="0.3"/>'
                f'<circle cx="18" cy="-60" r="7" fill="#ff5f6d"/><circle cx="-20" cy="-58" r="6" fill="#ff5f6d"/>')
    if kind == "autumntree":
        return (f'<rect x="-9" y="-40" width="18" height="44" rx="6" fill="#8f5a2e" {o}/>'
                f'<circle cx="0" cy="-72" r="44" fill="#ff8a3d" {o}/><circle cx="-14" cy="-84" r="14" fill="#ffffff" opacity="0.3"/>')
    if kind == "pine" or kind == "snowpine":
        top = '<path d="M0 -118 L-22 -84 L22 -84 Z" fill="#ffffff"/>' if kind == "snowpine" else ""
        green = "#3f9e55" if kind == "pine" else "#4f9f8a"
        return (f'<rect x="-8" y="-24" width="16" height="28" rx="4" fill="#8f5a2e" {o}/>'
                f'<path d="M0 -120 L-46 -20 L46 -20 Z" fill="{green}" {o}/>'
                f'<path d="M0 -120 L-30 -56 L30 -56 Z" fill="{green}" {o}/>{top}')
    if kind == "flower":
        c = rng.choice(["#ff5f6d", "#ffe14d", "#a97bff", "#4fb4ff"])
        petals = "".join(f'<circle cx="{14 * math.cos(a):.1f}" cy="{-50 + 14 * math.sin(a):.1f}" r="11" fill="{c}" {o}/>'
                         for a in [k * math.pi * 2 / 5 for k in range(5)])
        return (f'<path d="M0 0 L0 -46" stroke="#3f9e55" stroke-width="7"/>{petals}'
                f'<circle cx="0" cy="-50" r="9" fill="#fff3a0" {o}/>')
    if kind == "bush":
        return (f'<path d="M-50 0 C-60 -40 -20 -50 -10 -36 C0 -60 40 -54 40 -30 C60 -30 60 0 50 0 Z" fill="#6fd060" {o}/>'
                '<circle cx="-20" cy="-30" r="8" fill="#ffffff" opacity="0.35"/>')
    if kind == "cane":
        stripes = "".join(f'<path d="M-8 {-10 - 22 * k} L8 {-22 - 22 * k}" stroke="#ff4f6d" stroke-width="8"/>' for k in range(5))
        return (f'<path d="M0 0 L0 -110 C0 -140 40 -140 40 -110" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round"/>'
                f'<path d="M0 0 L0 -110 C0 -140 40 -140 40 -110" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round"/>'
                f'{stripes}')
    if kind == "lolly":
        c = rng.choice(["#ff7ab8", "#7ad0ff", "#a97bff", "#ffb347"])
        return (f'<rect x="-5" y="-60" width="10" height="64" rx="4" fill="#ffffff" {o}/>'
                f'<circle cx="0" cy="-88" r="34" fill="{c}" {o}/>'
                f'<path d="M0 -88 m-20 0 a20 20 0 1 1 20 20 a12 12 0 1 1 -12 -12" fill="none" stroke="#ffffff" stroke-width="6"/>')
    if kind == "drop":
        c = rng.choice(["#ff5f6d", "#ffe14d", "#6ee07a", "#4fb4ff"])
        return (f'<path d="M0 -70 C22 -40 28 -20 0 0 C-28 -20 -22 -40 0 -70 Z" fill="{c}" {o}/>'
                '<circle cx="-8" cy="-30" r="7" fill="#ffffff" opacity="0.5"/>')
    if kind == "palm":
        leaves = "".join(f'<path d="M0 -120 C{30 * s} -150 {70 * s} -140 {90 * s} -110 C{60 * s} -126 {30 * s} -124 0 -120 Z" fill="#4fbf5a" {o}/>'
                         for s in (-1, 1))
        return (f'<path d="M-6 0 C0 -40 -12 -80 0 -120 L10 -118 C2 -80 14 -40 10 0 Z" fill="#c98a4b" {o}/>{leaves}'
                f'<path d="M0 -120 C-20 -160 20 -170 30 -150 C10 -150 4 -136 0 -120 Z" fill="#6fd060" {o}/>')
    if kind == "ball":
        return (f'<circle cx="0" cy="-36" r="36" fill="#ffffff" {o}/>'
                '<path d="M0 -72 C-20 -50 -20 -22 0 0" fill="none" stroke="#ff5f6d" stroke-width="12"/>'
                '<path d="M-34 -46 C-12 -40 12 -40 34 -46" fill="none" stroke="#4fb4ff" stroke-width="12"/>')
    if kind == "shell":
        return (f'<path d="M-34 0 C-40 -50 40 -50 34 0 Z" fill="#ffb3c6" {o}/>'
                f'<path d="M0 0 L0 -34 M-16 0 L-10 -30 M16 0 L10 -30" stroke="{INK}" stroke-width="3"/>')
    if kind == "mushroom":
        return (f'<rect x="-12" y="-34" width="24" height="36" rx="8" fill="#fff3dc" {o}/>'
                f'<path d="M-44 -30 C-44 -80 44 -80 44 -30 Z" fill="#ff5f6d" {o}/>'
                '<circle cx="-18" cy="-54" r="8" fill="#ffffff"/><circle cx="14" cy="-60" r="10" fill="#ffffff"/>')
    if kind == "snowman":
        return (f'<circle cx="0" cy="-32" r="32" fill="#ffffff" {o}/><circle cx="0" cy="-88" r="24" fill="#ffffff" {o}/>'
                f'<path d="M0 -88 L26 -82 L0 -78 Z" fill="#ff9a3d"/><circle cx="-8" cy="-96" r="4" fill="{INK}"/>'
                f'<circle cx="8" cy="-96" r="4" fill="{INK}"/><rect x="-20" y="-126" width="40" height="16" rx="4" fill="#ff5f6d" {o}/>')
    if kind == "flake":
        arms = "".join(f'<path d="M0 -50 L{34 * math.cos(a):.1f} {-50 + 34 * math.sin(a):.1f}" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>'
                       for a in [k * math.pi / 3 for k in range(6)])
        return f'<g opacity="0.9">{arms}</g>'
    if kind == "cactus":
        return (f'<path d="M-14 0 L-14 -100 C-14 -120 14 -120 14 -100 L14 0 Z" fill="#5cc17a" {o}/>'
                f'<path d="M-14 -50 L-34 -50 L-34 -78" fill="none" stroke="{INK}" stroke-width="18" stroke-linecap="round"/>'
                f'<path d="M-14 -50 L-34 -50 L-34 -78" fill="none" stroke="#5cc17a" stroke-width="10" stroke-linecap="round"/>'
                '<circle cx="0" cy="-118" r="9" fill="#ff7ab8"/>')
    if kind == "cookie":
        chips = "".join(f'<circle cx="{rng.randint(-20, 20)}" cy="{-36 + rng.randint(-18, 18)}" r="5" fill="#6b3f1f"/>' for _ in range(5))
        return f'<circle cx="0" cy="-36" r="36" fill="#e8b06a" {o}/>{chips}'
    if kind == "bubble":
        return ('<circle cx="0" cy="-40" r="30" fill="#ffffff" opacity="0.35" stroke="#ffffff" stroke-width="4"/>'
                '<circle cx="-10" cy="-52" r="7" fill="#ffffff" opacity="0.8"/>')
    if kind == "leaf":
        return (f'<path d="M0 0 C-30 -20 -20 -60 0 -70 C20 -60 30 -20 0 0 Z" fill="#ff7a2e" {o}/>'
                '<path d="M0 0 L0 -60" stroke="#b0501a" stroke-width="4"/>')
    if kind == "rainbow":
        cols = ["#ff5f6d", "#ffa24c", "#ffe14d", "#6ee07a", "#4fb4ff", "#a97bff"]
        arcs = "".join(f'<path d="M{-70 + 9 * k} 0 A{70 - 9 * k} {70 - 9 * k} 0 0 1 {70 - 9 * k} 0" fill="none" stroke="{c}" stroke-width="10"/>'
                       for k, c in enumerate(cols))
        return arcs
    if kind == "cloud":
        return ('<path d="M-60 0 C-80 0 -80 -34 -54 -36 C-52 -66 -10 -70 0 -46 C14 -70 56 -62 54 -34 C80 -32 80 0 60 0 Z" '
                'fill="#ffffff" stroke="#c9defa" stroke-width="4"/>')
    if kind == "star":
        return f'<path d="{_star(0, -40, 26, 11)}" fill="#fff3a0" stroke="#ffc53d" stroke-width="3" stroke-linejoin="round"/>'
    if kind == "moon":
        return (f'<circle cx="0" cy="-50" r="46" fill="#fff3c4" {o}/><circle cx="-14" cy="-64" r="10" fill="#f0dca0"/>'
                '<circle cx="16" cy="-36" r="7" fill="#f0dca0"/>')
    if kind == "planet":
        return (f'<circle cx="0" cy="-44" r="32" fill="#ff9ac8" {o}/>'
                '<ellipse cx="0" cy="-44" rx="58" ry="14" fill="none" stroke="#ffe14d" stroke-width="7"/>')
    return ""


def scenery(k):
    name, bottom, top, bands, props = THEMES[k]
    rng = random.Random(1000 + k)
    defs = _lin("sky", [(0, top, 1), (100, bottom, 1)])
    parts = [f'  <rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>']
    if name not in ("night", "clouds"):
        # a few soft clouds in the sky above the far hills
        for _ in range(3):
            x, y, sc = rng.randint(MID - 360, MID + 360), rng.randint(60, 300), rng.uniform(0.7, 1.2)
            parts.append(f'  <g transform="translate({x} {y}) scale({sc:.2f})" opacity="0.85">{_prop("cloud", rng)}</g>')
    if name == "night":
        for _ in range(60):
            x, y, r = rng.randint(0, W), rng.randint(0, H), rng.choice([2, 3, 4])
            parts.append(f'  <circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="{rng.uniform(0.4, 0.9):.2f}"/>')
    # rolling bands, far (higher, lighter) to near; each runs from its wavy edge to the bottom
    for b, colour in enumerate(bands):
        base = 420 + b * 660
        amp = 70 + 20 * b
        phase = rng.uniform(0, math.pi * 2)
        pts = [f"M0 {H}"]
        for x in range(0, W + 1, 80):
            y = base + amp * math.sin(x / 170.0 + phase) + 30 * math.sin(x / 61.0 + 2 * phase)
            pts.append(f"L{x} {y:.0f}")
        pts.append(f"L{W} {H} Z")
        parts.append(f'  <path d="{" ".join(pts)}" fill="{colour}"/>')
        # a soft lighter rim along the edge
        rim = [f"M0 {base + amp * math.sin(phase):.0f}"]
        for x in range(0, W + 1, 80):
            y = base + amp * math.sin(x / 170.0 + phase) + 30 * math.sin(x / 61.0 + 2 * phase)
            rim.append(f"L{x} {y + 14:.0f}")
        parts.append(f'  <path d="{" ".join(rim)}" fill="none" stroke="#ffffff" stroke-width="10" opacity="0.28"/>')
        # speckles on the ground: a lighter and a darker shade of the band
        for _ in range(14):
            x = rng.randint(20, W - 20)
            y = base + amp + 60 + rng.randint(0, 520)
            shade = _mix(colour, "#ffffff" if rng.random() < 0.5 else "#000000", 0.14)
            rx = rng.randint(10, 26)
            parts.append(f'  <ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{rx * 0.45:.0f}" fill="{shade}" opacity="0.7"/>')
        # props standing on this band, near the sides, clear of the road in the middle
        for side in (-1, 1):
            for _ in range(3):
                x = MID + side * rng.randint(230, 420)
                y = base + 160 + rng.randint(0, 300)
                s = rng.uniform(0.8, 1.25)
                kind = rng.choice(props)
                parts.append(f'  <g transform="translate({x} {y}) scale({s:.2f})">{_prop(kind, rng)}</g>')
    # a few small ones in the middle, far behind the road
    for _ in range(3):
        x, y = rng.randint(MID - 180, MID + 180), rng.randint(200, H - 200)
        parts.append(f'  <g transform="translate({x} {y}) scale(0.5)" opacity="0.55">{_prop(rng.choice(props), rng)}</g>')
    return _svg("\n".join(parts), W, H, defs)


def map_top():
    top = THEMES[-1][2]
    defs = _lin("sky", [(0, "#140f38", 1), (100, top, 1)])
    parts = [f'  <rect x="0" y="0" width="{W}" height="400" fill="url(#sky)"/>']
    rng = random.Random(7)
    for _ in range(25):
        parts.append(f'  <circle cx="{rng.randint(0, W)}" cy="{rng.randint(0, 400)}" r="{rng.choice([2, 3])}" fill="#ffffff" opacity="0.8"/>')
    parts.append(f'  <path d="{_star(MID, 150, 80, 34)}" fill="#ffd84d" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    parts.append(f'  <path d="{_star(MID, 150, 50, 22)}" fill="#fff3a0" opacity="0.8"/>')
    return _svg("\n".join(parts), W, 400, defs)


# ---------------------------------------------------------------- the road and the buttons


def stone():
    return _svg(f'  <ellipse cx="15" cy="14" rx="13" ry="9" fill="#000000" opacity="0.18"/>'
                f'\n  <ellipse cx="15" cy="11" rx="13" ry="9" fill="#fff6e0" stroke="{INK}" stroke-width="2.5"/>'
                '\n  <ellipse cx="12" cy="8" rx="6" ry="3" fill="#ffffff" opacity="0.8"/>', 30, 24)


def level_face(light, dark, locked=False, glow=False):
    defs = _rad("f", [(0, light, 1), (100, dark, 1)], "40%", "30%", "75%") + _lin("gl", [(0, "#ffffff", 0.75), (100, "#ffffff", 0)])
    parts = []
    if glow:
        defs += _rad("halo", [(0, "#fff6a0", 0.9), (100, "#fff6a0", 0)], "50%", "50%", "50%")
        parts.append('  <circle cx="50" cy="50" r="50" fill="url(#halo)"/>')
    parts += ['  <ellipse cx="50" cy="88" rx="34" ry="7" fill="#000000" opacity="0.22"/>',
              f'  <circle cx="50" cy="50" r="38" fill="url(#f)" stroke="{INK}" stroke-width="5"/>',
              '  <ellipse cx="50" cy="32" rx="24" ry="11" fill="url(#gl)"/>']
    if locked:
        parts.append(f'  <g transform="translate(72 70)"><rect x="-12" y="-8" width="24" height="20" rx="5" fill="#ffd84d" stroke="{INK}" stroke-width="3"/>'
                     f'<path d="M-7 -8 L-7 -14 C-7 -22 7 -22 7 -14 L7 -8" fill="none" stroke="{INK}" stroke-width="4"/></g>')
    return _svg("\n".join(parts), 100, 100, defs)


def pointer():
    defs = _lin("p", [(0, "#fff3a0", 1), (100, "#ff9a3d", 1)])
    return _svg(f'  <path d="M50 94 L14 46 L34 46 L34 8 L66 8 L66 46 L86 46 Z" fill="url(#p)" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                '\n  <path d="M42 16 L42 48" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.7"/>', 100, 100, defs)


def soon_tag():
    return _svg(f'  <rect x="3" y="3" width="112" height="34" rx="17" fill="#7a6a9a" stroke="{INK}" stroke-width="3" opacity="0.92"/>', 118, 40)


# ---------------------------------------------------------------- the bar and popups


def hud_pill():
    defs = _lin("p", [(0, "#6b4fb0", 1), (100, "#3f2a78", 1)])
    return _svg(f'  <rect x="3" y="3" width="214" height="70" rx="35" fill="url(#p)" stroke="{INK}" stroke-width="4"/>'
                '\n  <rect x="20" y="9" width="180" height="20" rx="10" fill="#ffffff" opacity="0.18"/>', 220, 76, defs)


def coin():
    defs = _rad("c", [(0, "#fff7b0", 1), (70, "#ffc53d", 1), (100, "#c98a00", 1)])
    return _svg(f'  <circle cx="50" cy="52" r="40" fill="#000000" opacity="0.18"/>'
                f'\n  <circle cx="50" cy="48" r="40" fill="url(#c)" stroke="#a06a00" stroke-width="5"/>'
                '\n  <circle cx="50" cy="48" r="27" fill="none" stroke="#e0a000" stroke-width="4"/>'
                f'\n  <path d="{_star(50, 50, 16, 7)}" fill="#fff3a0" stroke="#c98a00" stroke-width="2"/>', 100, 100, defs)


def coin_pile():
    defs = _rad("c", [(0, "#fff7b0", 1), (70, "#ffc53d", 1), (100, "#c98a00", 1)])
    parts = []
    for x, y in [(30, 70), (70, 70), (50, 56), (30, 44), (70, 44), (50, 30)]:
        parts.append(f'  <ellipse cx="{x}" cy="{y}" rx="22" ry="13" fill="url(#c)" stroke="#a06a00" stroke-width="3"/>')
    return _svg("\n".join(parts), 100, 100, defs)


def heart():
    defs = _rad("h", [(0, "#ffb0b8", 1), (100, "#e0303f", 1)], "35%", "30%", "75%")
    return _svg(f'  <path d="M50 90 C10 62 4 40 14 24 C26 6 46 12 50 28 C54 12 74 6 86 24 C96 40 90 62 50 90 Z" fill="url(#h)" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                '\n  <ellipse cx="30" cy="30" rx="10" ry="6" fill="#ffffff" opacity="0.7" transform="rotate(-30 30 30)"/>', 100, 100, defs)


def heart_empty():
    return _svg(f'  <path d="M50 90 C10 62 4 40 14 24 C26 6 46 12 50 28 C54 12 74 6 86 24 C96 40 90 62 50 90 Z" fill="#e6dcef" stroke="{INK}" stroke-width="5" stroke-linejoin="round" stroke-dasharray="10 7"/>'
                '\n  <ellipse cx="30" cy="30" rx="10" ry="6" fill="#ffffff" opacity="0.5" transform="rotate(-30 30 30)"/>', 100, 100)


def title_sky():
    # The title's sky: pale at the top to the menu's blue at the bottom, one smooth gradient.
    defs = _lin("s", [(0, "#c0e6ff", 1), (100, "#8cd1ff", 1)])
    return _svg('  <rect x="0" y="0" width="90" height="160" fill="url(#s)"/>', 90, 160, defs)


def slot_plate():
    defs = _lin("s", [(0, "#fff8ec", 1), (100, "#f0dcff", 1)])
    return _svg(f'  <rect x="6" y="10" width="138" height="136" rx="30" fill="#000000" opacity="0.18"/>'
                f'\n  <rect x="5" y="5" width="140" height="136" rx="30" fill="url(#s)" stroke="{INK}" stroke-width="5"/>'
                '\n  <rect x="18" y="14" width="114" height="30" rx="15" fill="#ffffff" opacity="0.6"/>', 150, 150, defs)


def slot_locked():
    return _svg(f'  <rect x="5" y="5" width="140" height="136" rx="30" fill="#5b4a7a" opacity="0.86" stroke="{INK}" stroke-width="5"/>'
                f'\n  <g transform="translate(75 52)"><rect x="-22" y="-12" width="44" height="36" rx="8" fill="#ffd84d" stroke="{INK}" stroke-width="4"/>'
                f'<path d="M-13 -12 L-13 -22 C-13 -38 13 -38 13 -22 L13 -12" fill="none" stroke="{INK}" stroke-width="6"/>'
                f'<circle cx="0" cy="4" r="5" fill="{INK}"/></g>', 150, 150)


def badge(fill, plus=False):
    parts = [f'  <circle cx="30" cy="30" r="26" fill="{fill}" stroke="{INK}" stroke-width="4"/>',
             '  <ellipse cx="30" cy="18" rx="15" ry="7" fill="#ffffff" opacity="0.4"/>']
    if plus:
        parts.append('  <path d="M30 16 L30 44 M16 30 L44 30" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>')
    return _svg("\n".join(parts), 60, 60)


def shop_row():
    defs = _lin("r", [(0, "#fffaf2", 1), (100, "#ffe9c8", 1)])
    return _svg(f'  <rect x="4" y="6" width="512" height="108" rx="28" fill="url(#r)" stroke="{INK}" stroke-width="4"/>'
                '\n  <rect x="20" y="12" width="480" height="22" rx="11" fill="#ffffff" opacity="0.7"/>', 520, 118, defs)


def video():
    return _svg(f'  <rect x="8" y="20" width="60" height="60" rx="14" fill="#ffffff" stroke="{INK}" stroke-width="5"/>'
                f'\n  <path d="M68 38 L92 24 L92 76 L68 62 Z" fill="#ffffff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                '\n  <path d="M30 36 L50 50 L30 64 Z" fill="#ff5f6d"/>', 100, 100)


def pictures():
    files = {}
    for k in range(len(THEMES)):
        files[f"map_scenery_{k + 1}"] = scenery(k)
    files["map_top"] = map_top()
    files["map_stone"] = stone()
    files["level_open"] = level_face("#9ff0a0", "#2e9f3c")
    files["level_current"] = level_face("#ffe08a", "#f07a1a", glow=True)
    files["level_locked"] = level_face("#d8d2e6", "#8a82a0", locked=True)
    files["map_pointer"] = pointer()
    files["soon_tag"] = soon_tag()
    files["hud_pill"] = hud_pill()
    files["coin"] = coin()
    files["coin_pile"] = coin_pile()
    files["heart"] = heart()
    files["heart_empty"] = heart_empty()
    files["title_sky"] = title_sky()
    files["slot_plate"] = slot_plate()
    files["slot_locked"] = slot_locked()
    files["count_badge"] = badge("#8a3fd1")
    files["add_badge"] = badge("#3cbf4a", plus=True)
    files["shop_row"] = shop_row()
    files["video"] = video()
    return files
