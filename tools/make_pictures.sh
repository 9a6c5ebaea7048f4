#!/usr/bin/env bash
# Draws every picture of the window layouts into resources/pictures/ and the
# two hand cursors into resources/cursors/. The results are committed, so the
# build never needs ImageMagick; rerun this only to change a picture.
#
# Needs ImageMagick and the fonts of fonts-urw-base35 and fonts-texgyre.
# Output is byte-for-byte repeatable: textures use fixed seeds and no file
# carries a timestamp.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pictures=$root/resources/pictures
cursors=$root/resources/cursors
mkdir -p "$pictures" "$cursors"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if command -v magick >/dev/null; then
    im() { magick "$@"; }
    ident() { magick identify "$@"; }
else
    im() { convert "$@"; }
    ident() { identify "$@"; }
fi

# The file of a font face, e.g. "Z003:style=Medium Italic"; fails rather than
# letting fontconfig substitute another face.
font_file() {
    local f
    f=$(fc-list -f '%{file}\n' "$1" | grep -E '\.(otf|ttf)$' | sort | head -n 1 || true)
    if [[ -z $f ]]; then
        echo "make_pictures: font '$1' is not installed" >&2
        exit 1
    fi
    printf '%s\n' "$f"
}

script_font=$(font_file 'Z003:style=Medium Italic')
banner_font=$(font_file 'TeX Gyre Bonum:style=Bold')
title_font=$(font_file 'TeX Gyre Bonum:style=Bold Italic')
plain_font=$(font_file 'TeX Gyre Bonum:style=Regular')
italic_font=$(font_file 'URW Bookman:style=Demi Italic')

# What most transparent pictures stand on: the window's cloud texture, the
# cards' paler one, a button face.
window_ground='rgb(224,224,224)'
card_ground='rgb(238,238,238)'
face_ground='rgb(240,240,240)'
shadow_grey='rgb(192,192,192)'

# ---- building blocks ----------------------------------------------------------

offset() { printf '%+d%+d' "$1" "$2"; }

# text_mask OUT W H BOXW BOXH DX DY FONT TEXT
# TEXT in white on black, scaled to fit BOXW x BOXH, centred on a W x H canvas
# and then moved by DX, DY.
text_mask() {
    local out=$1 w=$2 h=$3 bw=$4 bh=$5 dx=$6 dy=$7 font=$8 text=$9
    im -respect-parentheses -size "${w}x${h}" xc:black \
        \( +size -background black -fill white -font "$font" -pointsize 160 label:"$text" \
           -trim +repage -resize "${bw}x${bh}" \) \
        -gravity center -geometry "$(offset "$dx" "$dy")" -composite \
        -colorspace Gray -depth 8 "$out"
}

# gradient OUT W H COLOUR... : top-to-bottom blend through the colours.
gradient() {
    local out=$1 w=$2 h=$3
    shift 3
    local n=$(($# - 1)) args=() i y0 y1
    for ((i = 0; i < n; i++)); do
        y0=$((h * i / n))
        y1=$((h * (i + 1) / n))
        args+=(-size "${w}x$((y1 - y0))" "gradient:${@:i+1:1}-${@:i+2:1}")
    done
    im "${args[@]}" -append "$out"
}

# letters OUT MASK FILL [EDGE EDGEWIDTH] [SHADOW SX SY] [GLOW GLOWWIDTH]
# Lettering from a mask: FILL (a picture) inside the letters, an edge of
# EDGEWIDTH around them, a shadow of the edged letters moved by SX, SY, and a
# soft glow; "-" leaves a part out. Writes an RGBA picture.
letters() {
    local out=$1 mask=$2 fill=$3 edge=${4:--} ew=${5:-1} shadow=${6:--} sx=${7:-2} sy=${8:-2} \
        glow=${9:--} gw=${10:-3}
    local layers=()
    if [[ $glow != - ]]; then
        layers+=(\( "$mask" -morphology Dilate "Disk:$gw" -blur "0x$gw" -level "0,60%" \
                    -background "$glow" -alpha shape \) -geometry +0+0 -composite)
    fi
    local outline=("$mask")
    if [[ $edge != - ]]; then
        outline=("$mask" -morphology Dilate "Disk:$ew")
    fi
    if [[ $shadow != - ]]; then
        layers+=(\( "${outline[@]}" -background "$shadow" -alpha shape \) \
                 -geometry "$(offset "$sx" "$sy")" -composite)
    fi
    if [[ $edge != - ]]; then
        layers+=(\( "${outline[@]}" -background "$edge" -alpha shape \) -geometry +0+0 -composite)
    fi
    layers+=(\( "$fill" "$mask" -alpha off -compose CopyOpacity -composite -compose Over \)
             -geometry +0+0 -composite)
    local size
    size=$(ident -format '%wx%h' "$mask")
    im -respect-parentheses -size "$size" xc:none "${layers[@]}" "$out"
}

# palette OUT IN COLOURS [KEEP...]: COLOURS colours chosen for IN, plus the
# colours KEEP, which remapping onto the palette then leaves exact.
palette() {
    local out=$1 in=$2 colours=$3 c
    shift 3
    local keep=()
    for c in "$@"; do
        keep+=(-size 1x1 "xc:$c")
    done
    im "$in" -alpha off +dither -colors "$colours" -unique-colors "${keep[@]}" +append "$out"
}

# to_gif IN OUT GROUND COLOURS [KEEP...]
# One transparent colour: pixels more than 40 % covered stay, blended into
# GROUND, the colour they will mostly stand on; the rest become transparent.
to_gif() {
    local in=$1 out=$2 ground=$3 colours=$4
    shift 4
    im -respect-parentheses "$in" \
        \( -clone 0 -background "$ground" -alpha remove -alpha off \) \
        \( -clone 0 -alpha extract -threshold 40% \) -delete 0 \
        -alpha off -compose CopyOpacity -composite "$tmp/binary.png"
    palette "$tmp/palette.png" "$tmp/binary.png" "$colours" "$@"
    im -respect-parentheses "$tmp/binary.png" \
        \( -clone 0 -alpha off +dither -remap "$tmp/palette.png" \) \
        \( -clone 0 -alpha extract \) -delete 0 \
        -alpha off -compose CopyOpacity -composite \
        -background 'rgba(0,0,0,0)' -alpha background -strip "$out"
}

# to_masked_gif IN OUT MASK COLOURS
# A button face on its mask colour: the ground is exactly MASK and the shadow
# exactly the shadow grey (the button swaps exact MASK pixels for its face
# colour); the four corner pixels carry the one transparent colour.
to_masked_gif() {
    local in=$1 out=$2 mask=$3 colours=$4 w h
    im "$in" -background "$mask" -alpha remove -alpha off "$tmp/full.png"
    palette "$tmp/palette.png" "$tmp/full.png" "$colours" "$mask" "$shadow_grey"
    w=$(ident -format '%w' "$in")
    h=$(ident -format '%h' "$in")
    im "$tmp/full.png" +dither -remap "$tmp/palette.png" -alpha set -fill none \
        -draw "color 0,0 point" -draw "color $((w - 1)),0 point" \
        -draw "color 0,$((h - 1)) point" -draw "color $((w - 1)),$((h - 1)) point" \
        -strip "$out"
}

# ---- textures -----------------------------------------------------------------

# Light grey clouds, 800 x 600; the introduction panel cuts its ground from
# the same clouds at its own place, so it sits seamlessly on the window.
im -size 800x600 -seed 1999 plasma:grey50-grey50 -colorspace Gray -blur 0x4 \
    -auto-level +level 80%,94% -depth 8 -strip "$tmp/clouds.png"

# The window: near-white margin, a bevelled frame from 7 to 13 pixels inside
# the edge (lit from the upper right), clouds within.
im "$tmp/clouds.png" -colorspace sRGB \
    -fill 'rgb(250,250,250)' -draw 'rectangle 0,0 799,6' -draw 'rectangle 0,593 799,599' \
    -draw 'rectangle 0,0 6,599' -draw 'rectangle 793,0 799,599' \
    -fill 'rgb(104,104,104)' -draw 'polygon 7,7 12,12 12,587 787,587 792,592 7,592' \
    -fill 'rgb(206,206,206)' -draw 'polygon 7,7 792,7 792,592 787,587 787,12 12,12' \
    -fill 'rgb(124,124,124)' -draw 'polygon 9,9 12,12 12,587 787,587 790,590 9,590' \
    -fill 'rgb(190,190,190)' -draw 'polygon 9,9 790,9 790,590 787,587 787,12 12,12' \
    -fill 'rgb(146,146,146)' -draw 'polygon 11,11 12,12 12,587 787,587 788,588 11,588' \
    -fill 'rgb(172,172,172)' -draw 'polygon 11,11 788,11 788,588 787,587 787,12 12,12' \
    -strip -quality 85 "$pictures/fondo.jpg"

im "$tmp/clouds.png" -crop 457x557+24+20 +repage +dither -colors 16 -strip \
    "$pictures/fondo_introduccion.gif"

# The cards: paler clouds with a thin darker frame near the edges.
card_ground_picture() {
    local out=$1 w=$2 h=$3 seed=$4
    im -size "${w}x${h}" -seed "$seed" plasma:grey50-grey50 -colorspace Gray -blur 0x3 \
        -auto-level +level 88%,98% -colorspace sRGB \
        -fill none -stroke 'rgb(150,150,150)' -strokewidth 2 \
        -draw "rectangle 5,5 $((w - 6)),$((h - 6))" \
        -stroke 'rgb(205,205,205)' -strokewidth 1 -draw "rectangle 8,8 $((w - 9)),$((h - 9))" \
        -strip -quality 85 "$out"
}
card_ground_picture "$pictures/fondo_ayuda.jpg" 400 400 2000
card_ground_picture "$pictures/fondo_creditos.jpg" 396 462 2001

# ---- lettering ----------------------------------------------------------------

# banner OUT W H TEXT: orange-yellow serif letters, dark red outline and shadow.
banner() {
    local out=$1 w=$2 h=$3 text=$4
    text_mask "$tmp/mask.png" "$w" "$h" $((w - 8)) $((h - 8)) -1 -1 "$banner_font" "$text"
    gradient "$tmp/fill.png" "$w" "$h" 'rgb(255,244,130)' 'rgb(255,200,40)' 'rgb(232,118,8)'
    letters "$tmp/rgba.png" "$tmp/mask.png" "$tmp/fill.png" 'rgb(140,16,8)' 1.2 'rgb(80,0,0)' 2 2
    to_gif "$tmp/rgba.png" "$pictures/$out" "$window_ground" 48
}

banner pulsanumero.gif 318 41 'Pulsa número para elegir lección:'
banner cartel_frases.gif 251 47 'Frases Lección:'
banner cartel_vocabulario.gif 333 53 'Vocabulario Lección:'
banner bloque1.gif 128 46 'Bloque 1'
banner bloque2.gif 130 46 'Bloque 2'
banner bloque3.gif 128 46 'Bloque 3'
banner bloque4.gif 130 46 'Bloque 4'

# button NAME W H PRESSEDW PRESSEDH TEXT GROUND EDGE COLOUR...
# The normal face and the pressed one (the same word, no shadow, on the
# smaller picture). GROUND is the mask colour, or "none" for a transparent
# ground.
button() {
    local name=$1 w=$2 h=$3 pw=$4 ph=$5 text=$6 ground=$7 edge=$8
    shift 8
    local bw=$((pw - 4)) bh=$((ph - 4))
    gradient "$tmp/fill.png" "$w" "$h" "$@"
    text_mask "$tmp/mask.png" "$w" "$h" "$bw" "$bh" -1 -1 "$script_font" "$text"
    letters "$tmp/up.png" "$tmp/mask.png" "$tmp/fill.png" "$edge" "${edge_width:-0.7}" "$shadow_grey" 3 3
    text_mask "$tmp/mask.png" "$pw" "$ph" "$bw" "$bh" 0 0 "$script_font" "$text"
    im "$tmp/fill.png" -gravity center -crop "${pw}x${ph}+0+0" +repage "$tmp/fill_down.png"
    letters "$tmp/down.png" "$tmp/mask.png" "$tmp/fill_down.png" "$edge" "${edge_width:-0.7}"
    if [[ $ground == none ]]; then
        to_gif "$tmp/up.png" "$pictures/b$name.gif" "$face_ground" 46 "$shadow_grey"
        to_gif "$tmp/down.png" "$pictures/b${name}_pulsado.gif" "$face_ground" 46
    else
        to_masked_gif "$tmp/up.png" "$pictures/b$name.gif" "$ground" 46
        to_masked_gif "$tmp/down.png" "$pictures/b${name}_pulsado.gif" "$ground" 46
    fi
}

orange=('rgb(252,178,64)' 'rgb(222,112,18)' 'rgb(146,64,10)')
button comienzo 133 41 125 33 'Comenzar' 'rgb(224,224,224)' 'rgb(110,46,4)' "${orange[@]}"
button introduccion 132 32 125 25 'Introducción' none 'rgb(110,46,4)' "${orange[@]}"
button frases 84 36 77 29 'Frases' 'rgb(224,224,224)' 'rgb(64,10,96)' \
    'rgb(206,140,246)' 'rgb(148,64,208)' 'rgb(96,24,150)'
# Yellow letters need a firmer edge to read on a white face.
edge_width=1.2 button vocabulario 145 41 137 33 'Vocabulario' 'rgb(224,224,224)' 'rgb(128,84,0)' \
    'rgb(255,250,150)' 'rgb(255,226,20)' 'rgb(236,186,0)'
button ayuda 82 37 74 32 'Ayuda' 'rgb(255,255,255)' 'rgb(110,46,4)' "${orange[@]}"
button creditos 90 35 83 28 'Créditos' 'rgb(224,224,224)' 'rgb(110,46,4)' "${orange[@]}"
button salir 62 34 55 27 'Salir' none 'rgb(110,46,4)' "${orange[@]}"

# digits PREFIX N W H EDGE SHADOW COLOUR...: one glossy lesson number.
digits() {
    local out=$1$2.gif n=$2 w=$3 h=$4 edge=$5 shadow=$6
    shift 6
    text_mask "$tmp/mask.png" "$w" "$h" $((w - 8)) $((h - 8)) -1 -1 "$banner_font" "$n"
    gradient "$tmp/fill.png" "$w" "$h" "$@"
    # The gloss: a light band over the upper part of each digit.
    im "$tmp/fill.png" \( -size "${w}x${h}" xc:white \) \
        \( -size "${w}x${h}" xc:black -fill white \
           -draw "ellipse $((w / 2)),$((h / 4)) $((w * 3 / 4)),$((h / 5)) 0,360" \
           "$tmp/mask.png" -morphology Erode Disk:2 -compose Multiply -composite \
           -blur 0x1 -evaluate Multiply 0.55 \) \
        -compose Over -composite "$tmp/gloss_fill.png"
    letters "$tmp/rgba.png" "$tmp/mask.png" "$tmp/gloss_fill.png" "$edge" 1 "$shadow" 2 2
    to_gif "$tmp/rgba.png" "$pictures/$out" "$window_ground" 40
}

# Lesson number sizes, 1 to 18.
number_sizes=(31x53 42x54 42x55 43x54 42x54 42x55 42x53 42x55 42x55
              66x56 60x55 66x55 66x56 66x55 67x56 66x56 66x55 67x56)
for n in $(seq 1 18); do
    size=${number_sizes[n - 1]}
    digits frases "$n" "${size%x*}" "${size#*x}" 'rgb(62,8,100)' 'rgb(176,170,192)' \
        'rgb(232,196,255)' 'rgb(168,88,228)' 'rgb(112,34,172)' 'rgb(150,82,210)'
    digits vocab "$n" "${size%x*}" "${size#*x}" 'rgb(112,70,0)' 'rgb(184,178,168)' \
        'rgb(255,248,196)' 'rgb(250,206,60)' 'rgb(198,138,8)' 'rgb(232,182,48)'
done

# The course's title: pale yellow letters, a dark edge and a yellow glow.
title() {
    local out=$1 w=$2 h=$3 text=$4 ground=$5
    text_mask "$tmp/mask.png" "$w" "$h" $((w - 18)) $((h - 18)) 0 0 "$title_font" "$text"
    gradient "$tmp/fill.png" "$w" "$h" 'rgb(255,255,236)' 'rgb(255,250,196)' 'rgb(250,232,140)'
    letters "$tmp/rgba.png" "$tmp/mask.png" "$tmp/fill.png" 'rgb(86,54,0)' 1 - 0 0 'rgb(255,214,0)' 4
    to_gif "$tmp/rgba.png" "$pictures/$out" "$ground" 48
}
title quiroval.gif 363 83 'Quiroval' "$window_ground"
title titulo.gif 213 66 'Quiroval 2000' "$card_ground"

# plain OUT W H FONT COLOUR TEXT GROUND: letters of one colour, no effects.
plain() {
    local out=$1 w=$2 h=$3 font=$4 colour=$5 text=$6 ground=$7
    text_mask "$tmp/mask.png" "$w" "$h" $((w - 2)) $((h - 2)) 0 0 "$font" "$text"
    im -size "${w}x${h}" xc:"$colour" "$tmp/fill.png"
    letters "$tmp/rgba.png" "$tmp/mask.png" "$tmp/fill.png"
    to_gif "$tmp/rgba.png" "$pictures/$out" "$ground" 16
}
# The institution's lettering is a placeholder until the real one is supplied.
plain rotulo.gif 176 21 "$plain_font" 'rgb(36,40,72)' 'Nombre de la institución' "$window_ground"
plain rotulo_pequeno.gif 130 16 "$plain_font" 'rgb(36,40,72)' 'Nombre de la institución' "$card_ground"
plain volver.gif 68 24 "$italic_font" 'rgb(122,58,16)' 'Volver' 'rgb(224,224,224)'

# ---- shapes -------------------------------------------------------------------

# arrow OUT W H left|right: a thick arrow, yellow-orange over a dark green
# shadow. Drawn four times larger and scaled down for smooth edges.
arrow() {
    local out=$1 w=$2 h=$3 way=$4
    local aw=$(((w - 7) * 4)) ah=$(((h - 7) * 4))
    local head=$((aw * 45 / 100)) mid=$((ah / 2)) shaft=$((ah * 22 / 100))
    local xs=(0 "$head" "$head" $((aw - 1)) $((aw - 1)) "$head" "$head")
    local ys=("$mid" 0 $((mid - shaft)) $((mid - shaft)) $((mid + shaft)) $((mid + shaft)) $((ah - 1)))
    local points="" i x
    for i in "${!xs[@]}"; do
        x=${xs[i]}
        [[ $way == right ]] && x=$((aw - 1 - x))
        points+="$x,${ys[i]} "
    done
    im -size "${aw}x${ah}" xc:black -fill white -draw "polygon $points" -resize 25% \
        -background black -gravity northwest -splice 2x2 -extent "${w}x${h}" \
        -colorspace Gray "$tmp/shape.png"
    gradient "$tmp/fill.png" "$w" "$h" 'rgb(255,240,96)' 'rgb(255,190,24)' 'rgb(236,128,0)'
    letters "$tmp/rgba.png" "$tmp/shape.png" "$tmp/fill.png" 'rgb(168,84,0)' 1 'rgb(0,84,24)' 3 3
    to_gif "$tmp/rgba.png" "$pictures/$out" "$window_ground" 40
}
arrow flecha_anterior.gif 65 53 left
arrow flecha_siguiente.gif 66 51 right

# arc_points CX CY RX RY FROM TO: points along an elliptic arc, every 5 degrees.
arc_points() {
    awk -v cx="$1" -v cy="$2" -v rx="$3" -v ry="$4" -v a1="$5" -v a2="$6" 'BEGIN {
        for (a = a1; a <= a2; a += 5) {
            t = a * 3.14159265358979 / 180
            printf "%.1f,%.1f ", cx + rx * cos(t), cy + ry * sin(t)
        }
    }'
}

# The emblem: green arcs over a triangle, no lettering; drawn four times
# larger than the bigger copy.
round='stroke-linejoin round stroke-linecap round'
im -size 468x264 xc:none -fill none -strokewidth 20 \
    -stroke 'rgb(0,104,48)' -draw "$round polyline $(arc_points 234 150 210 118 200 340)" \
    -stroke 'rgb(24,144,60)' -draw "$round polyline $(arc_points 234 150 154 86 205 335)" \
    -stroke 'rgb(64,176,76)' -draw "$round polyline $(arc_points 234 150 98 54 210 330)" \
    -stroke 'rgb(0,84,36)' -strokewidth 8 -fill 'rgb(30,136,58)' \
    -draw "$round polygon 234,124 316,252 152,252" \
    -stroke none -fill 'rgb(112,196,104)' -draw 'polygon 234,160 284,236 184,236' \
    "$tmp/emblem.png"
im "$tmp/emblem.png" -resize 117x66 "$tmp/emblem_large.png"
im "$tmp/emblem.png" -resize '100x56!' "$tmp/emblem_small.png"
to_gif "$tmp/emblem_large.png" "$pictures/emblema.gif" "$window_ground" 32
to_gif "$tmp/emblem_small.png" "$pictures/emblema_pequeno.gif" "$card_ground" 32

# ---- icon and cursors -------------------------------------------------------

# The icon: a blue open hand, 16 colours. Drawn four times larger as a mask.
im -size 128x128 xc:black -stroke white -fill white -strokewidth 14 \
    -draw "$round line 56,66 44,20" -draw "$round line 68,64 68,13" \
    -draw "$round line 80,66 92,19" -draw "$round line 90,76 110,44" \
    -draw "$round line 46,92 16,68" -stroke none \
    -draw 'roundrectangle 42,56 98,112 20,20' \
    -resize 25% -colorspace Gray "$tmp/mask.png"
gradient "$tmp/fill.png" 32 32 'rgb(130,180,255)' 'rgb(40,100,230)' 'rgb(20,56,170)'
letters "$tmp/rgba.png" "$tmp/mask.png" "$tmp/fill.png" 'rgb(0,24,96)' 1
im -respect-parentheses "$tmp/rgba.png" \
    \( -clone 0 -background white -alpha remove -alpha off \) \
    \( -clone 0 -alpha extract -threshold 40% \) -delete 0 \
    -alpha off -compose CopyOpacity -composite +dither -colors 15 -strip "$pictures/icono.ico"

# The hand cursor, index finger up; the fingertip's outline is the hot spot
# at 9, 1. The exit button's copy stands 2 pixels further right and lower.
cat > "$tmp/mano.xpm" <<'XPM'
/* XPM */
static char *mano[] = {
"32 32 3 1",
"  c None",
"# c #000000",
". c #FFFFFF",
"                                ",
"        ###                     ",
"       #...#                    ",
"       #...#                    ",
"       #...#                    ",
"       #...#                    ",
"       #...#                    ",
"       #...#                    ",
"       #...#                    ",
"       #...####                 ",
"       #...#...###              ",
"       #...#...#..###           ",
"       #...#...#..#..##         ",
"       #...#...#..#..#.#        ",
"  ##   #...#...#..#..#..#       ",
" #..#  #...............#        ",
" #...# #...............#        ",
"  #...##...............#        ",
"   #...#...............#        ",
"    #..................#        ",
"     #.................#        ",
"      #...............#         ",
"       #..............#         ",
"        #.............#         ",
"        #............#          ",
"         #...........#          ",
"         #############          ",
"         #...........#          ",
"         #...........#          ",
"         #############          ",
"                                ",
"                                "
};
XPM
png_options=(-strip -define 'png:exclude-chunks=date,time,tIME,zTXt,tEXt')
im "$tmp/mano.xpm" "${png_options[@]}" "PNG32:$cursors/mano.png"
im "$tmp/mano.xpm" -roll +2+2 "${png_options[@]}" "PNG32:$cursors/mano_salir.png"
