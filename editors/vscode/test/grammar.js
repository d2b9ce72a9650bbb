'use strict';
// Loads the extension's grammar into the same TextMate engine and regular expressions as
// VS Code's (vscode-textmate, vscode-oniguruma).
const fs = require('node:fs');
const path = require('node:path');
const oniguruma = require('vscode-oniguruma');
const textmate = require('vscode-textmate');

const grammarFile = path.join(__dirname, '..', 'syntaxes', 'tarsel.tmLanguage.json');

async function loadGrammar() {
  const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (sources) => new oniguruma.OnigScanner(sources),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scopeName) =>
      scopeName === 'source.tarsel'
        ? textmate.parseRawGrammar(fs.readFileSync(grammarFile, 'utf8'), grammarFile)
        : null,
  });
  return registry.loadGrammar('source.tarsel');
}

// Every token of the lines, in order, as { line, start, text, scope } with its innermost scope;
// the lines run one after another, so that a block comment carries over.
function tokenize(grammar, lines) {
  let state = textmate.INITIAL;
  const out = [];
  lines.forEach((text, line) => {
    const result = grammar.tokenizeLine(text, state);
    for (const token of result.tokens)
      out.push({
        line,
        start: token.startIndex,
        text: text.slice(token.startIndex, token.endIndex),
        scope: token.scopes[token.scopes.length - 1],
      });
    state = result.ruleStack;
  });
  return out;
}

module.exports = { loadGrammar, tokenize };
