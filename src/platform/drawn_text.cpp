// One listener for the drawn texts and, while it is set, the texts on the screen now and
// those kept with the images saved from it, all in the platform's context. Without a
// listener, drawing costs one test more.
#include "platform/drawn_text.h"

#include <algorithm>
#include <utility>

#include "platform/context.h"

namespace platform {

namespace {

bool Inside(const ShownText& text, int l, int t, int r, int b) {
  return text.left >= l && text.top >= t && text.right <= r && text.bottom <= b;
}
bool Overlaps(const ShownText& text, int l, int t, int r, int b) {
  return text.left <= r && text.right >= l && text.top <= b && text.bottom >= t;
}
// Painted over enough to be gone: a fill beside a text that grazes its edge leaves it.
bool CentreIn(const ShownText& text, int l, int t, int r, int b) {
  const int x = (text.left + text.right) / 2;
  const int y = (text.top + text.bottom) / 2;
  return x >= l && x <= r && y >= t && y <= b;
}

// Windows nest only a few deep; older images have long been put back or freed.
constexpr std::size_t kKeptImagesLimit = 32;
// A screen holds far fewer texts; texts drawn over others without a fill (a shorter one
// over a longer) would otherwise pile up.
constexpr std::size_t kShownTextsLimit = 512;

DrawnTexts& drawn() {
  return context().drawn_texts;
}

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
  text.shown = ++drawn().shown_count;
  std::vector<ShownText>& shown = drawn().shown;
  std::erase_if(shown, [&](const ShownText& earlier) {
    return Inside(earlier, text.left, text.top, text.right, text.bottom);
  });
  if (shown.size() == kShownTextsLimit) {
    shown.erase(shown.begin());
  }
  shown.push_back(std::move(text));
}

}  // namespace

void SetDrawnTextListener(DrawnTextListener listener) {
  drawn() = DrawnTexts{};
  drawn().listener = listener;
}

const std::vector<ShownText>& TextsOnScreen() {
  return drawn().shown;
}

void TellDrawnText(const char* text, int left, int top, int right, int bottom) {
  const DrawnTextListener listener = drawn().listener;
  if (listener == nullptr) {
    return;
  }
  Show({left, top, right, bottom, text});
  listener(text);
}

void ForgetTextsUnder(int left, int top, int right, int bottom) {
  DrawnTexts& texts = drawn();
  if (texts.listener == nullptr) {
    return;
  }
  std::erase_if(texts.shown,
                [&](const ShownText& text) { return CentreIn(text, left, top, right, bottom); });
}

void KeepTextsWithImage(int left, int top, int right, int bottom, const void* image,
                        std::size_t size) {
  DrawnTexts& texts = drawn();
  if (texts.listener == nullptr) {
    return;
  }
  KeptTexts kept{DigestOf(image, size), {}};
  for (const ShownText& text : texts.shown) {
    if (Overlaps(text, left, top, right, bottom)) {
      kept.texts.push_back(
          {text.left - left, text.top - top, text.right - left, text.bottom - top, text.text});
    }
  }
  if (texts.kept.size() == kKeptImagesLimit) {
    texts.kept.pop_front();
  }
  texts.kept.push_back(std::move(kept));
}

void BringBackTextsOfImage(int left, int top, const void* image, std::size_t size) {
  DrawnTexts& texts = drawn();
  if (texts.listener == nullptr) {
    return;
  }
  const std::uint64_t digest = DigestOf(image, size);
  const auto found = std::find_if(texts.kept.rbegin(), texts.kept.rend(),
                                  [&](const KeptTexts& kept) { return kept.digest == digest; });
  if (found == texts.kept.rend()) {
    return;
  }
  for (const ShownText& text : found->texts) {
    Show({text.left + left, text.top + top, text.right + left, text.bottom + top, text.text});
    texts.listener(text.text.c_str());
  }
}

}  // namespace platform
