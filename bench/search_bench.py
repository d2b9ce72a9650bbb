#!/usr/bin/env python3
"""Times the site's search box in headless Chromium, driven through the DevTools protocol over a
pipe (no virtual time, so the page's clock is the real one).

    search_bench.py SITE QUERY...

For each query, in a fresh page: the time from the first keystroke (the box not yet used, nothing
of the index loaded) to its results drawn (the next frame after the results are in the page; the
time to the page alone as *_dom_*), then each further keystroke's, and the index files and bytes
the whole query loaded. Prints one JSON object per query.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import urllib.parse

MEASURE = r"""
(async (query) => {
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
  for (let i = 2; i <= query.length; i++) further.push(await key(query.slice(0, i)));
  return {
    first, firstInPage, further: further.map((t) => t[1]), furtherInPage: further.map((t) => t[0]),
    results: box.querySelectorAll('[role="option"]').length,
    loaded,
  };
})
"""


class Browser:
    def __init__(self):
        chromium = shutil.which('chromium') or shutil.which('chromium-browser')
        if not chromium:
            sys.exit('search_bench.py: no chromium')
        self.profile = tempfile.mkdtemp(prefix='tarsel-search-bench.')
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def place_pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(
            [chromium, '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
             '--disable-background-networking', '--disable-component-update', '--disable-sync',
             '--disable-default-apps', '--disable-extensions', '--disable-dev-shm-usage',
             '--allow-file-access-from-files', '--remote-debugging-pipe',
             '--user-data-dir=' + self.profile, 'about:blank'],
            pass_fds=(3, 4), preexec_fn=place_pipes, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b''
        self.next_id = 0
        self.events = []
        target = self.call('Target.createTarget', {'url': 'about:blank'})['targetId']
        self.session = self.call('Target.attachToTarget',
                                 {'targetId': target, 'flatten': True})['sessionId']
        self.call('Page.enable', session=True)

    def send(self, method, params, session):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b'\0')
        return self.next_id

    def receive(self):
        while b'\0' not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError('the browser ended')
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b'\0', 1)
        return json.loads(message)

    def call(self, method, params=None, session=False):
        wanted = self.send(method, params, session)
        while True:
            message = self.receive()
            if message.get('id') == wanted:
                if 'error' in message:
                    raise RuntimeError(method + ': ' + json.dumps(message['error']))
                return message['result']
            self.events.append(message)

    def open(self, url):
        self.events = []
        self.call('Page.navigate', {'url': url}, session=True)
        while not any(e.get('method') == 'Page.loadEventFired' for e in self.events):
            self.events.append(self.receive())

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', {'expression': expression, 'awaitPromise': True,
                                                'returnByValue': True}, session=True)
        if 'exceptionDetails' in result:
            raise RuntimeError(json.dumps(result['exceptionDetails']))
        return result['result']['value']

    def close(self):
        try:
            self.call('Browser.close')
        except RuntimeError:
            pass
        self.process.wait(timeout=30)
        shutil.rmtree(self.profile, ignore_errors=True)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[1])
    page = 'file://' + urllib.parse.quote(site) + '/index.html'
    browser = Browser()
    try:
        for query in sys.argv[2:]:
            browser.open(page)
            m = browser.evaluate(MEASURE + '(' + json.dumps(query) + ')')
            loaded = [os.path.join(site, 'search', name + '.js') for name in m['loaded']]
            further = m['further']
            in_page = m['furtherInPage']
            print(json.dumps({
                'query': query,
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
