/*
 * Completes a gathered write here, where Disk is a complete type.
 */
#include "platform/file_writer.h"

#include "platform/disk.h"

namespace tarsel::platform {

void GatheringFileWriter::finish() {
  disk_.writeFile(path_, bytes_);
}

}  // namespace tarsel::platform
