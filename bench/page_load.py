#!/usr/bin/env python3
"""How long a page of a site takes to open in headless Chromium from file://, with and without
what the search adds to it (ids and permalinks, the box's script and style), driven through the
DevTools protocol over a pipe.

    page_load.py [--runs N] PAGE SITE...

Opens the PAGE of each SITE in turn (a plain export and one with --search, say), N times (15
unless told), alternating, so that the machine's load falls on all alike, and prints for each
site the medians of the
navigation timing: the page's bytes read and parsed, its deferred scripts run (domContentLoaded),
and all of it loaded, scripts and styles included (load), in milliseconds, with the page's size.
"""
import argparse
import json
import os
import statistics
import sys
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests',
                                'browser'))
from devtools_pipe import Browser  # noqa: E402

TIMING = """
(() => {
  const n = performance.getEntriesByType('navigation')[0];
  return [n.domContentLoadedEventEnd - n.startTime, n.loadEventEnd - n.startTime];
})()
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--runs', type=int, default=15, metavar='N')
    parser.add_argument('page')
    parser.add_argument('sites', nargs='+', metavar='site')
    args = parser.parse_args()
    runs, page = args.runs, args.page
    sites = [os.path.abspath(site) for site in args.sites]
    times = {site: [] for site in sites}
    browser = Browser()
    try:
        for _ in range(runs):
            for site in sites:
                browser.open('file://' + urllib.parse.quote(os.path.join(site, page)))
                times[site].append(browser.evaluate(TIMING))
    finally:
        browser.close()
    for site, got in times.items():
        print(json.dumps({
            'site': site,
            'page': page,
            'bytes': os.path.getsize(os.path.join(site, page)),
            'dom_content_loaded_ms': round(statistics.median(t[0] for t in got), 1),
            'load_ms': round(statistics.median(t[1] for t in got), 1),
        }), flush=True)


if __name__ == '__main__':
    main()
