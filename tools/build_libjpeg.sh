#!/usr/bin/env bash
# Builds libjpeg-turbo from Debian's source package as a static library for
# both mingw-w64 targets, once, into OUT/x86_64 and OUT/i686 (include/ and
# lib/libjpeg.a). Debian ships no mingw build of a JPEG library; the Windows
# builds of both programs link this one statically.
#
#   bash tools/build_libjpeg.sh [OUT]     (default: build/libjpeg-turbo)
#
# The source package comes through apt from the deb-src twins of the machine's
# own configured apt sources (where apt's configuration, APT_CONFIG included,
# says they are), kept in a private apt state folder under OUT so that the
# system's apt configuration is left alone. That needs the package mirror on
# the first build; without it the script says which address failed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build/libjpeg-turbo}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)  # the install prefix must be absolute

done_for() { [ -f "$OUT/$1/lib/libjpeg.a" ] && [ -f "$OUT/$1/include/jpeglib.h" ]; }
if done_for x86_64 && done_for i686; then exit 0; fi

start=$(date +%s)
APT="$OUT/apt"
mkdir -p "$APT/lists/partial" "$APT/archives/partial" "$APT/etc"

# deb-src entries with the same addresses, suites and components as the
# enabled deb entries (one-line and deb822 forms).
SOURCE_LIST=/etc/apt/sources.list
SOURCE_PARTS=/etc/apt/sources.list.d/
eval "$(apt-config shell SOURCE_LIST Dir::Etc::sourcelist/f SOURCE_PARTS Dir::Etc::sourceparts/d)"
sources="$APT/etc/deb-src.list"
: >"$sources"
if [ -f "$SOURCE_LIST" ]; then
  sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$SOURCE_LIST" >>"$sources"
fi
for f in "$SOURCE_PARTS"*.list; do
  [ -f "$f" ] && sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >>"$sources"
done
deb822="$APT/etc/deb-src.sources"
: >"$deb822"
for f in "$SOURCE_PARTS"*.sources; do
  [ -f "$f" ] || continue
  awk 'BEGIN { RS = ""; FS = "\n" }
       {
         src = 0
         for (i = 1; i <= NF; i++) if ($i ~ /^Types:/ && $i ~ /[[:space:]]deb([[:space:]]|$)/) src = 1
         if (!src) next
         for (i = 1; i <= NF; i++) {
           if ($i ~ /^#/) continue
           if ($i ~ /^Types:/) print "Types: deb-src"; else print $i
         }
         print ""
       }' "$f" >>"$deb822"
done
mkdir -p "$APT/etc/parts"
cp "$deb822" "$APT/etc/parts/deb-src.sources"

apt_opts=(
  -o "Dir::Etc::SourceList=$sources"
  -o "Dir::Etc::SourceParts=$APT/etc/parts"
  -o "Dir::State::Lists=$APT/lists"
  -o "Dir::Cache::Archives=$APT/archives"
  -o "Dir::Cache::pkgcache="
  -o "Dir::Cache::srcpkgcache="
)
# As root apt would hand the download to its sandbox user, who cannot write here.
if [ "$(id -u)" = 0 ]; then apt_opts+=(-o "APT::Sandbox::User=root"); fi
SRC="$OUT/src"
if [ ! -f "$SRC/CMakeLists.txt" ]; then
  echo "libjpeg: fetching Debian's libjpeg-turbo source package"
  # A source list without deb-src twins (a third-party repository) may fail to
  # update; the package itself comes from the distribution's own entries.
  apt-get "${apt_opts[@]}" update -qq >"$OUT/apt-update.log" 2>&1 || true
  # Without a single source index apt-get source would only complain about
  # sources.list; the real cause is in the update's warnings.
  if ! compgen -G "$APT/lists/*_Sources*" >/dev/null; then
    echo "libjpeg: could not fetch the package index of the libjpeg-turbo source package"
    echo "libjpeg: (the first build fetches it from the machine's Debian mirror); apt-get update said:"
    grep -E '^(W|E|Err):' "$OUT/apt-update.log" | sed 's/^/  /' | head -n 12
    if [ ! -s "$sources" ] && [ ! -s "$deb822" ]; then
      echo "libjpeg: no deb entries found in $SOURCE_LIST or $SOURCE_PARTS"
    fi
    echo "libjpeg: check the network and name resolution, then run again (full log: $OUT/apt-update.log)"
    exit 1
  fi
  work="$OUT/fetch"
  rm -rf "$work"
  mkdir -p "$work"
  (cd "$work" && apt-get "${apt_opts[@]}" source -qq libjpeg-turbo >"$OUT/apt-source.log" 2>&1) || {
    echo "libjpeg: apt-get source libjpeg-turbo failed:"
    grep -E '^(W|E|Err):' "$OUT/apt-update.log" "$OUT/apt-source.log" | sed 's/^/  /' | head -n 12
    echo "libjpeg: full logs: $OUT/apt-update.log and $OUT/apt-source.log"
    exit 1
  }
  dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)
  [ -n "$dir" ] || { echo "libjpeg: no source folder unpacked"; exit 1; }
  rm -rf "$SRC"
  mv "$dir" "$SRC"
  rm -rf "$work"
fi

build_one() {
  local arch=$1 toolchain=$2
  done_for "$arch" && return 0
  local b="$OUT/build-$arch"
  rm -rf "$b"
  cmake -S "$SRC" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/$toolchain" \
    -DCMAKE_ASM_NASM_COMPILER=nasm \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DCMAKE_INSTALL_PREFIX="$OUT/$arch" >"$b.configure.log" 2>&1 ||
    { cat "$b.configure.log"; return 1; }
  ninja -C "$b" -j "${JOBS:-$(nproc)}" install >"$b.build.log" 2>&1 || { tail -n 40 "$b.build.log"; return 1; }
  rm -rf "$b"
}
echo "libjpeg: building libjpeg-turbo for x86_64 and i686"
build_one x86_64 toolchain-mingw64.cmake
build_one i686 toolchain-mingw32.cmake
echo "libjpeg: built in $(($(date +%s) - start)) s"
