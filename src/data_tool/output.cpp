// Buffered output to a stream or to an atomically replaced file.
#include "data_tool/output.h"

#include <cstring>

#include "store/atomic_file.h"

namespace data_tool {

namespace {

constexpr std::size_t kFlushSize = 1 << 20;

std::string Failure(const std::string& path, const char* step, const store::FileResult& result) {
  return path + ": " + step + " (" + std::strerror(result.error) + ")";
}

}  // namespace

Output::Output(std::ostream& stream) : stream_(&stream) {}

Output::Output(const std::string& path)
    : path_(path), file_(std::make_unique<store::AtomicFile>(path)) {}

Output::~Output() = default;

std::optional<std::string> Output::Start() {
  if (file_) {
    if (const store::FileResult opened = file_->Open(); !opened.ok()) {
      return Failure(path_, "cannot be created", opened);
    }
  }
  text_.reserve(kFlushSize + 4096);
  return std::nullopt;
}

bool Output::WriteOut() {
  if (failure_) {
    return false;
  }
  if (stream_ != nullptr) {
    stream_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
    if (!*stream_) {
      failure_ = "standard output: writing failed";
    }
  } else if (const store::FileResult written = file_->Write(text_.data(), text_.size());
             !written.ok()) {
    failure_ = Failure(path_, "writing failed; the file is left as it was", written);
  }
  text_.clear();
  return !failure_;
}

void Output::Flush() {
  if (text_.size() >= kFlushSize) {
    WriteOut();
  }
}

std::optional<std::string> Output::Finish() {
  if (!WriteOut()) {
    return failure_;
  }
  if (stream_ != nullptr) {
    stream_->flush();
    if (!*stream_) {
      return "standard output: writing failed";
    }
  } else if (const store::FileResult committed = file_->Commit(); !committed.ok()) {
    return Failure(path_, "could not be put in place; the file is left as it was", committed);
  }
  return std::nullopt;
}

}  // namespace data_tool
