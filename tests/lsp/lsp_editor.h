// An editor over a folder of scripts: the URIs, places and buffer messages of its files, and a
// conversation that opens the folder as the workspace.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "lsp/lsp_session.h"
#include "platform/disk.h"
#include "support/temp_folder.h"

namespace tarsel::testing {

class Editor {
 public:
  explicit Editor(const TempFolder& folder) : folder_(folder) {}

  std::string uri(std::string_view file) const;
  nlohmann::json at(std::string_view file, std::size_t line, std::size_t character) const;
  nlohmann::json document(std::string_view file) const;
  std::string open(std::string_view file, const std::string& text) const;
  // Initialize with the folder as the workspace, the messages, shutdown and exit.
  Conversation talk(const std::string& messages) const;
  Conversation talk(const std::string& messages, platform::Disk& disk) const;

 private:
  const TempFolder& folder_;
};

// The text of a hover's answer.
std::string hoverText(const nlohmann::json& answer);

}  // namespace tarsel::testing
