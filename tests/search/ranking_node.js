// The box's ranking in Node: templates/search.js searches the index that tarsel_ranking_table
// wrote, through the same code a page runs, and each query's results must come in the order
// that search::rank gave for the same table (expected.json). Every query that differs is named.
//   node ranking_node.js DIR SEARCH_JS
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const [dir, script] = process.argv.slice(2);
if (!dir || !script) {
	console.error('usage: node ranking_node.js DIR SEARCH_JS');
	process.exit(2);
}
const box = require(path.resolve(script));
// An index file is a script that calls tarselSearchData(name, data), as a page loads it.
box.useIndexReader(async (name) => {
	const file = path.join(dir, 'search', name + '.js');
	let data;
	vm.runInNewContext(fs.readFileSync(file, 'utf8'), {tarselSearchData: (n, d) => { data = d; }});
	if (data === undefined) throw new Error('no index data in ' + file);
	return data;
});

(async () => {
	const expected = JSON.parse(fs.readFileSync(path.join(dir, 'expected.json'), 'utf8'));
	const differ = [];
	for (const [query, order] of Object.entries(expected)) {
		const found = await box.search(query);
		// The box shows 40 at a time and loads the rest when asked.
		while (found.more) await found.next();
		const got = found.results.map(({entry, file}) => entry[0] + ' ' + file[0]);
		if (JSON.stringify(got) !== JSON.stringify(order))
			differ.push(JSON.stringify(query) + '\n  box:  ' + JSON.stringify(got) + '\n  rank: ' +
				JSON.stringify(order));
	}
	if (differ.length > 0) {
		console.log('FAIL: the box and search::rank order differently\n' + differ.join('\n'));
		process.exit(1);
	}
	console.log('PASS: ' + Object.keys(expected).length + ' queries in the same order');
})().catch((error) => {
	console.log('FAIL: ' + error.stack);
	process.exit(1);
});
