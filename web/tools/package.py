#!/usr/bin/python3
"""Lays out the page for hosting: build-web/link/ (the linker's files) -> build-web/page/.

  package.py LINK_DIR PAGE_SRC ICON_DIR CACHE_DIR ROOT OUT_DIR

The game's files get their content's hash in their names (safe to cache for ever: a new build has
new names, so a stale .wasm never meets a new .js); index.html, the service worker and the manifest
keep theirs and are never cached without asking. Every compressible file gets .gz and, where Debian's
brotli is installed, .br copies beside it, for web.sh serve or any server that sends them as they are.
"""
import gzip
import hashlib
import html
import json
import pathlib
import shutil
import subprocess
import sys

COMPRESS = {".js", ".wasm", ".data", ".html", ".webmanifest", ".txt", ".json"}
ICON_SIZES = (48, 180, 192, 512)
APP_ID = "com.pulpblade.game"

# What the page contains, and where each licence text is: the libraries built from Debian's sources
# (their debian/copyright), the header-only ones and the fonts (their Debian packages' copyright),
# and emscripten's runtime (its JavaScript glue, libc, libc++ and OpenAL in the page).
LICENCES = [
    ("Pulp Blade", "the game itself", ["{root}/LICENSE"]),
    ("DejaVu fonts", "DejaVu Sans and DejaVu Sans Bold, cut down to the characters the game shows",
     ["/usr/share/doc/fonts-dejavu-core/copyright"]),
    ("SDL2", "window, input and timing on the canvas", ["{cache}/src/libsdl2-*/debian/copyright"]),
    ("SDL2_ttf", "text rendering", ["{cache}/src/libsdl2-ttf-*/debian/copyright"]),
    ("FreeType", "font rasterising", ["{cache}/src/freetype-*/debian/copyright"]),
    ("Bullet Physics", "rigid bodies and collisions", ["{cache}/src/bullet-*/debian/copyright"]),
    ("SQLite", "the saves", ["{cache}/src/sqlite3-*/debian/copyright"]),
    ("GLM", "vector maths", ["/usr/share/doc/libglm-dev/copyright"]),
    ("nlohmann/json", "the report", ["/usr/share/doc/nlohmann-json3-dev/copyright"]),
    ("CLI11", "the options", ["/usr/share/doc/libcli11-dev/copyright"]),
    ("stb", "image files", ["/usr/share/doc/libstb-dev/copyright"]),
    ("Emscripten", "the runtime: JavaScript glue, libc (musl), libc++, OpenAL on Web Audio",
     ["/usr/share/doc/emscripten/copyright"]),
]


def hashed(src, out, stem, ext):
    digest = hashlib.sha256(src.read_bytes()).hexdigest()[:16]
    name = "%s.%s%s" % (stem, digest, ext)
    shutil.copyfile(src, out / name)
    return name


def licences(out, cache, root):
    folder = out / "licences"
    folder.mkdir()
    items = []
    for title, what, patterns in LICENCES:
        found = None
        for pattern in patterns:
            pattern = pattern.format(cache=cache, root=root)
            matches = sorted(pathlib.Path("/").glob(pattern.lstrip("/"))) if "*" in pattern else \
                ([pathlib.Path(pattern)] if pathlib.Path(pattern).is_file() else [])
            if matches:
                found = matches[-1]
                break
        if not found and title == "Pulp Blade":
            # The repository's own LICENSE, when this checkout has it; the licence is MIT either way.
            (folder / "pulp-blade.txt").write_text("Pulp Blade is under the MIT licence: see LICENSE in its repository.\n")
            found = folder / "pulp-blade.txt"
        if not found:
            sys.exit("package: no licence text for %s (%s)" % (title, ", ".join(patterns)))
        slug = "".join(c if c.isalnum() else "-" for c in title.lower()).strip("-")
        text = found.read_text(encoding="utf-8", errors="replace")
        (folder / (slug + ".txt")).write_text(text, encoding="utf-8")
        items.append((title, what, slug, text))
    body = "\n".join(
        '<section id="%s"><h2>%s</h2><p>%s &middot; <a href="licences/%s.txt">plain text</a></p><pre>%s</pre></section>'
        % (slug, html.escape(title), html.escape(what), slug, html.escape(text)) for title, what, slug, text in items)
    index = "\n".join('<li><a href="#%s">%s</a> &ndash; %s</li>' % (slug, html.escape(t), html.escape(w))
                      for t, w, slug, _ in items)
    (out / "licences.html").write_text(
        "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Pulp Blade: licences</title><style>body{font:16px/1.4 sans-serif;max-width:60em;margin:1em auto;"
        "padding:0 1em;background:#1b1410;color:#eee}a{color:#f7a21b}pre{white-space:pre-wrap;font-size:13px;"
        "background:#000;padding:1em;overflow-x:auto}</style></head><body>\n<h1>What this page contains</h1>\n"
        "<p>Pulp Blade in the browser is built from these parts; each one's licence text follows.</p>\n<ul>\n"
        + index + "\n</ul>\n" + body + "\n</body></html>\n", encoding="utf-8")
    return ["licences.html"] + ["licences/%s.txt" % slug for _, _, slug, _ in items]


def compress(out):
    brotli = shutil.which("brotli")
    for f in sorted(out.rglob("*")):
        if not f.is_file() or f.suffix not in COMPRESS:
            continue
        data = f.read_bytes()
        with open(str(f) + ".gz", "wb") as g:
            g.write(gzip.compress(data, compresslevel=9, mtime=0))
        if brotli:
            subprocess.run([brotli, "-q", "11", "-f", "-o", str(f) + ".br", str(f)], check=True)


def main(argv):
    if len(argv) != 7:
        print(__doc__, file=sys.stderr)
        return 2
    link, page, icons, cache, root, out = (pathlib.Path(a) for a in argv[1:])
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    build = {}
    for ext in (".js", ".wasm", ".data"):
        src = link / ("pulpblade" + ext)
        build[ext[1:]] = {"name": hashed(src, out, "pulpblade", ext), "size": src.stat().st_size}
    icon = {}
    for size in ICON_SIZES:
        icon[size] = hashed(icons / ("%dx%d" % (size, size)) / "apps" / (APP_ID + ".png"), out, "icon-%d" % size, ".png")

    manifest = {
        "name": "Pulp Blade", "short_name": "Pulp Blade", "id": "./", "start_url": "./", "scope": "./",
        "description": "A fruit-slicing arcade game: swipe to cut the fruit, mind the bombs.",
        "display": "fullscreen", "orientation": "landscape", "background_color": "#000000", "theme_color": "#1b1410",
        "categories": ["games"],
        "icons": [{"src": icon[s], "sizes": "%dx%d" % (s, s), "type": "image/png", "purpose": "any"} for s in (192, 512)],
    }
    (out / "manifest.webmanifest").write_text(json.dumps(manifest, indent=1) + "\n", encoding="utf-8")

    text = (page / "index.html").read_text(encoding="utf-8")
    text = text.replace("@BUILD@", json.dumps(build))
    for size in ICON_SIZES:
        text = text.replace("@ICON_%d@" % size, icon[size])
    if "@" in "".join(l for l in text.splitlines() if "@ICON" in l or "@BUILD" in l):
        return "package: index.html keeps a placeholder"
    (out / "index.html").write_text(text, encoding="utf-8")

    extra = licences(out, cache, root)
    files = ["./", "index.html", "manifest.webmanifest"] + [b["name"] for b in build.values()] + \
        [icon[s] for s in ICON_SIZES] + extra
    version = hashlib.sha256("\n".join(files).encode() + (out / "index.html").read_bytes()).hexdigest()[:16]
    sw = (page / "sw.js").read_text(encoding="utf-8")
    sw = sw.replace("@VERSION@", version).replace("@FILES@", json.dumps(files, indent=1))
    (out / "sw.js").write_text(sw, encoding="utf-8")
    compress(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
