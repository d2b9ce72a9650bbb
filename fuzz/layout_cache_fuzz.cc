// Fuzz target: any bytes read as an entry of the layout cache (a file in the user's cache folder,
// which anything may have written) and as a drawing's text (what the layout process reads). The
// first byte chooses. Besides crashes it checks what the readers promise: an entry taken is
// exactly the entry written for its picture, and a drawing taken writes back as the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "graph/drawing_text.h"
#include "graph/layout_cache.h"
#include "sandbox.h"

using namespace tarsel;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    // The key of the seed entries in corpus/layout_cache.
    static const std::string key = graph::layoutKey("settings", "drawing");
    if (const auto start = graph::pictureStart(text, key)) {
      require(*start <= text.size(), "the picture starts past the entry");
      require(graph::cacheEntry(key, text.substr(*start)) == text,
              "an entry taken is not the entry of its picture");
    }
  } else {
    graph::Drawing drawing;
    std::string problem;
    if (graph::readDrawingText(text, drawing, problem))
      require(graph::drawingText(drawing) == text, "a drawing taken writes back otherwise");
    else
      require(!problem.empty(), "a drawing refused without a reason");
  }
  return 0;
}
