#!/usr/bin/env python3
"""Reads a CSV file as a spreadsheet set to Russian would and prints its rows as JSON.

An independent reader for the tests: Python's csv module with the semicolon separator, strict
about RFC 4180 quoting, and the file decoded as UTF-8 with its byte-order mark. Prints
{"bom": bool, "rows": [[field, ...], ...]}; exits 1 when the file does not parse.
"""

import csv
import io
import json
import sys


def main():
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    bom = raw.startswith(b"\xef\xbb\xbf")
    text = raw.decode("utf-8-sig")
    try:
        rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=";", quotechar='"',
                               doublequote=True, strict=True))
    except csv.Error as error:
        print(f"csv: {error}", file=sys.stderr)
        return 1
    json.dump({"bom": bom, "rows": rows}, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
