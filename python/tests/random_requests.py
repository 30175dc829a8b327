"""Random chart requests of every kind, as keyword dicts: natal, decade, year, month, day and hour charts on
the heaven plate, earth-plate charts, lunar births, births and targets given as clock times with a town or a
zone and longitude, every rule and script, and now and then a value ziwei-cli refuses."""

import random

BRANCHES = "子丑寅卯辰巳午未申酉戌亥"
HOURS = [*BRANCHES, "早子", "夜子", "辰時", "夜子時"]
PLACES = ["北京", "Taipei", "香港", "London", "New York", "Sydney", "上海", "Urumqi"]
ZONES = [("Asia/Shanghai", "116.4"), ("Asia/Taipei", "121.5"), ("Europe/London", "-0.13"),
         ("America/New_York", "-74.0")]
TYPES = ["natal", "decade", "year", "month", "day", "hour"]


def _date(rng: random.Random, first_year: int, last_year: int) -> str:
    return f"{rng.randint(first_year, last_year)}-{rng.randint(1, 12)}-{rng.randint(1, 28)}"


def _clock(rng: random.Random) -> str:
    return f"{rng.randint(0, 23):02d}:{rng.randint(0, 59):02d}"


def _birth(rng: random.Random, options: dict) -> int:
    year = rng.randint(1900, 2040)
    options["birth"] = f"{year}-{rng.randint(1, 12)}-{rng.randint(1, 28)}"
    if rng.random() < 0.15:
        options["lunar"] = True
        # Most lunar years have no leap month of that number: some of these are refused, as they should be.
        if rng.random() < 0.2:
            options["leap"] = True
    kind = rng.random()
    if kind < 0.55:
        options["hour"] = rng.choice(HOURS)
    elif kind < 0.7:
        options["hour"] = _clock(rng)
    elif kind < 0.8:
        options["hour_item"] = rng.randint(1, 13)
    else:
        options["clock"] = _clock(rng)
        if rng.random() < 0.6:
            options["place"] = rng.choice(PLACES)
        else:
            options["tz"], options["longitude"] = rng.choice(ZONES)
        options["solar_time"] = rng.choice(["none", "mean", "true"])
        if rng.random() < 0.2:
            options["dst"] = rng.choice(["on", "off"])
    return year


def _target(rng: random.Random, options: dict, chart_type: str, birth_year: int) -> None:
    year = min(birth_year + rng.randint(0, 90), 2100)
    if chart_type in ("decade", "year"):
        options["target"] = str(year) if rng.random() < 0.6 else _date(rng, year, year)
    elif chart_type == "month":
        if rng.random() < 0.5:
            options["target"] = f"{year}-{rng.randint(1, 12)}"
            options["target_lunar"] = True
        else:
            options["target"] = _date(rng, year, year)
    else:
        options["target"] = _date(rng, year + 1, year + 1)
    if chart_type == "hour":
        kind = rng.random()
        if kind < 0.5:
            options["target_hour"] = rng.choice(HOURS)
        elif kind < 0.75:
            options["target_hour_item"] = rng.randint(1, 13)
        else:
            options["target_clock"] = _clock(rng)
            options["target_place"] = rng.choice(PLACES)


def _mistake(rng: random.Random, options: dict) -> None:
    key, value = rng.choice([("birth", "1984-02-30"), ("gender", "x"), ("hour", "8"), ("type", "yearly"),
                             ("late_zi", "bogus"), ("birth", "1800-1-1"), ("gender", None), ("place", "Nowhere")])
    if key == "place" and "clock" not in options:
        options.pop("hour", None)
        options.pop("hour_item", None)
        options["clock"] = "12:00"
    options[key] = value


def random_request(rng: random.Random, mistakes: bool = True) -> dict:
    options: dict = {}
    birth_year = _birth(rng, options)
    options["gender"] = rng.choice(["male", "female", "m", "f", "男", "女"])
    if rng.random() < 0.1:
        options["plate"] = "earth"
    else:
        chart_type = rng.choice(TYPES)
        if chart_type != "natal" or rng.random() < 0.5:
            options["type"] = chart_type
        if chart_type != "natal":
            _target(rng, options, chart_type, birth_year)
        if rng.random() < 0.15:
            options["transformations"] = "zhongzhou"
    if rng.random() < 0.15:
        options["leap_month"] = rng.choice(["next", "same", "split"])
    if rng.random() < 0.15:
        options["late_zi"] = rng.choice(["same-day", "next-day"])
    if rng.random() < 0.2:
        options["script"] = "simplified"
    if mistakes and rng.random() < 0.05:
        _mistake(rng, options)
    return options


def random_requests(count: int, seed: int, mistakes: bool = True) -> list[dict]:
    rng = random.Random(seed)
    return [random_request(rng, mistakes) for _ in range(count)]


def natal_requests(count: int, seed: int) -> list[dict]:
    """Natal charts of births given by date and period, as large studies give them."""
    rng = random.Random(seed)
    return [{"birth": _date(rng, 1900, 2040), "hour": rng.choice(BRANCHES), "gender": rng.choice(["male", "female"])}
            for _ in range(count)]
