#!/usr/bin/env bash
# The browser (WebAssembly) build.
#   ./web.sh               build, then serve the page on 127.0.0.1 and print its address
#   ./web.sh deps          install emscripten etc. from Debian and build the libraries once (cached)
#   ./web.sh build         deps, then configure and compile the game into build-web/
#   ./web.sh probe         also compile the desktop back ends, to list what the browser must replace
#   ./web.sh serve         serve build-web/page/ on 127.0.0.1 (PB_WEB_PORT, default 8080) with its
#                          compressed copies and cache headers
#   ./web.sh run ARGS...   node build-web/pulpblade.js ARGS (headless runs)
#   ./web.sh check         the node build's reports against the desktop binary's, byte for byte
#   ./web.sh page          the page in headless chromium: a round, saves across a reload, a swipe
# PB_WEB_CACHE: the libraries' cache folder (default ${XDG_CACHE_HOME:-~/.cache}/pulpblade-web).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
export PB_WEB_CACHE=${PB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pulpblade-web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
JOBS=${PB_WEB_JOBS:-4}
OUT=$ROOT/build-web

configure() {
    if [[ ! -f $OUT/build.ninja ]]; then
        emcmake cmake -S "$ROOT/web" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DPB_WEB_PREFIX="$PB_WEB_CACHE/prefix" >"$OUT/configure.log" 2>&1 ||
            { cat "$OUT/configure.log" >&2; exit 1; }
    fi
}

# Builds TARGET, keeping going past failures so that one run lists every source that does not compile.
compile() {
    local target=$1 log=$OUT/$1.log
    if cmake --build "$OUT" --target "$target" -j "$JOBS" -- -k 0 >"$log" 2>&1; then
        echo "web: $target built"
    else
        echo "web: $target failed; sources with errors (full log: $log):" >&2
        grep -E '(^[^ ]+:[0-9]+:[0-9]+: (fatal )?error:|^(em\+\+|emcc|wasm-ld): error:|undefined symbol)' "$log" | grep -v 'failed (returned' | sed 's/^/  /' | sort -u >&2 || true
        return 1
    fi
}

# The desktop's icon painter (the packaging's tool), for the page's icons: the same picture.
icons() {
    if [[ ! -x $ROOT/build/pulpblade_icon ]]; then
        [[ -f $ROOT/build/build.ninja || -f $ROOT/build/Makefile ]] || cmake --preset default -S "$ROOT" >/dev/null
        cmake --build "$ROOT/build" --target pulpblade_icon -j "$JOBS" >/dev/null
    fi
    "$ROOT/build/pulpblade_icon" "$OUT/icons" com.pulpblade.game 48 180 192 512 >/dev/null
}

build() {
    "$ROOT/web/deps.sh"
    mkdir -p "$OUT"; configure
    compile pulpblade
    compile pulpblade_page
    icons
    # Hashed names, the service worker, the manifest, the licences and the compressed copies.
    /usr/bin/python3 "$ROOT/web/tools/package.py" "$OUT/link" "$ROOT/web/page" "$OUT/icons" "$PB_WEB_CACHE" "$ROOT" "$OUT/page"
    echo "web: build-web/page/ laid out for hosting"
}

serve() {
    local port=${PB_WEB_PORT:-8080}
    echo "web: http://127.0.0.1:$port/  (e.g. http://127.0.0.1:$port/?scene=3&autoplay&seed=7)"
    exec /usr/bin/python3 "$ROOT/web/tools/serve.py" "$OUT/page" "$port"
}

cmd=${1:-all}
shift || true
case $cmd in
    all) build; serve ;;
    deps) "$ROOT/web/deps.sh" ;;
    build)
        build
        echo "web: headless: ./web.sh run --headless --scene 3 --autoplay --seed 7 --quit-after 5"
        echo "web: the page: build-web/page/index.html (./web.sh serve)"
        ;;
    serve) serve ;;
    probe)
        "$ROOT/web/deps.sh"
        mkdir -p "$OUT"; configure
        compile desktop_backends_probe
        ;;
    run) exec node "$OUT/pulpblade.js" "$@" ;;
    check)
        build >/dev/null
        # The wasm build must play exactly like the desktop one: same seed, same report, byte for byte.
        [[ -x $ROOT/build/pulpblade ]] || { cmake --preset default -S "$ROOT" >/dev/null && cmake --build "$ROOT/build" --target pulpblade -j "$JOBS" >/dev/null; }
        tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
        pass=0; fail=0
        for run in "2 11 70" "3 7 70" "4 5 90" "0 3 120"; do
            read -r scene seed secs <<<"$run"
            args=(--headless --scene "$scene" --autoplay --seed "$seed" --quit-after "$secs")
            mkdir -p "$tmp/w$scene" "$tmp/d$scene"
            node "$OUT/pulpblade.js" "${args[@]}" --data-dir "$tmp/w$scene" --report "$tmp/w$scene/r.json" \
                >"$tmp/w$scene/out" 2>&1 || true
            "$ROOT/build/pulpblade" "${args[@]}" --data-dir "$tmp/d$scene" --report "$tmp/d$scene/r.json" \
                >/dev/null 2>&1 || true
            if [[ ! -s $tmp/w$scene/r.json ]]; then
                fail=$((fail + 1)); echo "FAIL scene $scene seed $seed: the node build wrote no report:"
                tail -3 "$tmp/w$scene/out"
            elif cmp -s "$tmp/w$scene/r.json" "$tmp/d$scene/r.json"; then
                pass=$((pass + 1)); echo "ok   scene $scene seed $seed: the same report as the desktop"
            else
                fail=$((fail + 1)); echo "FAIL scene $scene seed $seed: reports differ"; diff "$tmp/w$scene/r.json" "$tmp/d$scene/r.json" | head -5
            fi
        done
        echo "$pass passed, $fail failed"
        ((fail == 0))
        ;;
    page)
        # The page in headless chromium: installs chromium, node and the test's npm packages when missing.
        "$ROOT/web/deps.sh" --test
        build >/dev/null
        # The test starts (and, for the offline start, stops) the page's server itself.
        /usr/bin/python3 "$ROOT/web/tools/fonts.py" check "$ROOT/src" "$OUT"/fonts/*.ttf
        node "$ROOT/web/test/page.js" "$OUT/page" "$ROOT/web/tools/serve.py"
        ;;
    *) sed -n '2,12p' "$0" >&2; exit 2 ;;
esac
