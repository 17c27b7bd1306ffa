#!/usr/bin/env python3
"""Copies C++ sources for a clang build, with every non-ASCII character inside a narrow string
or character literal written as the octal escapes of its CP932 bytes.

g++ builds the package with -fexec-charset=CP932; clang has no such option. Octal escapes
of three digits end where they must, and a CP932 trail byte 5Ch becomes \\134, so the
literal holds exactly the bytes g++ would give it. The conversion goes through glibc iconv
"CP932", the same tables g++ uses. Comments and everything outside literals are copied as
they are. A file is only rewritten when its text changes, so incremental builds stay fast.

usage: cp932_literals.py SRC_ROOT DST_ROOT DIR...
"""
import os
import subprocess
import sys

_cache = {}


def cp932(chars):
    todo = sorted(set(c for c in chars if c not in _cache))
    if not todo:
        return
    out = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP932"],
                         input="\n".join(todo).encode("utf-8"),
                         capture_output=True, check=True).stdout
    parts = out.split(b"\n")
    if len(parts) != len(todo):
        raise SystemExit("iconv: unexpected output")
    for c, b in zip(todo, parts):
        _cache[c] = b


def literal_chars(text):
    """Yields (start, end) of each narrow string or character literal body."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            d_end = text.find("(", i + 2)
            delim = text[i + 2:d_end]
            close = ")" + delim + '"'
            j = text.find(close, d_end)
            yield ("raw", d_end + 1, j)
            i = j + len(close)
        elif c in "\"'":
            prefix_start = i
            while prefix_start > 0 and (text[prefix_start - 1].isalnum() or text[prefix_start - 1] == '_'):
                prefix_start -= 1
            prefix = text[prefix_start:i]
            if c == "'" and prefix and prefix[-1].isdigit():
                i += 1  # digit separator
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            if prefix in ("", "s", "sv") or prefix.isdigit() or not prefix.isalpha():
                yield ("plain", i + 1, j)
            elif prefix not in ("u8", "u", "U", "L"):
                yield ("plain", i + 1, j)
            i = j + 1
        else:
            i += 1


def convert(text):
    spans = [(k, a, b) for k, a, b in literal_chars(text)]
    cp932([ch for k, a, b in spans for ch in text[a:b] if ord(ch) > 127])
    out, last = [], 0
    for kind, a, b in spans:
        body = text[a:b]
        if all(ord(ch) < 128 for ch in body):
            continue
        if kind == "raw":
            raise SystemExit("non-ASCII raw string literal: not supported")
        out.append(text[last:a])
        for ch in body:
            if ord(ch) < 128:
                out.append(ch)
            else:
                out.append("".join("\\%03o" % x for x in _cache[ch]))
        last = b
    out.append(text[last:])
    return "".join(out)


def main():
    src, dst, dirs = sys.argv[1], sys.argv[2], sys.argv[3:]
    for d in dirs:
        for root, _, files in os.walk(os.path.join(src, d)):
            for f in files:
                if not f.endswith((".cpp", ".h")):
                    continue
                p = os.path.join(root, f)
                q = os.path.join(dst, os.path.relpath(p, src))
                with open(p, encoding="utf-8") as fh:
                    new = convert(fh.read())
                old = None
                if os.path.exists(q):
                    with open(q, encoding="utf-8") as fh:
                        old = fh.read()
                if old != new:
                    os.makedirs(os.path.dirname(q), exist_ok=True)
                    with open(q, "w", encoding="utf-8") as fh:
                        fh.write(new)


if __name__ == "__main__":
    main()
