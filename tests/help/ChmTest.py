#!/usr/bin/env python3
"""Checks the built help file with chmls: it is a CHM that holds every page of the help folder,
names each page as a topic, in the table of contents and in the index, has every picture and
every link of the pages, shows every title of the contents, the index and the topics as written
(no escaped characters), and opens on the welcome page with the title "PairVane Help".

ChmTest.py [--pictures] CHMLS CHM HELPFOLDER
With --pictures it checks instead that the pictures are real screenshots of the program rather
than the placeholder of a build that could not make them (exit code 77: skipped, when they are
all placeholders)."""
import html
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(chmls, *args):
    result = subprocess.run([chmls, *args], capture_output=True, text=True, errors="replace")
    return result.returncode, result.stdout


class PageLinks(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.links, self.pictures, self.title, self._in_title = [], [], "", False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "a" and "href" in attrs:
            self.links.append(attrs["href"])
        if tag == "img":
            self.pictures.append(attrs.get("src", ""))
        if tag == "link" and "href" in attrs:
            self.links.append(attrs["href"])
        self._in_title = tag == "title"

    def handle_endtag(self, tag):
        self._in_title = False

    def handle_data(self, data):
        if self._in_title:
            self.title += data


def sitemap_locals(text):
    return set(re.findall(r'<param name="Local" value="([^"]+)"', text, re.IGNORECASE))


def sitemap_names(text):
    return re.findall(r'<param name="Name" value="([^"]*)"', text, re.IGNORECASE)


def check_shown_as_written(where, title):
    # Viewers show the titles of the contents, the index and the topics as they are stored, some
    # without decoding references: a title holds its characters themselves, never "&#39;" or
    # "&amp;", and no markup.
    check(html.unescape(title) == title and not set(title) & set('<>"'),
          f"{where} title {title!r} is escaped or holds markup; write its characters as they are")


def extract(chmls, chm, command):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "out")
        run(chmls, command, chm, out)
        if not os.path.exists(out):
            return ""
        with open(out, encoding="utf-8", errors="replace") as f:
            return f.read()


def main():
    pictures_only = sys.argv[1] == "--pictures"
    args = sys.argv[2:] if pictures_only else sys.argv[1:]
    chmls, built, help_folder = args
    if not os.path.isfile(built):
        print(f"no help file at {built}: the build did not make it")
        return 1
    # chmls locks the file it reads, so that a second reader at the same time reads nothing:
    # each run reads a copy of its own.
    with tempfile.TemporaryDirectory() as folder:
        chm = os.path.join(folder, "vantry.chm")
        shutil.copyfile(built, chm)
        return check_file(chmls, chm, help_folder, pictures_only)


def check_file(chmls, chm, help_folder, pictures_only):
    with open(chm, "rb") as f:
        check(f.read(4) == b"ITSF", "the file does not start like a CHM (ITSF)")

    pages = sorted(p for p in os.listdir(help_folder) if p.endswith(".html"))
    check(len(pages) > 0, "the help folder holds no pages")
    code, listing = run(chmls, "-p", "-n", "list", chm)
    check(code == 0, f"chmls list failed ({code})")
    inside = {line.strip().lstrip("/") for line in listing.splitlines() if line.startswith("/")}

    parsed = {}
    for page in pages:
        parser = PageLinks()
        with open(os.path.join(help_folder, page), encoding="utf-8") as f:
            parser.feed(f.read())
        parsed[page] = parser

    if pictures_only:
        with open(os.path.join(help_folder, "pictures", "not-made.png"), "rb") as f:
            placeholder = f.read()
        pictures = sorted({p for parser in parsed.values() for p in parser.pictures})
        made = []
        with tempfile.TemporaryDirectory() as folder:
            for picture in pictures:
                out = os.path.join(folder, os.path.basename(picture))
                run(chmls, "extract", chm, "/" + picture, out)
                data = open(out, "rb").read() if os.path.exists(out) else b""
                check(data.startswith(b"\x89PNG"), f"{picture} is not a PNG picture in the help file")
                if data and data != placeholder:
                    made.append(picture)
        missing = sorted(set(pictures) - set(made))
        if not made and not failures:
            print("skipped: the build made no screenshots; every picture is the placeholder")
            return 77
        check(not missing, f"placeholders instead of screenshots: {missing}")
    else:
        topics = run(chmls, "printtopics", chm)[1]
        topic_values = set(re.findall(r"Tag value\s*:(\S+?)\(\d+\)", topics))
        toc_text = extract(chmls, chm, "extracttoc")
        index_text = extract(chmls, chm, "extractindex")
        toc = sitemap_locals(toc_text)
        index = sitemap_locals(index_text)
        toc_names = sitemap_names(toc_text)
        index_names = sitemap_names(index_text)
        check(len(toc_names) >= len(toc) and len(index_names) >= len(index),
              "the contents or the index have entries without a title")
        for where, names in (("contents", toc_names), ("index", index_names),
                             ("topic", re.findall(r"Tag name\s*:(.*)\(\d+\)\s*$", topics, re.M))):
            for name in names:
                check_shown_as_written(where, name)
        system = run(chmls, "printsystem", chm)[1]
        check(re.search(r"Title from \[options\]\s*:PairVane Help", system) is not None,
              "the title is not PairVane Help")
        check(re.search(r"Default topic from \[options\]\s*:index.html", system) is not None,
              "the help does not open on index.html")
        for page, parser in parsed.items():
            check(page in inside, f"{page} is not in the help file")
            check(page in topic_values, f"{page} is not a topic")
            check(page in toc, f"{page} is not in the table of contents")
            check(page in index, f"{page} is not in the index")
            check(parser.title.strip() != "", f"{page} has no title")
            for picture in parser.pictures:
                check(picture in inside, f"{page} shows {picture}, which is not in the help file")
            for link in parser.links:
                target = link.split("#")[0]
                if re.match(r"[a-z]+:", target) or not target:
                    check(False, f"{page} links outside the help: {link}")
                    continue
                check(target in inside, f"{page} links to {link}, which is not in the help file")
        for local in toc | index:
            check(local in pages, f"the contents or the index name {local}, which is no page")

    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(pages)} pages checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
