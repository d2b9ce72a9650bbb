#include "platform/large_block.h"

#ifdef _WIN32
#include <malloc.h>
#else
#include <sys/mman.h>
#endif

#include <cstdint>
#include <new>
#include <utility>

namespace tarsel::platform {

namespace {

#ifdef _WIN32
// Windows gives no hint for huge pages to ordinary programs: aligned memory from the heap.
char* mapAligned(std::size_t size) {
  return static_cast<char*>(::_aligned_malloc(size, kLargeBlockSize));
}

void unmap(char* block, std::size_t) {
  ::_aligned_free(block);
}
#else
// A mapping of `size` bytes (a multiple of kLargeBlockSize) aligned to kLargeBlockSize, or null.
char* mapAligned(std::size_t size) {
  void* raw = ::mmap(nullptr, size + kLargeBlockSize, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kLargeBlockSize - 1) & ~(kLargeBlockSize - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = start + size + kLargeBlockSize;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  char* block = reinterpret_cast<char*>(aligned);
#ifdef MADV_HUGEPAGE
  ::madvise(block, size, MADV_HUGEPAGE);  // only a hint: without huge pages it works the same
#endif
  return block;
}

void unmap(char* block, std::size_t size) {
  ::munmap(block, size);
}
#endif

}  // namespace

LargeBlock::LargeBlock(std::size_t size) {
  if (size == 0) return;
  if (size < kLargeBlockSize) {  // a whole huge page for it would cost more than it saves
    data_ = static_cast<char*>(::operator new(size));
    size_ = size;
    return;
  }
  const std::size_t whole = (size + kLargeBlockSize - 1) / kLargeBlockSize * kLargeBlockSize;
  if (whole < size) throw std::bad_alloc();
  if (char* block = mapAligned(whole)) {
    data_ = block;
    size_ = whole;
    mapped_ = true;
    return;
  }
  data_ = static_cast<char*>(::operator new(size));
  size_ = size;
}

LargeBlock::~LargeBlock() {
  if (!data_) return;
  if (mapped_)
    unmap(data_, size_);
  else
    ::operator delete(data_);
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
  if (this != &other) {
    LargeBlock gone(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = other.mapped_;
  }
  return *this;
}

}  // namespace tarsel::platform
