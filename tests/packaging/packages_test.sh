#!/usr/bin/env bash
# The Debian packages as a user and an operator meet them. One step per ctest test:
#   packages_test.sh build  BUILD_DIR DEBS    cpack makes zorva and zorva-server into DEBS
#   packages_test.sh lintian DEBS             lintian finds no error in either
#   packages_test.sh install DEBS             dpkg installs both into a throw-away root (the
#       maintainer scripts run outside it, with DPKG_ROOT, as dpkg's --force-script-chrootless
#       runs them); their file lists and dependencies are checked; the installed server and an
#       installed bot play on a loopback address of the test's own, and the installed launcher
#       starts the client to the main menu under Xvfb; the installed units pass systemd-analyze
#       verify and the installed desktop entry desktop-file-validate; the maintainer scripts ask
#       a (stand-in) systemd for what Debian's services do; the server package is upgraded over
#       itself with its server running, which is restarted and keeps its data and options, then
#       removed (data and options kept) and purged (both gone).
# A missing tool skips the step (status 77) and says which.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
step=$1

Skip() { echo "packages: skipped: $*"; exit 77; }
Need() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || Skip "$tool is not installed"; done
}
Debs_In() {
  server_deb=$(ls "$1"/zorva-server_*.deb 2>/dev/null | head -n 1)
  client_deb=$(ls "$1"/zorva_*.deb 2>/dev/null | head -n 1)
  [[ -n "$server_deb" && -n "$client_deb" ]] || { echo "packages: no zorva and zorva-server packages in $1" >&2; exit 1; }
}

case "$step" in
build)
  Need cpack dpkg-deb dpkg-shlibdeps
  build=$2 debs=$3
  rm -rf "$debs"
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$debs" >"$debs.log" 2>&1 ||
    { cat "$debs.log" >&2; exit 1; }
  Debs_In "$debs"
  echo "packages: made $(basename "$client_deb") and $(basename "$server_deb")"
  ;;

lintian)
  Need lintian
  Debs_In "$2"
  lintian --fail-on error "$client_deb" "$server_deb"
  ;;

install)
  Need dpkg dpkg-deb apt-get Xvfb xdotool import dbus-daemon gnome-keyring-daemon desktop-file-validate systemd-analyze unshare
  Debs_In "$2"
  [[ $(id -u) -eq 0 ]] || Skip "installing into a throw-away root with dpkg --root needs root"
  : "${SHOT_CHECK:?}"
  # drive.sh wants the programs of a checkout; here they come from the root, set below.
  export ZORVA_CLIENT=unused ZORVA_SERVER=unused ZORVA_DATA=unused
  source "$here/../e2e/drive.sh"
  source "$here/../e2e/screens.sh"

  Step "install both packages into a throw-away root"
  root=$e2e_root/root
  # The host's package list stands in the root's, so dpkg checks the dependencies against it.
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
  Dpkg() { dpkg --root="$root" --log=/dev/null --no-triggers --force-script-chrootless "$@"; }
  Dpkg -i "$server_deb" "$client_deb" \
    >"$E2E_ARTEFACTS/dpkg.log" 2>&1 || { cat "$E2E_ARTEFACTS/dpkg.log" >&2; Fail "dpkg did not install the packages"; }

  Step "file lists"
  Owns() {
    local package=$1 path
    for path in "${@:2}"; do
      grep -qx "$path" <(dpkg --root="$root" -L "$package") || Fail "$package does not install $path"
      [[ -e "$root$path" ]] || Fail "$path of $package is not in the root"
    done
  }
  Owns zorva-server /usr/bin/zorva-server /usr/bin/zorva-server-ctl /usr/bin/zorva-bot \
    /usr/share/zorva-server/cityA.map /lib/systemd/system/zorva-server.service \
    /lib/systemd/system/zorva-server@.service /etc/default/zorva-server \
    /usr/share/man/man6/zorva-server.6.gz /usr/share/man/man6/zorva-server-ctl.6.gz \
    /usr/share/man/man6/zorva-bot.6.gz /usr/share/doc/zorva-server/copyright \
    /usr/share/doc/zorva-server/examples/world.conf
  Owns zorva /usr/bin/zorva /usr/libexec/zorva/zorva /usr/share/zorva/cityA.map \
    /usr/share/zorva/images/misc/logo.png /usr/share/zorva/scripts/city_guide.lua \
    /usr/share/applications/zorva.desktop /usr/share/icons/hicolor/64x64/apps/zorva.png \
    /usr/share/man/man6/zorva.6.gz /usr/share/doc/zorva/copyright
  dpkg --root="$root" -L zorva-server | grep -E 'libexec|share/zorva/|applications' &&
    Fail "zorva-server carries client files"
  dpkg --root="$root" -L zorva | grep -E 'zorva-server|zorva-bot|systemd' && Fail "zorva carries server files"
  grep -qx /etc/default/zorva-server <(dpkg-deb --ctrl-tarfile "$server_deb" | tar -xO ./conffiles) ||
    Fail "/etc/default/zorva-server is not a conffile"

  Step "dependencies"
  server_depends=$(dpkg-deb -f "$server_deb" Depends)
  client_depends=$(dpkg-deb -f "$client_deb" Depends)
  for library in libsqlite3 libsodium libenet libc6; do
    grep -q "$library" <<<"$server_depends" || Fail "zorva-server does not depend on $library: $server_depends"
  done
  grep -qiE 'sdl|libgl|lua|secret|x11' <<<"$server_depends" && Fail "zorva-server depends on client libraries: $server_depends"
  for library in libsdl1.2 libsdl-image libsdl-mixer libgl1 libluabind libsecret libenet; do
    grep -q "$library" <<<"$client_depends" || Fail "zorva does not depend on $library: $client_depends"
  done
  # And apt on this machine resolves them (a simulation: nothing is installed).
  apt-get install -s --no-install-recommends "$server_deb" "$client_deb" >"$E2E_ARTEFACTS/apt.log" 2>&1 ||
    { cat "$E2E_ARTEFACTS/apt.log" >&2; Fail "apt cannot install the packages here"; }

  Step "the installed unit and desktop entry"
  desktop-file-validate "$root/usr/share/applications/zorva.desktop" || Fail "desktop-file-validate refuses the entry"
  # The units name /usr/bin/zorva-server and man:zorva-server(6): verified with the root's /usr
  # laid over the host's, in a mount namespace of its own; the template as the world "east".
  mkdir -p "$e2e_root/units"
  cp "$root/lib/systemd/system/zorva-server@.service" "$e2e_root/units/zorva-server@east.service"
  unshare --mount --propagation private bash -c '
    mount -t overlay overlay -o "lowerdir=$1/usr:/usr" /usr || exit 77
    exec systemd-analyze verify "$1/lib/systemd/system/zorva-server.service" "$2/zorva-server@east.service"' \
    _ "$root" "$e2e_root/units" \
    >"$E2E_ARTEFACTS/verify.log" 2>&1 || {
      status=$?
      ((status == 77)) && Skip "no overlay mount here for systemd-analyze verify"
      cat "$E2E_ARTEFACTS/verify.log" >&2; Fail "systemd-analyze verify refuses the unit"; }
  grep -q . "$E2E_ARTEFACTS/verify.log" && { cat "$E2E_ARTEFACTS/verify.log" >&2; Fail "systemd-analyze verify warns"; }
  unit=$root/lib/systemd/system/zorva-server.service
  for setting in DynamicUser=yes StateDirectory=zorva NoNewPrivileges=yes PrivateTmp=yes ProtectSystem=strict \
                 EnvironmentFile=-/etc/default/zorva-server; do
    grep -qx "$setting" "$unit" || Fail "the unit lacks $setting"
  done
  template=$root/lib/systemd/system/zorva-server@.service
  # Both units keep one world to its measured share and their exposure at 1.8 or below.
  for u in "$unit" "$e2e_root/units/zorva-server@east.service"; do
    for setting in MemoryMax=512M TasksMax=32 CPUQuota=300% ProtectProc=invisible ProcSubset=pid \
                   LogRateLimitIntervalSec=30s LogRateLimitBurst=5000; do
      grep -qx "$setting" "$u" || Fail "$(basename "$u") lacks $setting"
    done
    exposure=$(systemd-analyze security --offline=yes "$u" 2>&1 | sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
    [[ -n $exposure ]] || Fail "systemd-analyze security gave no exposure for $(basename "$u")"
    awk -v e="$exposure" 'BEGIN { exit !(e <= 1.8) }' || Fail "$(basename "$u") is exposed at $exposure, above 1.8"
  done
  for setting in Type=notify EnvironmentFile=/etc/zorva-server/%i.conf StateDirectory=zorva-%i \
                 LoadCredential=pgpass:/etc/zorva-server/%i.pgpass Environment=PGPASSFILE=%d/pgpass; do
    grep -qx "$setting" "$template" || Fail "the template unit lacks $setting"
  done

  Step "the maintainer scripts ask systemd for what a Debian service does"
  # Run as on a system under systemd, against stand-ins of systemctl, deb-systemd-invoke and
  # deb-systemd-helper that write down what they are asked.
  scripts=$e2e_root/scripts
  mkdir -p "$scripts/bin"
  dpkg-deb --ctrl-tarfile "$server_deb" | tar -x -C "$scripts" ./postinst ./prerm ./postrm
  # Nothing was installed or enabled before: the helper's questions are answered no.
  for tool in systemctl deb-systemd-invoke deb-systemd-helper; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\ncase "$*" in *was-enabled*|*debian-installed*) exit 1;; esac\n' \
      "$tool" "$scripts/asked" >"$scripts/bin/$tool"
    chmod +x "$scripts/bin/$tool"
  done
  # One world of the template unit, east, with its options file laid over the host's /etc.
  mkdir -p "$scripts/etc/zorva-server"
  echo 'ZORVA_SERVER_OPTIONS="--address 127.0.0.2"' >"$scripts/etc/zorva-server/east.conf"
  Asked() { # SCRIPT ARGUMENTS...: what the script asked for, one line each
    rm -f "$scripts/asked"
    unshare --mount --propagation private bash -c 'mount -t tmpfs tmpfs /run && mkdir -p /run/systemd/system &&
      mount -t overlay overlay -o "lowerdir=$1/etc:/etc" /etc &&
      PATH=$1/bin:$PATH exec env -u DPKG_ROOT "$1/$2" "${@:3}"' _ "$scripts" "$@" >/dev/null 2>&1 ||
      Fail "$1 $2 failed"
    cat "$scripts/asked" 2>/dev/null || true
  }
  asked=$(Asked postinst configure)
  grep -q 'daemon-reload' <<<"$asked" || Fail "a new installation does not reload the units: $asked"
  grep -qE 'deb-systemd-invoke (start|restart|try-restart)|helper enable' <<<"$asked" &&
    Fail "a new installation starts or enables the service: $asked"
  asked=$(Asked postinst configure 0.488+1-1)
  grep -q "deb-systemd-invoke try-restart zorva-server.service" <<<"$asked" ||
    Fail "an upgrade does not restart a running server: $asked"
  grep -q "deb-systemd-invoke try-restart zorva-server@east.service" <<<"$asked" ||
    Fail "an upgrade does not restart the worlds of the template unit: $asked"
  asked=$(Asked prerm upgrade 0.488+1-1)
  grep -q 'stop' <<<"$asked" && Fail "an upgrade stops the service before the new package is in: $asked"
  asked=$(Asked prerm remove)
  grep -q "deb-systemd-invoke stop zorva-server.service" <<<"$asked" || Fail "a removal does not stop the server: $asked"
  grep -q "deb-systemd-invoke stop zorva-server@east.service" <<<"$asked" || Fail "a removal does not stop the worlds: $asked"

  Step "the installed server and bots"
  Start_Display display
  Start_Keyring
  server_log=$E2E_ARTEFACTS/server.log
  for attempt in 1 2 3 4 5; do
    server_address=127.$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1)).1
    # No --data-dir: the installed server finds its maps in /usr/share/zorva-server of its root.
    : >"$server_log" # an earlier run's log is no sign of this server
    "$root/usr/bin/zorva-server" --address "$server_address" --database "$e2e_root/zorva.db" >"$server_log" 2>&1 &
    server_pid=$!
    Wait_For 15 grep -qs 'listening on' "$server_log" && break
    kill -KILL "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  done
  [[ -n "$server_pid" ]] || Fail "the installed zorva-server did not start: $(tail -n 3 "$server_log")"
  e2e_pids+=("$server_pid")
  Say "installed server listening on $server_address port 50000"
  bot_log=$E2E_ARTEFACTS/bots.log
  "$root/usr/bin/zorva-bot" --host "$server_address" --count 2 --prefix pkgbot --seconds 120 >"$bot_log" 2>&1 &
  bot_pid=$!
  e2e_pids+=("$bot_pid")
  Wait_For 60 grep -qs '2 of 2 bots in the world' "$bot_log" || Fail "the installed bots did not enter the world"

  Step "the installed launcher to the main menu"
  "$root/usr/bin/zorva" --help | grep -q -- '--server' || Fail "the launcher's --help does not tell --server"
  ZORVA_DATA=$root/usr/share/zorva
  folder=$XDG_DATA_HOME/zorva/client
  (DISPLAY=$display exec "$root/usr/bin/zorva" --server "$server_address") >>"$E2E_ARTEFACTS/one-stdout.txt" 2>&1 &
  client_pid[one]=$!
  e2e_pids+=($!)
  client_display[one]=$display
  client_dir[one]=$folder
  client_window[one]=$(DISPLAY=$display Game_Window 20) || Fail "the launcher opened no client window"
  Pointer one 790 590
  Wait_For_Screen one main-menu 20 "no main menu (logo and its three buttons)" Main_Menu_Shown
  [[ $(readlink "$folder/cityA.map") == "$root/usr/share/zorva/cityA.map" ]] ||
    Fail "the working folder does not link the installed data"
  grep -q "SERVER_TO_CONNECT: $server_address\$" "$folder/config.cfg" || Fail "config.cfg does not name $server_address"
  [[ $(stat -c %a "$XDG_DATA_HOME/zorva") == 700 ]] || Fail "$XDG_DATA_HOME/zorva is not private"
  Quit_Client one

  Step "SIGTERM stops the server, saving everyone"
  kill -TERM "$server_pid"
  wait "$server_pid" || Fail "zorva-server ended with status $? on SIGTERM"
  grep -q 'stopping: saving 2 players' "$server_log" && grep -q 'INFO  stopped$' "$server_log" ||
    Fail "the server's log does not tell a clean stop saving both bots"
  Wait_For 10 grep -qs 'every bot has gone' "$bot_log" || Fail "the bots did not notice the server going"

  Step "an upgrade over itself with the server running: restarted, data and options kept"
  state=$root/var/lib/private/zorva
  mkdir -p "$state" && chmod 0700 "$state" && ln -sfn private/zorva "$root/var/lib/zorva"
  echo 'ZORVA_SERVER_MOTD="Kept over the upgrade."' >>"$root/etc/default/zorva-server"
  mkdir -p "$root/etc/zorva-server" "$root/var/lib/private/zorva-east"
  echo 'ZORVA_SERVER_OPTIONS="--address 127.0.0.2"' >"$root/etc/zorva-server/east.conf"
  Start_Installed() { # as the unit runs it: its database, its options file
    # Emptied here, not by the background start's own redirection, which may come after the wait
    # below has already read the stopped server's 'listening on'.
    : >"$server_log"
    ( source "$root/etc/default/zorva-server"
      exec "$root/usr/bin/zorva-server" --database "$root/var/lib/zorva/zorva.db" --address "$server_address" \
        --control-socket "$e2e_root/control" "--motd=$ZORVA_SERVER_MOTD" ) >"$server_log" 2>&1 &
    server_pid=$!
    e2e_pids+=("$server_pid")
    Wait_For 15 grep -qs 'listening on' "$server_log" || Fail "the installed server did not start: $(tail -n 3 "$server_log")"
  }
  Start_Installed
  "$root/usr/bin/zorva-bot" --host "$server_address" --count 1 --prefix keeper --seconds 5 >"$bot_log" 2>&1 ||
    Fail "the installed bot did not play: $(tail -n 3 "$bot_log")"
  Dpkg -i "$server_deb" >"$E2E_ARTEFACTS/upgrade.log" 2>&1 || { cat "$E2E_ARTEFACTS/upgrade.log" >&2; Fail "dpkg did not upgrade"; }
  "$root/usr/bin/zorva-server-ctl" --socket "$e2e_root/control" who >/dev/null ||
    Fail "the server did not run on through the upgrade"
  # What the upgrade's postinst asked systemd for (above): a restart, here by hand.
  kill -TERM "$server_pid" && wait "$server_pid" || Fail "the server did not stop cleanly for its restart"
  Start_Installed
  grep -q '(1 accounts)' "$server_log" || Fail "the restarted server lost its accounts: $(grep 'listening on' "$server_log")"
  "$root/usr/bin/zorva-server-ctl" --socket "$e2e_root/control" status | grep -q '"motd":"Kept over the upgrade."' ||
    Fail "the upgrade did not keep the options in /etc/default/zorva-server"
  [[ -f "$root/etc/zorva-server/east.conf" ]] || Fail "the upgrade removed a world's options file"
  kill -TERM "$server_pid" && wait "$server_pid" || Fail "the restarted server did not stop cleanly"

  Step "removal keeps the data and options, purge removes both"
  Dpkg -r zorva-server >"$E2E_ARTEFACTS/remove.log" 2>&1 || { cat "$E2E_ARTEFACTS/remove.log" >&2; Fail "dpkg did not remove"; }
  [[ ! -e "$root/usr/bin/zorva-server" ]] || Fail "the removal left the program"
  [[ -f "$state/zorva.db" && -f "$root/etc/default/zorva-server" ]] || Fail "the removal took the data or the options"
  Dpkg -P zorva-server >"$E2E_ARTEFACTS/purge.log" 2>&1 || { cat "$E2E_ARTEFACTS/purge.log" >&2; Fail "dpkg did not purge"; }
  for gone in /var/lib/zorva /var/lib/private/zorva /var/lib/private/zorva-east /etc/default/zorva-server; do
    [[ ! -e "$root$gone" && ! -L "$root$gone" ]] || Fail "the purge left $gone"
  done
  Say "passed"
  ;;
*)
  echo "usage: packages_test.sh build BUILD_DIR DEBS | lintian DEBS | install DEBS" >&2; exit 2 ;;
esac
