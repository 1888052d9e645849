#!/usr/bin/env python3
"""ohmwise table --csv as a spreadsheet reads it: Python's csv reader, every
cell a float, the header and one row per result; and --help and help COMMAND
describe every command with an example."""
import csv
import io
import subprocess
import sys
import tempfile

ohmwise = sys.argv[1]


def run(*args):
    with tempfile.TemporaryDirectory() as here:
        done = subprocess.run([ohmwise, *args], cwd=here, capture_output=True, text=True, check=False)
    return done


def table(formula, *ranges):
    done = run("table", formula, *ranges, "--csv")
    assert done.returncode == 0, done.stderr
    rows = list(csv.reader(io.StringIO(done.stdout)))
    return rows[0], [[float(cell) for cell in row] for row in rows[1:]]


header, rows = table("X^2/7", "--x", "-1:1:.01")
assert header == ["x", "result"], header
assert len(rows) == 201, len(rows)
for x, result in rows:
    assert abs(result - x * x / 7) <= 1e-12 * max(1.0, abs(result)), (x, result)

header, rows = table("X*1E20/Y", "--x", "-2:2:1", "--y", "1:3:.5")
assert header == ["x", "y", "result"], header
assert len(rows) == 25, len(rows)
for x, y, result in rows:
    assert abs(result - x * 1e20 / y) <= 1e-12 * abs(x * 1e20 / y) + 1e-300, (x, y, result)
assert any("E+" in line for line in run("table", "X*1E20/Y", "--x", "1:1:1", "--y", "1:1:1", "--csv").stdout.splitlines())

summary = run("--help").stdout
for command in ["e12", "divider", "base", "complex", "eval", "table", "plot", "argand"]:
    assert "ohmwise " + command + " " in summary, command
    page = run("help", command)
    assert page.returncode == 0 and "Example: ohmwise " + command + " " in page.stdout, command
print("csv rows read as numbers; every command has its help")
