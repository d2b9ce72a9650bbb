'use strict';
// The grammar, run by the same TextMate engine and regular expressions as VS Code's, on the lines
// that matter most: each declaration form the scan takes, #include lines and comments.
const { test, before } = require('node:test');
const assert = require('node:assert/strict');
const { loadGrammar, tokenize: tokenizeWith } = require('./grammar');

let grammar;
before(async () => {
  grammar = await loadGrammar();
});

// Each token of the lines as [text, innermost scope], blanks left out.
const tokenize = (...lines) =>
  tokenizeWith(grammar, lines)
    .filter((token) => token.text.trim() !== '')
    .map((token) => [token.text, token.scope]);

// The scope of the token with this text, blanks at its ends aside.
function scopeOf(tokens, text) {
  const found = tokens.find(([t]) => t.trim() === text.trim());
  assert.ok(found, `no token "${text}" in ${JSON.stringify(tokens)}`);
  return found[1];
}

const declarations = [
  ['function spawn_wave() { // places the raiders', 'function', 'spawn_wave', 'function'],
  ['action raider_ai() {', 'action', 'raider_ai', 'action'],
  ['PANEL* title_pan = { // title screen', 'PANEL', 'title_pan', 'panel'],
  ['TEXT* prompt_txt = {', 'TEXT', 'prompt_txt', 'text'],
  ['VIEW* radar_view = {', 'VIEW', 'radar_view', 'view'],
  ['BMAP* logo_bmp = "logo.png"; // title screen logo', 'BMAP', 'logo_bmp', 'bmap'],
  ['STRING* title_str = "Starfall";', 'STRING', 'title_str', 'string'],
  ['var raiders_per_wave[3] = { 6, 9, 12 };', 'var', 'raiders_per_wave', 'var'],
];

for (const [line, keyword, name, kind] of declarations) {
  test(`declaration: ${line}`, () => {
    const tokens = tokenize(line);
    assert.equal(scopeOf(tokens, keyword), `storage.type.${kind}.tarsel`);
    const nameScope = scopeOf(tokens, name);
    const declared = ['function', 'action'].includes(kind)
      ? `entity.name.function.${kind}.tarsel`
      : `entity.name.variable.${kind}.tarsel`;
    assert.equal(nameScope, declared);
  });
}

test('a declaration keeps its comment and its value apart', () => {
  const tokens = tokenize('BMAP* logo_bmp = "logo.png"; // title screen logo');
  assert.equal(scopeOf(tokens, '"'), 'punctuation.definition.string.begin.tarsel');
  assert.equal(scopeOf(tokens, 'logo.png'), 'string.quoted.double.tarsel');
  assert.equal(scopeOf(tokens, '//'), 'punctuation.definition.comment.tarsel');
  assert.equal(scopeOf(tokens, ' title screen logo'), 'comment.line.double-slash.tarsel');
});

// Only a line that begins with the form declares, as only such a line gives the outline an entry.
const notDeclarations = [
  ['\tvar count;', 'count'],
  ['  function nested() {', 'nested'],
  ['var_list = 3;', 'var_list'],
  ['// var commented_out;', ' var commented_out;'],
];
for (const [line, name] of notDeclarations) {
  test(`not a declaration: ${JSON.stringify(line)}`, () => {
    const scope = scopeOf(tokenize(line), name);
    assert.doesNotMatch(scope, /^entity\.name\./);
  });
}

const includes = [
  ['#include "ai\\patrol.h"', '"ai\\patrol.h"', 'string.quoted.double.include.tarsel'],
  ['#include <tarsel.h>', '<tarsel.h>', 'string.quoted.other.lt-gt.include.tarsel'],
  ['  #  include "defs.h"', '"defs.h"', 'string.quoted.double.include.tarsel'],
];
for (const [line, file, scope] of includes) {
  test(`include: ${line}`, () => {
    const tokens = tokenize(line);
    assert.equal(scopeOf(tokens, 'include'), 'keyword.control.directive.include.tarsel');
    assert.equal(scopeOf(tokens, '#'), 'punctuation.definition.directive.tarsel');
    // The backslash is a folder separator, not an escape: the name is one token.
    assert.equal(scopeOf(tokens, file), scope);
  });
}

test('include followed by a comment', () => {
  const tokens = tokenize('#include "hud.c" // the overlay');
  assert.equal(scopeOf(tokens, '"hud.c"'), 'string.quoted.double.include.tarsel');
  assert.equal(scopeOf(tokens, ' the overlay'), 'comment.line.double-slash.tarsel');
});

test('a line comment runs to the end of the line and no further', () => {
  const tokens = tokenize('// Starfall - main script "quoted" var x;', 'var wave_timer;');
  assert.equal(scopeOf(tokens, '//'), 'punctuation.definition.comment.tarsel');
  assert.equal(
    scopeOf(tokens, ' Starfall - main script "quoted" var x;'),
    'comment.line.double-slash.tarsel',
  );
  assert.equal(scopeOf(tokens, 'wave_timer'), 'entity.name.variable.var.tarsel');
});

test('a block comment spans lines', () => {
  const tokens = tokenize('/* first', 'function hidden() {', '*/ var shown;');
  assert.equal(scopeOf(tokens, 'function hidden() {'), 'comment.block.tarsel');
  assert.equal(scopeOf(tokens, '*/'), 'punctuation.definition.comment.end.tarsel');
  // After the comment the line goes on as code, but does not begin with "var": no declaration.
  assert.equal(scopeOf(tokens, 'var'), 'storage.type.tarsel');
  assert.equal(scopeOf(tokens, 'shown'), 'source.tarsel');
});

test('the .wdl file: path lines and its declarations', () => {
  const tokens = tokenize('path "gfx";', 'BMAP* cursor_bmp = "cursor.png";');
  assert.equal(scopeOf(tokens, 'path'), 'keyword.other.path.tarsel');
  assert.equal(scopeOf(tokens, '"gfx"'), 'string.quoted.double.path.tarsel');
  assert.equal(scopeOf(tokens, 'cursor_bmp'), 'entity.name.variable.bmap.tarsel');
});
