// The SDL2 backend without a display: its key mapping as plain functions, and a smoke run on
// SDL's dummy video driver with synthetic events pushed into SDL's queue.
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "backends/common/frame_converter.h"
#include "backends/sdl/key_mapping.h"
#include "backends/sdl/screenshot.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/input_queue.h"
#include "platform/mouse_driver.h"
#include "support/fresh_context.h"
#include "support/png_reader.h"

namespace {

SDL_Keysym KeyOf(SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                 SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Keysym key{};
  key.sym = sym;
  key.mod = mod;
  key.scancode = scancode;
  return key;
}

TEST(SdlKeyMapping, KeyDownsGiveTheCodesOfTheKeysThatTypeNoText) {
  struct Case {
    const char* what;
    SDL_Keysym key;
    std::optional<std::uint16_t> code;
  };
  const Case cases[] = {
      {"Enter", KeyOf(SDLK_RETURN), 0x1C0D},
      {"keypad Enter", KeyOf(SDLK_KP_ENTER), 0x1C0D},
      {"Backspace", KeyOf(SDLK_BACKSPACE), 0x0E08},
      {"Tab", KeyOf(SDLK_TAB), 0x0F09},
      {"Escape", KeyOf(SDLK_ESCAPE), 0x011B},
      {"Ctrl+O", KeyOf(SDLK_o, KMOD_LCTRL), 0x180F},
      {"Ctrl+Shift+Z", KeyOf(SDLK_z, KMOD_RCTRL | KMOD_LSHIFT), 0x2C1A},
      {"Ctrl on a non-Latin layout", KeyOf(0x0444, KMOD_LCTRL, SDL_SCANCODE_A), 0x1E01},
      {"plain letter (text input types it)", KeyOf(SDLK_a), std::nullopt},
      {"Ctrl+Alt+letter (a layout's character)", KeyOf(SDLK_q, KMOD_LCTRL | KMOD_RALT),
       std::nullopt},
      {"Ctrl+digit", KeyOf(SDLK_1, KMOD_LCTRL), std::nullopt},
      {"F1", KeyOf(SDLK_F1), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdl::KeyDownCode(c.key), c.code) << c.what;
  }
  EXPECT_TRUE(sdl::IsFullScreenToggle(KeyOf(SDLK_RETURN, KMOD_LALT)));
  EXPECT_TRUE(sdl::IsFullScreenToggle(KeyOf(SDLK_KP_ENTER, KMOD_RALT)));
  EXPECT_FALSE(sdl::IsFullScreenToggle(KeyOf(SDLK_RETURN)));
}

// Text input gives each character's code page 437 byte: ASCII with its US key's scan code,
// the rest with none; what the code page lacks, and control codes, give nothing.
TEST(SdlKeyMapping, TextInputGivesTheCodePagesCharactersAndNothingUnderCtrl) {
  using Codes = std::vector<std::uint16_t>;
  struct Case {
    const char* text;
    Uint16 modifiers;
    Codes codes;
  };
  const Case cases[] = {
      {"aA ~", KMOD_NONE, {0x1E61, 0x1E41, 0x3920, 0x297E}},
      {"Z", KMOD_LSHIFT, {0x2C5A}},
      {"café!", KMOD_NONE, {0x2E63, 0x1E61, 0x2166, 0x0082, 0x0221}},
      {"Déjà ½ ß", KMOD_NONE, {0x2044, 0x0082, 0x246A, 0x0085, 0x3920, 0x00AB, 0x3920, 0x00E1}},
      {"ÄÖÜ", KMOD_LSHIFT, {0x008E, 0x0099, 0x009A}},
      {"a€b", KMOD_NONE, {0x1E61, 0x3062}},
      {"øØ漢😀", KMOD_NONE, {}},
      {"☺\t⌂", KMOD_NONE, {}},
      {"é\xC3", KMOD_NONE, {0x0082}},  // a character cut short ends the text
      {"o", KMOD_LCTRL, {}},
      {"@", KMOD_LCTRL | KMOD_RALT, {0x0340}},
      {"€", KMOD_LCTRL | KMOD_RALT, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdl::TextCodes(c.text, c.modifiers), c.codes) << c.text;
  }
}

class SdlDummyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

  void SetUp() override {
    const base::Result<void> opened = backend_.Open();
    ASSERT_TRUE(opened.ok()) << opened.failure().message;
  }
  void TearDown() override { backend_.Close(); }

  // Lets the backend take everything SDL has queued, without blocking.
  void Pump() { backend_.Wait(backend_.NowMs()); }

  static void PushKey(Uint32 type, SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym = KeyOf(sym, mod);
    SDL_PushEvent(&event);
  }
  static void PushKeyDown(SDL_Keycode sym, Uint16 mod) { PushKey(SDL_KEYDOWN, sym, mod); }
  static void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }
  static void PushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }

  static std::vector<std::uint16_t> TakeKeys() {
    std::vector<std::uint16_t> keys;
    while (std::optional<std::uint16_t> key = platform::TakeKey()) {
      keys.push_back(*key);
    }
    return keys;
  }

  FreshContext context_;  // empty queues; outlives the backend, which delivers into it
  sdl::SdlBackend backend_;
};

TEST_F(SdlDummyTest, OpensAtScaleOneOnTheDummyDisplay) {
  EXPECT_EQ(backend_.initial_scale(), 1);  // the dummy display is 1024x768
}

TEST_F(SdlDummyTest, EachPressReachesTheProgramOnceAndAltEnterNever) {
  PushKeyDown(SDLK_a, KMOD_NONE);  // a letter's key-down and its text are one press
  PushText("a");
  PushKeyDown(SDLK_o, KMOD_LCTRL);
  PushKeyDown(SDLK_RETURN, KMOD_LALT);  // full screen, kept by the window
  PushKeyDown(SDLK_RETURN, KMOD_NONE);
  PushKeyDown(SDLK_ESCAPE, KMOD_NONE);
  Pump();
  EXPECT_EQ(TakeKeys(), (std::vector<std::uint16_t>{0x1E61, 0x180F, 0x1C0D, 0x011B}));
}

// Events wait in SDL's queue while the program is busy, so the modifiers held when a burst is
// handled are not those held when each of its keys was typed: text typed before Ctrl went
// down is kept, text after Ctrl went up is not mistaken for a Ctrl key.
TEST_F(SdlDummyTest, TextInputIsJudgedByTheModifiersHeldWhenItWasTyped) {
  PushKeyDown(SDLK_a, KMOD_NONE);
  PushText("a");
  PushKeyDown(SDLK_LCTRL, KMOD_LCTRL);
  PushKeyDown(SDLK_s, KMOD_LCTRL);
  SDL_SetModState(KMOD_LCTRL);  // Ctrl still held when the burst is handled
  Pump();
  EXPECT_EQ(TakeKeys(), (std::vector<std::uint16_t>{0x1E61, 0x1F13}));

  PushKeyDown(SDLK_o, KMOD_LCTRL);
  PushText("o");  // an input method may still send the letter's text under Ctrl
  PushKey(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE);
  PushKeyDown(SDLK_b, KMOD_NONE);
  PushText("b");
  SDL_SetModState(KMOD_NONE);
  Pump();
  EXPECT_EQ(TakeKeys(), (std::vector<std::uint16_t>{0x180F, 0x3062}));
}

TEST_F(SdlDummyTest, MouseButtonsBecomeTheDriversMaskAtScreenCoordinates) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 101, 51);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 102, 52);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 103, 53);
  Pump();
  const int masks[] = {1, 3, 2, 6};
  for (int i = 0; i < 4; ++i) {
    const std::optional<platform::PointerEvent> event = platform::TakePointerEvent();
    ASSERT_TRUE(event.has_value()) << "event " << i;
    EXPECT_EQ(event->buttons, masks[i]) << "event " << i;
    EXPECT_EQ(event->x, 100 + i) << "event " << i;
    EXPECT_EQ(event->y, 50 + i) << "event " << i;
  }
}

// A release outside the window may never be reported, so losing the focus lets go of the
// buttons, where the pointer last was rather than where the driver last applied it.
TEST_F(SdlDummyTest, LosingTheFocusReleasesTheButtonsWhereThePointerLastWas) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 200;
  motion.motion.y = 60;
  SDL_PushEvent(&motion);
  SDL_Event focus_lost{};
  focus_lost.type = SDL_WINDOWEVENT;
  focus_lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus_lost);
  Pump();
  std::vector<platform::PointerEvent> events;
  while (std::optional<platform::PointerEvent> event = platform::TakePointerEvent()) {
    events.push_back(*event);
  }
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].buttons, 0);
  EXPECT_EQ(events[2].x, 200);
  EXPECT_EQ(events[2].y, 60);
}

TEST_F(SdlDummyTest, QuitBecomesOneCloseRequest) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  SDL_PushEvent(&quit);
  Pump();
  EXPECT_EQ(TakeKeys(), (std::vector<std::uint16_t>{platform::kCloseRequestKey}));
}

TEST_F(SdlDummyTest, WaitPresentsTheChangedFramebuffer) {
  platform::screen().MarkChanged();
  Pump();
  EXPECT_FALSE(platform::screen().TakeChanged());
}

TEST_F(SdlDummyTest, AHiddenPointerMovingChangesNothingToPresent) {
  platform::MouseDriver& driver = platform::mouse_driver();
  int buttons = 0;
  driver.Reset(buttons);  // hidden
  Pump();
  Pump();  // presents what the window's first events asked for
  const int before = backend_.presents();
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 80;
  SDL_PushEvent(&motion);
  Pump();
  driver.Poll();
  Pump();
  EXPECT_EQ(backend_.presents(), before);

  driver.Show();
  Pump();
  EXPECT_EQ(backend_.presents(), before + 1);
  driver.Reset(buttons);
}

// Only the rows drawn on and those the pointer left or entered are converted again, so after
// any drawing and pointer moves the window must show what a whole conversion of the screen
// and the pointer shows.
TEST_F(SdlDummyTest, TheWindowShowsTheWholeScreenWhateverChangedSinceTheLastFrame) {
  using namespace platform;
  MouseDriver& driver = mouse_driver();
  int buttons = 0;
  driver.Reset(buttons);
  driver.Show();
  const auto move_pointer = [&](int x, int y) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    Pump();
    driver.Poll();
  };
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"the first frame", [] {}},
      {"one pixel", [] { putpixel(5, 7, LIGHTRED); }},
      {"a band",
       [] {
         setfillstyle(SOLID_FILL, YELLOW);
         bar(0, 200, 639, 260);
       }},
      {"the pointer moved onto the band", [&] { move_pointer(300, 230); }},
      {"the pointer moved far up", [&] { move_pointer(20, 3); }},
      {"drawing under the pointer", [] { putpixel(22, 5, GREEN); }},
      {"the pointer at the bottom edge", [&] { move_pointer(630, 475); }},
      {"the pointer hidden", [&] { driver.Hide(); }},
      {"the pointer shown", [&] { driver.Show(); }},
      {"the whole screen", [] { cleardevice(); }},
  };
  for (const auto& [name, step] : steps) {
    step();
    Pump();
    SDL_Surface* surface = SDL_GetWindowSurface(backend_.window());
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    ASSERT_EQ(surface->w, kScreenWidth);
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(kScreenWidth * kScreenHeight));
    const backends::PointerState pointer{driver.PointerVisible(), driver.x(), driver.y()};
    backends::ConvertFrame(screen().pixels(), pointer, expected.data(), kScreenWidth * 4);
    int wrong_rows = 0;
    for (int y = 0; y < kScreenHeight && wrong_rows < 3; ++y) {
      const auto* shown = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
      const std::uint32_t* wanted = expected.data() + y * kScreenWidth;
      // The surface's unused top byte is not part of the picture.
      if (!std::equal(shown, shown + kScreenWidth, wanted, [](std::uint32_t a, std::uint32_t b) {
            return (a & 0xFFFFFFu) == (b & 0xFFFFFFu);
          })) {
        ++wrong_rows;
        ADD_FAILURE() << "after " << name << ": row " << y << " is not what the screen shows";
      }
    }
  }
  driver.Reset(buttons);
}

// A fresh folder as the current one for the test's life, as the launcher makes the user's
// Zandrel folder the program's.
class InFreshFolder {
 public:
  InFreshFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zandrel-sdl-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    std::filesystem::current_path(path_);
  }
  ~InFreshFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  InFreshFolder(const InFreshFolder&) = delete;
  InFreshFolder& operator=(const InFreshFolder&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

std::vector<std::string> ScreenshotFiles() {
  std::vector<std::string> names;
  if (std::filesystem::is_directory("screenshots")) {
    for (const auto& entry : std::filesystem::directory_iterator("screenshots")) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// F12 over a dialog with the pointer shown: one picture however long the key is held, of the
// framebuffer's own colour numbers (no pointer, no scaling), while the screen stays as it was
// and the key typed next is the next key the program sees.
TEST_F(SdlDummyTest, F12SavesTheScreenItselfAndNothingElseChanges) {
  InFreshFolder folder;
  using namespace platform;
  screen().Fill(BLUE);
  for (int colour = 0; colour < 16; ++colour) {
    setfillstyle(SOLID_FILL, colour);
    bar(colour * 40, 0, colour * 40 + 39, 19);
  }
  setfillstyle(SOLID_FILL, LIGHTGRAY);  // a dialog in the middle, with a framed button
  bar(170, 150, 470, 330);
  setcolor(WHITE);
  line(170, 150, 470, 150);
  setcolor(BLACK);
  line(300, 280, 340, 280);
  MouseDriver& driver = mouse_driver();
  int buttons = 0;
  driver.Reset(buttons);
  driver.Show();
  PushPointerMove(320, 240);
  driver.Poll();
  Pump();
  const Framebuffer::Pixels before = screen().pixels();

  PushKeyDown(SDLK_F12, KMOD_NONE);
  PushKey(SDL_KEYDOWN, SDLK_F12, KMOD_NONE, 1);  // the key held down repeats
  PushKey(SDL_KEYUP, SDLK_F12, KMOD_NONE);
  PushKeyDown(SDLK_ESCAPE, KMOD_NONE);
  Pump();

  EXPECT_EQ(TakeKeys(), (std::vector<std::uint16_t>{0x011B}));
  EXPECT_TRUE(screen().pixels() == before) << "the key drew on the screen";
  EXPECT_FALSE(screen().TakeChanged());
  const std::vector<std::string> files = ScreenshotFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(zandrel-\d{8}-\d{6}\.png)"))) << files[0];

  testing_support::DecodedPng png;
  ASSERT_TRUE(testing_support::DecodePng("screenshots/" + files[0], png));
  ASSERT_EQ(png.width, 640u);
  ASSERT_EQ(png.height, 480u);
  EXPECT_EQ(png.colour_type, 3);
  ASSERT_EQ(png.palette.size(), 48u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(png.palette[i * 3], kPalette[i].r) << "colour " << i;
    EXPECT_EQ(png.palette[i * 3 + 1], kPalette[i].g) << "colour " << i;
    EXPECT_EQ(png.palette[i * 3 + 2], kPalette[i].b) << "colour " << i;
  }
  int differing = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    differing += png.indices[i] == before[i] ? 0 : 1;
  }
  EXPECT_EQ(differing, 0) << "pixels of the picture that are not the framebuffer's";
  driver.Reset(buttons);
}

TEST(SdlScreenshot, NamesByLocalTimeAndNeverReplacesAPicture) {
  std::tm time{};
  time.tm_year = 2026 - 1900;
  time.tm_mon = 11;
  time.tm_mday = 2;
  time.tm_hour = 5;
  time.tm_min = 3;
  time.tm_sec = 9;
  EXPECT_EQ(sdl::ScreenshotName(time), "zandrel-20261202-050309.png");
  EXPECT_EQ(sdl::ScreenshotName(time, 2), "zandrel-20261202-050309-2.png");

  InFreshFolder folder;
  const std::time_t when = std::mktime(&time);
  const base::Result<std::string> first = sdl::SaveScreenshot("shots/new", when);
  const base::Result<std::string> second = sdl::SaveScreenshot("shots/new", when);
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(*first, "shots/new/zandrel-20261202-050309.png");
  EXPECT_EQ(*second, "shots/new/zandrel-20261202-050309-2.png");
}

TEST(SdlScreenshot, AFolderThatCannotBeMadeIsReportedAndLeavesNothing) {
  InFreshFolder folder;
  { std::ofstream("blocked") << "a file where the folder would be"; }
  const base::Result<std::string> saved = sdl::SaveScreenshot("blocked", std::time(nullptr));
  ASSERT_FALSE(saved.ok());
  EXPECT_FALSE(saved.failure().message.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file("blocked"));
}

TEST(SdlWithoutDisplay, OpenFailsWithSdlsReason) {
  setenv("SDL_VIDEODRIVER", "no_such_display", 1);
  sdl::SdlBackend backend;
  const base::Result<void> opened = backend.Open();
  ASSERT_FALSE(opened.ok());
  EXPECT_FALSE(opened.failure().message.empty());
  setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace
