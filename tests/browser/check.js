// Checks an exported site from inside the browser: every page is opened in the frame, and
// for each one the stylesheet must apply, every picture must load and every local link must
// lead to an existing file; the stylesheet's own pictures must load too. The verdict goes into
// #verdict: "PASS" or "FAIL" on the first line, the counts on the second, then one line per
// problem naming the page and the reason.
(function() {
'use strict';

const site = window.siteFolder || 'site/';
const frame = document.getElementById('page');
const problems = [];
const counts = {
  pages: 0,
  links: 0,
  external: 0,
  pictures: 0,
  stylesheetPictures: 0
};
const fileChecks = new Map();  // file URL -> Promise<boolean>
const sheetsChecked = new Set();

function report(where, reason) { problems.push(where + ': ' + reason); }

function writeVerdict(finished) {
  const verdict = finished && problems.length === 0 ? 'PASS' : 'FAIL';
  const lines = [verdict, Object.entries(counts).map(([k, v]) => k + ' ' + v).join(', ')];
  if (!finished) lines.push('checker: did not finish');
  document.getElementById('verdict').textContent = lines.concat(problems).join('\n');
}

// The file URL with its query and fragment dropped.
function bare(url) {
  const u = new URL(url);
  u.hash = '';
  u.search = '';
  return u.href;
}

// Whether a file URL names a readable file (file access from files must be allowed).
function fileExists(url) {
  if (url.endsWith('/')) return Promise.resolve(false);  // a folder is no page
  if (!fileChecks.has(url)) {
    fileChecks.set(url, new Promise((resolve) => {
                     const xhr = new XMLHttpRequest();
                     xhr.open('GET', url);
                     xhr.onload = () => resolve(true);
                     xhr.onerror = () => resolve(false);
                     xhr.send();
                   }));
  }
  return fileChecks.get(url);
}

// Loads a picture on its own; resolves to its natural width, or -1 when it does not load.
function loadPicture(url) {
  return new Promise((resolve) => {
    const img = new Image();
    img.onload = () => resolve(img.naturalWidth);
    img.onerror = () => resolve(-1);
    img.src = url;
  });
}

function openInFrame(url) {
  return new Promise((resolve) => {
    frame.onload = () => resolve();
    frame.src = url;
  });
}

// The url(...) references in a style sheet, its @media blocks included.
function sheetUrls(rules, into) {
  for (const rule of rules) {
    if (rule.cssRules) sheetUrls(rule.cssRules, into);
    if (!rule.style) continue;
    for (const m of rule.style.cssText.matchAll(/url\(\s*(['"]?)(.*?)\1\s*\)/g)) into.push(m[2]);
  }
  return into;
}

async function checkStylesheetPictures(sheet) {
  if (sheetsChecked.has(sheet.href)) return;
  sheetsChecked.add(sheet.href);
  const name = sheet.href.substring(sheet.href.lastIndexOf('/') + 1);
  for (const ref of sheetUrls(sheet.cssRules, [])) {
    if (ref.startsWith('data:')) continue;
    counts.stylesheetPictures++;
    if ((await loadPicture(new URL(ref, sheet.href).href)) < 0)
      report(name, 'the picture url(' + ref + ') does not load');
  }
}

// The theme applies when doc.css loaded and its rules reach the page: the theme's colour
// variables are set, and the header has a background, which an unstyled page lacks.
async function checkStyle(name, doc) {
  const link = doc.querySelector('link[rel="stylesheet"]');
  if (!link) return report(name, 'links no stylesheet');
  // A missing sheet still gets a CSSStyleSheet object, whose rules cannot be read.
  if (!(await fileExists(bare(new URL(link.getAttribute('href'), doc.baseURI).href))))
    return report(name, 'the stylesheet ' + link.getAttribute('href') + ' does not load');
  let rules = null;
  try {
    rules = link.sheet && link.sheet.cssRules;
  } catch (e) {
    return report(name, 'the stylesheet ' + link.getAttribute('href') + ' cannot be read: ' + e);
  }
  if (!rules || rules.length === 0)
    return report(name, 'the stylesheet ' + link.getAttribute('href') + ' does not load');
  const root = doc.defaultView.getComputedStyle(doc.documentElement);
  if (root.getPropertyValue('--page-bg').trim() === '')
    report(name, 'the theme colour --page-bg is not set');
  const header = doc.querySelector('.header');
  if (!header) {
    report(name, 'has no header');
  } else {
    const bg = doc.defaultView.getComputedStyle(header).backgroundColor;
    if (bg === 'transparent' || bg === 'rgba(0, 0, 0, 0)')
      report(name, 'the stylesheet does not style the header (background ' + bg + ')');
  }
  await checkStylesheetPictures(link.sheet);
}

function checkPictures(name, doc) {
  for (const img of doc.images) {
    counts.pictures++;
    if (!img.complete || img.naturalWidth === 0)
      report(name, 'the picture ' + img.getAttribute('src') + ' does not load');
  }
}

// Returns the local pages that the links lead to, so that they are checked as well.
async function checkLinks(name, doc) {
  const linked = [];
  for (const a of doc.querySelectorAll('a[href]')) {
    const href = a.getAttribute('href');
    const url = new URL(href, doc.baseURI);
    if (url.protocol !== 'file:') {
      counts.external++;
      continue;
    }
    counts.links++;
    const target = bare(url.href);
    if (!(await fileExists(target)))
      report(name, 'the link ' + href + ' leads to no file');
    else if (target.endsWith('.html'))
      linked.push(target);
  }
  return linked;
}

async function checkPage(url) {
  const name = decodeURIComponent(url.substring(url.lastIndexOf('/') + 1));
  if (!(await fileExists(url))) {
    report(name, 'cannot be read');
    return [];
  }
  await openInFrame(url);
  let doc = null;
  try {
    doc = frame.contentDocument;
  } catch (e) {
    // reported below
  }
  if (!doc || !doc.body) {
    report(name, 'cannot be opened in the browser');
    return [];
  }
  counts.pages++;
  await checkStyle(name, doc);
  checkPictures(name, doc);
  return checkLinks(name, doc);
}

async function run() {
  const queue = (window.sitePages || []).map((p) => new URL(site + p, document.baseURI).href);
  if (queue.length === 0) report('check', 'no pages were given');
  const seen = new Set(queue);
  while (queue.length > 0) {
    for (const next of await checkPage(queue.shift())) {
      if (seen.has(next)) continue;
      seen.add(next);
      queue.push(next);
    }
  }
  writeVerdict(true);
}

window.onerror = (message) => report('checker', 'script error: ' + message);
writeVerdict(false);
run().catch((e) => {
  report('checker', 'stopped: ' + e);
  writeVerdict(true);
});
})();
