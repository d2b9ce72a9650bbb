#!/usr/bin/env python3
r"""Checks the links of exported sites without a browser.

    link_checker.py [--raw-bytes] SITE_FOLDER [SITE_FOLDER ...]

Reads every .html page below each SITE_FOLDER and checks each link to a file of the site, as a
browser would follow it from disk:
  - every href and src (and an <object>'s data) that names a file names one that exists, inside
    the site folder, spelled with the same letter case;
  - every fragment (#id) names an id (or an <a name>) on the page it leads to;
  - with a search index (search/files.js and search/c<N>.js beside the pages), every entry's page
    exists and its id is on that page, and no two entries lead to the same declaration.
Links with a scheme (https:, mailto:, javascript:) and those starting with "//" are left alone.
A link is resolved as a browser resolves it: blanks around it are dropped, '\' is a '/', what
follows '?' is a query and not part of the file's name, %XX stands for the byte XX.

--raw-bytes  a byte past ASCII written raw in a link names that byte of the file's name, as a
             browser on Windows takes it (the default pages write names so). Without it such a
             link is broken: a browser on Linux sends the character in UTF-8, which names
             another file unless the name is UTF-8 already.

Says each broken link on standard error as "PAGE: 'LINK': why" (bytes past ASCII as \xNN), then
a summary on standard output. Exits 0 when every link holds, 1 when one is broken, 2 on bad usage or a site folder
that does not exist. Python 3's standard library only, so that any suite can run it.
"""

import html.parser
import json
import os
import posixpath
import re
import sys
import urllib.parse

SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


class PageParser(html.parser.HTMLParser):
    """The links and the ids of one page. The page's bytes are read as Latin-1, one character a
    byte, so that a name's bytes come back exactly whatever code page the page was written in."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []  # (attribute, value)
        self.ids = set()

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if value is None:
                continue
            if name == "id" or (tag == "a" and name == "name"):
                self.ids.add(value)
            elif name in ("href", "src") or (tag == "object" and name == "data"):
                self.links.append((name, value))

    handle_startendtag = handle_starttag


class Site:
    def __init__(self, folder, raw_bytes):
        self.folder = os.fsencode(os.path.abspath(folder))
        self.raw_bytes = raw_bytes
        self.pages = {}  # the site-relative name (bytes) of each page read, with its parse
        self.broken = []
        self.links = 0
        self.files = {}  # whether each site-relative file looked at is there
        self.listings = {}  # the names in each folder looked at

    def parse(self, relative):
        if relative not in self.pages:
            parser = PageParser()
            with open(os.path.join(self.folder, relative), "rb") as page:
                parser.feed(page.read().decode("latin-1"))
            parser.close()
            self.pages[relative] = parser
        return self.pages[relative]

    def say(self, page, link, why):
        # Bytes past ASCII are shown as \xNN, whatever the terminal's code page.
        shown = page.decode("latin-1") if isinstance(page, bytes) else page
        line = f"{shown}: '{link}': {why}"
        self.broken.append(line.encode("latin-1", "replace").decode("ascii", "backslashreplace"))

    def resolve(self, page, link):
        """The site-relative file (bytes) and the fragment (text or None) that `link` on `page`
        leads to; a text saying why when it leads nowhere; None for a link off the site."""
        link = link.strip(" \t\n\r\f").replace("\t", "").replace("\n", "").replace("\r", "")
        if SCHEME.match(link) or link.startswith("//"):
            return None
        path, hash_mark, fragment = link.partition("#")
        path = path.partition("?")[0].replace("\\", "/")
        if not self.raw_bytes and any(ord(c) > 0x7F for c in path):
            return "holds bytes past ASCII as they are: a browser sends them in UTF-8"
        name = urllib.parse.unquote_to_bytes(path.encode("latin-1"))
        if not name:
            target = page
        else:
            if name.startswith(b"/"):
                return "names a file from the disk's root, not from the site"
            target = posixpath.normpath(posixpath.join(posixpath.dirname(page), name))
            if target == b".." or target.startswith(b"../"):
                return "leads out of the site folder"
        return target, (fragment if hash_mark else None)

    def exists_as_written(self, target):
        """Whether the file is there with this very spelling, letter case included."""
        if target not in self.files:
            here = self.folder
            found = True
            for part in target.split(b"/"):
                if part not in self.listing(here):
                    found = False
                    break
                here = os.path.join(here, part)
            self.files[target] = found and os.path.isfile(here)
        return self.files[target]

    def listing(self, folder):
        if folder not in self.listings:
            try:
                self.listings[folder] = set(os.listdir(folder))
            except OSError:
                self.listings[folder] = set()
        return self.listings[folder]

    def check_link(self, page, link, label=None):
        """Checks a link on `page` (site-relative bytes); faults are said under `label`, the
        page's name unless given."""
        label = label or page
        self.links += 1
        where = self.resolve(page, link)
        if where is None:
            return
        if isinstance(where, str):
            self.say(label, link, where)
            return
        target, fragment = where
        if not self.exists_as_written(target):
            self.say(label, link, f"no file {target.decode('latin-1')!r} in the site")
            return
        if not fragment or not target.endswith((b".html", b".htm")):
            return
        ids = self.parse(target).ids
        decoded = urllib.parse.unquote_to_bytes(fragment.encode("latin-1")).decode("latin-1")
        if fragment not in ids and decoded not in ids:
            self.say(label, link, f"no id {decoded!r} on {target.decode('latin-1')}")

    def check_pages(self):
        for root, _, files in os.walk(self.folder):
            for file in sorted(files):
                if not file.endswith((b".html", b".htm")):
                    continue
                relative = os.path.relpath(os.path.join(root, file), self.folder)
                for _, link in self.parse(relative).links:
                    self.check_link(relative, link)

    def check_search_index(self):
        folder = os.path.join(self.folder, b"search")
        if not os.path.isfile(os.path.join(folder, b"files.js")):
            return
        files = read_index_file(os.path.join(folder, b"files.js"))
        chunk_names = sorted(n for n in os.listdir(folder) if re.fullmatch(rb"c\d+\.js", n))
        declarations = {}
        for chunk_name in chunk_names:
            _, chunk = read_index_file(os.path.join(folder, chunk_name))
            for entry in chunk:
                name, anchor, file = entry[0], entry[4], entry[2]
                page = files[file][1]
                if not page:
                    continue
                # The index is UTF-8 JSON; a link in it is ASCII, as pageLink writes it.
                link = page + ("#" + anchor if anchor else "")
                label = f"search index, {name}"
                # Links in the index lead from the site's folder, where index.html lies.
                self.check_link(b"index.html", link, label)
                if link in declarations:
                    self.say(label, link, f"a second entry for the declaration {declarations[link]!r}"
                             " leads there")
                declarations[link] = name


def read_index_file(path):
    """The data of one file of the search index: a call tarselSearchData(NAME, DATA)."""
    with open(path, "rb") as file:
        text = file.read().decode("utf-8")
    match = re.fullmatch(r'tarselSearchData\("[^"]*",(.*)\);\n?', text, re.S)
    if not match:
        raise ValueError(f"{os.fsdecode(path)} is not a file of the search index")
    return json.loads(match.group(1))


def main(arguments):
    raw_bytes = "--raw-bytes" in arguments
    folders = [a for a in arguments if a != "--raw-bytes"]
    if not folders or any(f.startswith("-") for f in folders):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    status = 0
    for folder in folders:
        if not os.path.isdir(folder):
            print(f"link_checker: {folder}: no such folder", file=sys.stderr)
            return 2
        site = Site(folder, raw_bytes)
        site.check_pages()
        site.check_search_index()
        for line in site.broken:
            print(line, file=sys.stderr)
        print(f"{folder}: {len(site.pages)} pages, {site.links} links, {len(site.broken)} broken")
        if site.broken:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
