#!/usr/bin/env python3
"""The bash completion against the program: it offers every command word the
program's --help lists, and for each command exactly the options that the
command's usage line names (besides --help)."""
import re
import subprocess
import sys

ohmwise, script = sys.argv[1], sys.argv[2]


def complete(*words):
    """What the completion offers for the command line `words`, the last one being completed."""
    array = " ".join("'" + w + "'" for w in ("ohmwise",) + words)
    shell = f"source '{script}'; COMP_WORDS=({array}); COMP_CWORD={len(words)}; _ohmwise; printf '%s\\n' \"${{COMPREPLY[@]}}\""
    done = subprocess.run(["bash", "--norc", "-c", shell], capture_output=True, text=True, check=True)
    return sorted(line for line in done.stdout.splitlines() if line)


summary = subprocess.run([ohmwise, "--help"], capture_output=True, text=True, check=True).stdout
commands = sorted(set(re.findall(r"^  ohmwise ([a-z0-9]+)", summary, re.M)) | {"help"})
offered = [w for w in complete("") if not w.startswith("-")]
assert offered == commands, (offered, commands)
assert complete("ta") == ["table"], complete("ta")

for command in commands:
    usage = subprocess.run([ohmwise, "help", command], capture_output=True, text=True, check=True).stdout
    named = set(re.findall(r"--[a-z]+", usage.splitlines()[0])) | {"--help"}
    got = set(complete(command, "--"))
    if command == "help":
        assert got == set(), got
        continue
    assert got == named, (command, sorted(got), sorted(named))

assert complete("complex", "3+j4", "p") == ["par", "pow"], complete("complex", "3+j4", "p")
print("completion offers the commands and their options")
