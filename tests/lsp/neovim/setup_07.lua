-- The Neovim 0.7 set-up of docs/lsp.md, run as the page writes it: a header (which 0.7 gives the
-- cpp file type) and a .wdl file attach to the server, and completion goes through omnifunc.
-- Run as run.sh runs it, with TARSELDOC, PROJECT and MANUAL (docs/lsp.md) in the environment;
-- ends with exit code 0 when every check holds, 1 with the failed check on standard error.
local tarseldoc, folder = os.getenv("TARSELDOC"), os.getenv("PROJECT")

local function fail(message)
  io.stderr:write("neovim set-up test: " .. message .. "\n")
  vim.cmd("cquit 1")
end

local function check(condition, message)
  if not condition then fail(message) end
end

local manual = table.concat(vim.fn.readfile(os.getenv("MANUAL")), "\n")
local from = manual:find("Neovim 0.7 (Debian 12's)", 1, true)
check(from, "docs/lsp.md has no Neovim 0.7 set-up")
local code = manual:match("```lua\n(.-)```", from)
check(code, "the Neovim 0.7 set-up has no Lua block")
code = code:gsub('"tarseldoc", "lsp"', function() return '"' .. tarseldoc .. '", "lsp"' end)
local setUp, problem = loadstring(code)
check(setUp, "the set-up does not load: " .. tostring(problem))
setUp()

vim.fn.writefile({ 'path "ai";' }, folder .. "/game.wdl")
for _, file in ipairs({ "ai/patrol.h", "game.wdl" }) do
  vim.cmd("edit " .. vim.fn.fnameescape(folder .. "/" .. file))
  check(vim.wait(10000, function() return #vim.lsp.buf_get_clients(0) == 1 end, 20),
    file .. " (file type " .. vim.bo.filetype .. ") got no client")
  check(vim.bo.omnifunc == "v:lua.vim.lsp.omnifunc", file .. " completes without the server")
end

vim.lsp.stop_client(vim.lsp.get_active_clients())
vim.cmd("qall!")
