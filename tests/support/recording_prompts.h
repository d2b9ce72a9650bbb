// UserPrompts for tests: records every message and question, answers questions as told.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scan/user_prompts.h"

namespace tarsel::testing {

class RecordingPrompts : public scan::UserPrompts {
 public:
  explicit RecordingPrompts(bool answer = true) : answer(answer) {}
  void inform(std::string_view text) override { messages.emplace_back(text); }
  bool confirm(std::string_view text) override {
    questions.emplace_back(text);
    return answer;
  }

  bool answer;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
};

}  // namespace tarsel::testing
