"""Zi Wei Dou Shu (紫微斗數) charts for Python and pandas.

``chart(**options)`` computes one chart; its options are those of
``ziwei-cli chart`` with ``_`` for ``-`` (``target_hour`` for
``--target-hour``), and their values are the command line's words.
``frame(requests)`` charts a table of requests into a pandas DataFrame, in
C++ on threads of its own. Both read a request as ``ziwei-cli chart --batch``
reads a line, so a chart's ``to_dict()`` is the command line's JSON document
and a refusal carries the command line's message.
"""

from __future__ import annotations

import dataclasses
import json
from typing import Iterable, Mapping, Optional

import numpy as np
import pandas as pd

from . import _ziwei

__all__ = ["Chart", "Error", "Flight", "Moment", "Palace", "Star", "Transform", "chart", "frame", "keywords"]

Error = _ziwei.Error
Error.__module__ = __name__
Error.__doc__ = "A request that cannot be charted, with the message ziwei-cli gives (a ValueError)."


def keywords() -> list[str]:
    """The request options, as keyword names: birth, lunar, leap, hour, ..."""
    return list(_ziwei.keywords())


@dataclasses.dataclass(frozen=True)
class Moment:
    """A birth or target as the request holds it; what it does not hold is None."""

    gregorian: Optional[str]
    gregorian_year: Optional[int]
    lunar_year: int
    lunar_month: Optional[int]
    leap: bool
    lunar_day: Optional[int]
    year_pillar: str
    month_pillar: Optional[str]
    day_pillar: Optional[str]
    hour: Optional[int]
    hour_pillar: Optional[str]

    @classmethod
    def _from(cls, d: Mapping) -> "Moment":
        lunar = d["lunar"]
        return cls(d.get("gregorian"), d.get("gregorianYear"), lunar["year"], lunar.get("month"),
                   lunar.get("leap", False), lunar.get("day"), d["yearPillar"], d.get("monthPillar"),
                   d.get("dayPillar"), d.get("hour"), d.get("hourPillar"))


@dataclasses.dataclass(frozen=True)
class Transform:
    """One of the four transformations a star takes in a layer (natal, decade, ..., hour)."""

    layer: str
    kind: str
    mark: Optional[str]


@dataclasses.dataclass(frozen=True)
class Star:
    """A star of a palace: its name as the chart spells it, the standard Traditional name, its brightness
    mark and the transformations behind it."""

    name: str
    standard_name: str
    mark: Optional[str]
    transforms: tuple[Transform, ...]


@dataclasses.dataclass(frozen=True)
class Flight:
    """One of a palace stem's four transformations (宮干四化), flying from its palace to the palace holding
    the star (``to`` is None when the chart does not place the star)."""

    source: str
    kind: str
    star: str
    to: Optional[str]


@dataclasses.dataclass(frozen=True)
class SelfTransform:
    """自化 of a palace: outward (its own stem transforms a star in it) or
    inward (the stem of the palace opposite does)."""

    kind: str
    direction: str
    star: str


@dataclasses.dataclass(frozen=True)
class Palace:
    """One of the twelve palaces, by its branch."""

    branch: str
    stem: str
    names: dict[str, str]
    decade_age: Optional[int]
    stars: dict[str, tuple[Star, ...]]
    flights: tuple[Flight, ...]
    self_transforms: tuple[SelfTransform, ...]

    @property
    def name(self) -> str:
        """The palace's natal name (本命, 兄弟, ...)."""
        return self.names["natal"]

    @property
    def main_stars(self) -> tuple[str, ...]:
        """The names of its main stars."""
        return tuple(star.name for star in self.stars.get("main", ()))


def _star(d: Mapping) -> Star:
    transforms = tuple(Transform(t["layer"], t["kind"], t.get("mark")) for t in d.get("transforms", ()))
    return Star(d["name"], d.get("standardName", d["name"]), d.get("mark"), transforms)


def _palace(branch: str, d: Mapping) -> Palace:
    stars = {key: tuple(_star(s) for s in lst) for key, lst in d["stars"].items()}
    flights = tuple(Flight(branch, f["kind"], f["star"], f["to"]) for f in d["flying"])
    return Palace(branch, d["stem"], dict(d["names"]), d.get("decadeAge"), stars, flights,
                  tuple(SelfTransform(t["kind"], t["direction"], t["star"]) for t in d["selfTransforms"]))


class Chart:
    """A computed chart. ``to_dict()`` is ziwei-cli's JSON document, ``text()`` its text file; the attributes
    give the same document as Python values."""

    __slots__ = ("_computed", "_document", "_palaces")

    def __init__(self, computed):
        self._computed = computed
        self._document = json.loads(computed.json())
        self._palaces = None

    def to_dict(self) -> dict:
        """The chart's JSON document as ``ziwei-cli chart --format json`` writes it, as a new dict."""
        return json.loads(self._computed.json())

    def to_json(self) -> str:
        """The JSON document's text, as ziwei-cli writes it (without the line feed)."""
        return self._computed.json()

    def text(self) -> str:
        """The chart's text file, as ``ziwei-cli chart --format text`` writes it (CR LF lines)."""
        return self._computed.text()

    def sheet(self) -> str:
        """The chart's reading sheet, as ``ziwei-cli chart --format sheet`` writes it (UTF-8 Markdown)."""
        return self._computed.sheet()

    @property
    def request(self) -> dict:
        return self._document["request"]

    @property
    def birth(self) -> Moment:
        return Moment._from(self._document["request"]["birth"])

    @property
    def target(self) -> Optional[Moment]:
        target = self._document["request"].get("target")
        return None if target is None else Moment._from(target)

    @property
    def birth_time(self) -> Optional[dict]:
        """How a birth clock time became its period (None unless the birth was given with ``clock``)."""
        return self._document.get("birthTime")

    @property
    def target_time(self) -> Optional[dict]:
        return self._document.get("targetTime")

    def _chart_value(self, key):
        return self._document.get("chart", {}).get(key)

    @property
    def bureau(self) -> Optional[int]:
        """The five-element bureau (五行局), 2 water .. 6 fire."""
        return self._chart_value("bureau")

    @property
    def life_palace(self) -> Optional[str]:
        """The branch of the Life palace (命宮)."""
        return self._chart_value("lifePalace")

    @property
    def body_palace(self) -> Optional[str]:
        """The branch of the Body palace (身宮)."""
        return self._chart_value("bodyPalace")

    @property
    def life_lord(self) -> Optional[str]:
        """命主; None on the earth plate."""
        lord = self._chart_value("lifeLord")
        return None if lord is None else lord["name"]

    @property
    def body_lord(self) -> Optional[str]:
        """身主; None on the earth plate."""
        lord = self._chart_value("bodyLord")
        return None if lord is None else lord["name"]

    @property
    def age(self) -> Optional[int]:
        """The nominal age (虛歲) in the target year of a projected chart."""
        return self._chart_value("age")

    @property
    def palaces(self) -> dict[str, Palace]:
        """The twelve palaces by branch, 子 to 亥 (empty when the document holds texts only)."""
        if self._palaces is None:
            self._palaces = {b: _palace(b, d) for b, d in self._document.get("palaces", {}).items()}
        return self._palaces

    @property
    def flights(self) -> tuple[Flight, ...]:
        """Every palace's four flights, palace by palace from 子."""
        return tuple(f for p in self.palaces.values() for f in p.flights)

    @property
    def texts(self) -> Optional[dict]:
        return self._document.get("texts")

    def __repr__(self) -> str:
        birth = self._document["request"]["birth"]
        return f"<ziwei.Chart {self._document['request']['type']} {birth.get('gregorian')} {birth.get('hourPillar')}>"


def chart(**options) -> Chart:
    """The chart of one request. Each keyword is an option of ``ziwei-cli chart`` with ``_`` for ``-`` and
    takes the option's word: ``chart(birth="1984-02-02", hour="辰", gender="female", type="year",
    target="2026")``. Flags (``lunar``, ``leap``, ``target_lunar``, ``target_leap``) take True or False; None
    leaves an option out. Raises Error with ziwei-cli's message for a request it refuses."""
    return Chart(_ziwei.cast(options))


def _requests_table(requests) -> pd.DataFrame:
    if isinstance(requests, pd.DataFrame):
        return requests
    return pd.DataFrame.from_records(list(requests))


_NUMPY_INTEGER = {"Int8": np.int8, "Int16": np.int16}


def _column(kind: str, values: np.ndarray, missing, names, integer_type: str, dtypes: dict):
    if kind == "category":
        # Columns of the same names (the twelve branches, the palace names, the pillars) share one dtype, which
        # pandas then checks once.
        dtype = dtypes.get(tuple(names))
        if dtype is None:
            dtype = dtypes[tuple(names)] = pd.CategoricalDtype(names)
        return pd.Categorical.from_codes(values, dtype=dtype)
    if kind == "integer":
        return pd.arrays.IntegerArray(values.astype(_NUMPY_INTEGER[integer_type]), missing)
    if kind == "flag":
        return pd.arrays.BooleanArray(values.astype(bool), missing)
    dates = values.astype("datetime64[D]").astype("datetime64[ns]")
    dates[missing] = np.datetime64("NaT")
    return dates


def frame(requests, threads: int = 1, long: bool = False) -> pd.DataFrame:
    """Charts a table of requests: a DataFrame (or an iterable of dicts) whose columns are request options,
    with an optional ``id``. Returns one row per request (``long=True``: one row per star of each chart's
    palaces), indexed as the requests are. A request that is refused gives a row with its ``error``, which
    names its row and column, and the rest goes on. The charts are computed in C++ on ``threads`` threads."""
    if isinstance(threads, bool) or not isinstance(threads, (int, np.integer)) or threads < 1:
        raise ValueError(f"threads must be a whole number 1 or more, not {threads!r}")
    table = _requests_table(requests)
    names = [str(c) for c in table.columns]
    if len(set(names)) != len(names):
        raise Error("the requests name a column twice: " + ", ".join(sorted({n for n in names if names.count(n) > 1})))
    columns = []
    for name, (_, values) in zip(names, table.items()):
        if name == "id":
            continue
        # The module reads the strings in place while the charts are computed: the copy of the column holds
        # them, whatever else changes the table meanwhile.
        columns.append((name, values.to_numpy(dtype=object, copy=True),
                        np.ascontiguousarray(values.isna().to_numpy(dtype=bool))))
    built = _ziwei.frame(columns, len(table), int(threads), bool(long))

    requests_of_rows = built["requests"]
    index = table.index[requests_of_rows] if long else table.index
    data = {}
    if "id" in names:
        ids = table["id"]
        data["id"] = ids.iloc[requests_of_rows].array if long else ids.array
    errors = np.full(len(requests_of_rows), None, dtype=object)
    for request, row, column, message in built["refusals"]:
        where = f"row {table.index[request]!r}" + (f", column {column}" if column else "")
        errors[row] = f"{where}: {message}"
    data["error"] = errors
    dtypes = {}
    for name, kind, values, missing, categories, integer_type in built["columns"]:
        data[name] = _column(kind, values, missing, categories, integer_type, dtypes)
    return pd.DataFrame(data, index=index, copy=False)
