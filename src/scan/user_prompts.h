// How scanning and export speak to the user: a message with OK, and a Yes/No question. The window
// shows them as message boxes; the command line writes and answers them; tests record them.
#pragma once

#include <string_view>

namespace tarsel::scan {

class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  // Shows the text and returns when the user has closed it.
  virtual void inform(std::string_view text) = 0;
  // Asks the question; true only when the user chose Yes.
  virtual bool confirm(std::string_view text) = 0;
};

}  // namespace tarsel::scan
