// From the index, the navigation's closed folder "lib/" must hold the link to lib/tools.h.html;
// from there, the closed folder "deep/" the link to lib/deep/far.c.html. That page's style sheet
// must apply and its picture load.
(function() {
'use strict';

const frame = document.getElementById('page');
const verdict = document.getElementById('verdict');
const steps = ['lib/', 'deep/'];
let step = 0;

function finish(ok, text) { verdict.textContent = (ok ? 'PASS' : 'FAIL') + '\n' + text; }

// Opens the navigation's folder of that name, as a reader's click on it does, and follows its
// first page.
function openFolder(page, name) {
  const summary = Array.from(page.querySelectorAll('.navigation details > summary'))
                      .find((s) => s.textContent === name);
  if (!summary) return finish(false, 'no folder ' + name + ' in the navigation');
  summary.click();
  if (!summary.parentElement.open) return finish(false, 'the folder ' + name + ' does not open');
  const link = summary.parentElement.querySelector('a[href$=".html"]');
  if (!link) return finish(false, 'the folder ' + name + ' lists no page');
  link.click();
}

frame.addEventListener('load', () => {
  const page = frame.contentDocument;
  const here = decodeURIComponent(frame.contentWindow.location.pathname);
  if (step < steps.length) return openFolder(page, steps[step++]);
  if (!here.endsWith('/site/lib/deep/far.c.html')) return finish(false, 'ended on ' + here);
  const sheet = page.querySelector('link[rel="stylesheet"]');
  if (!sheet || !sheet.sheet) return finish(false, 'the style sheet did not load on ' + here);
  const img = page.querySelector('.content img');
  const check = () => {
    if (!img || img.naturalWidth === 0) return finish(false, 'the picture did not load');
    finish(true, 'opened ' + here + ' two folders down; its style sheet and picture loaded');
  };
  if (img && !img.complete) img.addEventListener('load', check); else check();
  if (img) img.addEventListener('error', check);
});
setTimeout(() => { if (verdict.textContent === 'pending') finish(false, 'timed out'); }, 30000);
})();
