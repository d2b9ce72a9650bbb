'use strict';
// The grammar and the server agree: in every script of the example project, the names the grammar
// marks as declared are exactly those of the outline that `tarseldoc lsp` answers, on the same
// line and from the same character. Needs the built program: TARSELDOC, or build/bin/tarseldoc.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const rpc = require('vscode-languageserver-protocol/node');
const { loadGrammar, tokenize } = require('./grammar');

const root = path.join(__dirname, '..', '..', '..');
const tarseldoc = process.env.TARSELDOC || path.join(root, 'build', 'bin', 'tarseldoc');
const missing = !fs.existsSync(tarseldoc) && `${tarseldoc} is not built`;

let grammar, server, connection, project;

before(async () => {
  if (missing) return;
  grammar = await loadGrammar();
  // A copy of the example, whose project file asks for the functions of headers too: the grammar
  // marks a declaration form wherever it stands.
  project = fs.mkdtempSync(path.join(os.tmpdir(), 'tarsel-outline-'));
  fs.cpSync(path.join(root, 'examples', 'starfall'), project, { recursive: true });
  fs.writeFileSync(
    path.join(project, 'tarseldoc.toml'),
    'schema = 1\nmain = "starfall.c"\n\n[scan]\nignore_header_functions = false\n',
  );
  server = spawn(tarseldoc, ['lsp'], { stdio: ['pipe', 'pipe', 'inherit'] });
  connection = rpc.createProtocolConnection(
    new rpc.StreamMessageReader(server.stdout),
    new rpc.StreamMessageWriter(server.stdin),
  );
  connection.listen();
  await connection.sendRequest(rpc.InitializeRequest.type, {
    processId: process.pid,
    rootUri: pathToFileURL(project).href,
    workspaceFolders: [{ uri: pathToFileURL(project).href, name: 'starfall' }],
    capabilities: {},
  });
  await connection.sendNotification(rpc.InitializedNotification.type, {});
});

after(async () => {
  if (missing) return;
  await connection.sendRequest(rpc.ShutdownRequest.type);
  await connection.sendNotification(rpc.ExitNotification.type);
  await new Promise((resolve) => server.once('exit', resolve));
  connection.dispose();
  fs.rmSync(project, { recursive: true, force: true });
});

function scriptsOf(folder) {
  return fs
    .readdirSync(folder, { recursive: true })
    .filter((file) => /\.(c|h|wdl)$/i.test(file))
    .sort();
}

test('the grammar marks as declared what the outline lists', { skip: missing }, async () => {
  const files = scriptsOf(project);
  assert.ok(files.length >= 10, `only ${files.length} scripts`);
  for (const file of files) {
    const uri = pathToFileURL(path.join(project, file)).href;
    const text = fs.readFileSync(path.join(project, file), 'latin1');
    await connection.sendNotification(rpc.DidOpenTextDocumentNotification.type, {
      textDocument: { uri, languageId: 'tarsel', version: 1, text },
    });
    const groups = await connection.sendRequest(rpc.DocumentSymbolRequest.type, {
      textDocument: { uri },
    });
    // A var array's outline name keeps its brackets: "raiders_per_wave[3]".
    const outline = groups
      .flatMap((group) => group.children)
      .map((s) => `${s.selectionRange.start.line}:${s.selectionRange.start.character} ${s.name}`)
      .map((entry) => entry.replace(/\[.*$/, ''))
      .sort();
    const marked = tokenize(grammar, text.split(/\r?\n/))
      .filter((token) => token.scope.startsWith('entity.name.'))
      .map((token) => `${token.line}:${token.start} ${token.text}`)
      .sort();
    assert.deepEqual(marked, outline, file);
    await connection.sendNotification(rpc.DidCloseTextDocumentNotification.type, {
      textDocument: { uri },
    });
  }
});
