"""The rows of scripts/bench about fairness under load: how many players at their budgets one world
holds with its bystanders unharmed (crowd_capacity_bench), and a fresh player's login while
fourteen connections log in over and over (fresh_login_bench).
    fair_load_rows.py RESULTS_FOLDER ROWS"""
import json
import pathlib
import sys

results, rows = pathlib.Path(sys.argv[1]), sys.argv[2].split(",")


def runs(name):
    """The runs of one results file by name: a median's aggregate, or a single run."""
    path = results / f"{name}.json"
    if not path.exists():
        return {}
    found = {}
    for b in json.loads(path.read_text())["benchmarks"]:
        single = b.get("run_type") == "iteration" and b.get("repetitions", 1) <= 1
        if b.get("aggregate_name") == "median" or single:
            found[b["run_name"]] = b
    return found


def not_measured(b):
    return b.get("label") or "cannot measure in some repetitions" if b.get("cannot_measure") else None


if "capacity" in rows:
    b = runs("capacity").get("Crowd_Capacity/iterations:1/real_time")
    label = "players at their budgets one world holds"
    if b is None or not_measured(b):
        print(f"{label:<52} {not_measured(b) if b else 'missing'}")
    else:
        held, tried = int(b["players_held"]), int(b["largest_tried"])
        shown = f">= {held}" if held == tried else str(held)
        print(f"{label:<52} {shown:>12}   (no floor in this row; bystanders unharmed: both stay and hear"
              f" every step of the other, {b['watched_seconds']:.0f} s a crowd)")
        for players in range(50, tried + 1, 50):
            n = f"n{players}_"
            if n + "server_cpu_percent" not in b:  # below the first crowd tried
                continue
            if b.get(n + "dropped_coming_in"):
                print(f"{f'  {players} players':<52} {int(b[n + 'bystanders_dropped'])} bystanders dropped while the crowd"
                      f" came in ({int(b[n + 'server_socket_drops_coming_in'])} datagrams the server's socket dropped)")
                continue
            print(f"{f'  {players} players: server CPU, bystanders relay p99':<52} {b[n + 'server_cpu_percent']:>10.1f} %"
                  f" {b[n + 'relay_ms_p99']:>9.1f} ms  ({int(b[n + 'steps_unheard'])} steps unheard,"
                  f" {int(b[n + 'bystanders_dropped'])} bystanders dropped; the server's socket dropped"
                  f" {int(b[n + 'server_socket_drops_coming_in'])} datagrams coming in,"
                  f" {int(b[n + 'server_socket_drops_playing'])} playing)")

if "logins" in rows:
    found = runs("logins")
    figure = found.get("Fresh_Login/beside_repeaters/iterations:20/manual_time")
    floor = found.get("Fresh_Login/alone/iterations:20/manual_time")
    label = "fresh login beside 14 repeating vs alone"
    why = (figure and not_measured(figure)) or (floor and not_measured(floor))
    if why or not figure or not floor:
        print(f"{label:<52} {why or 'missing'}")
    else:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
        f = figure["real_time"] * scale[figure["time_unit"]]
        base = floor["real_time"] * scale[floor["time_unit"]]
        print(f"{label:<52} {f:>9.3f} ms {base:>9.3f} ms {f / base:>8.2f}x  goal <= 200 ms:"
              f" {'met' if f <= 200 else 'NOT MET'}  ({int(figure.get('repeaters_checked', -1))} repeaters' logins checked)")
