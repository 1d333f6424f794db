"""The pages as a reader follows them: TOP

Every relative link and image in README.md and the Markdown pages beside it (docs/, data/) must
name a file that exists, and a #fragment must name a heading of its page. Every page in docs/
must be reachable from README.md, so that none is lost behind the front door.
"""
import os
import re
import sys
from urllib.parse import unquote

top = os.path.abspath(sys.argv[1])
failures = []

fence = re.compile(r"^\s*(```|~~~)")
code_span = re.compile(r"(`+).+?\1")
# [text](target) and ![alt](target), the target up to a space (a title may follow) or ")".
inline = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]*)>?(?:\s+[^)]*)?\)")
definition = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s.*)?$")
heading = re.compile(r"^\s{0,3}(#{1,6})\s+(.*?)\s*#*\s*$")


def prose_lines(path):
    """Yields (line number, text) of the page outside fenced code, code spans blanked."""
    inside = False
    with open(path, encoding="utf-8") as page:
        for number, line in enumerate(page, 1):
            if fence.match(line):
                inside = not inside
                continue
            if not inside:
                yield number, code_span.sub("", line)


def slug(title):
    """The anchor a heading gets: lower case, punctuation dropped, spaces as hyphens."""
    title = re.sub(r"[`*_]|\[|\]\([^)]*\)|\]", "", title).strip().lower()
    return re.sub(r"[^\w\- ]", "", title).replace(" ", "-")


def anchors(path):
    seen = {}
    found = set()
    inside = False
    with open(path, encoding="utf-8") as page:
        for line in page:
            if fence.match(line):
                inside = not inside
                continue
            match = None if inside else heading.match(line)
            if match:
                base = slug(match.group(2))
                count = seen.get(base, 0)
                seen[base] = count + 1
                found.add(base if count == 0 else f"{base}-{count}")
    return found


def links(path):
    for number, line in prose_lines(path):
        for match in inline.finditer(line):
            yield number, match.group(1)
        match = definition.match(line)
        if match:
            yield number, match.group(1)


pages = [os.path.join(top, "README.md")]
for folder in ("docs", "data"):
    where = os.path.join(top, folder)
    pages += sorted(os.path.join(where, name) for name in os.listdir(where) if name.endswith(".md"))

reached = set()
checked = 0
for page in pages:
    name = os.path.relpath(page, top)
    for number, target in links(page):
        if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I):
            continue  # a web address or mail link: not a file of this tree
        checked += 1
        path, _, fragment = target.partition("#")
        resolved = page
        if path:
            resolved = os.path.normpath(os.path.join(os.path.dirname(page), unquote(path)))
        where = f"{name}:{number}: {target}"
        shown = os.path.relpath(resolved, top)
        if shown.split(os.sep)[0] in ("..", "build"):
            # Not in a fresh clone, nor where the repository is browsed.
            failures.append(f"{where}: outside the repository's own files")
            continue
        if not os.path.exists(resolved):
            failures.append(f"{where}: no file {shown}")
            continue
        if page == pages[0]:
            reached.add(resolved)
        if fragment:
            if not resolved.endswith(".md") or not os.path.isfile(resolved):
                failures.append(f"{where}: an anchor into a file that is not a page")
            elif unquote(fragment).lower() not in anchors(resolved):
                failures.append(f"{where}: no heading #{fragment} in {shown}")

docs = os.path.join(top, "docs")
for name in sorted(os.listdir(docs)):
    page = os.path.join(docs, name)
    if name.endswith(".md") and page not in reached:
        failures.append(f"README.md does not link to docs/{name}")

for failure in failures:
    print("FAIL:", failure)
print(f"{checked} links in {len(pages)} pages: {len(failures)} failed" if failures else
      f"{checked} links in {len(pages)} pages: every one resolves")
sys.exit(1 if failures else 0)
