# How ./run knows that the client's window is open, so that it can say so. Sourced.
#
# The client says nothing of its window (its trace would, but that is for whoever studies the
# program, and ./run shows the client's own lines as they are), so the display is asked: the
# window is open once a window of the client's process is viewable on the X display, as
# xwininfo and xprop (x11-utils) see it. Under a window manager the window is found inside its
# frame; the client's class, "baize", picks the few windows whose process is asked for.
#
# run_window_watch PARENT_PID: waits for the process named baize that PARENT_PID started, then
# for its window, and says once that shows that it is open and that Ctrl-C ends the client and
# the server. With no X display to ask (none named, the tools missing, or SDL told to use
# another video driver) it says, once the process has started, that the client has. It ends,
# saying nothing, when the process ends first. Meant to run in the background beside the client.

# The process named baize whose parent is $1, or nothing.
run_client_pid() {
  local stat
  for stat in /proc/[0-9]*/stat; do
    # pid (comm) state ppid ...: the comm of a program's process is its file name.
    local line
    line="$(cat "$stat" 2>/dev/null)" || continue
    case "$line" in
      *" (baize) "*) ;;
      *) continue ;;
    esac
    local rest="${line##*) }"
    local ppid
    read -r _ ppid _ <<<"$rest"
    if [ "$ppid" = "$1" ]; then
      echo "${line%% *}"
      return
    fi
  done
}

# Whether a viewable window of process $1 is on the display.
run_window_shows() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*("baize" "baize").*/\1/p'); do
    xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -qx "_NET_WM_PID(CARDINAL) = $1" || continue
    xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && return 0
  done
  return 1
}

run_window_watch() {
  local parent="$1" client="" what="the client has started"
  until [ -n "$client" ]; do
    kill -0 "$parent" 2>/dev/null || return 0
    client="$(run_client_pid "$parent")"
    [ -n "$client" ] || sleep 0.1
  done
  case "${SDL_VIDEODRIVER:-x11}" in
    x11)
      if [ -n "${DISPLAY:-}" ] && command -v xwininfo >/dev/null && command -v xprop >/dev/null; then
        until run_window_shows "$client"; do
          kill -0 "$client" 2>/dev/null || return 0
          sleep 0.2
        done
        what="the client's window is open"
      fi
      ;;
  esac
  kill -0 "$client" 2>/dev/null && echo "./run: $what; Ctrl-C here ends the client and the server."
  return 0
}
