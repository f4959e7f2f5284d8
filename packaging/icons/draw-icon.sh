#!/usr/bin/env bash
# Draws the application's icon (a memory card with a check mark on the deep green of the
# theme) at 1024 pixels and scales it to the hicolor sizes and the window's brand image.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 1024x1024 xc:none \
  -fill '#173828' -stroke '#3c6a55' -strokewidth 16 -draw 'roundrectangle 32,32 992,992 208,208' \
  -stroke none -fill '#b9d8aa' -draw 'path "M 312,208 L 624,208 L 760,344 L 760,784 Q 760,824 720,824 L 312,824 Q 272,824 272,784 L 272,248 Q 272,208 312,208 Z"' \
  -fill '#173828' -draw 'roundrectangle 360,256 408,376 12,12' -draw 'roundrectangle 440,256 488,376 12,12' -draw 'roundrectangle 520,256 568,376 12,12' \
  -fill none -stroke '#173828' -strokewidth 64 -draw 'stroke-linecap round stroke-linejoin round path "M 376,584 L 480,688 L 664,488"' \
  master.png
for size in 48 64 128 256 512; do convert master.png -resize ${size}x${size} com.keddrin.pellamore-${size}.png; done
convert master.png -resize 184x184 BrandIcon.png
rm master.png
