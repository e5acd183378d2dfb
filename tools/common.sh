# Shell pieces shared by the run, test and benchmark scripts (sourced, not run).
#
# Two checkouts on one machine can run their tests and demos at the same time:
# nothing here takes a fixed X display number or a fixed port. Xvfb starts on a
# random free display number (pvlk_start_xvfb), and the feed ports move with PVLK_BAR_DATA_PORT and
# PVLK_STREAMING_PORT, which our feed libraries and the feed service honour,
# when a script cannot run in a network namespace of its own.

# Build parallelism of every script: JOBS (default: all cores).
PVLK_JOBS=${JOBS:-$(nproc)}
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

# pvlk_start_xvfb PIDVAR: starts Xvfb on a free display number, exports DISPLAY
# and stores the server's pid in PIDVAR. Fails when no server came up.
# The number is random, not the lowest free one (-displayfd alone picks the
# lowest): runs in different network namespaces share /tmp but not the
# abstract X sockets, so each would see display 0 free and the first to exit
# would remove the other's socket file. Xvfb refuses a number whose lock file
# in /tmp a live server holds; then another number is tried.
# PVLK_XVFB_SCREEN sets the screen (default 1280x1024x24).
pvlk_start_xvfb() {
  local display_file pid n got attempt
  display_file=$(mktemp)
  for attempt in $(seq 20); do
    n=$((100 + RANDOM % 30000))
    [ -e "/tmp/.X$n-lock" ] && continue
    : >"$display_file"
    Xvfb ":$n" -displayfd 3 -screen 0 "${PVLK_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    pid=$!
    got=""
    for _ in $(seq 100); do
      got=$(tr -dc '0-9' <"$display_file")
      [ -n "$got" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    [ "$got" = "$n" ] && break
    # Refused (another server holds the number) or never ready.
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    got=""
  done
  rm -f "$display_file"
  if [ -z "$got" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$n"
  printf -v "$1" '%s' "$pid"
}

# Without a resource database on the X server, Xlib looks for ~/.Xdefaults and
# the host's resource file each time Wine selects a font (dozens of failed opens
# per repaint); an existing, empty XENVIRONMENT file ends the search.
pvlk_x_resources() {
  local dir=$1
  mkdir -p "$dir"
  [ -f "$dir/Xresources" ] || : >"$dir/Xresources"
  export XENVIRONMENT="$dir/Xresources"
}

# pvlk_wine_prefix: creates $WINEPREFIX once and keeps its windows unmanaged
# (without a window manager Wine waits 2 s whenever a shown window is hidden).
# The programs ask for Arial; the prefix draws it with Liberation Sans, which
# has Arial's metrics (fonts-liberation), whatever fontconfig would pick, so
# fixed-size fields hold their texts as on Windows. Marlett, which draws the
# title-bar buttons, comes from fonts-wine; this Wine does not look in the
# package's font folder, so the prefix gets its own copy in C:\windows\Fonts.
# When it had to start Wine it waits for the prefix's server to end: Wine makes
# sockets in its server, so the server must start in the network namespace of
# the programs that use it.
pvlk_wine_prefix() {
  local started=0
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$WINE64" wineboot -i >/dev/null 2>&1
    started=1
  fi
  if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    started=1
  fi
  if ! grep -q '"Arial"="Liberation Sans"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    "$WINE64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f >/dev/null 2>&1
    started=1
  fi
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ ! -e "$fonts/marlett.ttf" ]; then
    if [ -e /usr/share/wine/fonts/marlett.ttf ]; then
      mkdir -p "$fonts" && cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
    else
      echo "warning: Wine's Marlett font is missing (install fonts-wine); title-bar buttons show letters" >&2
    fi
  fi
  [ $started = 0 ] || "$WINESERVER" -w
}

# pvlk_free_port: prints a TCP port on 127.0.0.1 that nothing listens on now.
pvlk_free_port() {
  local port
  for _ in $(seq 200); do
    port=$((20000 + RANDOM % 40000))
    if ! ss -Htln "sport = :$port" 2>/dev/null | grep -q .; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

# pvlk_can_unshare: true when this shell may make a network namespace of its own.
pvlk_can_unshare() {
  [ "$(id -u)" = 0 ] && unshare --net true 2>/dev/null
}
