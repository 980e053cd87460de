# Shared by the scripts: source it, don't run it.

# The folder below which the plug-in keeps its settings and presets: $XDG_DATA_HOME when it is an
# absolute path, else ~/.local/share (a relative or empty XDG_DATA_HOME is ignored). The plug-in
# follows the same rule (getBaseFolder in src/storage/PluginSettings.cpp).
brimlow_data_home() {
  local data_home="${XDG_DATA_HOME:-}"
  [ "${data_home#/}" != "$data_home" ] || data_home="$HOME/.local/share"
  printf '%s\n' "$data_home"
}

# The maker's folder tree and the plug-in's presets folder in it.
brimlow_maker_folder() { printf '%s/Velmora\n' "$(brimlow_data_home)"; }
brimlow_presets_folder() { printf '%s/Presets/The Brimlow\n' "$(brimlow_maker_folder)"; }

# Points HOME and XDG_DATA_HOME at a new temporary folder, removed when the script exits (whatever
# the outcome), so that nothing the script runs touches the user's own files. Call it in the
# script's own shell (not in a subshell). Prints nothing; the folder is $HOME afterwards.
brimlow_fresh_home() {
  BRIMLOW_FRESH_HOME="$(mktemp -d)"
  trap 'rm -rf "$BRIMLOW_FRESH_HOME"' EXIT
  export HOME="$BRIMLOW_FRESH_HOME"
  export XDG_DATA_HOME="$HOME/.local/share"
}
