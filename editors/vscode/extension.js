'use strict';
// Starts `tarseldoc lsp` for the workspace's Tarsel scripts and stops it with the window. The
// server finds the project itself (tarseldoc.toml beside or above each file), so the client only
// says which documents are scripts and which changes on the disk to report.
const vscode = require('vscode');
const { LanguageClient, State } = require('vscode-languageclient/node');

let client;
let output;

function serverCommand() {
  const path = vscode.workspace.getConfiguration('tarseldoc').get('path');
  return typeof path === 'string' && path.trim() !== '' ? path.trim() : 'tarseldoc';
}

function makeClient() {
  const command = serverCommand();
  const serverOptions = { command, args: ['lsp'] };
  const clientOptions = {
    documentSelector: [{ scheme: 'file', language: 'tarsel' }],
    // The scan reads files that are not open (included scripts, the .wdl file, the project file):
    // the server has to hear when they change on the disk.
    synchronize: {
      fileEvents: [
        vscode.workspace.createFileSystemWatcher('**/*.{c,h,wdl,C,H,WDL}'),
        vscode.workspace.createFileSystemWatcher('**/tarseldoc.toml'),
      ],
    },
    outputChannel: output,
  };
  return new LanguageClient('tarseldoc', 'Tarsel Documentation', serverOptions, clientOptions);
}

async function start() {
  client = makeClient();
  try {
    await client.start();
  } catch (error) {
    const command = serverCommand();
    const choice = await vscode.window.showErrorMessage(
      `Tarsel: could not start "${command} lsp" (${error.message || error}). ` +
        'Install tarseldoc or set "tarseldoc.path" to the program.',
      'Open Settings',
    );
    if (choice === 'Open Settings')
      vscode.commands.executeCommand('workbench.action.openSettings', 'tarseldoc.path');
  }
}

async function stop() {
  const running = client;
  client = undefined;
  if (running && running.state !== State.Stopped) await running.stop();
}

async function restart() {
  await stop();
  await start();
}

async function activate(context) {
  output = vscode.window.createOutputChannel('Tarsel Documentation');
  context.subscriptions.push(
    output,
    vscode.commands.registerCommand('tarseldoc.restart', restart),
    vscode.workspace.onDidChangeConfiguration((event) => {
      if (event.affectsConfiguration('tarseldoc.path')) restart();
    }),
  );
  await start();
}

function deactivate() {
  return stop();
}

module.exports = { activate, deactivate };
