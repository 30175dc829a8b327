"""ziwei.frame: columns that say what the command line's JSON says, refusals that name their row and column,
and the same frame on any number of threads."""

import pandas as pd
import pytest

import ziwei
from random_requests import random_requests

BRANCHES = "子丑寅卯辰巳午未申酉戌亥"
ELEMENTS = {2: "水", 3: "木", 4: "金", 5: "土", 6: "火"}
# The four kinds as the wide frame's columns name them, whatever the chart's script.
KINDS = {"祿": "祿", "權": "權", "科": "科", "忌": "忌", "禄": "祿", "权": "權"}


def expected_row(document: dict) -> dict:
    """The wide frame's row of a chart, read from its JSON document."""
    birth, values, palaces = document["request"]["birth"], document["chart"], document["palaces"]
    lunar = birth["lunar"]
    row = {"error": None, "gregorian": birth["gregorian"], "lunar_year": lunar["year"], "lunar_month": lunar["month"],
           "leap": lunar.get("leap", False), "lunar_day": lunar["day"], "hour": birth["hour"],
           "year_pillar": birth["yearPillar"], "month_pillar": birth["monthPillar"],
           "day_pillar": birth["dayPillar"], "hour_pillar": birth["hourPillar"], "bureau": values["bureau"],
           "bureau_element": ELEMENTS[values["bureau"]], "life_lord": values.get("lifeLord", {}).get("name"),
           "body_lord": values.get("bodyLord", {}).get("name"), "life_palace": values["lifePalace"],
           "body_palace": values["bodyPalace"]}
    for branch, palace in palaces.items():
        row[f"{branch}_name"] = palace["names"]["natal"]
        row[f"{branch}_main"] = " ".join(star["name"] for star in palace["stars"].get("main", []))
    row["life_main"] = row[f"{values['lifePalace']}_main"]
    for kind in "祿權科忌":
        row[f"{kind}_star"] = row[f"{kind}_palace"] = None
    for branch, palace in palaces.items():
        for stars in palace["stars"].values():
            for star in stars:
                for t in star.get("transforms", []):
                    if t["layer"] == "natal":
                        row[f"{KINDS[t['kind']]}_star"], row[f"{KINDS[t['kind']]}_palace"] = star["name"], branch
    return row


def expected_long_rows(document: dict) -> list[tuple]:
    """The long frame's rows of a chart: each star of each palace, in the document's order."""
    return [(branch, palace["names"]["natal"], key, star["name"], star.get("mark", ""),
             " ".join(f"{t['layer']}:{t['kind']}" for t in star.get("transforms", [])))
            for branch, palace in document["palaces"].items()
            for key, stars in palace["stars"].items() for star in stars]


def plain(value):
    """A frame's value as the JSON gives it: None for a missing one, a date as YYYY-MM-DD."""
    if pd.isna(value):
        return None
    if isinstance(value, pd.Timestamp):
        return value.strftime("%Y-%m-%d")
    return value


@pytest.fixture(scope="module")
def requests_and_answers(cli_batch):
    # The chart's structure alone: a frame holds no texts, and the documents are smaller.
    requests = [{**options, "fields": "chart"} for options in random_requests(300, seed=1938)]
    return pd.DataFrame.from_records(requests), cli_batch(requests)


def test_wide_columns_say_what_the_json_says(requests_and_answers):
    requests, answers = requests_and_answers
    frame = ziwei.frame(requests)
    assert list(frame.index) == list(requests.index)
    assert frame.columns[:3].tolist() == ["error", "gregorian", "lunar_year"]
    for i, answer in enumerate(answers):
        row = {key: plain(value) for key, value in frame.iloc[i].items()}
        if "error" in answer:
            assert row["error"].startswith(f"row {i}") and row["error"].endswith(": " + answer["error"])
            assert all(value is None for key, value in row.items() if key != "error"), row
        else:
            assert row == expected_row(answer), requests.iloc[i].dropna().to_dict()
    for column in ["year_pillar", "life_palace", "子_name", "子_main", "祿_star", "life_lord"]:
        assert frame[column].dtype == "category"
    assert frame["lunar_year"].dtype == "Int16" and frame["leap"].dtype == "boolean"


def test_long_rows_are_the_stars_of_the_json(requests_and_answers):
    requests, answers = requests_and_answers
    frame = ziwei.frame(requests, long=True)
    by_request = {label: rows for label, rows in frame.groupby(level=0, sort=False)}
    for i, answer in enumerate(answers):
        rows = by_request[i]
        if "error" in answer:
            assert len(rows) == 1 and rows["error"].iloc[0].endswith(answer["error"]) and pd.isna(rows["star"].iloc[0])
            continue
        got = [tuple(r) for r in rows[["branch", "palace", "list", "star", "mark", "transforms"]].itertuples(
            index=False)]
        assert got == expected_long_rows(answer)
        assert rows["error"].isna().all()


def test_threads_give_the_same_frame(requests_and_answers):
    requests, _ = requests_and_answers
    for long in (False, True):
        one = ziwei.frame(requests, long=long)
        for threads in (2, 7):
            pd.testing.assert_frame_equal(ziwei.frame(requests, threads=threads, long=long), one)


def test_a_refused_row_names_its_row_and_column(cli_batch):
    good = {"birth": "1984-2-2", "hour": "子", "gender": "m"}
    cases = [  # label, request, the column at fault
        ("a", {**good, "birth": "1984-02-30"}, "birth"),
        ("b", {**good, "hour": "8"}, "hour"),
        ("c", {"birth": "1984-2-2", "hour": "子"}, "gender"),
        ("d", {**good, "type": "year", "target": "1800"}, "target"),
        ("e", {**good, "late_zi": "bogus"}, "late_zi"),
        ("f", {"birth": "1984-2-2", "clock": "12:00", "gender": "m"}, "clock"),
        ("g", {**good, "type": "hour", "target": "2020-1-1", "target_hour_item": 14}, "target_hour_item"),
        ("ok", good, None),
    ]
    requests = pd.DataFrame.from_records([r for _, r, _ in cases], index=[label for label, _, _ in cases])
    frame = ziwei.frame(requests, threads=2)
    answers = cli_batch([r for _, r, _ in cases])
    for (label, _, column), answer in zip(cases, answers):
        if column is None:
            assert frame.loc[label, "error"] is None and frame.loc[label, "life_palace"] == answer["chart"]["lifePalace"]
        else:
            assert frame.loc[label, "error"] == f"row {label!r}, column {column}: {answer['error']}"
            assert pd.isna(frame.loc[label, "life_palace"]) and pd.isna(frame.loc[label, "gregorian"])


def test_values_the_module_reads_itself():
    frame = ziwei.frame([
        {"id": 7, "birth": "1984-2-2", "hour": "子", "gender": "m", "lunar": "yes"},
        {"id": 8, "birth": "1984-2-2", "hour": "子", "gender": "m", "lunar": False},
        {"id": 9, "birth": "1984-2-2", "hour_item": 1.0, "gender": "m"},  # a float of a column with gaps
    ])
    assert frame["id"].tolist() == [7, 8, 9]
    assert frame["error"][0] == "row 0, column lunar: lunar takes True or False, not 'yes'"
    assert frame["error"][1] is None and frame["error"][2] is None
    assert frame.loc[1].drop(["id", "hour"]).equals(frame.loc[2].drop(["id", "hour"]))


def test_ids_and_index_follow_the_requests_into_the_long_frame():
    requests = pd.DataFrame({"id": ["x", "y"], "birth": ["1984-2-2", "1990-13-1"], "hour": ["子", "午"],
                             "gender": ["m", "f"]}, index=[10, 20])
    frame = ziwei.frame(requests, long=True)
    assert set(frame.loc[10, "id"]) == {"x"} and len(frame.loc[10]) > 100
    assert frame.loc[[20], "id"].tolist() == ["y"] and frame.loc[[20], "error"].iloc[0].startswith("row 20, column birth:")


def test_an_empty_table_gives_the_columns():
    empty = ziwei.frame(pd.DataFrame(columns=["birth", "hour", "gender"]))
    full = ziwei.frame([{"birth": "1984-2-2", "hour": "子", "gender": "m"}])
    assert len(empty) == 0 and empty.columns.tolist() == full.columns.tolist()
    assert [t.name for t in empty.dtypes] == [t.name for t in full.dtypes]


def test_tables_that_are_not_requests():
    with pytest.raises(ziwei.Error, match="column 'bogus' is not a request option"):
        ziwei.frame([{"birth": "1984-2-2", "hour": "子", "gender": "m", "bogus": 1}])
    with pytest.raises(ziwei.Error, match="column 'format' is not a request option: a Chart gives"):
        ziwei.frame([{"birth": "1984-2-2", "hour": "子", "gender": "m", "format": "json"}])
    with pytest.raises(ValueError, match="threads must be a whole number 1 or more"):
        ziwei.frame([], threads=0)


def test_a_frame_keeps_its_values_while_others_are_built():
    # Enough rows for the columns' memory to come in huge pages, and a refused row among them.
    requests = pd.DataFrame({"birth": [f"{1900 + i % 140}-{1 + i % 12}-{1 + i % 28}" for i in range(12_000)],
                             "hour": [BRANCHES[i % 12] for i in range(12_000)], "gender": "f"})
    requests.loc[5, "birth"] = "1984-02-30"
    frame = ziwei.frame(requests, threads=2)
    kept = frame.copy(deep=True)
    for long in (False, True, False):
        ziwei.frame(requests, threads=2, long=long)
    pd.testing.assert_frame_equal(frame, kept)
    assert frame["leap"].isna().tolist() == [i == 5 for i in range(12_000)]
