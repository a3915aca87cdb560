# Shared by scripts/check-desktop and scripts/screenshots: a virtual X server,
# the program's window found as a user's tools find it, and standards files.

# serveurX: starts Xvfb on a free display and exports DISPLAY; arreterX stops it.
# -noreset: by default the server resets when its last client leaves, and a
# program started during that reset (after xdpyinfo, or after the previous
# program was stopped) gets "Can't open display" on a busy machine.
serveurX() {
    local n
    for n in $(seq 90 190); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    export DISPLAY=":$n"
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    serveur_pid=$!
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "Xvfb did not start on $DISPLAY" >&2
    return 1
}
arreterX() {
    kill "$serveur_pid" 2>/dev/null || true
    wait "$serveur_pid" 2>/dev/null || true
}

# fenetre NAME: the id of the first visible window of that title, waiting up to
# 30 s (a program started while the machine is busy can take a while to map).
fenetre() {
    local id
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window named '$1' appeared" >&2
    return 1
}

# The standard-curve window's grid, in window coordinates: the centre of the
# cell at row $1, column $2.
# Cells are 108 by 30 pixels with a 1-pixel rule, after a 50-pixel row-number
# column and a title row, from (2, 32).
celluleX() { echo $((109 * $1 - 3)); }
celluleY() { echo $((47 + 31 * $1)); }

# cliquerCellule WINDOW ROW COLUMN
cliquerCellule() {
    xdotool mousemove --window "$1" "$(celluleX "$3")" "$(celluleY "$2")" click 1
}

# fichierStandards PATH ROW COLUMN VALUE ...: a standards file with those cells.
fichierStandards() {
    python3 - "$@" <<'PY'
import struct, sys
chemin, champs = sys.argv[1], sys.argv[2:]
with open(chemin, "wb") as f:
    f.write(b"STANDARD CURBE\0\0")
    for i in range(0, len(champs), 3):
        ligne, colonne, valeur = int(champs[i]), int(champs[i + 1]), float(champs[i + 2])
        f.write(struct.pack("<dBB6x", valeur, ligne, colonne))
PY
}
