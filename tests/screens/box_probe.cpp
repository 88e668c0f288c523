// The probe that reports the FileError box out of a death-test child.
#include "box_probe.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/framebuffer.h"
#include "toolkit/message_boxes.h"

namespace store_testing {

namespace {

// Truncating replaces an older report of the same name. The explicit size lets data holding zero
// bytes go out whole, and a size of 0 still creates the file, which Close() relies on for its
// marker.
void WriteReport(const std::string& path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

// A file that does not exist gives an empty string, because the iterator over a failed stream
// equals the end iterator at once.
std::string ReadReport(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

BoxProbe::BoxProbe(script::ScriptBackend& inner, std::string folder)
    : ForwardingBackend(inner), folder_(std::move(folder)) {
  // An ofstream creates no directories, so the folder must exist before the first report.
  // ReadSeenBox() removes it, and the next probe on the same path makes it anew.
  std::filesystem::create_directories(folder_);
  platform::SetBackend(this);
}

void BoxProbe::Close() {
  WriteReport(folder_ + "/closed", "", 0);
  inner().Close();
}

void BoxProbe::Wait(std::optional<std::uint64_t> deadline_ms) {
  // Only a wait without a deadline counts as waiting for the user; timed waits are just passed on.
  // The flag keeps the first such screen from being overwritten by later ones.
  if (!deadline_ms && !reported_) {
    reported_ = true;
    const std::string caption = platform::CurrentScreen();
    WriteReport(folder_ + "/caption", caption.data(), caption.size());
    const auto& pixels = platform::screen().pixels();
    WriteReport(folder_ + "/frame", reinterpret_cast<const char*>(pixels.data()), pixels.size());
  }
  inner().Wait(deadline_ms);
}

SeenBox ReadSeenBox(const std::string& folder) {
  SeenBox seen;
  seen.waited = std::filesystem::exists(folder + "/frame");
  seen.caption = ReadReport(folder + "/caption");
  const std::string frame = ReadReport(folder + "/frame");
  seen.frame.assign(frame.begin(), frame.end());
  seen.left_graphics = std::filesystem::exists(folder + "/closed");
  // With an error code the removal does not throw, even when the child never made the folder.
  // Removing it keeps one case's reports from being read as the next one's.
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  return seen;
}

// The box is drawn over whatever the screen holds now, so the caller must take any "before"
// picture first. The pixels are copied while the box still exists.
Frame ExpectedBox(const char* caption) {
  toolkit::OKWindw box(caption, "Hit \"OK\" to", "exit safetly.");
  box.DrawWindow();
  const auto& pixels = platform::screen().pixels();
  return Frame(pixels.begin(), pixels.end());
}

int DifferingPixels(const Frame& a, const Frame& b) {
  // Frames of unequal size count as differing throughout: an empty frame against one of 100 pixels
  // gives 100, so a missing report cannot pass as a match.
  if (a.size() != b.size()) {
    return static_cast<int>(std::max(a.size(), b.size()));
  }
  int differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    differing += a[i] != b[i];
  }
  return differing;
}

}  // namespace store_testing
