#include "ui/byte_text.h"

#include <QStringDecoder>
#include <array>

#include "platform/text.h"

namespace tarsel::ui {

QString fromWindows1252(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out.append(QChar(static_cast<char16_t>(platform::windows1252(b))));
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
