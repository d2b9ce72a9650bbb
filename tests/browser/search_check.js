// Drives the search box of a site exported with search: the keys that focus it, each tier of
// the ranking, the arrows, Enter and Escape, the kind filter, hostile names and comments, a name
// in Windows-1252 bytes, the messages shown where the results go, results past the box's budget
// of files, the query in the address and Back, the heading landed on. Every case that fails is
// listed; the first line says PASS or FAIL.
(function () {
'use strict';

const frame = document.getElementById('page');
const verdict = document.getElementById('verdict');
const failures = [];
const notes = [];
const params = new URLSearchParams(location.search);

function check(ok, what) {
	if (!ok) failures.push(what);
	return ok;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(test, what, ms = 10000) {
	for (const end = Date.now() + ms; Date.now() < end; await sleep(20)) {
		const value = test();
		if (value) return value;
	}
	throw new Error('timed out waiting for ' + what);
}

function openPage(url) {
	return new Promise((resolve) => {
		frame.addEventListener('load', () => resolve(frame.contentDocument), {once: true});
		frame.src = url;
	});
}

function key(target, name) {
	const doc = target.ownerDocument || target;
	const view = doc.defaultView;
	const event = new view.KeyboardEvent('keydown', {key: name, bubbles: true, cancelable: true});
	target.dispatchEvent(event);
}

// Types the query into the box and waits for its results.
async function type(doc, query, kind) {
	const box = doc.querySelector('div.search');
	const input = box.querySelector('input');
	if (kind !== undefined) box.querySelector('select').value = String(kind);
	input.value = query;
	input.dispatchEvent(new doc.defaultView.Event('input', {bubbles: true}));
	await until(() => box.dataset.shown === query, 'the results of "' + query + '"');
	return Array.from(box.querySelectorAll('.search-result[role="option"]'), (option) => ({
		option,
		name: option.querySelector('.search-name').textContent,
		mark: (option.querySelector('.search-name mark') || {}).textContent,
		kind: option.querySelector('.search-kind-label').textContent,
		file: option.querySelector('.search-file').textContent,
		summary: (option.querySelector('.search-summary') || {}).textContent,
		summaryMark: (option.querySelector('.search-summary mark') || {}).textContent,
		link: option.querySelector('a'),
	}));
}

const names = (results) => results.map((r) => r.name);

// The message shown where the results go, when it can be seen.
function shownMessage(doc) {
	const message = doc.querySelector('div.search .search-message');
	if (!message || message.hidden) return '';
	const box = message.getBoundingClientRect();
	return box.height >= 10 && box.width >= 100 ? message.textContent : '';
}

// The results of a query whose first 40 matches lie in more files of entries than the box reads
// at once: those it has are shown, and "More results" brings the others, in order, each once.
async function runPastTheBudget(doc) {
	const box = doc.querySelector('div.search');
	let r = await type(doc, 'wave behaviour');
	const more = () => box.querySelector('.search-more[role="option"]');
	const status = () => box.querySelector('[role="status"]').textContent;
	check(r.length > 0 && more() && status() === 'The first ' + r.length + ' results',
		'past the budget: ' + r.length + ' results, ' + JSON.stringify(status()) +
		(more() ? ', with' : ', without') + ' "More results"');
	for (let step = 0; step < 5 && more(); step++) {
		const before = box.querySelectorAll('.search-result').length;
		more().click();
		await until(() => box.querySelectorAll('.search-result').length > before, 'more results');
	}
	r = Array.from(box.querySelectorAll('.search-result .search-name'), (e) => e.textContent);
	const all = Array.from({length: 50}, (_, n) => 'wave_' + String(n).padStart(2, '0') + '_a');
	check(JSON.stringify(r) === JSON.stringify(all) && !more() && status() === '50 results',
		'all results past the budget: ' + JSON.stringify(r) + ', ' + JSON.stringify(status()));
	// Enter on "More results" loads them too.
	await type(doc, 'hud');
	await type(doc, 'wave behaviour');
	const input = box.querySelector('input');
	key(input, 'ArrowUp');
	check(input.getAttribute('aria-activedescendant') === (more() || {}).id,
		'ArrowUp from the top does not reach "More results"');
	const before = box.querySelectorAll('.search-result').length;
	key(input, 'Enter');
	await until(() => box.querySelectorAll('.search-result').length > before, 'more results on Enter');
}

// A query in the address is searched when the page opens, in the query string or the fragment.
async function runQueryInAddress() {
	for (const [page, query] of [['player.c.html?search=hud', 'hud'], ['hud.c.html#search=player_mo', 'player_mo']]) {
		const doc = await openPage(page);
		const box = doc.querySelector('div.search');
		const shown = await until(() => box && box.dataset.shown === query &&
			box.querySelectorAll('.search-result').length > 0, 'the results of ' + page).catch(() => false);
		check(shown && box.querySelector('input').value === query, page + ' does not search ' + query);
	}
}

// With the files of comment words gone, a query that needs them says the index could not be read
// and shows no results.
async function runWithoutWordFiles() {
	const doc = await openPage('index.html');
	const r = await type(doc, 'radar');
	const status = doc.querySelector('div.search [role="status"]').textContent;
	check(r.length === 0 && status.startsWith('The search index could not be read: cannot load') &&
		/search\/w\d+\.js$/.test(status), 'radar without word files: ' + JSON.stringify(names(r)) +
		', ' + JSON.stringify(status));
	check(shownMessage(doc) === status, 'the broken index is not shown where the results go: ' +
		JSON.stringify(shownMessage(doc)));
}

async function run() {
	if (params.has('nowords')) return runWithoutWordFiles();
	let doc = await openPage('index.html');
	const win = doc.defaultView;
	const box = doc.querySelector('div.search');
	if (!check(box && box.querySelector('input'), 'the page has no search box')) return;
	const input = box.querySelector('input');
	const list = box.querySelector('[role="listbox"]');

	// Nothing of the index before the box is used: every file of it calls tarselSearchData.
	let loadsSeen = 0;
	const deliver = win.tarselSearchData;
	win.tarselSearchData = (name, data) => {
		loadsSeen++;
		deliver(name, data);
	};
	const indexLoads = () => loadsSeen;
	await sleep(200);
	check(indexLoads(win) === 0, 'the index was loaded before the box was used');
	check(doc.querySelectorAll('script[src*="search/"]').length === 0,
		'a script of the index is in the page before the box was used');

	// "/" and "s" focus the box, but not while typing in it.
	key(doc.body, '/');
	check(doc.activeElement === input, '"/" does not focus the box');
	input.blur();
	key(doc.body, 's');
	check(doc.activeElement === input, '"s" does not focus the box');
	check(input.getAttribute('role') === 'combobox' &&
		input.getAttribute('aria-controls') === list.id && list.getAttribute('role') === 'listbox',
		'the box is no combobox controlling a listbox');

	let r = await type(doc, 'player_move');
	check(r.length > 0 && r[0].name === 'player_move' && r[0].mark === 'player_move',
		'exact: ' + JSON.stringify(names(r)));
	check(r.length > 0 && r[0].file === 'player.c:1', 'the file and line: ' + (r[0] || {}).file);
	// The query is in the address, for a bookmark and for Back.
	check(frame.contentWindow.location.hash === '#search=player_move',
		'the address holds ' + frame.contentWindow.location.href);
	check(input.getAttribute('aria-expanded') === 'true', 'the list is not open');
	r = await type(doc, 'Player_Mo');
	check(r[0].name === 'player_move' && r[1].name === 'player_move_fast' && r[0].mark === 'player_mo',
		'prefix: ' + JSON.stringify(names(r)));
	r = await type(doc, 'move_fa');
	check(r.length === 1 && r[0].name === 'player_move_fast' && r[0].mark === 'move_fa',
		'substring: ' + JSON.stringify(names(r)));
	r = await type(doc, 'radar');
	check(r.length === 1 && r[0].name === 'hud_blip' && r[0].summaryMark === 'radar',
		'comment word: ' + JSON.stringify(r.map((x) => [x.name, x.summary, x.summaryMark])));
	r = await type(doc, 'the player');
	check(JSON.stringify(names(r).sort()) === '["player_hud","player_move"]',
		'comment words: ' + JSON.stringify(names(r)));
	r = await type(doc, 'playr_move');
	check(names(r).includes('player_move') && names(r).includes('player_move_fast'),
		'one typo: ' + JSON.stringify(names(r)));
	// Typed letter by letter, each query looks through what the one before found within one edit:
	// what it finds is what the whole query typed at once finds, with a wrong letter or not.
	for (const query of ['playr_move', 'player_mxve_f', 'the player']) {
		const atOnce = JSON.stringify(names(await type(doc, query)));
		for (let i = 1; i <= query.length; i++) r = await type(doc, query.slice(0, i));
		check(JSON.stringify(names(r)) === atOnce,
			'typed letter by letter, "' + query + '" finds ' + JSON.stringify(names(r)) + ', not ' + atOnce);
	}
	r = await type(doc, 'plyr');
	check(r.length === 0, 'two typos found: ' + JSON.stringify(names(r)));
	check(input.getAttribute('aria-expanded') === 'false', 'no results, yet the list is open');
	check(shownMessage(doc) === 'No results' &&
		box.querySelector('[role="status"]').textContent === 'No results',
		'"No results" is not shown where the results go: ' + JSON.stringify(shownMessage(doc)));
	r = await type(doc, 'hud');
	check(shownMessage(doc) === '', 'a message is left beside results: ' + shownMessage(doc));

	// Ranking across tiers: the exact name, then names that begin with it, then names holding it.
	r = await type(doc, 'hud');
	check(JSON.stringify(names(r).slice(0, 3)) === '["hud_blip","hud_panel","player_hud"]',
		'tiers: ' + JSON.stringify(names(r)));

	// The kind filter, typed and chosen.
	r = await type(doc, 'var:player');
	check(r.length > 0 && r.every((x) => x.kind === 'Variable') &&
		names(r).includes('player_speed'), 'var: ' + JSON.stringify(r.map((x) => [x.name, x.kind])));
	r = await type(doc, 'fn:player');
	check(r.length > 0 && r.every((x) => x.kind === 'Function'),
		'fn: ' + JSON.stringify(r.map((x) => [x.name, x.kind])));
	r = await type(doc, 'player', 2);
	check(r.length === 1 && r[0].name === 'player_hud' && r[0].kind === 'Panel',
		'the chosen kind: ' + JSON.stringify(r.map((x) => [x.name, x.kind])));
	box.querySelector('select').value = '-1';

	// Hostile names and comments are shown as text and run nothing.
	window.hits = 0;
	r = await type(doc, 'img');
	check(r.some((x) => x.name === '<img src=x onerror=top.hits++>'),
		'the hostile name: ' + JSON.stringify(names(r)));
	r = await type(doc, 'onerror');
	check(r.some((x) => x.summary && x.summary.includes('</script><img src=y onerror=top.hits++>')),
		'the hostile comment: ' + JSON.stringify(r.map((x) => x.summary)));
	await sleep(300);
	check(list.querySelectorAll('img, script').length === 0, 'markup in the results');
	check(window.hits === 0, 'a hostile name or comment ran');

	// The arrows, Escape.
	r = await type(doc, 'player');
	key(input, 'ArrowDown');
	check(input.getAttribute('aria-activedescendant') === r[0].option.id &&
		r[0].option.getAttribute('aria-selected') === 'true', 'ArrowDown does not select the first');
	key(input, 'ArrowDown');
	key(input, 'ArrowDown');
	key(input, 'ArrowUp');
	check(input.getAttribute('aria-activedescendant') === r[1].option.id, 'the arrows do not move');
	key(input, 'Escape');
	check(list.hidden && input.getAttribute('aria-expanded') === 'false', 'Escape does not close');

	if (params.has('nopage')) {
		r = await type(doc, 'far_away');
		check(r.length === 1 && !r[0].link && r[0].file.includes('far.c'),
			'a file with no page: ' + JSON.stringify(r.map((x) => [x.name, x.file, !!x.link])));
		await runPastTheBudget(doc);
	} else {
		// A prototype in defs.h and its definition: the definition first.
		r = await type(doc, 'player_init');
		check(JSON.stringify(r.map((x) => x.file)) === '["player.c:5","defs.h:1"]',
			'a prototype and its definition: ' + JSON.stringify(r.map((x) => [x.name, x.file])));
	}

	check(indexLoads(win) > 0, 'no file of the index was loaded');
	notes.push('index files loaded: ' + indexLoads(win));

	// Enter lands on the declaration's anchor; the name in Windows-1252 bytes is shown there as in
	// the results.
	for (const [query, expected] of [['player_move', 'player_move'], ['caf', 'caf\u00e9_menu']]) {
		doc = await openPage('index.html');
		const shown = await type(doc, query);
		check(shown.length > 0 && shown[0].name === expected,
			query + ': ' + JSON.stringify(names(shown)));
		if (shown.length === 0) continue;
		const landed = new Promise((resolve) => frame.addEventListener('load', resolve, {once: true}));
		const input = doc.querySelector('div.search input');
		key(input, 'ArrowDown');
		key(input, 'Enter');
		await landed;
		const page = frame.contentDocument;
		const hash = decodeURIComponent(frame.contentWindow.location.hash.slice(1));
		const target = hash && page.getElementById(hash);
		check(target && target.textContent.startsWith(expected),
			'Enter on ' + query + ' landed on ' + frame.contentWindow.location.href + ' at ' +
			(target ? JSON.stringify(target.textContent) : 'no element'));
		// The heading landed on is marked, as by a permalink.
		const other = Array.from(page.querySelectorAll('h3[id]')).find((h) => h !== target);
		const look = (e) => page.defaultView.getComputedStyle(e).backgroundColor;
		check(target && other && target.matches(':target') && look(target) !== look(other),
			'the heading landed on is not marked: ' + (target && look(target)));
		// Back: the page left, with the query in its address and its results.
		frame.contentWindow.history.back();
		const back = await until(() => {
			const d = frame.contentDocument;
			const b = d && d.querySelector('div.search');
			return b && b.dataset.shown === query && b.querySelectorAll('.search-result').length > 0 &&
				frame.contentWindow.location.hash === '#search=' + encodeURIComponent(query) && b;
		}, 'Back to the results of ' + query).catch(() => null);
		check(back, 'Back does not bring ' + query + ' back: ' + frame.contentWindow.location.href);
	}
	await runQueryInAddress();
}

run().catch((error) => failures.push('error: ' + error.message)).then(() => {
	verdict.textContent = (failures.length === 0 ? 'PASS' : 'FAIL') + '\n' +
		failures.concat(notes).join('\n');
});
})();
