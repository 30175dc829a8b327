"""The Dask recipe of docs/scale.md on a real cluster: two worker processes on this machine chart 20,000
requests, and the result is ziwei.frame's in one process, row for row."""

import time

import dask.dataframe as dd
import pandas as pd
from distributed import Client, LocalCluster, get_task_stream

import ziwei
from random_requests import natal_requests, random_requests

SHUTDOWN_SECONDS = 60


def test_a_local_cluster_charts_as_one_process(tmp_path):
    requests = pd.DataFrame.from_records(natal_requests(19_800, seed=20) + random_requests(200, seed=21))
    requests.insert(0, "id", [f"r{i}" for i in range(len(requests))])
    expected = ziwei.frame(requests)

    cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                           dashboard_address=None, local_directory=str(tmp_path))
    client = Client(cluster)
    try:
        assert len(cluster.workers) == 2
        started = time.monotonic()
        charts = dd.from_pandas(requests, npartitions=8).map_partitions(ziwei.frame, meta=ziwei.frame(requests[:0]))
        with get_task_stream(client) as tasks:
            result = charts.compute()
        print(f"\n20,000 requests on 2 worker processes: {time.monotonic() - started:.2f} s")
        # Both workers took part.
        assert len({task["worker"] for task in tasks.data}) == 2
    finally:
        stopping = time.monotonic()
        client.close(timeout=SHUTDOWN_SECONDS)
        cluster.close(timeout=SHUTDOWN_SECONDS)
        stopped = time.monotonic() - stopping
    print(f"cluster shut down in {stopped:.2f} s")
    assert stopped < SHUTDOWN_SECONDS
    assert cluster.status.name == "closed"

    assert len(result) == 20_000 and result["error"].notna().sum() == expected["error"].notna().sum()
    # Each partition lists the names it met; the values are the same row for row.
    pd.testing.assert_frame_equal(result, expected, check_categorical=False)
