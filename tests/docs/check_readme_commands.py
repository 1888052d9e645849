#!/usr/bin/env python3
"""The README's examples of the command line are what the program prints:
every `$ ohmwise ...` line of a console block in "From the shell" is run by
bash in an empty directory (with a folder plots/ in it), standard error
joined to standard output, and must print the lines shown under it."""
import os
import re
import subprocess
import sys
import tempfile

ohmwise, readme = sys.argv[1], sys.argv[2]
text = open(readme, encoding="utf-8").read()
section = text[text.index("## From the shell"):]
section = section[:section.index("\n## ", 1)]
env = dict(os.environ, PATH=os.path.dirname(ohmwise) + os.pathsep + os.environ["PATH"])

wrong, ran = [], 0
for block in re.findall(r"```console\n(.*?)```", section, re.S):
    lines = block.split("\n")
    i = 0
    while i < len(lines):
        if not lines[i].startswith("$ "):
            i += 1
            continue
        command, shown = lines[i][2:], []
        i += 1
        while i < len(lines) and lines[i] and not lines[i].startswith("$ "):
            shown.append(lines[i])
            i += 1
        with tempfile.TemporaryDirectory() as here:
            os.mkdir(os.path.join(here, "plots"))
            done = subprocess.run(["bash", "-c", "{ " + command + "; } 2>&1"], cwd=here, env=env,
                                  capture_output=True, text=True, check=False)
        ran += 1
        printed = done.stdout.rstrip("\n").split("\n") if done.stdout else []
        if printed != shown:
            wrong.append(f"$ {command}\n  README: {shown}\n  prints: {printed}")

assert ran > 10, ran
if wrong:
    sys.exit("README examples that the program does not print:\n" + "\n".join(wrong))
print(f"{ran} README command examples print what they show")
