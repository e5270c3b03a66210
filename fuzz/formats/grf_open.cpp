// Opens an archive made of arbitrary bytes and reads every entry of it.
#include <kelvanor/formats/grf.hpp>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = ::memfd_create("grf", MFD_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t written = 0;
  while (written < size) {
    const auto n = ::write(fd, data + written, size - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  if (written == size) {
    auto archive = kelvanor::formats::GrfArchive::open("/proc/self/fd/" + std::to_string(fd));
    if (archive) {
      for (const auto& name : archive->entry_names()) {
        (void)archive->read_archive_entry(name);
      }
      (void)archive->file_list();
    }
  }
  ::close(fd);
  return 0;
}
