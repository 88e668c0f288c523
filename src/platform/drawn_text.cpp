// One listener for the drawn texts and, while it is set, the texts on the screen now and
// those kept with the images saved from it. Without a listener, drawing costs one test more.
#include "platform/drawn_text.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

namespace {

struct ShownText {
  int left;
  int top;
  int right;
  int bottom;
  std::string text;

  bool Inside(int l, int t, int r, int b) const {
    return left >= l && top >= t && right <= r && bottom <= b;
  }
  bool Overlaps(int l, int t, int r, int b) const {
    return left <= r && right >= l && top <= b && bottom >= t;
  }
  // Painted over enough to be gone: a fill beside a text that grazes its edge leaves it.
  bool CentreIn(int l, int t, int r, int b) const {
    const int x = (left + right) / 2;
    const int y = (top + bottom) / 2;
    return x >= l && x <= r && y >= t && y <= b;
  }
};

// The texts of one saved image, their boxes relative to its top-left corner. Images are
// told apart by their bytes: the same bytes show the same texts.
struct KeptTexts {
  std::uint64_t digest;
  std::vector<ShownText> texts;
};

// Windows nest only a few deep; older images have long been put back or freed.
constexpr std::size_t kKeptImagesLimit = 32;
// A screen holds far fewer texts; texts drawn over others without a fill (a shorter one
// over a longer) would otherwise pile up.
constexpr std::size_t kShownTextsLimit = 512;

DrawnTextListener drawn_text_listener = nullptr;
std::vector<ShownText> shown_texts;
std::deque<KeptTexts> kept_texts;

std::uint64_t DigestOf(const void* image, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(image);
  std::uint64_t digest = 0xcbf29ce484222325ULL ^ size;
  for (std::size_t i = 0; i < size; ++i) {
    digest = (digest ^ bytes[i]) * 0x100000001b3ULL;
  }
  return digest;
}

// A text drawn over earlier ones that it covers whole (an entry field drawn again, longer)
// stands for them.
void Show(ShownText text) {
  std::erase_if(shown_texts, [&](const ShownText& earlier) {
    return earlier.Inside(text.left, text.top, text.right, text.bottom);
  });
  if (shown_texts.size() == kShownTextsLimit) {
    shown_texts.erase(shown_texts.begin());
  }
  shown_texts.push_back(std::move(text));
}

}  // namespace

void SetDrawnTextListener(DrawnTextListener listener) {
  drawn_text_listener = listener;
  shown_texts.clear();
  kept_texts.clear();
}

void TellDrawnText(const char* text, int left, int top, int right, int bottom) {
  if (drawn_text_listener == nullptr) {
    return;
  }
  Show({left, top, right, bottom, text});
  drawn_text_listener(text);
}

void ForgetTextsUnder(int left, int top, int right, int bottom) {
  if (drawn_text_listener == nullptr) {
    return;
  }
  std::erase_if(shown_texts,
                [&](const ShownText& text) { return text.CentreIn(left, top, right, bottom); });
}

void KeepTextsWithImage(int left, int top, int right, int bottom, const void* image,
                        std::size_t size) {
  if (drawn_text_listener == nullptr) {
    return;
  }
  KeptTexts kept{DigestOf(image, size), {}};
  for (const ShownText& text : shown_texts) {
    if (text.Overlaps(left, top, right, bottom)) {
      kept.texts.push_back(
          {text.left - left, text.top - top, text.right - left, text.bottom - top, text.text});
    }
  }
  if (kept_texts.size() == kKeptImagesLimit) {
    kept_texts.pop_front();
  }
  kept_texts.push_back(std::move(kept));
}

void BringBackTextsOfImage(int left, int top, const void* image, std::size_t size) {
  if (drawn_text_listener == nullptr) {
    return;
  }
  const std::uint64_t digest = DigestOf(image, size);
  const auto found = std::find_if(kept_texts.rbegin(), kept_texts.rend(),
                                  [&](const KeptTexts& kept) { return kept.digest == digest; });
  if (found == kept_texts.rend()) {
    return;
  }
  for (const ShownText& text : found->texts) {
    Show({text.left + left, text.top + top, text.right + left, text.bottom + top, text.text});
    drawn_text_listener(text.text.c_str());
  }
}

}  // namespace platform
