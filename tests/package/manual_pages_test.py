#!/usr/bin/env python3
"""The manual pages the build made: each renders without a warning from groff, names its
program in the line whatis shows, and holds every option its program's --help lists (for
analyzer-cli also every command's)."""

import os
import re
import subprocess
import sys

build = sys.argv[1]
OPTION = re.compile(r"^  (-[-\w]+(?:, --[-\w]+)?)", re.M)


def run(arguments, **kw):
    return subprocess.run(arguments, capture_output=True, text=True, check=False, **kw)


def helps(program):
    texts = [run([os.path.join(build, program), "--help"]).stdout]
    if program == "analyzer-cli":
        commands = re.findall(r"^  (\w+) ", texts[0].split("Команды:\n")[1].split("\n\n")[0],
                              re.M)
        texts += [run([os.path.join(build, program), "help", c]).stdout for c in commands]
    return texts


results = []
for program in ("analyzer", "analyzer-cli", "analyzer-sim"):
    page = os.path.join(build, "man", program + ".1.gz")
    env = dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8")
    rendered = run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", page], env=env)
    problems = []
    if rendered.returncode != 0 or rendered.stderr.strip():
        problems.append("groff: " + rendered.stderr.strip())
    whatis = run(["lexgrog", page]).stdout
    if ': "%s - ' % program not in whatis:
        problems.append("whatis line: " + whatis.strip())
    text = re.sub(r".\x08", "", rendered.stdout).replace("\u2010", "-")
    for help_text in helps(program):
        for option in OPTION.findall(help_text):
            for name in option.split(", "):
                if name not in text:
                    problems.append("missing option " + name)
    for problem in problems:
        print("%s: %s" % (page, problem), file=sys.stderr)
    results.append(not problems)
print("%d passed, %d failed" % (results.count(True), results.count(False)))
sys.exit(0 if all(results) else 1)
