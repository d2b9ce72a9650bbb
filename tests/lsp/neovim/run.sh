#!/bin/sh
# Neovim's built-in client, headless, against tarseldoc lsp: run.sh NVIM TARSELDOC
# The project is copied first, so that nothing the editor might leave behind lands in the sources.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -R "$here/project" "$work/project"
TARSELDOC="$2" PROJECT="$work/project" HOME="$work" XDG_STATE_HOME="$work" \
  timeout 60 "$1" --headless --clean -c "luafile $here/hover_definition.lua"
# The Neovim 0.7 set-up as docs/lsp.md writes it, on the same project.
TARSELDOC="$2" PROJECT="$work/project" MANUAL="$here/../../../docs/lsp.md" HOME="$work" \
  XDG_STATE_HOME="$work" timeout 60 "$1" --headless --clean -c "luafile $here/setup_07.lua"
