#include "coverage/coverage_badge.h"

namespace tarsel::coverage {

namespace {

constexpr std::string_view kLabel = "docs";
// Verdana at 11 px is about 7 px a character: near enough for texts this short.
constexpr int kCharWidth = 7;
constexpr int kPadding = 10;

// Half of a whole number of pixels: "19" or "19.5".
std::string half(int twice) {
  return std::to_string(twice / 2) + (twice % 2 ? ".5" : "");
}

}  // namespace

std::string_view badgeColour(const Tally& total) {
  const std::int64_t h = total.hundredths();  // cut off, so each step starts at its exact figure
  if (h >= 9000) return "#4c1";
  if (h >= 7500) return "#a4a61d";
  if (h >= 6000) return "#dfb317";
  if (h >= 4000) return "#fe7d37";
  return "#e05d44";
}

std::string badgeSvg(const Tally& total) {
  // The whole percent, cut off like every figure shown.
  const std::string value = std::to_string(total.hundredths() / 100) + " %";
  const int left = kPadding + kCharWidth * static_cast<int>(kLabel.size());
  const int right = kPadding + kCharWidth * static_cast<int>(value.size());
  const std::string width = std::to_string(left + right);
  const std::string l = std::to_string(left);
  const std::string r = std::to_string(right);
  const std::string leftMiddle = half(left);
  const std::string rightMiddle = half(2 * left + right);
  const std::string label = std::string(kLabel) + ": " + value;
  std::string svg;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
         "\" height=\"20\" role=\"img\" aria-label=\"" + label + "\">";
  svg += "<title>" + label + "</title>";
  svg +=
      "<linearGradient id=\"s\" x2=\"0\" y2=\"100%\"><stop offset=\"0\" stop-color=\"#bbb\" "
      "stop-opacity=\".1\"/><stop offset=\"1\" stop-opacity=\".1\"/></linearGradient>";
  svg += "<clipPath id=\"r\"><rect width=\"" + width +
         "\" height=\"20\" rx=\"3\" fill=\"#fff\"/></clipPath>";
  svg += "<g clip-path=\"url(#r)\"><rect width=\"" + l + "\" height=\"20\" fill=\"#555\"/>";
  svg += "<rect x=\"" + l + "\" width=\"" + r + "\" height=\"20\" fill=\"" +
         std::string(badgeColour(total)) + "\"/>";
  svg += "<rect width=\"" + width + "\" height=\"20\" fill=\"url(#s)\"/></g>";
  svg +=
      "<g fill=\"#fff\" text-anchor=\"middle\" "
      "font-family=\"Verdana,Geneva,DejaVu Sans,sans-serif\" font-size=\"11\">";
  const auto text = [&](const std::string& x, std::string_view words) {
    svg += "<text x=\"" + x + "\" y=\"15\" fill=\"#010101\" fill-opacity=\".3\">";
    svg += words;
    svg += "</text><text x=\"" + x + "\" y=\"14\">";
    svg += words;
    svg += "</text>";
  };
  text(leftMiddle, kLabel);
  text(rightMiddle, value);
  svg += "</g></svg>\n";
  return svg;
}

bool writeBadge(platform::Disk& disk, std::string_view path, const Tally& total) {
  const std::string svg = badgeSvg(total);
  if (disk.isFile(path)) {
    try {
      if (disk.readFile(path) == svg) return false;
    } catch (const platform::FileError&) {
      // Unreadable: write it anew, which reports its own error if it cannot.
    }
  }
  disk.writeFile(path, svg);
  return true;
}

}  // namespace tarsel::coverage
