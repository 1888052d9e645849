#!/usr/bin/env python3
"""The machine forms of every command as other programs read them: --csv
through Python's csv reader and --json through its json reader give the same
records, every number a float in the CSV and a JSON number in the JSON, and
the values agree with independent arithmetic; the plain numbers of eval and
table read as floats too; --help and help COMMAND describe every command with
an example."""
import cmath
import csv
import io
import json
import math
import os
import subprocess
import sys
import tempfile

ohmwise = sys.argv[1]


def run(*args, stdin=""):
    with tempfile.TemporaryDirectory() as here:
        return subprocess.run([ohmwise, *args], cwd=here, capture_output=True, text=True, input=stdin, check=False)


def records(*args, status=0):
    """The records of `ohmwise ARGS --csv` and `--json`, checked to agree, as dicts."""
    done_csv, done_json = run(*args, "--csv"), run(*args, "--json")
    assert done_csv.returncode == status and done_json.returncode == status, (args, done_csv.stderr, done_json.stderr)
    rows = list(csv.reader(io.StringIO(done_csv.stdout)))
    header, body = rows[0], rows[1:]
    document = json.loads(done_json.stdout)
    assert isinstance(document, list) and len(document) == len(body), (args, done_json.stdout)
    result = []
    for row, obj in zip(body, document):
        assert list(obj.keys()) == header, (args, header, obj)
        for cell, value in zip(row, obj.values()):
            if value is None:
                assert cell == "", (args, row)
            elif isinstance(value, str):
                assert cell == value, (args, row, obj)
            else:
                assert isinstance(value, (int, float)) and not isinstance(value, bool), (args, obj)
                assert float(cell) == float(value), (args, row, obj)
        result.append(obj)
    return header, result


def near(a, b, relative=1e-6, absolute=0.0):
    return abs(a - b) <= relative * max(abs(a), abs(b)) + absolute


# The table of a formula, and the same in two variables with E exponents.
header, rows = records("table", "X^2/7", "--x", "-1:1:.01")
assert header == ["x", "result"] and len(rows) == 201, (header, len(rows))
for r in rows:
    assert abs(r["result"] - r["x"] ** 2 / 7) <= 1e-12 * max(1.0, abs(r["result"])), r
header, rows = records("table", "X*1E20/Y", "--x", "-2:2:1", "--y", "1:3:.5")
assert header == ["x", "y", "result"] and len(rows) == 25, (header, len(rows))
for r in rows:
    assert near(r["result"], r["x"] * 1e20 / r["y"], 1e-12, 1e-300), r
assert "E+" in run("table", "X*1E20/Y", "--x", "1:1:1", "--y", "1:1:1", "--csv").stdout

# The plain listing and eval: every number a float as awk or Python reads it.
for line in run("table", "X*1E-30", "--x", "-1:1:.5").stdout.splitlines():
    words = line.split()
    assert words[:2] == ["Result", "for"] and words[3] == "is", line
    x, result = float(words[2].removeprefix("X=")), float(words[4])
    assert near(result, x * 1e-30, 1e-15), line
done = run("eval", "12/(4700\\10000)")
assert done.returncode == 0 and near(float(done.stdout), 12 / (4700 * 10000 / 14700), 1e-15), done.stdout
done = run("eval", "X^2", "-", stdin="1\n2.5\n-3\n")
assert [float(v) for v in done.stdout.split()] == [1, 6.25, 9], done.stdout
# Standard input that cannot be read (a folder) is an error, not an empty input.
with tempfile.TemporaryDirectory() as here:
    folder = os.open(here, os.O_RDONLY)
    done = subprocess.run([ohmwise, "eval", "X^2", "2", "-"], stdin=folder, capture_output=True, text=True, check=False)
    os.close(folder)
assert done.returncode == 1 and done.stdout == "4\n", (done.returncode, done.stdout)
assert done.stderr == "ohmwise eval: cannot read standard input\n", done.stderr
header, rows = records("eval", "X/Y", "1", "2", "3", "0", status=1)
assert header == ["x", "y", "result"] and rows[0]["result"] == 0.5 and rows[1]["result"] is None, rows

# E12 pairs: the combination of the two values, and its deviation from the value wanted.
header, rows = records("e12", "4.7k", "2")
assert header == ["first", "second", "connection", "combined", "deviation"] and len(rows) == 8, (header, rows)
for r in rows:
    a, b = r["first"], r["second"]
    combined = a + b if r["connection"] == "series" else a * b / (a + b)
    assert r["connection"] in ("series", "parallel") and near(r["combined"], combined), r
    assert near(r["deviation"], combined * 100 / 4700 - 100, 1e-4, 1e-4), r
assert records("e12", "7", "0")[1] == []

# Divider: the resistors add up to the total, each carries its voltage step.
header, rows = records("divider", "10000", ".1", ".5")
assert header == ["resistor", "ohms", "top_voltage"], header
assert [r["resistor"] for r in rows] == [3, 2, 1] and near(sum(r["ohms"] for r in rows), 10000), rows
bottoms = [r["top_voltage"] for r in rows[1:]] + [0]
for r, bottom in zip(rows, bottoms):
    assert near(r["ohms"], (r["top_voltage"] - bottom) * 10000), r

# Any series' pairs: the combination of the two values, as for E12.
header, rows = records("e12", "4k7", "0.5", "--series", "E96")
assert header == ["first", "second", "connection", "combined", "deviation"] and len(rows) > 100, (header, len(rows))
for r in rows:
    a, b = r["first"], r["second"]
    combined = a + b if r["connection"] == "series" else a * b / (a + b)
    assert near(r["combined"], combined) and abs(combined / 4700 - 1) <= 0.005 * (1 + 1e-9), r

# The standard values next to a value.
header, rows = records("nearest", "4.5k")
assert header == ["value", "series", "below", "below_deviation", "above", "above_deviation", "nearer"], header
r = rows[0]
assert (r["value"], r["series"], r["below"], r["above"], r["nearer"]) == (4500, "E12", 3900, 4700, 4700), r
assert near(r["below_deviation"], -600 / 45) and near(r["above_deviation"], 200 / 45), r
assert records("nearest", "1.1")[1][0]["nearer"] is None

# A divider from standard parts: the taps the parts give, and each tap's range
# against every corner of the parts' tolerance.
header, rows = records("divider", "10k", ".1", ".3", ".7", "--series", "E24", "--tol", "5")
assert header == ["resistor", "ohms", "top_voltage", "E24_ohms", "E24_top_voltage", "error",
                  "lowest_top_voltage", "highest_top_voltage"], header
parts = [r["E24_ohms"] for r in reversed(rows)]  # bottom first
for j, r in enumerate(reversed(rows[1:])):  # the taps, bottom first
    tap = sum(parts[:j + 1]) / sum(parts)
    assert near(r["E24_top_voltage"], tap, 1e-12) and near(r["error"], (tap / r["top_voltage"] - 1) * 100, 1e-9), r
    corners = []
    for corner in range(1 << len(parts)):
        values = [p * (1.05 if corner >> i & 1 else 0.95) for i, p in enumerate(parts)]
        corners.append(sum(values[:j + 1]) / sum(values))
    assert near(r["lowest_top_voltage"], min(corners), 1e-12) and near(r["highest_top_voltage"], max(corners), 1e-12), r

# Bases: the four texts name the same 32-bit number.
for number in ["0x1F4", "255", "-1", "0b101", "&O17"]:
    header, rows = records("base", number)
    assert header == ["decimal", "hexadecimal", "octal", "binary"] and len(rows) == 1, (header, rows)
    r = rows[0]
    pattern = r["decimal"] & 0xFFFFFFFF
    assert int(r["hexadecimal"], 16) == int(r["octal"], 8) == int(r["binary"], 2) == pattern, r

# Complex: the forms of one number, against Python's complex arithmetic.
z1, z2 = complex(100, 50), complex(0, -200)
for args, expected in [(("complex", "100+j50", "par", "0-j200"), z1 * z2 / (z1 + z2)),
                       (("complex", "3+j4", "pow", "2"), complex(3, 4) ** 2), (("complex", "2@30"), cmath.rect(2, math.radians(30)))]:
    header, rows = records(*args)
    assert header == ["real", "imaginary", "magnitude", "angle", "exponent_real", "exponent_imaginary"], header
    r = rows[0]
    assert near(r["real"], expected.real, 1e-5, 1e-5) and near(r["imaginary"], expected.imag, 1e-5, 1e-5), (args, r)
    assert near(r["magnitude"], abs(expected), 1e-5) and near(r["exponent_real"], math.log(abs(expected)), 1e-5, 1e-6), r
    assert near(math.radians(r["angle"]), r["exponent_imaginary"], 1e-5, 1e-6), r

# A number with no exponential form (zero) has no exponent to write; a
# computation that failed gives no value at all, only its status.
header, rows = records("complex", "1+j1", "-", "1+j1")
assert rows[0]["magnitude"] == 0 and rows[0]["exponent_real"] is None and rows[0]["exponent_imaginary"] is None, rows
for args in [("complex", "1+j1", "/", "0"), ("complex", "1e39"), ("complex", "1e38+j1e38", "*", "1e38"),
             ("complex", "3+j4", "root", "0"), ("nearest", "1.7e308"), ("nearest", "1.79e308", "--series", "E192")]:
    header, rows = records(*args, status=1)
    assert len(rows) == 1 and all(value is None for value in rows[0].values()), (args, rows)

summary = run("--help").stdout
for command in ["e12", "nearest", "divider", "base", "complex", "eval", "table", "plot", "argand"]:
    assert "ohmwise " + command + " " in summary, command
    page = run("help", command)
    assert page.returncode == 0 and "Example: ohmwise " + command + " " in page.stdout, command
print("every command's CSV and JSON read back and agree; every command has its help")
