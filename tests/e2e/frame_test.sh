#!/usr/bin/env bash
# The window manager's real frame, under themes of other border widths and title heights: the
# fit to a picture gives a client area exactly the picture's size, and a start with a saved
# placement and face, closed untouched, writes them back as they were.
source "$(dirname "$0")/lib.sh"
e2e_setup
ini="$XDG_CONFIG_HOME/mirelo/mirelo.ini"

theme() { # name border-width title-font-size: an openbox theme of the test's own, put in force
  local dir="$XDG_DATA_HOME/themes/$1/openbox-3"
  mkdir -p "$dir"
  cp /usr/share/themes/Clearlooks/openbox-3/* "$dir/"
  sed -i "s/^border.width:.*/border.width: $2/" "$dir/themerc"
  cat >"$E2E_DIR/$1.xml" <<XML
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <name>$1</name>
    <font place="ActiveWindow"><name>Sans</name><size>$3</size></font>
    <font place="InactiveWindow"><name>Sans</name><size>$3</size></font>
  </theme>
</openbox_config>
XML
  e2e_window_manager --config-file "$E2E_DIR/$1.xml"
}

# The client area is the frame's native child window; the menu bar lies above it.
client_size() {
  local child best=0 size=
  for child in $(xwininfo -children -id "$1" | awk '$1 ~ /^0x/ {print $1}'); do
    read -r w h < <(xwininfo -id "$child" | awk '/Width/ {w = $2} /Height/ {h = $2} END {print w, h}')
    if [ $((w * h)) -gt "$best" ]; then best=$((w * h)); size="${w}x${h}"; fi
  done
  echo "$size"
}

theme Thick 6 10
picture="$E2E_DIR/red.bmp"
convert -size 480x320 xc:red "bmp3:$picture"
printf '[Options]\nFileTitle=%s\n' "$picture" >"$ini"
e2e_run_clock
win=$(e2e_wait_window)
fitted() { [ "$(client_size "$win")" = 480x320 ]; }
e2e_until 20 fitted || fail "fit to a 480x320 picture gave a $(client_size "$win") client area"
wmctrl -i -c "$win"
e2e_wait_exit
[ "$(ini_value Options MaxBmp)" = 1 ] || fail "MaxBmp not saved after the fit"

# Case: Floating, then the face saved after a close with no user action. A face placed by the
# user and not floating takes its centre's distance to the nearer edges as its size (the client
# area, about 410x300 here, is more than twice the centre).
theme Tall 5 20
for case in "0 150 120 150 120 120" "1 150 120 100 40 90"; do
  read -r floating want <<<"$case"
  cat >"$ini" <<INI
[Window]
nLeft=100
nTop=100
nWidth=420
nHeight=360
[Options]
Floating=$floating
CenterX=150
CenterY=120
ExtentX=100
ExtentY=40
Radius=90
INI
  e2e_run_clock
  win=$(e2e_wait_window)
  placed() { [ "$(e2e_outer_geometry "$win")" = "100 100 420 360" ]; }
  e2e_until 20 placed || fail "Floating=$floating: placed at $(e2e_outer_geometry "$win")"
  wmctrl -i -c "$win"
  e2e_wait_exit
  placement="$(ini_value Window nLeft) $(ini_value Window nTop) $(ini_value Window nWidth)"
  placement+=" $(ini_value Window nHeight)"
  [ "$placement" = "100 100 420 360" ] || fail "Floating=$floating: placement saved as $placement"
  face=
  for key in CenterX CenterY ExtentX ExtentY Radius; do face+="$(ini_value Options $key) "; done
  [ "$face" = "$want " ] || fail "Floating=$floating: face saved as $face, expected $want"
done
echo "frame test passed"
