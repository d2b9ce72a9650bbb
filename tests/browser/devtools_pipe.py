"""Headless Chromium driven through the DevTools protocol over a pipe: real time, no virtual
clock, so pages that hold a connection open (the preview server's reload channel) are no
obstacle. Used by the browser checks and the search bench."""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile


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
        self.timeout = None  # seconds to wait for a word from the browser; None: for ever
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
            message['sessionId'] = self.session if session is True else session
        os.write(self.to_browser, json.dumps(message).encode() + b'\0')
        return self.next_id

    def receive(self):
        while b'\0' not in self.buffer:
            if self.timeout is not None:
                ready, _, _ = select.select([self.from_browser], [], [], self.timeout)
                if not ready:
                    raise RuntimeError('the browser said nothing for %g s' % self.timeout)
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

    def new_tab(self, url, before=None):
        """Opens `url` in a tab of its own, without waiting for it to load, after running the
        script `before` in each of its documents first; returns its session."""
        target = self.call('Target.createTarget', {'url': 'about:blank'})['targetId']
        session = self.call('Target.attachToTarget',
                            {'targetId': target, 'flatten': True})['sessionId']
        if before:
            self.call('Page.enable', session=session)
            self.call('Page.addScriptToEvaluateOnNewDocument', {'source': before},
                      session=session)
        self.send('Page.navigate', {'url': url}, session)  # its answer may come late, or never
        return session

    def evaluate(self, expression, session=True):
        result = self.call('Runtime.evaluate', {'expression': expression, 'awaitPromise': True,
                                                'returnByValue': True}, session=session)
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
