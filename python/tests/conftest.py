"""What every test of the module shares: ziwei-cli's answers to the same requests, and a run that fails when a
test is skipped (the module, pandas and Dask are all expected to be there)."""

import json
import os
import shlex
import subprocess

import pytest

FLAGS = {"lunar", "leap", "target_lunar", "target_leap"}


def cli_line(options: dict) -> str:
    """The batch line of a request given as keywords, written as a person would type the options."""
    words = []
    for key, value in options.items():
        option = "--" + key.replace("_", "-")
        if key in FLAGS:
            if value:
                words.append(option)
        elif value is not None:
            words += [option, shlex.quote(str(value))]
    return " ".join(words)


@pytest.fixture(scope="session")
def cli_path() -> str:
    path = os.environ.get("ZIWEI_CLI")
    assert path and os.access(path, os.X_OK), "ZIWEI_CLI names the ziwei-cli to compare with"
    return path


@pytest.fixture(scope="session")
def cli_batch(cli_path):
    """ziwei-cli's answer to each request, as a batch of one line per request in one run."""

    def answers(requests: list[dict]) -> list[dict]:
        lines = "".join(cli_line(options) + "\n" for options in requests)
        run = subprocess.run([cli_path, "chart", "--batch", "-", "--jobs", "1"], input=lines.encode(),
                             capture_output=True, check=False)
        assert run.returncode in (0, 2), run.stderr.decode()
        documents = [json.loads(line) for line in run.stdout.decode().splitlines()]
        assert len(documents) == len(requests)
        return documents

    return answers


_skipped = []


def pytest_runtest_logreport(report):
    if report.skipped:
        _skipped.append(report.nodeid)


def pytest_sessionfinish(session, exitstatus):
    if _skipped and session.exitstatus == 0:
        session.exitstatus = 1
        print("\nskipped tests fail the run:", ", ".join(_skipped))
