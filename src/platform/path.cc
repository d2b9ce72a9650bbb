#include "platform/path.h"

namespace tarsel::platform {

namespace {
constexpr std::string_view kSeparators = "\\/:";
}

std::string_view folderPart(std::string_view path) {
  const std::size_t at = path.find_last_of(kSeparators);
  return at == std::string_view::npos ? std::string_view{} : path.substr(0, at + 1);
}

std::string_view fileNamePart(std::string_view path) {
  return path.substr(folderPart(path).size());
}

std::string_view extension(std::string_view path) {
  const std::string_view name = fileNamePart(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

std::string toDiskPath(std::string_view path) {
  std::string result;
  toDiskPath(path, result);
  return result;
}

void toDiskPath(std::string_view path, std::string& into) {
  into.assign(path);
  for (char& c : into)
    if (c == '\\') c = '/';
}

}  // namespace tarsel::platform
