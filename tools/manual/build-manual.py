#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the user manual: Markdown source -> HTML with the manual's style sheet -> PDF
(WeasyPrint). Its pictures of the editor come from a folder the build fills
(editor-screenshot --for manual, see tools/manual/take-pictures.sh); a picture missing from it
stops the build. "{{year}}" in the source becomes the year of the build (of SOURCE_DATE_EPOCH
when that is set, so that a reproducible build dates the same).

usage: build-manual.py SOURCE.md STYLE.css PICTURE_DIR OUTPUT.pdf [--html OUTPUT.html]
"""
import html
import os
import re
import sys
import time

import markdown
from weasyprint import HTML

FONT_DIR = "/usr/share/fonts/truetype/open-sans"
# [[screenshot FILE | caption]] on a line of its own: a picture of the editor with its caption.
SCREENSHOT = re.compile(r"^\[\[screenshot\s+(\S+)\s*\|\s*(.+?)\]\]\s*$", re.M)


def split_front_matter(text):
    meta = {}
    if text.startswith("---\n"):
        head, _, text = text[4:].partition("\n---\n")
        for line in head.splitlines():
            key, _, value = line.partition(":")
            meta[key.strip()] = value.strip()
    return meta, text


class MissingPicture(Exception):
    pass


def figure(match, shots):
    name, caption = match.group(1), html.escape(match.group(2))
    path = os.path.join(shots, name)
    if not os.path.isfile(path):
        raise MissingPicture(path)
    body = f'<img src="file://{html.escape(os.path.abspath(path))}" alt="{caption}">'
    return f'\n<figure>{body}<figcaption>{caption}</figcaption></figure>\n'


def build_year():
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    return time.gmtime(int(epoch) if epoch and epoch.isdigit() else None).tm_year


def slug(text, used):
    base = re.sub(r"[^a-z0-9]+", "-", text.lower()).strip("-") or "section"
    s, n = base, 2
    while s in used:
        s, n = f"{base}-{n}", n + 1
    used.add(s)
    return s


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    source, style, shots, output = argv[1:5]
    html_out = argv[argv.index("--html") + 1] if "--html" in argv else None

    with open(source, encoding="utf-8") as f:
        meta, text = split_front_matter(f.read())
    text = text.replace("{{year}}", str(build_year()))
    try:
        text = SCREENSHOT.sub(lambda m: figure(m, shots), text)
    except MissingPicture as missing:
        print(f"build-manual: no picture {missing} (take them with tools/manual/take-pictures.sh)",
              file=sys.stderr)
        return 1
    body = markdown.markdown(text, extensions=["tables", "fenced_code", "sane_lists"], output_format="html5")

    # Ids on the chapter and section headings, and a table of contents with page numbers.
    used, toc = set(), []

    def add_id(m):
        level, title = m.group(1), m.group(2)
        anchor = slug(re.sub("<[^>]+>", "", title), used)
        toc.append((level, anchor, title))
        return f'<h{level} id="{anchor}">{title}</h{level}>'

    body = re.sub(r"<h([12])>(.*?)</h\1>", add_id, body)
    toc_html = "\n".join(f'<li class="toc{level}"><a href="#{a}">{t}</a></li>' for level, a, t in toc)

    fonts = "\n".join(
        f'@font-face {{ font-family: "Open Sans"; src: url("file://{FONT_DIR}/OpenSans-{w}.ttf"); '
        f'font-weight: {n}; font-style: {s}; }}'
        for w, n, s in [("Regular", 400, "normal"), ("Italic", 400, "italic"), ("Semibold", 600, "normal"),
                        ("Bold", 700, "normal"), ("BoldItalic", 700, "italic"), ("Light", 300, "normal")])
    with open(style, encoding="utf-8") as f:
        css = f.read()

    title = html.escape(meta.get("title", "Manual"))
    document = f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>{title} {html.escape(meta.get("subtitle", ""))}</title>
<style>{fonts}
{css}</style></head>
<body>
<section class="cover">
  <div class="maker">Torvel</div>
  <h1 class="title">{title}</h1>
  <div class="subtitle">{html.escape(meta.get("subtitle", ""))}</div>
  <div class="version">{html.escape(meta.get("version", ""))}</div>
</section>
<nav class="toc"><h2 class="toc-title">Contents</h2><ul>{toc_html}</ul></nav>
<main>{body}</main>
</body></html>"""
    if html_out:
        with open(html_out, "w", encoding="utf-8") as f:
            f.write(document)
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    temporary = output + ".part"
    HTML(string=document, base_url=os.path.dirname(os.path.abspath(source))).write_pdf(temporary)
    os.replace(temporary, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
