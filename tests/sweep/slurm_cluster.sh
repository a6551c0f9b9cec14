#!/usr/bin/env bash
# bugsweep slurm on a real one-node Slurm cluster, started here: munged,
# slurmctld and slurmd with their keys, sockets, state and logs in the scratch
# folder, stopped by their process ids at the end. A small sweep goes through
# the cluster as a job array of three shards and a merge job; the merged
# database must equal the database of the same sweep run on this machine.
# Skipped (status 77) where the daemons cannot start: not root, or Slurm and
# munge not installed.
# Usage: slurm_cluster.sh BIN_DIR EXAMPLES_DIR SCRATCH_DIR
set -euo pipefail
bin=$(realpath "$1")
examples=$(realpath "$2")
scratch=$3

skip() {
  echo "SKIPPED: $*" >&2
  exit 77
}

[ "$(id -u)" -eq 0 ] || skip "the one-node Slurm cluster needs root"
for tool in munged slurmctld slurmd sbatch squeue scancel sinfo sqlite3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (slurm-wlm, munge, sqlite3)"
done

rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"
mkdir -p munge state spool
chmod 700 munge

pids=()
jobs_submitted=()
stop_cluster() {
  if ((${#jobs_submitted[@]})); then scancel "${jobs_submitted[@]}" 2>/dev/null || true; fi
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_cluster EXIT

show_logs() {
  for log in slurmctld.log slurmd.log munge/munged.log results.sqlite.slurm/*.log; do
    [ -f "$log" ] && { echo "--- $log" >&2; tail -n 30 "$log" >&2; }
  done
  return 0
}

# Two free TCP ports for the daemons.
free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 20000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
  skip "no free port found"
}
controller_port=$(free_port)
node_port=$(free_port)
[ "$controller_port" != "$node_port" ] || node_port=$((controller_port + 1))

head -c 1024 /dev/urandom >munge/munge.key
chmod 400 munge/munge.key
munged --foreground --force --key-file="$PWD/munge/munge.key" --socket="$PWD/munge/socket" \
  --pid-file="$PWD/munge/munged.pid" --log-file="$PWD/munge/munged.log" \
  --seed-file="$PWD/munge/seed" >munge/munged.out 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do [ -S munge/socket ] && break; sleep 0.1; done
[ -S munge/socket ] || { show_logs; skip "munged did not start"; }

node=$(hostname -s)
cat >slurm.conf <<CONF
ClusterName=bugsweep
SlurmctldHost=$node
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$PWD/munge/socket
CredType=cred/munge
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
MpiDefault=none
SlurmctldPort=$controller_port
SlurmdPort=$node_port
StateSaveLocation=$PWD/state
SlurmdSpoolDir=$PWD/spool
SlurmctldPidFile=$PWD/slurmctld.pid
SlurmdPidFile=$PWD/slurmd.pid
SlurmctldLogFile=$PWD/slurmctld.log
SlurmdLogFile=$PWD/slurmd.log
ReturnToService=2
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MailProg=/bin/true
NodeName=$node CPUs=$(nproc) State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$PWD/slurm.conf

slurmctld -D -i -f "$SLURM_CONF" >slurmctld.out 2>&1 &
pids+=($!)
slurmd -D -f "$SLURM_CONF" >slurmd.out 2>&1 &
pids+=($!)
idle=0
for _ in $(seq 1 100); do
  if [ "$(sinfo -h -N -o %t 2>/dev/null)" = "idle" ]; then
    idle=1
    break
  fi
  sleep 0.2
done
((idle)) || { show_logs; skip "the one-node cluster did not come up"; }

cp "$examples/walker.nrn" "$examples/walker.env" .
cat >sweep.toml <<'TOML'
network = "walker.nrn"
environment = "walker.env"
seconds = 2
seed = 5
trials = 4
[vary]
"iext.CMD" = { from = 1, to = 4, steps = 4 }
"PL1.Gmem" = [0.05, 0.2]
TOML

"$bin/bugsweep" sweep.toml --db local.sqlite --threads 2 >/dev/null
submitted=$("$bin/bugsweep" slurm sweep.toml --shards 3 --db results.sqlite)
echo "$submitted"
read -r array merge < <(sed -E 's/.*job array ([0-9]+).*merge job ([0-9]+).*/\1 \2/' <<<"$submitted")
jobs_submitted=("$array" "$merge")

for _ in $(seq 1 600); do
  [ -z "$(squeue -h -j "$array,$merge" 2>/dev/null)" ] && break
  sleep 0.2
done
if [ -n "$(squeue -h -j "$array,$merge" 2>/dev/null)" ]; then
  squeue >&2
  show_logs
  echo "FAIL: the jobs did not end within two minutes" >&2
  exit 1
fi
jobs_submitted=()

for k in 1 2 3; do
  [ -f "results.sqlite.slurm/shard-$k.sqlite" ] || { show_logs; echo "FAIL: shard $k wrote no database" >&2; exit 1; }
done
[ -f results.sqlite ] || { show_logs; echo "FAIL: the merge job wrote no database" >&2; exit 1; }
if ! diff <(sqlite3 local.sqlite .dump) <(sqlite3 results.sqlite .dump) >dump.diff; then
  head -n 20 dump.diff >&2
  echo "FAIL: the merged database differs from the local run's" >&2
  exit 1
fi
rows=$(sqlite3 results.sqlite "SELECT count(*) FROM trials")
[ "$rows" -eq 16 ] || { echo "FAIL: $rows trials merged, not 16" >&2; exit 1; }
echo "the merged database of 3 shards through Slurm equals the local run's ($rows trials)"
