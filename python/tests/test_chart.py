"""ziwei.chart: the same document, text and refusals as ziwei-cli for the same options."""

import datetime
import shlex
import subprocess

import numpy as np
import pytest

import ziwei
from conftest import cli_line
from random_requests import random_requests


def test_documents_and_refusals_equal_the_command_lines(cli_batch):
    requests = random_requests(400, seed=38)
    kinds = {(r.get("plate", "heaven"), r.get("type", "natal"), "clock" in r, "target_clock" in r) for r in requests}
    assert len(kinds) >= 10, kinds  # every type, plates and clock times are among them
    refused = 0
    for options, answer in zip(requests, cli_batch(requests)):
        if "error" in answer:
            refused += 1
            with pytest.raises(ziwei.Error) as raised:
                ziwei.chart(**options)
            assert str(raised.value) == answer["error"], options
        else:
            assert ziwei.chart(**options).to_dict() == answer, options
    assert 0 < refused < len(requests) // 4


@pytest.mark.parametrize("options", [
    {"birth": "1984-02-02", "hour": "辰", "gender": "female", "type": "year", "target": "2026"},
    {"birth": "2023-2-1", "lunar": True, "leap": True, "hour": "夜子", "gender": "m", "script": "simplified"},
    {"birth": "1988-07-10", "clock": "12:30", "place": "北京", "gender": "f", "type": "hour", "target": "2030-5-6",
     "target_clock": "23:10", "target_place": "Taipei"},
    {"birth": "1975-10-1", "hour_item": 5, "gender": "男", "plate": "earth"},
])
def test_text_and_sheet_are_the_cli_s(cli_path, options):
    def written(form):
        return subprocess.run([cli_path, "chart", *shlex.split(cli_line(options)), "--format", form],
                              capture_output=True, check=True).stdout.decode()
    chart = ziwei.chart(**options)
    assert chart.text() == written("text")
    assert chart.sheet() == written("sheet")


def test_typed_view_reads_the_document():
    c = ziwei.chart(birth="1984-02-02", hour="辰", gender="female", type="year", target="2026")
    d = c.to_dict()
    assert list(c.palaces) == list("子丑寅卯辰巳午未申酉戌亥")
    assert c.palaces[c.life_palace].name == "本命"
    assert c.birth.gregorian == "1984-02-02" and c.birth.hour_pillar == d["request"]["birth"]["hourPillar"]
    assert c.target.gregorian is None and c.target.gregorian_year == 2026
    assert (c.bureau, c.life_lord, c.age) == (d["chart"]["bureau"], d["chart"]["lifeLord"]["name"], d["chart"]["age"])
    # Every flight leaves its own palace and lands where the chart places its star.
    assert len(c.flights) == 48
    for flight in c.flights:
        assert flight.to is not None
        landed = [s.name for stars in c.palaces[flight.to].stars.values() for s in stars]
        assert flight.star in landed
        outward = {t.kind for t in c.palaces[flight.source].self_transforms if t.direction == "outward"}
        assert (flight.kind in outward) == (flight.to == flight.source)
    natal = [(s.name, t.kind) for p in c.palaces.values() for s in p.stars.get("main", ()) + p.stars.get(
        "auxiliary", ()) for t in s.transforms if t.layer == "natal"]
    assert sorted(kind for _, kind in natal) == sorted("祿權科忌")
    assert c.text().startswith("\r\n") and c.texts["info1"] in c.text()


def test_earth_plate_and_texts_only_leave_parts_out():
    earth = ziwei.chart(birth="1975-10-1", hour="巳", gender="m", plate="earth")
    assert earth.life_lord is None and earth.palaces["子"].decade_age is None
    assert earth.target is None
    texts = ziwei.chart(birth="1975-10-1", hour="巳", gender="m", fields="texts")
    assert texts.palaces == {} and texts.bureau is None and len(texts.texts["palaces"]) == 12


def test_values_that_are_not_words():
    base = {"birth": "1984-2-2", "gender": "female"}
    # A whole number held as a float is the number; a date object is its date; None and NaN leave an option out.
    assert ziwei.chart(hour_item=5.0, **base).to_dict() == ziwei.chart(hour_item="5", **base).to_dict()
    assert ziwei.chart(**{**base, "birth": datetime.date(1984, 2, 2)}, hour="辰").to_dict() == \
        ziwei.chart(hour="辰", **base).to_dict()
    assert ziwei.chart(hour="辰", clock=None, lunar=False, leap=np.False_, target=float("nan"), **base).to_dict() == \
        ziwei.chart(hour="辰", **base).to_dict()
    assert ziwei.chart(hour="辰", lunar=np.True_, **base).request["birth"]["gregorian"] == "1984-03-04"
    # A value with quotes and blanks stays one word.
    with pytest.raises(ziwei.Error, match="^--place: no town matches 'it's here': "):
        ziwei.chart(clock="12:00", place="it's here", **base)
    with pytest.raises(ziwei.Error, match="lunar takes True or False, not 'yes'"):
        ziwei.chart(hour="辰", lunar="yes", **base)


def test_refusals():
    assert issubclass(ziwei.Error, ValueError)
    with pytest.raises(ziwei.Error, match="^missing --birth: "):
        ziwei.chart()
    with pytest.raises(TypeError, match="'bogus' is not a request option: give birth lunar leap hour"):
        ziwei.chart(bogus=1)
    with pytest.raises(TypeError, match="'format' is not a request option: .*to_dict\\(\\).*text\\(\\)"):
        ziwei.chart(birth="1984-2-2", hour="辰", gender="f", format="html")
    assert "target_hour" in ziwei.keywords() and "output" not in ziwei.keywords()
