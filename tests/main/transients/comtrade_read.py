#!/usr/bin/python3
"""A reader of IEEE C37.111-1999 ASCII record files, written from the
standard's description of the .cfg and .dat layouts and nothing else, so
that the tests check the program's writer against an independent reading.

Usage: comtrade_read.py <file.cfg>   (the .dat beside it)
Prints the record as JSON: station, device, line frequency, rates, start,
and per analog channel its id, phase, units and values (a * x + b).
Any departure from the layout is an error: a message and exit status 1.
"""

import json
import re
import sys
from datetime import datetime


class LayoutError(Exception):
    pass


def lines_of(path):
    data = open(path, "rb").read()
    text = data.decode("latin-1")
    if not text.endswith("\r\n"):
        raise LayoutError(f"{path}: the last line has no CR LF")
    body = text[:-2].split("\r\n")
    for number, line in enumerate(body, 1):
        if "\r" in line or "\n" in line:
            raise LayoutError(f"{path}: line {number} ends in a bare CR or LF")
    return body


def fields(line, count, what):
    parts = line.split(",")
    if len(parts) != count:
        raise LayoutError(f"{what}: {len(parts)} fields, the standard has {count}: {line!r}")
    return parts


def real(text, what):
    try:
        return float(text)
    except ValueError:
        raise LayoutError(f"{what}: {text!r} is not a number") from None


def integer(text, what):
    if not re.fullmatch(r"-?\d+", text):
        raise LayoutError(f"{what}: {text!r} is not an integer")
    return int(text)


def stamp(line, what):
    day, clock = fields(line, 2, what)
    try:
        return datetime.strptime(day + "," + clock, "%d/%m/%Y,%H:%M:%S.%f")
    except ValueError:
        raise LayoutError(f"{what}: {line!r} is not dd/mm/yyyy,hh:mm:ss.ssssss") from None


def read_cfg(path):
    lines = lines_of(path)
    at = 0

    def take(what):
        nonlocal at
        if at >= len(lines):
            raise LayoutError(f"the configuration ends before {what}")
        at += 1
        return lines[at - 1]

    station, device, year = fields(take("the station line"), 3, "station line")
    if year != "1999":
        raise LayoutError(f"revision year {year!r}, expected 1999")
    total, analogs, digitals = fields(take("the channel counts"), 3, "channel counts")
    if not analogs.endswith("A") or not digitals.endswith("D"):
        raise LayoutError("the channel counts are not TT,##A,##D")
    analog_count = integer(analogs[:-1], "##A")
    digital_count = integer(digitals[:-1], "##D")
    if integer(total, "TT") != analog_count + digital_count:
        raise LayoutError("TT is not ##A + ##D")

    channels = []
    for n in range(1, analog_count + 1):
        f = fields(take(f"analog channel {n}"), 13, f"analog channel {n}")
        if integer(f[0], "An") != n:
            raise LayoutError(f"analog channel {n} is numbered {f[0]}")
        if f[12].upper() not in ("P", "S"):
            raise LayoutError(f"analog channel {n}: PS is {f[12]!r}")
        low, high = integer(f[8], "min"), integer(f[9], "max")
        if low > high:
            raise LayoutError(f"analog channel {n}: min above max")
        channels.append({"id": f[1], "phase": f[2], "circuit": f[3], "units": f[4],
                         "a": real(f[5], "a"), "b": real(f[6], "b"), "skew": real(f[7], "skew"),
                         "min": low, "max": high, "primary": real(f[10], "primary"),
                         "secondary": real(f[11], "secondary"), "ps": f[12]})
    for n in range(1, digital_count + 1):
        f = fields(take(f"status channel {n}"), 5, f"status channel {n}")
        if integer(f[0], "Dn") != n:
            raise LayoutError(f"status channel {n} is numbered {f[0]}")

    frequency = real(take("the line frequency"), "lf")
    nrates = integer(take("nrates"), "nrates")
    rates = []
    for n in range(max(nrates, 1)):
        samp, endsamp = fields(take(f"rate {n + 1}"), 2, f"rate {n + 1}")
        rates.append((real(samp, "samp"), integer(endsamp, "endsamp")))
    start = stamp(take("the first sample's time"), "start")
    trigger = stamp(take("the trigger time"), "trigger")
    file_type = take("the file type")
    if file_type.upper() != "ASCII":
        raise LayoutError(f"file type {file_type!r}, this reader takes ASCII")
    timemult = real(take("timemult"), "timemult")
    if at != len(lines):
        raise LayoutError(f"{len(lines) - at} lines after timemult")
    return {"station": station, "device": device, "frequency": frequency, "nrates": nrates,
            "rates": rates, "start": start, "trigger": trigger, "timemult": timemult,
            "channels": channels, "digitals": digital_count}


def read_dat(path, cfg):
    lines = lines_of(path)
    analog_count = len(cfg["channels"])
    width = 2 + analog_count + cfg["digitals"]
    expected = cfg["rates"][-1][1]
    if len(lines) != expected:
        raise LayoutError(f"{len(lines)} samples, endsamp says {expected}")
    values = [[] for _ in cfg["channels"]]
    for number, line in enumerate(lines, 1):
        f = fields(line, width, f"sample {number}")
        if integer(f[0], "n") != number:
            raise LayoutError(f"sample {number} is numbered {f[0]}")
        microseconds = integer(f[1], "timestamp") * cfg["timemult"]
        if cfg["nrates"] > 0:
            first = 0
            elapsed = 0.0
            for samp, endsamp in cfg["rates"]:
                if number <= endsamp:
                    elapsed += (number - 1 - first) / samp
                    break
                elapsed += (endsamp - first) / samp
                first = endsamp
            if abs(microseconds - elapsed * 1e6) > 1:
                raise LayoutError(f"sample {number}: timestamp {f[1]} is not {elapsed * 1e6:.0f} us")
        for c, channel in enumerate(cfg["channels"]):
            x = integer(f[2 + c], f"sample {number} channel {c + 1}")
            if not channel["min"] <= x <= channel["max"]:
                raise LayoutError(f"sample {number} channel {c + 1}: {x} outside min and max")
            values[c].append(channel["a"] * x + channel["b"])
    return values


def main():
    cfg_path = sys.argv[1]
    cfg = read_cfg(cfg_path)
    values = read_dat(re.sub(r"\.cfg$", ".dat", cfg_path), cfg)
    print(json.dumps({
        "station": cfg["station"], "device": cfg["device"], "frequency": cfg["frequency"],
        "rates": cfg["rates"], "start": cfg["start"].isoformat(timespec="microseconds"),
        "channels": [{"id": ch["id"], "phase": ch["phase"], "units": ch["units"], "values": v}
                     for ch, v in zip(cfg["channels"], values)],
    }))


if __name__ == "__main__":
    try:
        main()
    except (LayoutError, OSError) as problem:
        print(problem, file=sys.stderr)
        sys.exit(1)
