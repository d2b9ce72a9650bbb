/*
 * Writes a Drawing as one flat text and reads it back. The text is a fixed first line, then the
 * clusters, nodes and edges, each list led by its count. The reading side takes the same fields in
 * the same order through a Reader, which consumes the text from the front and refuses spellings
 * the writer would not produce. Nothing in the text names a field, so both directions must change
 * together.
 */
#include "graph/drawing_text.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace tarsel::graph {

namespace {

constexpr std::string_view kFirstLine = "tarsel-drawing 1\n";

// Numbers end in a blank; texts are their length, a colon and their bytes.
void putNumber(std::string& out, std::int64_t number) {
  out += std::to_string(number);
  out += ' ';
}
// The length comes first, so the bytes may hold blanks, colons or line breaks: "a:b" becomes
// "3:a:b", and an empty text "0:".
void putText(std::string& out, std::string_view text) {
  out += std::to_string(text.size());
  out += ':';
  out += text;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : rest_(text) {}

  // Spells the parsed value again and compares: "007 " gives 7, whose spelling "7" differs from
  // "007", so it is refused. The test against the end must come before *end is read. Success
  // consumes the blank too; failure consumes nothing.
  bool number(std::int64_t& value, std::int64_t least, std::int64_t most) {
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
    // Only as drawingText writes it: no "-0", no leading zeros.
    if (error != std::errc() || end == rest_.data() + rest_.size() || *end != ' ' ||
        value < least || value > most ||
        rest_.substr(0, static_cast<std::size_t>(end - rest_.data())) != std::to_string(value))
      return fail("a number was expected");
    rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()) + 1);
    return true;
  }
  bool count(std::size_t& value) {
    std::int64_t n = 0;
    // No count can exceed what is left to read: each item takes a byte at least.
    if (!number(n, 0, static_cast<std::int64_t>(rest_.size()))) return false;
    value = static_cast<std::size_t>(n);
    return true;
  }
  bool text(std::string& value) {
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), length);
    if (error != std::errc() || end == rest_.data() + rest_.size() || *end != ':' ||
        rest_.substr(0, static_cast<std::size_t>(end - rest_.data())) != std::to_string(length))
      return fail("a text was expected");
    rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()) + 1);
    // Checked before substr, which would quietly clip a length that is too large.
    if (length > rest_.size()) return fail("a text runs past the end");
    value.assign(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return true;
  }
  bool literal(std::string_view expected) {
    if (rest_.substr(0, expected.size()) != expected) return fail("the text is not a drawing");
    rest_.remove_prefix(expected.size());
    return true;
  }
  bool atEnd() { return rest_.empty() || fail("bytes follow the drawing"); }
  const std::string& problem() const { return problem_; }

 private:
  // Returns false so that a check can end in `return fail(...)`; the first problem recorded is the
  // one kept.
  bool fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
    return false;
  }
  std::string_view rest_;
  std::string problem_;
};

}  // namespace

std::string drawingText(const Drawing& drawing) {
  std::string out(kFirstLine);
  putNumber(out, static_cast<std::int64_t>(drawing.clusters.size()));
  // Clusters go out in stored order; the reader accepts them only if each parent stands before its
  // children.
  for (const Cluster& cluster : drawing.clusters) {
    putText(out, cluster.id);
    putText(out, cluster.label);
    putNumber(out, cluster.parent);
  }
  putNumber(out, static_cast<std::int64_t>(drawing.nodes.size()));
  for (const DrawNode& node : drawing.nodes) {
    putText(out, node.id);
    putText(out, node.label);
    putText(out, node.tooltip);
    putText(out, node.page);
    putText(out, node.cls);
    putNumber(out, node.cluster);
    putNumber(out, node.root ? 1 : 0);
  }
  putNumber(out, static_cast<std::int64_t>(drawing.edges.size()));
  for (const DrawEdge& edge : drawing.edges) {
    putNumber(out, edge.from);
    putNumber(out, edge.to);
    putNumber(out, edge.cycle ? 1 : 0);
    putNumber(out, edge.count);
  }
  return out;
}

bool readDrawingText(std::string_view text, Drawing& drawing, std::string& problem) {
  Reader in(text);
  // Cleared first, so nothing of an earlier drawing is mixed in; after a failure it holds whatever
  // was read up to then.
  drawing = {};
  constexpr std::int64_t kMostIndex = std::numeric_limits<std::uint32_t>::max();
  std::size_t count = 0;
  bool ok = in.literal(kFirstLine) && in.count(count);
  for (std::size_t i = 0; ok && i < count; ++i) {
    Cluster& cluster = drawing.clusters.emplace_back();
    // Cluster 0 gets the range -1 to -1 and so can only lie at the top; cluster 2 may name -1, 0
    // or 1.
    std::int64_t parent = 0;
    // A cluster lies in one made before it, so that the layout can make them in order.
    ok = in.text(cluster.id) && in.text(cluster.label) &&
         in.number(parent, -1, static_cast<std::int64_t>(i) - 1);
    cluster.parent = static_cast<int>(parent);
  }
  ok = ok && in.count(count);
  for (std::size_t i = 0; ok && i < count; ++i) {
    DrawNode& node = drawing.nodes.emplace_back();
    // With three clusters, a node's cluster may be -1 (none) to 2, so it can index
    // drawing.clusters.
    std::int64_t cluster = 0, root = 0;
    ok = in.text(node.id) && in.text(node.label) && in.text(node.tooltip) && in.text(node.page) &&
         in.text(node.cls) &&
         in.number(cluster, -1, static_cast<std::int64_t>(drawing.clusters.size()) - 1) &&
         in.number(root, 0, 1);
    node.cluster = static_cast<int>(cluster);
    node.root = root == 1;
  }
  ok = ok && in.count(count);
  // Without nodes this is -1, which leaves the range 0 to -1 empty, so any edge is refused.
  const auto lastNode = static_cast<std::int64_t>(drawing.nodes.size()) - 1;
  for (std::size_t i = 0; ok && i < count; ++i) {
    DrawEdge& edge = drawing.edges.emplace_back();
    std::int64_t from = 0, to = 0, cycle = 0, edgeCount = 0;
    ok = in.number(from, 0, lastNode) && in.number(to, 0, lastNode) && in.number(cycle, 0, 1) &&
         in.number(edgeCount, 0, kMostIndex);
    edge.from = static_cast<std::uint32_t>(from);
    edge.to = static_cast<std::uint32_t>(to);
    edge.cycle = cycle == 1;
    edge.count = static_cast<std::uint32_t>(edgeCount);
  }
  ok = ok && in.atEnd();
  if (!ok) problem = in.problem();
  return ok;
}

}  // namespace tarsel::graph
