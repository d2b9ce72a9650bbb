'use strict';
// How the extension starts the server, with stand-ins for VS Code's API and the language client
// (VS Code itself is not there to run it): the command and its arguments, the documents and
// files the client reports, a restart when the setting changes, and a failed start.
const { test, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const Module = require('node:module');

const State = { Stopped: 1, Running: 2, Starting: 3 };
let world;

function freshWorld() {
  return {
    settings: {},
    clients: [],
    commands: new Map(),
    configurationListeners: [],
    errors: [],
    startFails: false,
  };
}

class FakeClient {
  constructor(id, name, serverOptions, clientOptions) {
    Object.assign(this, { id, name, serverOptions, clientOptions, state: State.Stopped });
    world.clients.push(this);
  }
  async start() {
    if (world.startFails) throw new Error(`spawn ${this.serverOptions.command} ENOENT`);
    this.state = State.Running;
  }
  async stop() {
    this.state = State.Stopped;
  }
}

const fakeVscode = {
  workspace: {
    getConfiguration: (section) => ({ get: (key) => world.settings[`${section}.${key}`] }),
    createFileSystemWatcher: (glob) => ({ glob }),
    onDidChangeConfiguration: (listener) => {
      world.configurationListeners.push(listener);
      return { dispose() {} };
    },
  },
  window: {
    createOutputChannel: (name) => ({ name, dispose() {} }),
    showErrorMessage: async (message) => {
      world.errors.push(message);
      return undefined;
    },
  },
  commands: {
    registerCommand: (name, callback) => {
      world.commands.set(name, callback);
      return { dispose() {} };
    },
    executeCommand: async () => {},
  },
};

const load = Module._load;
Module._load = function (request, ...rest) {
  if (request === 'vscode') return fakeVscode;
  if (request === 'vscode-languageclient/node') return { LanguageClient: FakeClient, State };
  return load.call(this, request, ...rest);
};
const extension = require('../extension.js');

const context = () => ({ subscriptions: [] });
const changeSetting = async (key) => {
  for (const listener of world.configurationListeners)
    await listener({ affectsConfiguration: (name) => name === key });
  await new Promise((resolve) => setImmediate(resolve));
};

beforeEach(async () => {
  await extension.deactivate();
  world = freshWorld();
});

const commands = [
  ['no setting', undefined, 'tarseldoc'],
  ['a blank setting', '  ', 'tarseldoc'],
  ['a full path', '/opt/tarsel/bin/tarseldoc', '/opt/tarsel/bin/tarseldoc'],
  ['a path with blanks', 'C:\\Program Files\\Tarsel\\tarseldoc.exe', 'C:\\Program Files\\Tarsel\\tarseldoc.exe'],
];
for (const [what, setting, command] of commands) {
  test(`starts "${command} lsp" for ${what}`, async () => {
    world.settings['tarseldoc.path'] = setting;
    await extension.activate(context());
    assert.equal(world.clients.length, 1);
    assert.deepEqual(world.clients[0].serverOptions, { command, args: ['lsp'] });
    assert.equal(world.clients[0].state, State.Running);
  });
}

test('the client is for Tarsel documents and reports changed scripts and project files', async () => {
  await extension.activate(context());
  const { clientOptions } = world.clients[0];
  assert.deepEqual(clientOptions.documentSelector, [{ scheme: 'file', language: 'tarsel' }]);
  const globs = clientOptions.synchronize.fileEvents.map((watcher) => watcher.glob);
  assert.deepEqual(globs, ['**/*.{c,h,wdl,C,H,WDL}', '**/tarseldoc.toml']);
});

test('changing tarseldoc.path restarts the server with the new program; other settings do not', async () => {
  await extension.activate(context());
  world.settings['tarseldoc.path'] = '/usr/local/bin/tarseldoc';
  await changeSetting('editor.fontSize');
  assert.equal(world.clients.length, 1);
  await changeSetting('tarseldoc.path');
  assert.equal(world.clients.length, 2);
  assert.equal(world.clients[0].state, State.Stopped);
  assert.equal(world.clients[1].serverOptions.command, '/usr/local/bin/tarseldoc');
  assert.equal(world.clients[1].state, State.Running);
});

test('the restart command starts a new server', async () => {
  await extension.activate(context());
  await world.commands.get('tarseldoc.restart')();
  assert.equal(world.clients.length, 2);
  assert.equal(world.clients[0].state, State.Stopped);
  assert.equal(world.clients[1].state, State.Running);
});

test('a program that cannot be started is named, with the setting to change', async () => {
  world.settings['tarseldoc.path'] = '/nowhere/tarseldoc';
  world.startFails = true;
  await extension.activate(context());
  assert.equal(world.errors.length, 1);
  assert.match(world.errors[0], /"\/nowhere\/tarseldoc lsp"/);
  assert.match(world.errors[0], /ENOENT/);
  assert.match(world.errors[0], /tarseldoc\.path/);
});

test('deactivating stops the server', async () => {
  await extension.activate(context());
  await extension.deactivate();
  assert.equal(world.clients[0].state, State.Stopped);
});

test('every command package.json contributes is registered, and only those', async () => {
  await extension.activate(context());
  const contributed = require('../package.json').contributes.commands.map((c) => c.command);
  assert.deepEqual([...world.commands.keys()].sort(), contributed.sort());
});
