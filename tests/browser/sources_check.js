// Follows the links of a site exported with --sources in the browser: a declaration's "source"
// link lands on its line, which is marked; a name in the code lands on its declaration; an
// include line lands on the included script's source page; hostile code in a script runs nothing
// and shows as text; and no local link of any page, source pages and where-used lists included,
// leads to a missing file or a missing id. The first line of #verdict says PASS or FAIL.
(function () {
'use strict';

const frame = document.getElementById('page');
const failures = [];
const counts = {pages: 0, links: 0, fragments: 0};
const site = new URL(window.siteFolder, location.href);

function check(ok, what) {
	if (!ok) failures.push(what);
	return ok;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function loaded() {
	return new Promise((resolve) => {
		frame.addEventListener('load', () => resolve(frame.contentDocument), {once: true});
	});
}

function openPage(url) {
	const done = loaded();
	frame.src = url;
	return done;
}

async function follow(link) {
	const done = loaded();
	link.click();
	return done;
}

// A page's text, or null when it cannot be read.
const texts = new Map();
function readText(url) {
	if (!texts.has(url)) {
		texts.set(url, new Promise((resolve) => {
			const xhr = new XMLHttpRequest();
			xhr.open('GET', url);
			xhr.onload = () => resolve(xhr.responseText);
			xhr.onerror = () => resolve(null);
			xhr.send();
		}));
	}
	return texts.get(url);
}

const idSets = new Map();
async function idsOf(url) {
	if (!idSets.has(url)) {
		idSets.set(url, readText(url).then((text) => {
			if (text === null) return null;
			const doc = new DOMParser().parseFromString(text, 'text/html');
			return new Set(Array.from(doc.querySelectorAll('[id]'), (e) => e.id));
		}));
	}
	return idSets.get(url);
}

function bare(url) {
	const u = new URL(url);
	u.hash = '';
	u.search = '';
	return u.href;
}

// The line a "source" link of a file page leads to, marked by the stylesheet.
async function sourceLinkLandsOnItsLine(pages) {
	for (const page of pages.filter((p) => !p.includes('/'))) {
		const doc = await openPage(new URL(page, site).href);
		const link = doc.querySelector('h3 a.source-link');
		if (!link) continue;
		const name = link.parentElement.firstChild.textContent;
		const target = await follow(link);
		const hash = frame.contentWindow.location.hash;
		check(/^#L[0-9]+$/.test(hash), 'the source link of ' + name + ' names a line: ' + hash);
		const line = target.querySelector(':target');
		if (!check(line && line.id === hash.slice(1), 'the line ' + hash + ' is the target')) return;
		check(line.textContent.includes(name), 'the line ' + hash + ' declares ' + name);
		const background = target.defaultView.getComputedStyle(line).backgroundColor;
		check(background !== 'rgba(0, 0, 0, 0)' && background !== 'transparent',
		      'the line ' + hash + ' is marked (background ' + background + ')');
		const other = target.querySelector('.source > div:not(:target)');
		check(other && target.defaultView.getComputedStyle(other).backgroundColor !== background,
		      'the other lines are not marked');
		return;
	}
	check(false, 'no file page has a source link');
}

// A name in the code lands on its declaration; an include line on the included source page.
async function codeLinksLand(pages) {
	let named = false, included = false;
	for (const page of pages.filter((p) => p.startsWith('source/') && !p.startsWith('source/used/'))) {
		if (named && included) return;
		const url = new URL(page, site).href;
		let doc = await openPage(url);
		if (!named) {
			const link = doc.querySelector('.source > div > a');
			if (link) {
				named = true;
				const name = link.textContent;
				const target = await follow(link);
				const id = frame.contentWindow.location.hash.slice(1);
				const heading = target.getElementById(id);
				check(heading && heading.tagName === 'H3', 'the name ' + name + ' lands on a heading (#' + id + ')');
				check(heading && heading.firstChild.textContent === name,
				      'the heading of #' + id + ' is ' + name);
				doc = await openPage(url);
			}
		}
		if (!included) {
			const link = doc.querySelector('.source .d a');
			if (link) {
				included = true;
				const file = link.textContent.split(/[\\/]/).pop().toLowerCase();
				const target = await follow(link);
				const path = decodeURIComponent(frame.contentWindow.location.pathname).toLowerCase();
				check(path.endsWith('/source/' + file + '.html'),
				      'the include of ' + file + ' lands on its source page: ' + path);
				check(target.querySelector('.source > #L1'), 'the included source page shows its lines');
			}
		}
	}
	check(named, 'a source page links a name');
	check(included, 'a source page links an include');
}

// Hostile code in the hostile site's script shows as text and runs nothing.
async function hostileCodeRunsNothing() {
	if (!window.hostilePage) return;
	window.ranHostile = undefined;
	const doc = await openPage(new URL(window.hostilePage, location.href).href);
	await sleep(300);
	check(window.ranHostile === undefined, 'hostile code ran: ' + window.ranHostile);
	check(doc.querySelectorAll('.source script, .source img, .source b').length === 0,
	      'hostile markup became elements');
	const text = doc.querySelector('.source').textContent;
	for (const part of ['</script><script>', '<img src=x onerror=', '<b>bold</b>', '& more'])
		check(text.includes(part), 'the code shows ' + part + ' as text');
}

// Every local link of every page leads to a file, and its fragment to an id there.
async function noBrokenLinks(pages) {
	for (const page of pages) {
		const url = new URL(page, site).href;
		const text = await readText(url);
		if (!check(text !== null, page + ' cannot be read')) continue;
		counts.pages++;
		const doc = new DOMParser().parseFromString(text, 'text/html');
		for (const a of doc.querySelectorAll('a[href]')) {
			const href = a.getAttribute('href');
			if (/^[a-z]+:/i.test(href)) continue;  // the credit line, mail
			const target = new URL(href, url);
			counts.links++;
			const ids = await idsOf(bare(target.href));
			if (!check(ids !== null, page + ': ' + href + ' leads to no file')) continue;
			if (!target.hash) continue;
			counts.fragments++;
			check(ids.has(decodeURIComponent(target.hash.slice(1))), page + ': ' + href + ' names no id there');
		}
	}
}

async function main() {
	const pages = window.sitePages;
	try {
		await sourceLinkLandsOnItsLine(pages);
		await codeLinksLand(pages);
		await hostileCodeRunsNothing();
		await noBrokenLinks(pages);
	} catch (e) {
		failures.push('checker: ' + e);
	}
	const lines = [failures.length === 0 ? 'PASS' : 'FAIL',
	               Object.entries(counts).map(([k, v]) => k + ' ' + v).join(', ')];
	document.getElementById('verdict').textContent = lines.concat(failures).join('\n');
}

main();
})();
