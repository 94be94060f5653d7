# The client's working folder, prepared the same way by scripts/play from a checkout (data/) and
# by the installed zorva launcher (share/zorva/). Everything of the player's lives in DATA_HOME
# ($XDG_DATA_HOME/zorva): the client's own files in DATA_HOME/client, with the game's data linked in.

# Prepare_Client_Folder DATA DATA_HOME: makes DATA_HOME/client (DATA_HOME private to the user),
# links every entry of DATA into it and sets client_folder.
Prepare_Client_Folder() {
  local data=$1 data_home=$2 entry
  client_folder=$data_home/client
  mkdir -p "$client_folder"
  chmod 700 "$data_home"
  for entry in "$data"/*; do
    [[ -e "$entry" ]] || continue
    ln -sfn "$entry" "$client_folder/$(basename "$entry")"
  done
}

# Point_Config_At ADDRESS: config.cfg keeps the user name and the Save Password choice; only the
# server value changes.
Point_Config_At() {
  local address=$1 config=$client_folder/config.cfg user=none savepw=false
  if [[ -f "$config" ]]; then
    read -r _ user _ _ _ savepw _ _ <"$config" || true
  fi
  printf 'USERNAME: %s PASSWORD: none SAVEPW?: %s SERVER_TO_CONNECT: %s' \
    "${user:-none}" "${savepw:-false}" "$address" >"$config"
}
