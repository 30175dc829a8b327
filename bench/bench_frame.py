#!/usr/bin/env python3
"""Charts into a data frame against the command line's batch, side by side in one run.

The same natal requests (random births by date and period) go to ziwei.frame on 1 and 2 threads and, as
batch lines, to `ziwei-cli chart --batch FILE --jobs N` with its output to /dev/null. Each is timed whole
(the frame with building its pandas columns, the batch as a process), best of --repeat runs; the runs of the
frame on 1 and on 2 threads take turns, so that a change in the machine's other work falls on both. It prints the
frame's speed-up on 2 threads and that as a fraction of linear (2 times), and the load before and after. With
--dask the Dask recipe of docs/scale.md also runs on a local cluster of two worker processes.

    PYTHONPATH=build/python /usr/bin/python3 bench/bench_frame.py build/cli/ziwei-cli [--requests 100000]
"""

import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time

import numpy as np
import pandas as pd

import ziwei


def natal_requests(count: int, seed: int) -> pd.DataFrame:
    rng = np.random.default_rng(seed)
    years, months, days = rng.integers(1900, 2041, count), rng.integers(1, 13, count), rng.integers(1, 29, count)
    births = [f"{y}-{m}-{d}" for y, m, d in zip(years, months, days)]
    hours = np.array(list("子丑寅卯辰巳午未申酉戌亥"), dtype=object)[rng.integers(0, 12, count)]
    genders = np.array(["male", "female"], dtype=object)[rng.integers(0, 2, count)]
    return pd.DataFrame({"birth": births, "hour": hours, "gender": genders})


def cpu_seconds() -> float:
    """The processor time of this process and of its finished children."""
    own, children = resource.getrusage(resource.RUSAGE_SELF), resource.getrusage(resource.RUSAGE_CHILDREN)
    return own.ru_utime + own.ru_stime + children.ru_utime + children.ru_stime


def timed(run) -> tuple[float, float]:
    """The wall time of one run, and its processor time: on a machine shared with other work the processor
    time shows the work itself."""
    started, cpu = time.perf_counter(), cpu_seconds()
    run()
    return time.perf_counter() - started, cpu_seconds() - cpu


def best_of(repeat: int, runs: dict) -> dict:
    """For each named run, the time of its fastest of `repeat` runs, the runs taking turns."""
    best = {}
    for _ in range(repeat):
        for name, run in runs.items():
            wall, cpu = timed(run)
            if name not in best or wall < best[name][0]:
                best[name] = (wall, cpu)
    return best


def run_dask(requests: pd.DataFrame) -> float:
    import dask.dataframe as dd
    from distributed import Client, LocalCluster

    with tempfile.TemporaryDirectory() as scratch:
        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                          dashboard_address=None, local_directory=scratch) as cluster, Client(cluster):
            charts = dd.from_pandas(requests, npartitions=8).map_partitions(ziwei.frame,
                                                                            meta=ziwei.frame(requests[:0]))
            started = time.perf_counter()
            result = charts.compute()
            elapsed = time.perf_counter() - started
    assert len(result) == len(requests)
    return elapsed


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cli", help="the ziwei-cli to compare with")
    parser.add_argument("--requests", type=int, default=100_000)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--dask", action="store_true", help="also time the Dask recipe on 2 local worker processes")
    args = parser.parse_args()

    load_before = os.getloadavg()[0]
    requests = natal_requests(args.requests, seed=38)
    frame = ziwei.frame(requests)
    assert frame["error"].isna().all()
    results = {}
    with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8") as lines:
        for birth, hour, gender in requests.itertuples(index=False):
            lines.write(f"--birth {birth} --hour {hour} --gender {gender}\n")
        lines.flush()
        def batch(jobs: int):
            subprocess.run([args.cli, "chart", "--batch", lines.name, "--jobs", str(jobs)],
                           stdout=subprocess.DEVNULL, check=True)
        results.update(best_of(args.repeat, {f"ziwei-cli chart --batch --jobs {jobs} > /dev/null":
                                             lambda jobs=jobs: batch(jobs) for jobs in (1, 2)}))
    results.update(best_of(args.repeat, {f"ziwei.frame(threads={threads})":
                                         lambda t=threads: ziwei.frame(requests, threads=t) for threads in (1, 2)}))

    print(f"{args.requests:,} natal requests, best of {args.repeat}, {os.cpu_count()} processors, "
          f"load {load_before:.1f} before and {os.getloadavg()[0]:.1f} after")
    print(f"  {'':45s} {'wall':>9s} {'':10s} {'processor':>11s}")
    for name, (wall, cpu) in results.items():
        print(f"  {name:45s} {wall:7.3f} s {wall / args.requests * 1e6:6.2f} us {cpu:7.3f} s {cpu / args.requests * 1e6:6.2f} us")
    (one, one_cpu), (two, two_cpu) = results["ziwei.frame(threads=1)"], results["ziwei.frame(threads=2)"]
    batch, batch_cpu = results["ziwei-cli chart --batch --jobs 1 > /dev/null"]
    print(f"  frame on 1 thread: {batch / one:.2f} times the batch's speed on 1 job "
          f"({batch_cpu / one_cpu:.2f} times in processor time)")
    print(f"  frame on 2 threads: {one / two:.2f} times 1 thread ({one / two / 2:.0%} of linear), "
          f"{two_cpu / one_cpu:.2f} times its processor time")
    if args.dask:
        dask_requests = requests.iloc[:20_000]
        print(f"  Dask, 20,000 requests on 2 local worker processes: {run_dask(dask_requests):.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
