#!/usr/bin/env python3
"""Writes the torus and the L-shaped block of the slicing gallery as .mesh files.

Both are closed, with split vertices at seams and hard edges, and every triangle's
Cross(b - a, c - a) pointing out of the solid (the engine's front faces)."""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "resources", "SliceGallery")


def r(v):
    return [round(x, 5) for x in v]


def torus(radius=0.42, tube=0.17, segments=32, sides=16):
    verts, normals, uvs, tris = [], [], [], []
    for i in range(segments + 1):
        u = 2 * math.pi * (i % segments) / segments
        for j in range(sides + 1):
            v = 2 * math.pi * (j % sides) / sides
            n = [math.cos(v) * math.cos(u), math.sin(v), math.cos(v) * math.sin(u)]
            c = [math.cos(u) * radius, 0, math.sin(u) * radius]
            verts.append(r([c[k] + n[k] * tube for k in range(3)]))
            normals.append(r(n))
            uvs.append([round(i / segments, 5), round(j / sides, 5)])
    at = lambda i, j: i * (sides + 1) + j
    for i in range(segments):
        for j in range(sides):
            tris += [at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)]
    return {"vertices": verts, "normals": normals, "uv": uvs, "triangles": tris}


def lblock(s=0.5, depth=0.5):
    poly = [(0, 0), (2, 0), (2, 1), (1, 1), (1, 2), (0, 2)]
    poly = [((x - 1) * s, (y - 1) * s) for x, y in poly]
    z0, z1 = -depth / 2, depth / 2
    verts, normals, uvs, tris = [], [], [], []

    def quad(a, b, c, d):
        e1 = [b[k] - a[k] for k in range(3)]
        e2 = [c[k] - a[k] for k in range(3)]
        n = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        ln = math.sqrt(sum(x * x for x in n))
        base = len(verts)
        for p, uv in zip((a, b, c, d), ((0, 0), (1, 0), (1, 1), (0, 1))):
            verts.append(r(p))
            normals.append(r([x / ln for x in n]))
            uvs.append(list(uv))
        tris.extend([base, base + 1, base + 2, base, base + 2, base + 3])

    for i in range(len(poly)):
        (ax, ay), (bx, by) = poly[i], poly[(i + 1) % len(poly)]
        quad((ax, ay, z0), (bx, by, z0), (bx, by, z1), (ax, ay, z1))
    # End faces: fans from the inner corner (index 3), which sees every other corner.
    for z, front in ((z1, True), (z0, False)):
        base = len(verts)
        for x, y in poly:
            verts.append(r((x, y, z)))
            normals.append([0, 0, 1 if front else -1])
            uvs.append([round(x / s / 2 + 0.5, 5), round(y / s / 2 + 0.5, 5)])
        n = len(poly)
        for k in range(1, n - 1):
            a, b, c = base + 3, base + (3 + k) % n, base + (3 + k + 1) % n
            tris.extend([a, b, c] if front else [a, c, b])
    return {"vertices": verts, "normals": normals, "uv": uvs, "triangles": tris}


for name, mesh in (("Torus", torus()), ("LBlock", lblock())):
    with open(os.path.join(OUT, name + ".mesh"), "w") as f:
        json.dump(mesh, f, separators=(",", ":"))
        f.write("\n")
