#!/bin/sh
# Renders the application icon tarseldoc.svg to the PNG sizes beside it.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -e
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
	rsvg-convert -w "$size" -h "$size" tarseldoc.svg -o "tarseldoc-$size.png"
done
