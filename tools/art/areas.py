#!/usr/bin/env python3
"""Draws the renovation areas: for each area a bare room, nine decoration
items and the game scene's backdrop, in the game's glossy bath-house style.
Run from the repository root: python3 tools/art/areas.py (writes assets/art)."""
import os

OUT = "assets/art"
PALETTES = [
    # wall top, wall bottom, floor, accent, accent dark, wood, plant
    ("#bfe8ff", "#8fcdf5", "#e9f4ff", "#ff8fb8", "#e0558b", "#f3c98b", "#6fd08c"),
    ("#ffe2c4", "#f7c29a", "#fff1e2", "#ffb347", "#e07a1f", "#d9a06b", "#8bd17c"),
    ("#d4f7dc", "#9fe3b4", "#f2fff4", "#7fb8ff", "#3d7fe0", "#e8c38f", "#4fbf73"),
]


def gloss(w, h, r):
    return (f'<rect x="{w*0.08:.0f}" y="{h*0.06:.0f}" width="{w*0.84:.0f}" height="{h*0.22:.0f}" rx="{r}" '
            f'fill="#ffffff" fill-opacity="0.45"/>')


def grad(id_, top, bottom):
    return (f'<linearGradient id="{id_}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')


def svg(w, h, defs, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<defs>{defs}</defs>{body}</svg>\n')


def room(p, k):
    wall_t, wall_b, floor, acc, accd, wood, plant = p
    tiles = "".join(
        f'<rect x="{x}" y="{y}" width="116" height="116" rx="14" fill="#ffffff" fill-opacity="0.18"/>'
        for x in range(12, 1080, 132) for y in range(120, 1180, 132))
    window = ('<rect x="360" y="230" width="360" height="420" rx="180" fill="#ffffff" stroke="#ffffff" stroke-width="18"/>'
              '<rect x="378" y="248" width="324" height="384" rx="162" fill="url(#sky)"/>'
              '<rect x="532" y="248" width="16" height="384" fill="#ffffff"/>')
    body = (f'<rect width="1080" height="1920" fill="url(#wall)"/>{tiles}{window}'
            f'<rect y="1180" width="1080" height="740" fill="url(#floor)"/>'
            f'<rect y="1160" width="1080" height="40" fill="{accd}" fill-opacity="0.55"/>'
            f'<rect y="1160" width="1080" height="12" fill="#ffffff" fill-opacity="0.5"/>')
    defs = grad("wall", wall_t, wall_b) + grad("floor", floor, wall_b) + grad("sky", "#8fdcff", "#fff6d8")
    return svg(1080, 1920, defs, body)


def game_background(p, k):
    wall_t, wall_b, floor, acc, accd, wood, plant = p
    bubbles = "".join(
        f'<circle cx="{(i * 193) % 1080}" cy="{(i * 317) % 1920}" r="{30 + (i * 37) % 60}" fill="#ffffff" '
        f'fill-opacity="0.22"/>' for i in range(24))
    body = f'<rect width="1080" height="1920" fill="url(#bg)"/>{bubbles}'
    return svg(1080, 1920, grad("bg", wall_t, floor), body)


# Nine items: name, width, height, drawing.
def items(p):
    wall_t, wall_b, floor, acc, accd, wood, plant = p
    out = []
    out.append(("shelf", 420, 90, grad("g", wood, "#b07a45") +
                "", '<rect x="0" y="20" width="420" height="50" rx="16" fill="url(#g)"/>' + gloss(420, 90, 12) +
                '<rect x="40" y="70" width="24" height="20" fill="#9a6a3a"/><rect x="356" y="70" width="24" height="20" fill="#9a6a3a"/>'))
    out.append(("plant", 180, 220, grad("g", plant, "#2f9a55"),
                '<path d="M40 120 Q10 40 70 10 Q90 70 90 120 Q100 30 150 20 Q170 90 120 130 Z" fill="url(#g)"/>'
                f'<path d="M40 120 H140 L125 220 H55 Z" fill="{acc}"/>' + gloss(180, 220, 20)))
    out.append(("tub", 620, 360, grad("g", "#ffffff", "#c6dcf4"),
                '<rect x="0" y="60" width="620" height="240" rx="120" fill="url(#g)" stroke="#ffffff" stroke-width="10"/>'
                f'<rect x="30" y="60" width="560" height="50" rx="25" fill="{wall_b}"/>'
                '<ellipse cx="200" cy="40" rx="60" ry="40" fill="#ffffff" fill-opacity="0.9"/>'
                '<ellipse cx="300" cy="30" rx="70" ry="45" fill="#ffffff" fill-opacity="0.9"/>'
                f'<rect x="80" y="290" width="40" height="70" rx="18" fill="{accd}"/><rect x="500" y="290" width="40" height="70" rx="18" fill="{accd}"/>'
                + gloss(620, 360, 60)))
    out.append(("mirror", 260, 340, grad("g", "#e9fbff", "#a7d8f0"),
                f'<ellipse cx="130" cy="170" rx="130" ry="170" fill="{acc}"/>'
                '<ellipse cx="130" cy="170" rx="108" ry="148" fill="url(#g)"/>'
                '<path d="M70 90 Q100 60 140 70" stroke="#ffffff" stroke-width="16" fill="none" stroke-linecap="round"/>'))
    out.append(("lamp", 160, 300, grad("g", "#fff6c2", acc),
                '<path d="M20 120 Q80 0 140 120 Z" fill="url(#g)"/>'
                f'<rect x="70" y="120" width="20" height="150" fill="{accd}"/><rect x="30" y="268" width="100" height="32" rx="14" fill="{accd}"/>'
                + gloss(160, 130, 30)))
    out.append(("towels", 300, 260, grad("g", acc, accd),
                f'<rect x="0" y="0" width="300" height="24" rx="12" fill="{wood}"/>'
                '<rect x="30" y="24" width="110" height="220" rx="24" fill="url(#g)"/>'
                f'<rect x="160" y="24" width="110" height="190" rx="24" fill="{wall_b}"/>' + gloss(300, 260, 20)))
    out.append(("rug", 560, 160, grad("g", acc, accd),
                '<ellipse cx="280" cy="80" rx="280" ry="80" fill="url(#g)"/>'
                '<ellipse cx="280" cy="80" rx="210" ry="54" fill="#ffffff" fill-opacity="0.35"/>'))
    out.append(("duck", 200, 180, grad("g", "#fff27a", "#ffc21a"),
                '<ellipse cx="100" cy="120" rx="95" ry="58" fill="url(#g)"/><circle cx="130" cy="60" r="50" fill="url(#g)"/>'
                '<path d="M170 60 L200 72 L170 84 Z" fill="#ff8a1a"/><circle cx="140" cy="50" r="8" fill="#1b2b4a"/>'
                '<ellipse cx="110" cy="40" rx="26" ry="12" fill="#ffffff" fill-opacity="0.6"/>'))
    out.append(("bubbles", 360, 300, "",
                "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" fill-opacity="0.35" stroke="#ffffff" stroke-width="6"/>'
                        f'<circle cx="{x - r*0.35:.0f}" cy="{y - r*0.35:.0f}" r="{r*0.22:.0f}" fill="#ffffff"/>'
                        for x, y, r in [(80, 220, 60), (200, 120, 80), (300, 230, 50), (150, 40, 30)])))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    for k, p in enumerate(PALETTES):
        with open(f"{OUT}/area{k}_room.svg", "w") as f:
            f.write(room(p, k))
        with open(f"{OUT}/area{k}_game_background.svg", "w") as f:
            f.write(game_background(p, k))
        for i, (name, w, h, defs, body) in enumerate(items(p), start=1):
            with open(f"{OUT}/area{k}_item{i}.svg", "w") as f:
                f.write(svg(w, h, defs, body))


if __name__ == "__main__":
    main()
