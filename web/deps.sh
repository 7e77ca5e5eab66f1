#!/usr/bin/env bash
# Builds the browser build's libraries once, from Debian's source packages, into a cache folder.
# Usage: web/deps.sh            (normally through ./web.sh deps)
#        web/deps.sh --test     also the page test's tools: chromium, node and npm from Debian, then
#                               web/test's npm packages as its lockfile pins them (./web.sh page)
# PB_WEB_CACHE overrides the cache folder; PB_WEB_JOBS the parallel jobs (default 4).
set -euo pipefail

JOBS=${PB_WEB_JOBS:-4}
CACHE=${PB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pulpblade-web}
PREFIX=$CACHE/prefix
SRC=$CACHE/src
STAMPS=$CACHE/stamps
APTDIR=$CACHE/apt
# Debian's emscripten links with node modules it ships there; a node from elsewhere does not see them.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

log() { printf 'web deps: %s\n' "$*" >&2; }
die() { printf 'web deps: %s\n' "$*" >&2; exit 1; }

want_test=0
[[ ${1:-} == --test ]] && want_test=1

# --- host tools, from Debian, only when missing -------------------------------------------------
need=()
for pair in emcc:emscripten cmake:cmake ninja:ninja-build make:make tclsh:tcl gcc:gcc \
            dpkg-source:dpkg-dev python3:python3 flock:util-linux xz:xz-utils gzip:gzip \
            brotli:brotli; do
    command -v "${pair%%:*}" >/dev/null 2>&1 || need+=("${pair#*:}")
done
# Header-only libraries and the fonts: the desktop build's Debian packages, shared with it.
for pair in /usr/include/glm:libglm-dev /usr/include/nlohmann:nlohmann-json3-dev \
            /usr/include/CLI:libcli11-dev /usr/include/stb:libstb-dev \
            /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf:fonts-dejavu-core \
            /usr/lib/python3/dist-packages/fontTools:python3-fonttools; do
    [[ -e ${pair%%:*} ]] || need+=("${pair#*:}")
done
if ((want_test)); then
    for pair in chromium:chromium node:nodejs npm:npm; do
        command -v "${pair%%:*}" >/dev/null 2>&1 || need+=("${pair#*:}")
    done
fi
if ((${#need[@]})); then
    log "installing ${need[*]}"
    SUDO=; [[ $(id -u) -eq 0 ]] || SUDO=sudo
    # A fresh machine may not have read its package lists yet.
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${need[@]}" >&2 ||
        { $SUDO apt-get update -q >&2 &&
          DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${need[@]}" >&2; }
fi
if ((want_test)); then
    # puppeteer-core and pngjs at the versions of the lockfile; again only when it changed.
    TEST_DIR=$(cd "$(dirname "$0")/test" && pwd)
    if [[ ! -f $TEST_DIR/node_modules/.package-lock.json ||
          $TEST_DIR/package-lock.json -nt $TEST_DIR/node_modules/.package-lock.json ]]; then
        log "installing the page test's npm packages"
        (cd "$TEST_DIR" && npm ci --no-audit --no-fund >&2)
    fi
fi

mkdir -p "$PREFIX/include" "$PREFIX/lib" "$SRC" "$STAMPS" "$APTDIR" "$CACHE/build"
# Several work trees may share the cache: one builder at a time.
exec 9>"$CACHE/.lock"
flock 9

EMVER=$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null | tr -d '"' || echo unknown)
done_() { [[ -f $STAMPS/$1 ]] && [[ $(cat "$STAMPS/$1") == "$EMVER" ]]; }
mark() { echo "$EMVER" >"$STAMPS/$1"; }

# --- Debian sources through a private apt state: the system's apt configuration stays as it is ----
apt_private() {
    apt-get -o Dir::Etc::SourceList="$APTDIR/sources.list" \
            -o Dir::Etc::SourceParts="$APTDIR/parts" \
            -o Dir::State="$APTDIR/state" -o Dir::State::status=/var/lib/dpkg/status \
            -o Dir::Cache="$APTDIR/cache" \
            -o APT::Sandbox::User=root -o Debug::NoLocking=1 "$@"
}

apt_ready() {
    [[ -f $APTDIR/state/.updated ]] && return 0
    mkdir -p "$APTDIR/parts" "$APTDIR/state/lists/partial" "$APTDIR/cache/archives/partial"
    # Every enabled binary entry of the system's sources becomes a deb-src entry here.
    python3 - "$APTDIR/sources.list" <<'EOF'
import glob, re, sys
out = []
def add(uri, suite, comps, opts):
    o = f" [{opts}]" if opts else ""
    out.append(f"deb-src{o} {uri} {suite} {comps}".rstrip())
files = glob.glob("/etc/apt/sources.list") + sorted(glob.glob("/etc/apt/sources.list.d/*.list"))
for f in files:
    for line in open(f):
        line = line.split("#", 1)[0].strip()
        m = re.match(r"deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s*(.*)", line)
        if m:
            add(m.group(2), m.group(3), m.group(4), (m.group(1) or "").strip()[1:-1].strip())
for f in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n\s*\n", open(f).read()):
        fields, key = {}, None
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0].isspace() and key:
                fields[key] += " " + line.strip()
                continue
            key, _, val = line.partition(":")
            key = key.strip().lower()
            fields[key] = val.strip()
        if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes").lower() == "no":
            continue
        opts = f"signed-by={fields['signed-by']}" if "signed-by" in fields and "\n" not in fields["signed-by"] and not fields["signed-by"].startswith("-----") else ""
        for uri in fields.get("uris", "").split():
            for suite in fields.get("suites", "").split():
                add(uri, suite, fields.get("components", ""), opts)
if not out:
    sys.exit("no Debian package sources found in /etc/apt")
open(sys.argv[1], "w").write("\n".join(out) + "\n")
EOF
    log "reading the source package lists (private apt state in $APTDIR)"
    apt_private update >"$APTDIR/update.log" 2>&1 || log "apt-get update reported problems, see $APTDIR/update.log"
    touch "$APTDIR/state/.updated"
}

# fetch PACKAGE UPSTREAM-VERSION-PREFIX [DEBIAN-VERSION] -> prints the unpacked folder. A Debian
# version pins the release's own source where the mirror may not carry a security update's.
fetch() {
    local pkg=$1 want=$2 pin=${3:+=$3} dir
    dir=$(find "$SRC" -maxdepth 1 -type d -name "$pkg-$want*" -print -quit)
    if [[ -z $dir ]]; then
        apt_ready
        log "apt-get source $pkg"
        (cd "$SRC" && apt_private source --only-source "$pkg$pin" >"$SRC/$pkg.log" 2>&1) ||
            die "apt-get source $pkg failed, see $SRC/$pkg.log"
        dir=$(find "$SRC" -maxdepth 1 -type d -name "$pkg-$want*" -print -quit)
        [[ -n $dir ]] || die "$pkg: Debian's source is not version $want (see $SRC)"
    fi
    echo "$dir"
}

EMFLAGS="-O2 -ffp-contract=off"

# --- SDL2 -----------------------------------------------------------------------------------------
if ! done_ sdl2; then
    s=$(fetch libsdl2 2.26.5)
    log "SDL2: configuring (about 4 minutes: every check runs emcc)"
    t0=$SECONDS
    rm -rf "$CACHE/build/sdl2"
    emcmake cmake -S "$s" -B "$CACHE/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS="$EMFLAGS" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
        >"$CACHE/build/sdl2.log" 2>&1 || { tail -30 "$CACHE/build/sdl2.log"; die "SDL2 configure failed"; }
    cmake --build "$CACHE/build/sdl2" -j "$JOBS" >>"$CACHE/build/sdl2.log" 2>&1 || { tail -30 "$CACHE/build/sdl2.log"; die "SDL2 build failed"; }
    cmake --install "$CACHE/build/sdl2" >>"$CACHE/build/sdl2.log" 2>&1
    log "SDL2: done in $((SECONDS - t0)) s"
    mark sdl2
fi

# --- Bullet: only the three libraries the engine links ----------------------------------------------
if ! done_ bullet; then
    s=$(fetch bullet 3.24)
    t0=$SECONDS
    b=$CACHE/build/bullet
    rm -rf "$b"; mkdir -p "$b"
    for lib in LinearMath BulletCollision BulletDynamics; do
        (cd "$s/src" && find "$lib" -name '*.cpp') >"$b/$lib.list"
        # Compiled here rather than through Bullet's own build, which drags in its demos and extras.
        (cd "$s/src" && xargs -P "$JOBS" -I{} sh -c \
            'mkdir -p "$0/$(dirname "{}")" && em++ $1 -I. -c "{}" -o "$0/{}.o"' "$b" "$EMFLAGS" <"$b/$lib.list") \
            || die "Bullet: $lib failed to compile"
        rm -f "$PREFIX/lib/lib$lib.a"
        (cd "$b" && sed 's/$/.o/' "$lib.list" | xargs emar rcs "$PREFIX/lib/lib$lib.a")
    done
    rm -rf "$PREFIX/include/bullet"; mkdir -p "$PREFIX/include/bullet"
    (cd "$s/src" && find . -name '*.h' -print0 | tar --null -cf - -T - | tar -xf - -C "$PREFIX/include/bullet")
    log "Bullet: done in $((SECONDS - t0)) s"
    mark bullet
fi

# --- SQLite: Debian ships the split sources; the host's configure + make writes the amalgamation -----
if ! done_ sqlite; then
    s=$(fetch sqlite3 3.40)
    t0=$SECONDS
    b=$CACHE/build/sqlite
    rm -rf "$b"; mkdir -p "$b"
    (cd "$b" && "$s/configure" --disable-tcl >"$b/configure.log" 2>&1 && make -j "$JOBS" sqlite3.c sqlite3.h >"$b/make.log" 2>&1) ||
        die "SQLite: generating the amalgamation failed, see $b"
    # One thread in the browser; no extension loading there.
    emcc $EMFLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -c "$b/sqlite3.c" -o "$b/sqlite3.o"
    rm -f "$PREFIX/lib/libsqlite3.a"; emar rcs "$PREFIX/lib/libsqlite3.a" "$b/sqlite3.o"
    cp "$b/sqlite3.h" "$PREFIX/include/"
    [[ -f $b/sqlite3ext.h ]] && cp "$b/sqlite3ext.h" "$PREFIX/include/" || cp "$s/src/sqlite3ext.h" "$PREFIX/include/" 2>/dev/null || true
    log "SQLite: done in $((SECONDS - t0)) s"
    mark sqlite
fi

# --- zstd (replay files): its library's C files compiled straight, without the x86 assembly ----------
if ! done_ zstd; then
    s=$(fetch libzstd 1.5 1.5.4+dfsg2-5)
    t0=$SECONDS
    b=$CACHE/build/zstd
    rm -rf "$b"; mkdir -p "$b"
    (cd "$s/lib" && find common compress decompress -name '*.c') >"$b/list"
    (cd "$s/lib" && xargs -P "$JOBS" -I{} sh -c \
        'mkdir -p "$0/$(dirname "{}")" && emcc $1 -DZSTD_DISABLE_ASM -DZSTD_MULTITHREAD=0 -I. -Icommon -c "{}" -o "$0/{}.o"' \
        "$b" "$EMFLAGS" <"$b/list") || die "zstd failed to compile"
    rm -f "$PREFIX/lib/libzstd.a"
    (cd "$b" && sed 's/$/.o/' list | xargs emar rcs "$PREFIX/lib/libzstd.a")
    cp "$s/lib/zstd.h" "$s/lib/zstd_errors.h" "$PREFIX/include/"
    log "zstd: done in $((SECONDS - t0)) s"
    mark zstd
fi

# --- FreeType (for SDL2_ttf), without its optional codecs ----------------------------------------------
if ! done_ freetype; then
    s=$(fetch freetype 2.12)
    t0=$SECONDS
    rm -rf "$CACHE/build/freetype"
    emcmake cmake -S "$s" -B "$CACHE/build/freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS="$EMFLAGS" -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON >"$CACHE/build/freetype.log" 2>&1 || { tail -30 "$CACHE/build/freetype.log"; die "FreeType configure failed"; }
    cmake --build "$CACHE/build/freetype" -j "$JOBS" >>"$CACHE/build/freetype.log" 2>&1 || { tail -30 "$CACHE/build/freetype.log"; die "FreeType build failed"; }
    cmake --install "$CACHE/build/freetype" >>"$CACHE/build/freetype.log" 2>&1
    log "FreeType: done in $((SECONDS - t0)) s"
    mark freetype
fi

# --- SDL2_ttf: one source file, compiled against the two above ---------------------------------------
if ! done_ sdl2_ttf; then
    s=$(fetch libsdl2-ttf 2.20)
    t0=$SECONDS
    b=$CACHE/build/sdl2_ttf
    rm -rf "$b"; mkdir -p "$b"
    emcc $EMFLAGS -I"$PREFIX/include/SDL2" -I"$PREFIX/include/freetype2" -DTTF_USE_HARFBUZZ=0 \
        -c "$s/SDL_ttf.c" -o "$b/SDL_ttf.o"
    rm -f "$PREFIX/lib/libSDL2_ttf.a"; emar rcs "$PREFIX/lib/libSDL2_ttf.a" "$b/SDL_ttf.o"
    cp "$s/SDL_ttf.h" "$PREFIX/include/SDL2/"
    log "SDL2_ttf: done in $((SECONDS - t0)) s"
    mark sdl2_ttf
fi

# --- header-only libraries: the host's Debian headers, seen through their own folders only -----------
if ! done_ headers; then
    for h in glm nlohmann CLI stb; do
        [[ -d /usr/include/$h ]] || die "/usr/include/$h missing"
        ln -sfn "/usr/include/$h" "$PREFIX/include/$h"
    done
    mark headers
fi

log "ready in $PREFIX"
