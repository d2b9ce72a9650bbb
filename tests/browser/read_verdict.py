#!/usr/bin/env python3
"""Opens a checker page in headless Chromium and prints its verdict once it is no longer
"pending", or fails after the time given.

    read_verdict.py URL [SECONDS]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools_pipe import Browser  # noqa: E402


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    limit = time.monotonic() + (float(sys.argv[2]) if len(sys.argv) == 3 else 60)
    browser = Browser()
    try:
        browser.open(sys.argv[1])
        while True:
            verdict = browser.evaluate(
                "(document.getElementById('verdict') || {textContent: 'pending'}).textContent")
            if verdict != 'pending' or time.monotonic() > limit:
                break
            time.sleep(0.2)
        print(verdict)
    finally:
        browser.close()


if __name__ == '__main__':
    main()
