// Span flood fill bounded by a border colour, and the operation that fills with the current
// fill colour.
#include "platform/flood_fill.h"

#include <vector>

#include "platform/context.h"

namespace platform {

namespace {

struct Seed {
  int x;
  int y;
};

class RegionFill {
 public:
  RegionFill(Framebuffer& framebuffer, int border, int fill)
      : framebuffer_(framebuffer),
        border_(border & 15),
        fill_(fill),
        done_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, false) {}

  void Run(int x, int y) {
    seeds_.push_back({x, y});
    while (!seeds_.empty()) {
      const Seed seed = seeds_.back();
      seeds_.pop_back();
      if (Open(seed.x, seed.y)) {
        FillSpan(seed);
      }
    }
  }

 private:
  // A pixel still to fill: on the screen, not the border and not filled yet. The filled
  // marks matter because the fill colour may itself be a colour the region already holds.
  bool Open(int x, int y) const {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight && !done_[Index(x, y)] &&
           framebuffer_.Get(x, y) != border_;
  }

  static std::size_t Index(int x, int y) {
    return static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
  }

  // Fills the whole run of open pixels through the seed, then seeds the runs above and below.
  void FillSpan(Seed seed) {
    int left = seed.x;
    while (Open(left - 1, seed.y)) {
      --left;
    }
    int right = seed.x;
    while (Open(right + 1, seed.y)) {
      ++right;
    }
    for (int x = left; x <= right; ++x) {
      done_[Index(x, seed.y)] = true;
      framebuffer_.Set(x, seed.y, fill_);
    }
    SeedRuns(left, right, seed.y - 1);
    SeedRuns(left, right, seed.y + 1);
  }

  void SeedRuns(int left, int right, int y) {
    bool in_run = false;
    for (int x = left; x <= right; ++x) {
      const bool open = Open(x, y);
      if (open && !in_run) {
        seeds_.push_back({x, y});
      }
      in_run = open;
    }
  }

  Framebuffer& framebuffer_;
  int border_;
  int fill_;
  std::vector<bool> done_;
  std::vector<Seed> seeds_;
};

}  // namespace

void FloodFill(Framebuffer& framebuffer, int x, int y, int border, int fill) {
  RegionFill(framebuffer, border, fill).Run(x, y);
}

void floodfill(int x, int y, int border_colour) {
  FloodFill(screen(), x, y, border_colour, context().drawing.FillColour());
}

}  // namespace platform
