#!/usr/bin/env bash
# Draws the window's pictures (flags, icon, Info picture) into resources/pictures.
# Run by hand when a picture changes; the results are committed.
set -euo pipefail
out="$(cd "$(dirname "$0")/../resources/pictures" && pwd)"
cd "$out"
W=36; H=24
stripes() { # name colour... (horizontal, top to bottom)
  local name=$1; shift; local n=$#; local args=(); local y=0; local i=0
  for c in "$@"; do
    local y2=$(( (i + 1) * H / n - 1 ))
    args+=(-fill "$c" -draw "rectangle 0,$y $((W-1)),$y2"); y=$((y2 + 1)); i=$((i + 1))
  done
  convert -size ${W}x${H} xc:white "${args[@]}" "$name"
}
stripes flag_de.png black '#DD0000' '#FFCE00'
stripes flag_pl.png white '#DC143C'
stripes flag_ru.png white '#0039A6' '#D52B1E'
convert -size ${W}x${H} xc:'#012169' \
  -stroke white -strokewidth 5 -draw "line 0,0 $W,$H" -draw "line 0,$H $W,0" \
  -stroke '#C8102E' -strokewidth 2 -draw "line 0,0 $W,$H" -draw "line 0,$H $W,0" \
  -stroke none -fill white -draw "rectangle 14,0 21,$H" -draw "rectangle 0,9 $W,14" \
  -fill '#C8102E' -draw "rectangle 16,0 19,$H" -draw "rectangle 0,10 $W,13" flag_gb.png
convert -size ${W}x${H} xc:white -fill '#D7141A' -draw "rectangle 0,12 $W,$H" \
  -fill '#11457E' -draw "polygon 0,0 18,12 0,24" flag_cz.png
convert -size ${W}x${H} xc:'#E30A17' -fill white -draw "circle 14,12 14,5" \
  -fill '#E30A17' -draw "circle 16,12 16,6.5" -fill white -draw "circle 23,12 23,9.5" flag_tr.png
convert -size ${W}x${H} xc:white -fill '#A51931' -draw "rectangle 0,0 $W,3" -draw "rectangle 0,20 $W,$H" \
  -fill '#2D2A4A' -draw "rectangle 0,8 $W,15" flag_th.png
args=(); for i in 0 2 4 6 8; do y=$(( i * H / 9 )); y2=$(( (i + 1) * H / 9 )); args+=(-draw "rectangle 0,$y $W,$y2"); done
convert -size ${W}x${H} xc:white -fill '#0D5EAF' "${args[@]}" -draw "rectangle 0,0 13,13" \
  -fill white -draw "rectangle 5,0 7,13" -draw "rectangle 0,5 13,7" flag_gr.png
convert -size 64x64 xc:none -fill '#1D5FA8' -draw "roundrectangle 2,2 61,61 12,12" \
  -fill white -font DejaVu-Sans-Bold -pointsize 22 -gravity center -annotate +0+0 'QIRO' icon.png
convert -size 420x200 gradient:'#1D5FA8'-'#9CC3EA' -fill white -font DejaVu-Sans-Bold \
  -pointsize 54 -gravity center -annotate +0-20 'QIRO' -font DejaVu-Sans -pointsize 16 \
  -annotate +0+40 'LPG / CNG sequential injection' -quality 90 info.jpg
