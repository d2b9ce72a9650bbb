#include "lsp/lsp_editor.h"

#include "lsp/uri.h"

namespace tarsel::testing {

using nlohmann::json;

std::string Editor::uri(std::string_view file) const {
  return lsp::uriFromPath(folder_ / file);
}

json Editor::at(std::string_view file, std::size_t line, std::size_t character) const {
  return {{"textDocument", {{"uri", uri(file)}}},
          {"position", {{"line", line}, {"character", character}}}};
}

json Editor::document(std::string_view file) const {
  return {{"textDocument", {{"uri", uri(file)}}}};
}

std::string Editor::open(std::string_view file, const std::string& text) const {
  return notification(
      "textDocument/didOpen",
      {{"textDocument",
        {{"uri", uri(file)}, {"languageId", "c"}, {"version", 1}, {"text", text}}}});
}

Conversation Editor::talk(const std::string& messages) const {
  platform::RealDisk disk;
  return talk(messages, disk);
}

Conversation Editor::talk(const std::string& messages, platform::Disk& disk) const {
  const json workspace = {
      {"workspaceFolders", {{{"uri", lsp::uriFromPath(folder_.path())}, {"name", "game"}}}}};
  return converse(initialized(json::object(), workspace) + messages + shutdownAndExit(), disk);
}

std::string hoverText(const json& answer) {
  const json& value = answer.value("/result/contents/value"_json_pointer, json());
  return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace tarsel::testing
