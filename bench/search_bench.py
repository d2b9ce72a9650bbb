#!/usr/bin/env python3
"""Times the site's search box in headless Chromium, driven through the DevTools protocol over a
pipe (no virtual time, so the page's clock is the real one).

    search_bench.py [--pace MS] SITE QUERY...

For each query, in a fresh page: the time from the first keystroke (the box not yet used, nothing
of the index loaded) to its results drawn (the next frame after the results are in the page; the
time to the page alone as *_dom_*), then each further keystroke's, and the index files and bytes
the whole query loaded. Prints one JSON object per query.

Keys follow each other as soon as the results before are drawn; with --pace, MS milliseconds
after, as a person types (a fast typist: about 120), so that what the box asks for between two
keys has the time it has in use.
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

MEASURE = r"""
(async (query, pace) => {
  const box = document.querySelector('div.search');
  const loaded = [];
  const deliver = window.tarselSearchData;
  window.tarselSearchData = (name, data) => { loaded.push(name); deliver(name, data); };
  const input = box.querySelector('input');
  const shown = (q) => new Promise((resolve) => {
    if (box.dataset.shown === q) return resolve();
    const watch = new MutationObserver(() => {
      if (box.dataset.shown === q) { watch.disconnect(); resolve(); }
    });
    watch.observe(box, {attributes: true});
  });
  const painted = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
  const key = async (q) => {
    const start = performance.now();
    input.value = q;
    input.dispatchEvent(new Event('input', {bubbles: true}));
    await shown(q);
    const inPage = performance.now() - start;
    await painted();
    return [inPage, performance.now() - start];
  };
  const start = performance.now();
  input.focus();
  const [firstInPage] = await key(query.slice(0, 1));
  const first = performance.now() - start;
  const further = [];
  for (let i = 2; i <= query.length; i++) {
    if (pace > 0) await new Promise((resolve) => setTimeout(resolve, pace));
    further.push(await key(query.slice(0, i)));
  }
  return {
    first, firstInPage, further: further.map((t) => t[1]), furtherInPage: further.map((t) => t[0]),
    results: box.querySelectorAll('[role="option"]').length,
    loaded,
  };
})
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--pace', type=int, default=0, metavar='MS')
    parser.add_argument('site')
    parser.add_argument('queries', nargs='+', metavar='query')
    args = parser.parse_args()
    pace = args.pace
    site = os.path.abspath(args.site)
    page = 'file://' + urllib.parse.quote(site) + '/index.html'
    browser = Browser()
    try:
        for query in args.queries:
            browser.open(page)
            m = browser.evaluate(MEASURE + '(' + json.dumps(query) + ',' + str(pace) + ')')
            loaded = [os.path.join(site, 'search', name + '.js') for name in m['loaded']]
            further = m['further']
            in_page = m['furtherInPage']
            print(json.dumps({
                'query': query,
                'pace_ms': pace,
                'first_ms': round(m['first'], 1),
                'first_dom_ms': round(m['firstInPage'], 1),
                'further_median_ms': round(statistics.median(further), 1) if further else None,
                'further_max_ms': round(max(further), 1) if further else None,
                'further_dom_median_ms': round(statistics.median(in_page), 1) if in_page else None,
                'results': m['results'],
                'files_loaded': len(loaded),
                'bytes_loaded': sum(os.path.getsize(p) for p in loaded),
                'largest_loaded': max((os.path.getsize(p) for p in loaded), default=0),
            }), flush=True)
    finally:
        browser.close()


if __name__ == '__main__':
    main()
