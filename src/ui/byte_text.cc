#include "ui/byte_text.h"

#include <QStringDecoder>
#include <array>

namespace tarsel::ui {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

QString fromWindows1252(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.append(QChar(b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : char16_t{b}));
  }
  return out;
}

QString showBytes(std::string_view bytes) {
  // A byte-order mark is part of the text, not an instruction: keep it so that it round-trips.
  // Stateless: a sequence cut off at the end is an error, not something to wait for.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                  QStringConverter::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return utf8.hasError() ? fromWindows1252(bytes) : text;
}

std::string bytesFor(const QString& shown, std::string_view original) {
  if (shown == showBytes(original)) return std::string(original);
  return shown.toStdString();  // UTF-8
}

std::vector<std::string> linesOf(const QString& memoText) {
  std::vector<std::string> lines;
  if (memoText.isEmpty()) return lines;
  QStringList parts = memoText.split(u'\n');
  if (parts.back().isEmpty()) parts.removeLast();
  lines.reserve(static_cast<std::size_t>(parts.size()));
  for (const QString& line : parts) lines.push_back(line.toStdString());
  return lines;
}

QString memoTextOf(const std::vector<std::string>& lines) {
  QStringList shown;
  for (const std::string& line : lines) shown.append(showBytes(line));
  return shown.join(u'\n');
}

}  // namespace tarsel::ui
