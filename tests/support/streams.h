// Streams for tests of code that writes to a std::FILE.

#ifndef NAMEDICE_TESTS_SUPPORT_STREAMS_H_
#define NAMEDICE_TESTS_SUPPORT_STREAMS_H_

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// A temporary file that collects what is written to it.
class CaptureStream {
 public:
#if defined(_WIN32)
  // A file of a name of its own: the C runtime's tmpfile() numbers its
  // files within one process, so two test programs run side by side (ctest
  // -j2) can open the same one and write into each other's.
  CaptureStream()
      : path_(std::filesystem::temp_directory_path() /
              ("namedice_capture_" + std::to_string(std::random_device{}()) +
               std::to_string(std::random_device{}()))),
        file_(std::fopen(path_.string().c_str(), "w+b")) {}
  ~CaptureStream() {
    if (file_ != nullptr) {
      (void)std::fclose(file_);
    }
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
#else
  CaptureStream() : file_(std::tmpfile()) {}
  ~CaptureStream() {
    if (file_ != nullptr) {
      (void)std::fclose(file_);
    }
  }
#endif
  CaptureStream(const CaptureStream&) = delete;
  CaptureStream& operator=(const CaptureStream&) = delete;

  std::FILE* get() const { return file_; }

  // Everything written so far.
  std::string contents() const {
    (void)std::fflush(file_);
    std::rewind(file_);
    std::string text;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file_)) > 0) {
      text.append(chunk, got);
    }
    return text;
  }

 private:
#if defined(_WIN32)
  std::filesystem::path path_;
#endif
  std::FILE* file_;
};

// A stream open for reading only, so that every write to it fails.
class FailingStream {
 public:
  FailingStream()
      : path_(std::filesystem::temp_directory_path() /
              ("namedice_failing_stream_" +
               std::to_string(std::random_device{}()))) {
    std::FILE* create = std::fopen(path_.string().c_str(), "wb");
    if (create != nullptr) {
      (void)std::fclose(create);
    }
    file_ = std::fopen(path_.string().c_str(), "rb");
  }
  ~FailingStream() {
    if (file_ != nullptr) {
      (void)std::fclose(file_);
    }
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  FailingStream(const FailingStream&) = delete;
  FailingStream& operator=(const FailingStream&) = delete;

  std::FILE* get() const { return file_; }

 private:
  std::filesystem::path path_;
  std::FILE* file_;
};

// An unbuffered stream whose first write fails and whose later writes are
// kept, to show that a writer stops at the first failure. It needs glibc's
// fopencookie(); elsewhere get() returns null.
class FlakyStream {
 public:
  FlakyStream() {
#ifdef __GLIBC__
    file_ = fopencookie(this, "w",
                        {nullptr, &FlakyStream::write, nullptr, nullptr});
    if (file_ != nullptr) {
      (void)std::setvbuf(file_, nullptr, _IONBF, 0);
    }
#endif
  }
  ~FlakyStream() {
    if (file_ != nullptr) {
      (void)std::fclose(file_);
    }
  }
  FlakyStream(const FlakyStream&) = delete;
  FlakyStream& operator=(const FlakyStream&) = delete;

  std::FILE* get() const { return file_; }
  const std::string& written() const { return written_; }

 private:
  static ssize_t write(void* cookie, const char* text, std::size_t size) {
    auto* self = static_cast<FlakyStream*>(cookie);
    if (!self->failed_once_) {
      self->failed_once_ = true;
      errno = EIO;
      return 0;  // fopencookie's way to report a failed write
    }
    self->written_.append(text, size);
    return static_cast<ssize_t>(size);
  }

  std::FILE* file_ = nullptr;
  bool failed_once_ = false;
  std::string written_;
};

// A stream whose writes all fail and leave errno as it was, as a C
// library may: unbuffered, so that fwrite fails, or with a buffer of 4 KiB,
// so that a short fwrite succeeds and the fflush after it fails. It needs
// glibc's fopencookie(); elsewhere get() returns null.
class SilentFailStream {
 public:
  enum Buffering { unbuffered, buffered };
  explicit SilentFailStream(Buffering buffering) {
#ifdef __GLIBC__
    file_ = fopencookie(nullptr, "w",
                        {nullptr, &SilentFailStream::write, nullptr, nullptr});
    if (file_ != nullptr) {
      (void)std::setvbuf(file_, nullptr,
                         buffering == buffered ? _IOFBF : _IONBF, 4096);
    }
#else
    (void)buffering;
#endif
  }
  ~SilentFailStream() {
    if (file_ != nullptr) {
      (void)std::fclose(file_);
    }
  }
  SilentFailStream(const SilentFailStream&) = delete;
  SilentFailStream& operator=(const SilentFailStream&) = delete;

  std::FILE* get() const { return file_; }

 private:
  static ssize_t write(void* /*cookie*/, const char* /*text*/,
                       std::size_t /*size*/) {
    return 0;  // fails, errno untouched
  }

  std::FILE* file_ = nullptr;
};

#endif  // NAMEDICE_TESTS_SUPPORT_STREAMS_H_
