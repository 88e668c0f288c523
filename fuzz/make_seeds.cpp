// Writes the seed corpus of the fuzz targets with the program's own encoders: catalogues
// by the record codec, options by the options writer, pictures by getimage.
//   make_seeds <corpus folder>   fills <folder>/data_file, options_file and picture
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/script/script_backend.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "store/configure.h"
#include "store/options_file.h"
#include "store/program_info.h"

namespace {

// Creates the folders on the way, and replaces a seed of the same name from an earlier run.
void WriteSeed(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The media is given as a letter and stored as the name MediaName gives for it; the other values
// are stored as passed. Nothing is linked, since the records are only encoded.
store::program_info Record(const char* title, const char* publisher, const char* computer,
                           const char* version, const char* type, char media, const char* copyright,
                           const char* cost) {
  store::program_info record;
  store::StoreField(record.title, title);
  store::StoreField(record.publisher, publisher);
  store::StoreField(record.computer, computer);
  store::StoreField(record.version, version);
  store::StoreField(record.type, type);
  store::StoreField(record.media, store::MediaName(media));
  store::StoreField(record.copyright, copyright);
  store::StoreField(record.cost, cost);
  return record;
}

// Records follow each other with no header or separator, so a reader finds them by their fixed
// size alone. No records give an empty string.
std::string Catalogue(const std::vector<store::program_info>& records) {
  std::string bytes;
  for (const store::program_info& record : records) {
    store::RecordBytes encoded = store::EncodeRecord(record);
    // The length is passed because the encoded bytes can contain NULs, at which a plain C string
    // would end.
    bytes.append(encoded.data(), encoded.size());
  }
  return bytes;
}

void DataFileSeeds(const std::filesystem::path& folder) {
  const store::program_info windows =
      Record("Windows", "Microsoft", "IBM", "3.11", "Operating System", 'A', "1993", "107.25");
  const store::program_info paint =
      Record("Deluxe Paint", "", "Amiga", "", "Graphics", 'D', "1988", "50");
  // The title has 25 letters and the version 9 characters, against at most 12 and 4 in the two
  // records above.
  const store::program_info longest =
      Record("ABCDEFGHIJKLMNOPQRSTUVWXY", "Publisher Name Long", "IBM PC/AT", "123456789",
             "Word Processor", 'F', "1992", "157.25");
  WriteSeed(folder / "one_record", Catalogue({windows}));
  WriteSeed(folder / "three_records", Catalogue({windows, paint, longest}));
  // Two identical records, so a search by a value of one has to find both.
  WriteSeed(folder / "same_values", Catalogue({windows, windows, paint}));
  // A piece of a record after the whole ones, as a file cut short leaves it.
  WriteSeed(folder / "short_tail",
            Catalogue({paint, windows}) + Catalogue({longest}).substr(0, 60));
  // Fields with no NUL inside their width, as a damaged file has them.
  std::string full(store::kRecordSize, 'X');
  // The X's run over the link area too, which a save has to write as zeros. The ordinary record
  // after it shows whether reading stays aligned.
  WriteSeed(folder / "no_terminators", full + Catalogue({windows}));
}

void OptionsSeeds(const std::filesystem::path& folder) {
  // The last set has negative numbers, down to the smallest a signed 16-bit integer holds, and
  // 0x0102, whose two bytes differ, so that swapping them would give 0x0201.
  const store::configure configs[] = {{1, 0, 0}, {0, 1, 1}, {-1, 0x0102, -32768}};
  int n = 0;
  for (const store::configure& cfg : configs) {
    if (!store::WriteOptionsFile(cfg).ok()) {
      std::perror("make_seeds: database.cfg");
      return;
    }
    // The seed is whatever the options writer put on disk, read back byte for byte, so it follows
    // the writer's format without repeating it here. The file has to be written anew for each set
    // before this read.
    std::ifstream in(store::kOptionsFilePath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The number goes up before it is used, so the seeds are options_1 to options_3, and the
    // shortened one below is cut from the first.
    WriteSeed(folder / ("options_" + std::to_string(++n)), bytes);
    if (n == 1) {
      WriteSeed(folder / "options_short", bytes.substr(0, 3));
    }
  }
  // The options file was only a working copy in the current folder, overwritten by each set.
  std::filesystem::remove(store::kOptionsFilePath);
}

// A picture of the given size drawn with lines and bars in several colours, as getimage
// captures it.
std::string Picture(int width, int height) {
  // Graphics must be open already. Corners are inclusive, hence the width and height less one: 9
  // by 5 covers (0,0) to (8,4). At 1 by 1 the bar and both lines fall on the single pixel (0,0),
  // which keeps the last colour, light red.
  platform::cleardevice();
  platform::setfillstyle(platform::SOLID_FILL, platform::BLUE);
  platform::bar(0, 0, width - 1, height - 1);
  platform::setcolor(platform::YELLOW);
  platform::line(0, 0, width - 1, height - 1);
  platform::setcolor(platform::LIGHTRED);
  platform::line(0, height - 1, width - 1, 0);
  // The buffer is sized for the same corners that getimage captures below; change one and the
  // other must follow, or the capture could overrun it.
  std::vector<char> image(platform::imagesize(0, 0, width - 1, height - 1));
  platform::getimage(0, 0, width - 1, height - 1, image.data());
  return std::string(image.begin(), image.end());
}

void PictureSeeds(const std::filesystem::path& folder) {
  // The backend lives only as long as this function, while the platform is given its address.
  // Graphics are therefore closed before it returns, and nothing may draw afterwards without
  // setting another backend.
  script::ScriptBackend backend;
  platform::SetBackend(&backend);
  int driver = platform::DETECT, mode = 0;
  platform::initgraph(&driver, &mode, "");
  WriteSeed(folder / "small", Picture(9, 5));
  WriteSeed(folder / "disk_size", Picture(120, 90));
  WriteSeed(folder / "one_pixel", Picture(1, 1));
  platform::closegraph();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
    return 2;
  }
  const std::filesystem::path corpus = std::filesystem::absolute(argv[1]);
  DataFileSeeds(corpus / "data_file");
  OptionsSeeds(corpus / "options_file");
  // Comes last because the screen it opens is gone once it returns; the two steps before it do not
  // draw.
  PictureSeeds(corpus / "picture");
  return 0;
}
