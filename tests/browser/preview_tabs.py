#!/usr/bin/env python3
"""Eight tabs of one preview in one headless Chromium, opened one after another as a reader
does: each loads, and each reloads after a save. A browser opens at most six connections to one
server, so a reload channel held by each page would leave the seventh tab blank. The last two
tabs are pages of a browser without shared workers, which ask by themselves.

    preview_tabs.py TARSELDOC WORK
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools_pipe import Browser  # noqa: E402

TABS = 8
LIMIT = 30  # seconds for a tab to load, and for all of them to reload


def write_main(work, wave):
    with open(os.path.join(work, 'main.c'), 'w') as f:
        f.write('// The game\nfunction main() { // %s\n}\n' % wave)


def wait_for(browser, sessions, expression, what):
    deadline = time.monotonic() + LIMIT
    waiting = list(range(len(sessions)))
    while waiting and time.monotonic() < deadline:
        still = []
        for i in waiting:
            try:
                if not browser.evaluate(expression, sessions[i]):
                    still.append(i)
            except RuntimeError as e:  # a tab whose page never comes does not answer either
                sys.exit('FAIL: tab %d never %s (%s)' % (i + 1, what, e))
        waiting = still
        time.sleep(0.2)
    if waiting:
        sys.exit('FAIL: tabs %s never %s' % (', '.join(str(i + 1) for i in waiting), what))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tarseldoc, work = os.path.abspath(sys.argv[1]), sys.argv[2]
    if not (shutil.which('chromium') or shutil.which('chromium-browser')):
        print('no Chromium: skipped')
        sys.exit(77)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    write_main(work, 'Wave one')
    log = open(os.path.join(work, 'serve.log'), 'w+')
    serve = subprocess.Popen([tarseldoc, 'serve', 'main.c'], cwd=work, stdout=subprocess.PIPE,
                             stderr=log, text=True)
    browser = None
    try:
        url = None
        while url is None:
            line = serve.stdout.readline()
            if not line:
                log.seek(0)
                sys.exit('FAIL: serve ended: ' + log.read())
            found = re.search(r' at (http://\S+/) ', line)
            url = found.group(1) if found else None
        browser = Browser()
        browser.timeout = LIMIT
        sessions = []
        for tab in range(TABS):
            alone = 'delete window.SharedWorker;' if tab >= TABS - 2 else None
            sessions.append(browser.new_tab(url + 'main.c.html', alone))
            wait_for(browser, sessions,
                     "!!document.body && document.body.textContent.includes('Wave one')",
                     'loaded')
        for session in sessions:
            browser.evaluate('window.tarselMark = 1', session)
        write_main(work, 'Wave two')
        wait_for(browser, sessions,
                 "!window.tarselMark && !!document.body && "
                 "document.body.textContent.includes('Wave two')", 'reloaded after the save')
        print('PASS: %d tabs loaded and reloaded' % TABS)
    finally:
        if browser:
            browser.close()
        serve.terminate()
        serve.wait(timeout=30)


if __name__ == '__main__':
    main()
