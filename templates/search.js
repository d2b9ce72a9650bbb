/*
 * Tarsel Documentation - the site's search box
 *
 * Fills the empty <div class="search" data-root="..."> of each page with a search field and
 * loads the index that `export --search` writes into search/, beside the pages. The index is a
 * set of scripts, each calling tarselSearchData(name, data), so it loads from disk as well as
 * from a server. Nothing is loaded before the field is first used; then the small root, and for
 * each query only the files it needs.
 *
 * The ranking is the one rule of src/search/ranking.h, which the language server's workspace
 * symbols follow too; search.ranking_in_node runs this file's search in Node and compares. The
 * index's order of entries is the order of results within a tier: shorter names first, then by
 * name, a definition before its prototypes, then by file. Tiers: the exact name, names that begin
 * with the query, names with a later part that begins with it (after '_' or another sign, at
 * digits, at a capital; queries of three characters or more), comments that hold its words,
 * whole, names with a beginning within one typo of it (the first character kept; queries of four
 * characters or more). Case is ignored for A-Z.
 * The rules for keys, words and hashes are those of src/search/index_text.cc.
 *
 * Results are built from text nodes only: nothing of the index is ever read as markup.
 */
(function () {
'use strict';

// The kind filter's words, in the index's order of kinds.
const KINDS = [
	['fn', 'Function'], ['action', 'Action'], ['panel', 'Panel'], ['var', 'Variable'],
	['text', 'Text'], ['view', 'View'], ['bitmap', 'Bitmap'], ['string', 'String'],
];
// Results shown for one query, and added by each "More results".
const LIMIT = 40;
// Files of entries one step of a query loads at most: a query whose first results lie in more
// shows those it has, and the next step loads the rest when asked for.
const CHUNK_BUDGET = 24;

const waiting = new Map();
const loads = new Map();
let root = '';
// Where the index files are read from: <script> tags in a page; the ranking's test under Node
// hands its own reader to useIndexReader.
let readIndexFile = loadScript;

// Every file of the index calls this with its name and its data.
const host = typeof window !== 'undefined' ? window : globalThis;
host.tarselSearchData = function (name, data) {
	const w = waiting.get(name);
	if (w) {
		waiting.delete(name);
		w.resolve(data);
	}
};

function load(name) {
	let promise = loads.get(name);
	if (promise) return promise;
	promise = readIndexFile(name).catch((error) => {
		loads.delete(name);
		throw error;
	});
	loads.set(name, promise);
	return promise;
}

function loadScript(name) {
	return new Promise((resolve, reject) => {
		const script = document.createElement('script');
		script.charset = 'utf-8';
		script.src = root + 'search/' + name + '.js';
		const failed = (why) => {
			waiting.delete(name);
			reject(new Error(why + ' ' + script.src));
		};
		waiting.set(name, {resolve});
		script.onerror = () => failed('cannot load');
		script.onload = () => {
			script.remove();
			if (waiting.has(name)) failed('no index data in');
		};
		document.head.appendChild(script);
	});
}

// A-Z lowered and nothing else, so a key and its name match place for place.
function keyOf(text) {
	return text.replace(/[A-Z]+/g, (s) => s.toLowerCase());
}

const encoder = new TextEncoder();
function spreadHash(text) {
	let h = 0x811c9dc5;
	for (const byte of encoder.encode(text)) h = Math.imul(h ^ byte, 16777619) >>> 0;
	return h;
}

// The part and word files are spread by the hash of a text's first two characters
// (kSpreadCharacters in src/search/index_text.h), so that typing on stays in one file.
function firstCharacters(text) {
	return Array.from(text).slice(0, 2).join('');
}

const SEPARATORS = /[\x00-\x2f\x3a-\x40\x5b-\x5e\x60\x7b-\x7f]+/;
function wordsOf(key) {
	return [...new Set(key.split(SEPARATORS).filter((w) => w !== ''))];
}

// Where a whole word begins in the key of a text, or -1.
function wordAt(key, word) {
	const separates = (c) => c === undefined || SEPARATORS.test(c);
	for (let at = key.indexOf(word); at >= 0; at = key.indexOf(word, at + 1))
		if (separates(key[at - 1]) && separates(key[at + word.length])) return at;
	return -1;
}

// Whether the query is within one edit (a letter changed, left out or added) of a beginning of
// the key. A query's fourth letter asks it of every name of the query's first letter, so it
// compares in place and makes no texts.
function nearBeginning(query, key) {
	const n = query.length;
	let i = 0;  // the length of their common beginning
	while (i < n && i < key.length && query[i] === key[i]) i++;
	if (i === n) return true;
	// After the first difference the rest of the query is the key's next letters, shifted by the
	// edit: a letter changed, one more in the query, or one more in the key.
	const same = (from, to, length) => {
		for (let k = 0; k < length; k++) if (query[from + k] !== key[to + k]) return false;
		return true;
	};
	return (n <= key.length && same(i + 1, i + 1, n - i - 1)) ||
		(n > 1 && n - 1 <= key.length && same(i + 1, i, n - i - 1)) ||
		(n + 1 <= key.length && same(i, i + 1, n - i));
}

// The name files whose span of names meets the names that begin with `prefix`.
function nameFiles(index, prefix) {
	const names = [];
	index.names.forEach(([first, last], i) => {
		if (last >= prefix && (first < prefix || first.startsWith(prefix))) names.push('n' + i);
	});
	return names;
}

async function runsBeginning(index, prefix) {
	const files = await Promise.all(nameFiles(index, prefix).map(load));
	return files.flat().filter((run) => run[0].startsWith(prefix));
}

// The runs of the names within one edit of a beginning of the query, after its first letter. A
// query typed on is within one edit of a beginning of a name only where the query before it
// was: the runs found for it are looked through again, not all the runs of the letter.
let lastNear = null;
async function runsNear(index, term, first) {
	const runs = lastNear && term.startsWith(lastNear.term) ? lastNear.runs
		: await runsBeginning(index, first);
	const near = runs.filter((run) => nearBeginning(term, run[0]));
	lastNear = {term, runs: near};
	return near;
}

// The file of the parts that begin as the query begins.
function partFile(index, query) {
	return 'p' + spreadHash(firstCharacters(query)) % index.partFiles;
}

// The runs of the names with a later part that begins with the query (of three characters or
// more): "move1" finds "player_move12".
async function runsWithPart(index, query) {
	const seen = new Set();
	return (await load(partFile(index, query))).filter((record) => {
		if (!record[0].startsWith(query) || seen.has(record[1])) return false;
		seen.add(record[1]);
		return true;
	});
}

// The entries of a word's record, ascending, as they are asked for: the gaps between them in
// base 36, between ','s, read digit by digit. A common word has hundreds of thousands.
function* entriesOf(gaps) {
	let at = 0, gap = 0;
	for (let i = 0; i <= gaps.length; i++) {
		const c = i < gaps.length ? gaps.charCodeAt(i) : 44;  // 44: ','
		if (c === 44) {
			yield at += gap;
			gap = 0;
		} else {
			gap = gap * 36 + (c <= 57 ? c - 48 : c - 87);  // '0'-'9', then 'a'-'z'
		}
	}
}

// The entries whose comment holds a word, ascending; each list is read once, as a query of
// several words is typed on after its first.
const postings = new Map();
function postingsOf(record) {
	let list = postings.get(record[0]);
	if (!list) postings.set(record[0], list = Array.from(entriesOf(record[1])));
	return list;
}

// The file of the comment words that begin as the word begins.
function wordFile(index, word) {
	return 'w' + spreadHash(firstCharacters(word)) % index.wordFiles;
}

// The entries whose comment holds every word, ascending. Those of one word are read only as far
// as the results need them.
async function entriesWithWords(index, words) {
	const files = await Promise.all(words.map((word) => load(wordFile(index, word))));
	const records = words.map((word, i) => files[i].find((record) => record[0] === word));
	if (records.some((record) => !record)) return [];
	if (records.length === 1) return entriesOf(records[0][1]);
	let result = postingsOf(records[0]);
	for (const record of records.slice(1)) {
		const keep = new Set(postingsOf(record));
		result = result.filter((e) => keep.has(e));
	}
	return result;
}

function parseQuery(text, chosenKind) {
	let query = text.trim();
	let kind = chosenKind;
	const m = /^([a-z]+):\s*/i.exec(query);
	if (m) {
		const k = KINDS.findIndex(([word]) => word === m[1].toLowerCase());
		if (k >= 0) {
			kind = k;
			query = query.slice(m[0].length);
		}
	}
	return {term: keyOf(query), kind};
}

// The results of a query: each {entry, summary, tier, file} in rank order; `more` when some were
// left out. The files a query needs are loaded side by side: the root, then the names, parts and
// words, then the entries.
async function search(term, kind) {
	const [index, files] = await Promise.all([load('root'), load('files')]);
	const chars = Array.from(term);
	const oneName = term !== '' && !/\s/.test(term);
	const words = wordsOf(term);
	// A tier's files are asked for only when the tiers before it leave room in the results, so
	// that the files a query needs do not wait behind files it does not.
	const once = (find) => {
		let found = null;
		return () => found || (found = find());
	};
	const none = async () => [];
	const beginning = once(oneName ? () => runsBeginning(index, term) : none);
	const parts = once(oneName && chars.length >= 3 ? () => runsWithPart(index, term) : none);
	const commented = once(words.length > 0 ? () => entriesWithWords(index, words) : none);
	// A typo after the first letter: among the names that begin with that letter.
	const nearby = once(oneName && chars.length >= 4 ? () => runsNear(index, term, chars[0]) : none);
	const wanted = (run) => kind < 0 || (run[3] & (1 << kind)) !== 0;
	const byFirst = (a, b) => a[1] - b[1];
	const named = once(async () => (await beginning()).filter(wanted).sort(byFirst));
	const tiers = [
		{tier: 'exact', runs: async () => (await named()).filter((run) => run[0] === term)},
		{tier: 'prefix', runs: async () => (await named()).filter((run) => run[0] !== term)},
		{tier: 'substring', runs: async () => (await parts()).filter(wanted)},
		{tier: 'comment', entries: commented},
		{tier: 'typo', runs: async () => (await nearby()).filter(wanted).sort(byFirst)},
	];

	// The candidates in rank order, each entry once. A short query's tiers hold tens of thousands
	// of entries, of which the first few are shown: they are gone through as they are asked for.
	function* idsOf(t) {
		if (t.entries) yield* t.entries;
		if (t.runs) for (const run of t.runs) for (let e = run[1]; e < run[1] + run[2]; e++) yield e;
	}
	async function* candidates() {
		const taken = new Set();
		for (const t of tiers) {
			const found = t.entries ? {entries: await t.entries()} : {runs: await t.runs()};
			for (const id of idsOf(found)) {
				if (taken.has(id)) continue;
				taken.add(id);
				yield {id, tier: t.tier};
			}
		}
	}
	const found = resultsOf(index, files, candidates(), kind);
	await found.next();
	// The parts and comment words of a query typed on lie in the files of its first two
	// characters: they are asked for once these results are shown, before the next letter.
	if (oneName && chars.length >= 2) {
		setTimeout(() => {
			load(partFile(index, term)).catch(() => {});
			load(wordFile(index, term)).catch(() => {});
		});
	}
	return found;
}

// The results of the candidates, in their order: {results, more, next}. Each call of next()
// adds up to LIMIT results, from at most CHUNK_BUDGET files of entries not read before it, and
// sets `more` when candidates are left.
function resultsOf(index, files, candidates, kind) {
	const found = {results: [], more: false};
	let pending = null;  // a candidate taken but not shown: its file was past the budget
	let done = false;
	async function take() {
		if (pending) {
			const c = pending;
			pending = null;
			return c;
		}
		const step = await candidates.next();
		if (step.done) done = true;
		return step.done ? null : step.value;
	}
	found.next = async function () {
		const target = found.results.length + LIMIT;
		const read = new Set();  // the files of entries of this step
		let full = false;
		while (!done && !full && found.results.length < target) {
			const batch = [];
			const chunks = new Set();
			while (batch.length < target - found.results.length) {
				const candidate = await take();
				if (!candidate) break;
				const c = Math.floor(candidate.id / index.perChunk);
				if (!read.has(c) && read.size >= CHUNK_BUDGET) {
					pending = candidate;
					full = true;
					break;
				}
				read.add(c);
				chunks.add(c);
				batch.push(candidate);
			}
			const loaded = new Map(await Promise.all([...chunks].map(async (c) => [c, await load('c' + c)])));
			for (const {id, tier} of batch) {
				const [comments, chunk] = loaded.get(Math.floor(id / index.perChunk));
				const entry = chunk[id % index.perChunk];
				if (kind >= 0 && entry[1] !== kind) continue;
				found.results.push({entry, summary: comments[entry[5]], tier, file: files[entry[2]]});
			}
		}
		if (!pending && !done) pending = await take();
		found.more = pending !== null;
	};
	return found;
}

// Appends the text with the part from `at` of `length` characters marked.
function appendMarked(parent, text, at, length) {
	if (at < 0 || length <= 0) {
		parent.appendChild(document.createTextNode(text));
		return;
	}
	parent.appendChild(document.createTextNode(text.slice(0, at)));
	const mark = document.createElement('mark');
	mark.appendChild(document.createTextNode(text.slice(at, at + length)));
	parent.appendChild(mark);
	parent.appendChild(document.createTextNode(text.slice(at + length)));
}

function element(tag, className, text) {
	const e = document.createElement(tag);
	if (className) e.className = className;
	if (text !== undefined) e.appendChild(document.createTextNode(text));
	return e;
}

function buildBox(box, boxNumber) {
	const id = (what) => 'search-' + what + (boxNumber > 0 ? '-' + boxNumber : '');
	const input = element('input', 'search-input');
	input.type = 'search';
	input.id = id('input');
	input.placeholder = 'Search (press / or s)';
	input.autocomplete = 'off';
	input.spellcheck = false;
	input.setAttribute('role', 'combobox');
	input.setAttribute('aria-label', 'Search the declarations');
	input.setAttribute('aria-autocomplete', 'list');
	input.setAttribute('aria-expanded', 'false');
	input.setAttribute('aria-controls', id('results'));
	const select = element('select', 'search-kind');
	select.setAttribute('aria-label', 'Kind of declaration');
	select.appendChild(element('option', '', 'All kinds')).value = '-1';
	KINDS.forEach(([word, name], k) => {
		select.appendChild(element('option', '', name + 's (' + word + ':)')).value = String(k);
	});
	const list = element('ul', 'search-results');
	list.id = id('results');
	list.setAttribute('role', 'listbox');
	list.setAttribute('aria-label', 'Search results');
	list.hidden = true;
	const status = element('div', 'search-status');
	status.setAttribute('role', 'status');
	status.setAttribute('aria-live', 'polite');
	// "No results" and a broken index, shown where the results go; the status line above tells
	// screen readers the same.
	const message = element('div', 'search-message');
	message.hidden = true;
	const field = element('div', 'search-field');
	field.append(input, select);
	box.append(field, list, message, status);

	let generation = 0;
	let active = -1;
	let options = [];
	let shown = null;  // the results on show: {query, term, found}

	function setActive(n) {
		if (options.length === 0) return;
		active = (n + options.length) % options.length;
		options.forEach((o, i) => o.setAttribute('aria-selected', i === active ? 'true' : 'false'));
		input.setAttribute('aria-activedescendant', options[active].id);
		options[active].scrollIntoView({block: 'nearest'});
	}

	function say(text, visible) {
		status.textContent = text;
		message.textContent = visible ? text : '';
		message.hidden = !visible;
	}

	function open(yes) {
		list.hidden = !yes;
		input.setAttribute('aria-expanded', yes ? 'true' : 'false');
		if (!yes) {
			input.removeAttribute('aria-activedescendant');
			active = -1;
			options.forEach((o) => o.setAttribute('aria-selected', 'false'));
		}
	}

	function show(query, found, term, from) {
		shown = {query, term, found};
		active = -1;
		input.removeAttribute('aria-activedescendant');
		list.replaceChildren();
		options = found.results.map(({entry, summary, tier, file}, i) => {
			const [name, kind, , line, anchor] = entry;
			const [fileName, page] = file;
			const option = element('li', 'search-result');
			option.id = id('result') + '-' + i;
			option.setAttribute('role', 'option');
			option.setAttribute('aria-selected', 'false');
			const title = element(page ? 'a' : 'span', 'search-name');
			if (page) {
				title.href = (root || './') + page + (anchor ? '#' + anchor : '');
				title.tabIndex = -1;
			}
			const at = tier === 'typo' || tier === 'comment' ? -1 : keyOf(name).indexOf(term);
			appendMarked(title, name, at, term.length);
			option.append(title, element('span', 'search-kind-label', KINDS[kind][1]));
			const where = fileName + (line > 0 ? ':' + line : '') + (page ? '' : ' (no page)');
			option.appendChild(element('div', 'search-file', where));
			if (summary) {
				const text = element('div', 'search-summary');
				const word = tier === 'comment' ? wordsOf(term)[0] : '';
				const wordStart = word ? wordAt(keyOf(summary), word) : -1;
				appendMarked(text, summary, wordStart, word.length);
				option.appendChild(text);
			}
			option.addEventListener('mousedown', (event) => event.preventDefault());
			option.addEventListener('click', (event) => {
				if (event.target.closest('a')) return;
				setActive(i);
				follow();
			});
			list.appendChild(option);
			return option;
		});
		if (found.more) {
			const more = element('li', 'search-more', 'More results');
			more.id = id('more');
			more.setAttribute('role', 'option');
			more.setAttribute('aria-selected', 'false');
			more.addEventListener('mousedown', (event) => event.preventDefault());
			more.addEventListener('click', () => showMore());
			list.appendChild(more);
			options.push(more);
		}
		const count = found.results.length;
		say(count === 0 ? 'No results' : (found.more ? 'The first ' + count + ' results' :
			count + (count === 1 ? ' result' : ' results')), count === 0);
		box.dataset.shown = query;
		box.dataset.count = String(count);
		open(count > 0);
		if (from !== undefined && from < options.length) setActive(from);
	}

	// The next results of the query on show, after those shown, the first of them selected.
	async function showMore() {
		if (!shown || !shown.found.more) return;
		const mine = generation;
		const {query, term, found} = shown;
		const from = found.results.length;
		try {
			await found.next();
			if (mine === generation) show(query, found, term, from);
		} catch (error) {
			if (mine === generation) failed(query, error);
		}
	}

	function failed(query, error) {
		list.replaceChildren();
		options = [];
		shown = null;
		open(false);
		say('The search index could not be read: ' + error.message, true);
		box.dataset.shown = query;
	}

	async function update() {
		const query = input.value;
		const mine = ++generation;
		const {term, kind} = parseQuery(query, Number(select.value));
		if (term === '') {
			list.replaceChildren();
			options = [];
			shown = null;
			open(false);
			say('', false);
			box.dataset.shown = query;
			return;
		}
		try {
			const found = await search(term, kind);
			if (mine === generation) show(query, found, term);
		} catch (error) {
			if (mine === generation) failed(query, error);
		}
	}

	function follow() {
		const option = options[active >= 0 ? active : 0];
		if (option && option.classList.contains('search-more')) {
			showMore();
			return;
		}
		const link = option && option.querySelector('a');
		if (!link) return;
		// The query goes into the address of the page left, so that Back finds it again.
		remember(input.value);
		window.location.href = link.href;
	}

	input.addEventListener('focus', () => {
		load('root').catch(() => {});
		load('files').catch(() => {});
		if (options.length > 0) open(true);
		message.hidden = message.textContent === '';
	});
	input.addEventListener('input', () => {
		update();
		remember(input.value);
	});
	select.addEventListener('change', update);
	input.addEventListener('blur', () => {
		open(false);
		message.hidden = true;
	});
	input.addEventListener('keydown', (event) => {
		if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
			event.preventDefault();
			if (list.hidden && options.length > 0) open(true);
			setActive(active < 0 ? (event.key === 'ArrowDown' ? 0 : -1)
				: active + (event.key === 'ArrowDown' ? 1 : -1));
		} else if (event.key === 'Enter') {
			event.preventDefault();
			follow();
		} else if (event.key === 'Escape') {
			event.preventDefault();
			if (!list.hidden || !message.hidden) {
				open(false);
				message.hidden = true;
			} else if (input.value !== '') {
				input.value = '';
				update();
				remember('');
			}
		}
	});
	// A query in the address (#search=... or ?search=...) is searched at once, as after Back.
	const asked = queryInAddress();
	if (boxNumber === 0 && asked !== null) {
		input.value = asked;
		update();
	}
	return input;
}

// The query the address holds: `search=` in its fragment or its query string, or null.
function queryInAddress() {
	const fragment = new URLSearchParams(location.hash.slice(1));
	if (fragment.has('search')) return fragment.get('search');
	const query = new URLSearchParams(location.search);
	return query.has('search') ? query.get('search') : null;
}

// Writes the query into the address's fragment, which works from disk and under a server alike
// and asks nothing of the server. The history entry is replaced as the query is typed, not
// added to: leaving the page for a result keeps it, so Back comes to the page with the query,
// which is searched again. An empty box leaves a fragment that is not a search (a declaration's
// id) as it is.
function remember(query) {
	const hash = location.hash.slice(1);
	if (hash !== '' && !new URLSearchParams(hash).has('search') && query === '') return;
	const address = location.href.replace(/#.*$/, '') +
		(query === '' ? '' : '#' + new URLSearchParams({search: query}).toString());
	if (address === location.href) return;
	try {
		history.replaceState(history.state, '', address);
	} catch (error) {
		// A page whose address cannot be changed (some browsers from disk) keeps its own.
	}
}

function start() {
	const boxes = document.querySelectorAll('div.search[data-root]');
	window.addEventListener('hashchange', () => {
		const asked = queryInAddress();
		const input = document.querySelector('div.search[data-root] input');
		if (asked !== null && input && input.value !== asked) {
			input.value = asked;
			input.dispatchEvent(new Event('input'));
		}
	});
	if (boxes.length === 0) return;
	root = boxes[0].getAttribute('data-root') || '';
	const inputs = Array.from(boxes, buildBox);
	document.addEventListener('keydown', (event) => {
		if ((event.key !== '/' && event.key !== 's') || event.ctrlKey || event.metaKey || event.altKey)
			return;
		const target = event.target;
		if (target && (target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName)))
			return;
		event.preventDefault();
		inputs[0].focus();
	});
}

if (typeof module === 'object' && module.exports) {
	// The ranking's test: the box's search over an index read by `reader(name)`.
	module.exports = {
		parseQuery,
		search: async (query) => {
			const {term, kind} = parseQuery(query, -1);
			return term === '' ? {results: [], more: false} : search(term, kind);
		},
		useIndexReader: (reader) => {
			readIndexFile = reader;
		},
	};
} else if (document.readyState === 'loading') {
	document.addEventListener('DOMContentLoaded', start);
} else {
	start();
}
})();
