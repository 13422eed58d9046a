#!/usr/bin/env python3
"""scripts/check-readme against small projects of its own: it passes what a build has and fails
on every name that a user typing the README would not find."""

import os
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1]

BUILT = ["build/release/analyzer", "build/release/analyzer-cli", "build/release/analyzer-sim",
         "scripts/run"]

CASES = [
    # (README shell block, passes)
    ("scripts/run\nbuild/release/analyzer --trace t.txt\n", True),
    ("analyzer-cli ports   # installed\nsudo analyzer-sim --link /tmp/a\n", True),
    ("FOO=1 build/release/analyzer-sim --help | less && echo done\n", True),
    ("cmake --build build/release --target analyzer-sim\nsystemctl status ModemManager\n", True),
    ("sudo tee /etc/x <<'RULE'\nbuild/dev/nothing\nRULE\necho ok\n", True),
    ("build/dev/sim/analyzer-sim --link /tmp/a\n", False),
    ("build/release/sim/analyzer-sim --link /tmp/a\n", False),
    ("cmake --build build/dev --target analyzer-sim\n", False),
    ("analyzer-gui --demo\nbuild/release/analyzer-gui\n", False),
    ("echo x && scripts/missing\n", False),
    ("build/release/analyzer \\\n    --program-dir build/debug/x\n", False),
]


def run_case(block, passes, missing_program=None):
    with tempfile.TemporaryDirectory() as project:
        for path in BUILT:
            if missing_program and path.endswith("/" + missing_program):
                continue
            full = os.path.join(project, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as file:
                file.write("#!/bin/sh\n")
            os.chmod(full, 0o755)
        with open(os.path.join(project, "README.md"), "w") as file:
            file.write("# A project\n\nSome `build/dev/ignored` text.\n\n```sh\n%s```\n" % block)
        result = subprocess.run([CHECKER, "--project", project], capture_output=True, text=True)
        if (result.returncode == 0) != passes:
            print("FAIL: %r should %s:\n%s" % (block, "pass" if passes else "fail",
                                               result.stderr), file=sys.stderr)
            return False
        return True


results = [run_case(block, passes) for block, passes in CASES]
# A program the README names that the build did not make.
results.append(run_case("analyzer-cli ports\n", False, missing_program="analyzer-cli"))
print("%d passed, %d failed" % (results.count(True), results.count(False)))
sys.exit(0 if all(results) else 1)
