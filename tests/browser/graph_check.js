// The UML page must show the include graph (an <object> whose SVG has nodes), and a click on the
// node of "a&b.h" must open that file's page in the UML page's place.
(function() {
'use strict';

const frame = document.getElementById('page');
const verdict = document.getElementById('verdict');
let clicked = false;

function finish(ok, text) { verdict.textContent = (ok ? 'PASS' : 'FAIL') + '\n' + text; }

function whenGraphLoaded(page, then) {
  const object = page.querySelector('object.include-graph');
  if (!object) return finish(false, 'the UML page has no include graph');
  const look = () => {
    const svg = object.contentDocument && object.contentDocument.querySelector('svg');
    if (!svg) return false;
    then(object.contentDocument);
    return true;
  };
  if (!look()) object.addEventListener('load', () => { if (!look()) finish(false, 'no SVG'); });
}

frame.addEventListener('load', () => {
  const page = frame.contentDocument;
  const here = decodeURIComponent(frame.contentWindow.location.pathname);
  if (clicked) {
    const title = page.querySelector('title');
    return finish(here.endsWith('/a&b.h.html') && title && title.textContent === 'a&b.h',
                  'after the click: ' + here + ', title ' + (title && title.textContent));
  }
  whenGraphLoaded(page, (svg) => {
    const nodes = svg.querySelectorAll('g.node');
    const link = svg.querySelector('a[*|href="a%26b.h.html"]');
    if (nodes.length < 3) return finish(false, 'the graph shows ' + nodes.length + ' nodes');
    if (!link) return finish(false, 'no node links to a%26b.h.html');
    clicked = true;
    link.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true, view: window}));
  });
});
setTimeout(() => { if (verdict.textContent === 'pending') finish(false, 'timed out'); }, 30000);
})();
