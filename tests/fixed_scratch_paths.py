#!/usr/bin/env python3
"""fixed_scratch_paths.py: fails, naming the file and line, when a test or fuzz source names a
fixed scratch path (under /tmp, /var/tmp or /dev/shm) outside its comments.

Tests run in parallel under `ctest -j`; two that write the same fixed path overwrite each other's
files. Every test makes its own folder instead (TempFolder, mktemp -d -t, tempfile).
Usage: fixed_scratch_paths.py FOLDER...  (exit 1 when it finds one)
"""
import os
import re
import sys

# A scratch folder as a whole path component ("/tmp", "/tmp/x", "${TMPDIR:-/tmp}", "/var/tmp",
# not "build/tmpfile"), and GoogleTest's TempDir(), one folder (/tmp/) shared by every test.
FIXED = re.compile(r"(?<![\w.])(?:/var)?/tmp(?![\w.\-])|(?<![\w.])/dev/shm(?![\w.\-])|TempDir\(\)")
C_LIKE = (".cpp", ".cc", ".h", ".hpp", ".c")
HASH_COMMENTS = (".sh", ".py", ".cmake")
THIS_FILE = os.path.realpath(__file__)


def code_of_c_like(text):
    """The text with // and /* */ comments blanked; string and character literals kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        two = text[i:i + 2]
        if two == "//":
            while i < n and text[i] != "\n":
                i += 1
        elif two == "/*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("".join(c for c in text[i:end] if c == "\n"))  # keep the line count
            i = end
        elif text[i] in "\"'":
            quote, start = text[i], i
            i += 1
            while i < n and text[i] != quote and text[i] != "\n":
                i += 2 if text[i] == "\\" else 1
            i += 1
            out.append(text[start:i])
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def code_of_hash_commented(text):
    """The text with # comments (at a line's start or after a blank, outside quotes) blanked."""
    lines = []
    for line in text.split("\n"):
        quote, kept = None, line
        for k, c in enumerate(line):
            if quote:
                if c == quote and (quote == "'" or line[k - 1] != "\\"):
                    quote = None
            elif c in "\"'":
                quote = c
            elif c == "#" and (k == 0 or line[k - 1].isspace()):
                kept = line[:k]
                break
        lines.append(kept)
    return "\n".join(lines)


def code_of(path, text):
    name = os.path.basename(path)
    if name.endswith(C_LIKE):
        return code_of_c_like(text)
    if name.endswith(HASH_COMMENTS) or name == "CMakeLists.txt":
        return code_of_hash_commented(text)
    return None


def findings(folder):
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            path = os.path.join(root, name)
            # This file names the paths it looks for.
            if os.path.realpath(path) == THIS_FILE:
                continue
            try:
                with open(path, encoding="utf-8") as source:
                    text = source.read()
            except (UnicodeDecodeError, OSError):
                continue
            code = code_of(path, text)
            if code is None:
                continue
            source_lines = text.split("\n")
            for number, line in enumerate(code.split("\n"), start=1):
                if FIXED.search(line):
                    yield f"{path}:{number}: fixed scratch path: {source_lines[number - 1].strip()}"


def main(folders):
    found = [f for folder in folders for f in findings(folder)]
    for line in found:
        print(line)
    if found:
        print("Make the test its own folder (TempFolder, mktemp -d -t, tempfile) instead.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
