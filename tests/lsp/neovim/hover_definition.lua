-- Neovim's own client against `tarseldoc lsp`, headless: hover and definition through a backslash
-- include in another letter case, the outline, a missing-include warning that comes and goes
-- with the buffer, workspace symbols, a hint that comes and goes, completion, and a file made on
-- the disk seen by the server's own watch. Run as
--   nvim --headless --clean -c "luafile hover_definition.lua" -- TARSELDOC PROJECT_FOLDER
-- and ends with exit code 0 when every check holds, 1 with the failed check on standard error.
local tarseldoc, folder = arg and arg[1], arg and arg[2]
tarseldoc = tarseldoc or os.getenv("TARSELDOC")
folder = folder or os.getenv("PROJECT")

local function fail(message)
  io.stderr:write("neovim test: " .. message .. "\n")
  vim.cmd("cquit 1")
end

local function check(condition, message)
  if not condition then fail(message) end
end

local function waitFor(what, condition)
  check(vim.wait(10000, condition, 20), "timed out waiting for " .. what)
end

vim.cmd("edit " .. vim.fn.fnameescape(folder .. "/game.c"))
local buffer = vim.api.nvim_get_current_buf()
local client = vim.lsp.start_client({
  name = "tarseldoc",
  cmd = { tarseldoc, "lsp" },
  root_dir = folder,
})
check(client, "the client did not start")
vim.lsp.buf_attach_client(buffer, client)
waitFor("initialize", function()
  local c = vim.lsp.get_client_by_id(client)
  return c and (c.initialized or next(c.server_capabilities or {}) ~= nil)
end)

local function request(method, line, character)
  local params = {
    textDocument = { uri = vim.uri_from_bufnr(buffer) },
    position = { line = line, character = character },
  }
  local answers = vim.lsp.buf_request_sync(buffer, method, params, 10000)
  check(answers and answers[client], method .. " got no answer")
  check(not answers[client].err, method .. " failed: " .. vim.inspect(answers[client].err))
  return answers[client].result
end

-- Hover on a name declared in the included header.
local hover = request("textDocument/hover", 5, 30)
check(hover and hover.contents.value:find("how fast guards walk", 1, true),
  "hover: " .. vim.inspect(hover))
check(hover.contents.value:find("ai/patrol.h:1", 1, true), "hover names no file: " .. vim.inspect(hover))

-- Definition on the include line leads to ai/patrol.h.
local definition = request("textDocument/definition", 0, 12)
check(definition and vim.uri_to_fname(definition.uri) == folder .. "/ai/patrol.h",
  "definition: " .. vim.inspect(definition))

-- The outline.
local symbols = vim.lsp.buf_request_sync(buffer, "textDocument/documentSymbol",
  { textDocument = { uri = vim.uri_from_bufnr(buffer) } }, 10000)[client].result
check(#symbols == 2 and symbols[1].name == "Functions" and symbols[1].children[1].name == "main",
  "symbols: " .. vim.inspect(symbols))

-- The missing include is warned of, and the warning goes with the line.
waitFor("the missing-include warning", function() return #vim.diagnostic.get(buffer) == 1 end)
check(vim.diagnostic.get(buffer)[1].lnum == 1, "the warning is not on line 2")
vim.api.nvim_buf_set_lines(buffer, 1, 2, false, {})
waitFor("the warning to go", function() return #vim.diagnostic.get(buffer) == 0 end)

-- Workspace symbols, ranked as the site's search ranks them.
local found = vim.lsp.buf_request_sync(buffer, "workspace/symbol", { query = "patrol" }, 10000)
found = found and found[client] and found[client].result or {}
check(#found == 2 and found[1].name == "patrol_guard" and found[2].name == "patrol_speed",
  "workspace symbols: " .. vim.inspect(found))

-- A diagnostic appears with a new line and goes with it; the buffer changes by ranges.
vim.api.nvim_buf_set_lines(buffer, -1, -1, false, { "var bare;" })
waitFor("the hint on an undocumented declaration", function()
  local d = vim.diagnostic.get(buffer)
  return #d == 1 and d[1].severity == vim.diagnostic.severity.HINT
end)
vim.api.nvim_buf_set_lines(buffer, -2, -1, false, { "var bare = 1; // now documented", "  pat" })
waitFor("the hint to go", function() return #vim.diagnostic.get(buffer) == 0 end)

-- Completion of declared names at the end of "  pat".
local last = vim.api.nvim_buf_line_count(buffer) - 1
local completion = request("textDocument/completion", last, 5)
local labels = {}
for _, item in ipairs(completion.items or completion) do table.insert(labels, item.label) end
table.sort(labels)
check(#labels == 2 and labels[1] == "patrol_guard" and labels[2] == "patrol_speed",
  "completion: " .. vim.inspect(labels))

-- A file made on the disk is seen without the editor's word: this client tells of no changed
-- files, so the server watches the project's folders itself.
vim.api.nvim_buf_set_lines(buffer, 0, 0, false, { '#include "later.h"' })
waitFor("the warning of later.h", function() return #vim.diagnostic.get(buffer) == 1 end)
vim.fn.writefile({ "var later; // made on the disk" }, folder .. "/later.h")
waitFor("the server to see later.h", function()
  vim.lsp.buf_request_sync(buffer, "textDocument/hover", {
    textDocument = { uri = vim.uri_from_bufnr(buffer) },
    position = { line = 0, character = 0 },
  }, 1000)
  return #vim.diagnostic.get(buffer) == 0
end)

vim.lsp.stop_client(client)
vim.cmd("qall!")
