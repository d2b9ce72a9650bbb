'use strict';
// What the .vsix holds: the extension's own files, exactly, and of node_modules only the runtime
// dependencies that package-lock.json installs, without their typings, source maps or readmes.
// Needs `npm ci` first; with TARSEL_VSIX naming a built package, its entries are compared too.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');

const here = path.join(__dirname, '..');
const run = (command, args) =>
  execFileSync(command, args, { cwd: here, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });

const ownFiles = [
  'README.md',
  'extension.js',
  'language-configuration.json',
  'package.json',
  'syntaxes/tarsel.tmLanguage.json',
];

const listed = run('npx', ['--no-install', 'vsce', 'ls'])
  .split('\n')
  .map((line) => line.trim())
  .filter((line) => line !== '');

// The folders of the packages the extension needs at run time, relative to here.
const runtimePackages = run('npm', ['ls', '--omit=dev', '--all', '--parseable'])
  .split('\n')
  .filter((line) => line.includes('node_modules'))
  .map((line) => path.relative(here, line.trim()).split(path.sep).join('/'));

// The package a file under node_modules belongs to: its deepest node_modules/NAME (or @scope/NAME).
function packageOf(file) {
  const match = /^(.*node_modules\/(?:@[^/]+\/)?[^/]+)\//.exec(file);
  return match ? match[1] : null;
}

test('the extension brings exactly its own files', () => {
  const own = listed.filter((file) => !file.startsWith('node_modules/')).sort();
  assert.deepEqual(own, ownFiles);
});

test('node_modules holds only runtime dependencies', () => {
  for (const file of listed.filter((f) => f.startsWith('node_modules/'))) {
    assert.ok(runtimePackages.includes(packageOf(file)), `${file} is no runtime dependency's`);
  }
});

test('every runtime dependency is packed, with its package.json', () => {
  assert.ok(runtimePackages.includes('node_modules/vscode-languageclient'));
  for (const pkg of runtimePackages)
    assert.ok(listed.includes(`${pkg}/package.json`), `${pkg} is missing from the package`);
});

test('no tests, typings, source maps or build scripts', () => {
  const junk = /(^|\/)(tests?|__tests__)\/|\.d\.ts$|\.map$|node_modules\/.*\/README\.md$|^build-vsix$|\.vsix$/i;
  assert.deepEqual(
    listed.filter((file) => junk.test(file)),
    [],
  );
});

test('the built .vsix holds what vsce ls lists', { skip: !process.env.TARSEL_VSIX }, () => {
  const entries = run('unzip', ['-Z1', process.env.TARSEL_VSIX])
    .split('\n')
    .filter((entry) => entry.startsWith('extension/') && !entry.endsWith('/'))
    .map((entry) => entry.slice('extension/'.length).toLowerCase())
    .sort();
  // vsce writes the readme as readme.md.
  assert.deepEqual(entries, listed.map((file) => file.toLowerCase()).sort());
});
