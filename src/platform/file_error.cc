/*
 * Builds the message first: the base is initialized before path and reason are moved into the
 * members.
 */
#include "platform/disk.h"

namespace tarsel::platform {

FileError::FileError(std::string_view action, std::string path, std::string reason)
    : std::runtime_error(std::string(action) + " \"" + path + "\": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

}  // namespace tarsel::platform
