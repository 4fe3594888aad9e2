#!/usr/bin/env bash
# The simulation's reference runs: the acceptance flights (holding a point and laps of the
# side-30 square, seeds 0 to 7, 120 s each), a ten-generation genetic run (seed 1), the default
# twiddle run (seed 0) and the default exploration (8 x 8, seed 1). Their files are
# byte-identical from build to build (Debug, Release, g++ and clang); a change that moves them
# must say why.
#
#   tests/sim/baselines.sh DRONESIM OUTDIR           runs them, prints "sha256  file" lines
#   tests/sim/baselines.sh DRONESIM OUTDIR --check   compares with tests/sim/baselines.sha256
#   tests/sim/baselines.sh DRONESIM OUTDIR --record  rewrites tests/sim/baselines.sha256
#   tests/sim/baselines.sh DRONESIM OUTDIR --quick   checks the two flights of seed 0 only (the
#                                                    test suite's quick check)
set -euo pipefail
dronesim=$(realpath "$1")
out=$2
mode=${3:-}
record="$(cd "$(dirname "$0")" && pwd)/baselines.sha256"

rm -rf "$out"
mkdir -p "$out"
cd "$out"
if [ "$mode" = --quick ]; then
  "$dronesim" fly --quiet --route point --seconds 120 --seed 0 --out point-0.csv >/dev/null
  "$dronesim" fly --quiet --route square --side 30 --seconds 120 --seed 0 --out square-0.csv >/dev/null
  sha256sum point-0.csv square-0.csv >hashes
  if grep -E '  (point|square)-0\.csv$' "$record" | diff -u - hashes; then
    echo "baselines: the flights of seed 0 as recorded"
    exit 0
  fi
  echo "baselines: the flights of seed 0 differ from $record (above: - recorded, + now)" >&2
  exit 1
fi
for seed in 0 1 2 3 4 5 6 7; do
  "$dronesim" fly --quiet --route point --seconds 120 --seed "$seed" --out "point-$seed.csv" >/dev/null
  "$dronesim" fly --quiet --route square --side 30 --seconds 120 --seed "$seed" --out "square-$seed.csv" >/dev/null
done
"$dronesim" ga --generations 10 --seed 1 --out ga >/dev/null 2>&1
"$dronesim" twiddle --experiments 50 --seed 0 --out twiddle >/dev/null 2>&1
# The summary holds wall-clock times; the map and the table do not.
"$dronesim" explore --quiet --size 8 --seed 1 --out explore >/dev/null || true
rm -f explore/summary.json

find . -type f ! -path ./hashes | LC_ALL=C sort | sed 's|^\./||' | while IFS= read -r f; do sha256sum "$f"; done >hashes
case "$mode" in
  --check)
    if diff -u "$record" hashes; then
      echo "baselines: $(wc -l <hashes) files as recorded"
    else
      echo "baselines: the files differ from $record (above: - recorded, + now)" >&2
      exit 1
    fi
    ;;
  --record) cp hashes "$record" && echo "baselines: recorded $(wc -l <hashes) files in $record" ;;
  *) cat hashes ;;
esac
