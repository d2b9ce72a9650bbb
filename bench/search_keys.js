// The search box's own work for each keystroke, as processor time, where the browser's clock
// measures the machine's load as well: templates/search.js run in Node with the index read from
// disk at once, each query typed letter by letter in a fresh box, the least of seven rounds.
//   node bench/search_keys.js templates/search.js SITE QUERY...
const fs = require('fs'), vm = require('vm'), path = require('path');
const [scriptPath, site, ...queries] = process.argv.slice(2);
const source = fs.readFileSync(scriptPath, 'utf8').replace('function start() {', 'window.__search = search; window.__keyOf = keyOf;\nfunction start() {');
const files = new Map();
function fresh() {
  const window = {};
  const context = {window, console, setTimeout, TextEncoder, TextDecoder};
  context.document = {
    readyState: 'complete', addEventListener() {}, querySelectorAll() { return []; },
    createElement() { return {}; },
    head: {appendChild(script) {
      const file = path.join(site, script.src);
      let text = files.get(file);
      if (text === undefined) { text = fs.readFileSync(file, 'utf8'); files.set(file, text); }
      vm.runInContext(text.replace('tarselSearchData(', 'window.tarselSearchData('), context);
      script.remove = () => {};
      Promise.resolve().then(() => script.onload());
    }},
  };
  vm.createContext(context);
  vm.runInContext(source, context);
  return window;
}
(async () => {
  for (const query of queries) {
    const rounds = [];
    for (let r = 0; r < 7; r++) {
      const w = fresh();
      const times = [];
      for (let i = 1; i <= query.length; i++) {
        const start = process.cpuUsage();
        await w.__search(w.__keyOf(query.slice(0, i)), -1);
        const used = process.cpuUsage(start);
        times.push((used.user + used.system) / 1000);
      }
      rounds.push(times);
    }
    const per = rounds[0].map((_, i) => Math.min(...rounds.map((t) => t[i])));
    const further = per.slice(1).sort((a, b) => a - b);
    console.log(query.padEnd(14), 'first', per[0].toFixed(1), 'further median', further.length ? further[Math.floor((further.length - 1) / 2)].toFixed(1) : '-', 'max', further.length ? Math.max(...further).toFixed(1) : '-', 'ms cpu (min of 7)');
  }
})();
