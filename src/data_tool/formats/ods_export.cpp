// The ODS writer. content.xml is written as a stream to a private file of its own, then
// zipped with the other parts: the mimetype first and uncompressed, as the format asks, a
// manifest, the default cell style, and the view settings that freeze the header row.
// Every cell with a value is of type string and every column's cells have a text data
// style, so what is typed into them later stays text as well.
#include <cstdio>
#include <memory>

#include "data_tool/built_file.h"
#include "data_tool/formats/sheet_writers.h"
#include "data_tool/formats/zip_archive.h"

namespace data_tool {

namespace {

// Turns a sheet's records into an OpenDocument spreadsheet with one table, headed by the field
// names. WriteOds drives it: WriteContent produces the table, Settings and Styles build their
// parts as strings, and a ZipWriter takes them all in. The parts refer to each other by name, so
// the column styles co1, co2 and so on, the cell styles ce1 and ce2, the style Default and
// kSheetName must be spelled alike where they are defined and where they are used. A step that
// fails ends the export with a failure.
constexpr std::string_view kMimeType = "application/vnd.oasis.opendocument.spreadsheet";

// Starts with a space because it is appended directly to a root element's name. The content,
// styles and settings parts share it.
constexpr std::string_view kNamespaces =
    R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
    R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
    R"( xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0")"
    R"( xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0")"
    R"( office:version="1.2")";

// A part added in WriteOds needs its entry here too, and the media type of the root entry must
// stay equal to kMimeType.
constexpr std::string_view kManifest =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
 <manifest:file-entry manifest:full-path="/" manifest:version="1.2" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="settings.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
)";

// The sheet's name, as the settings and content.xml both give it.
constexpr std::string_view kSheetName = "Programs";

// The header row is frozen: the view is split below its first row.
std::string Settings() {
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-settings)";
  xml += kNamespaces;
  xml +=
      R"(><office:settings><config:config-item-set config:name="ooo:view-settings">)"
      R"(<config:config-item-map-indexed config:name="Views"><config:config-item-map-entry>)"
      R"(<config:config-item config:name="ViewId" config:type="string">view1</config:config-item>)"
      R"(<config:config-item-map-named config:name="Tables"><config:config-item-map-entry config:name=")";
  xml += kSheetName;
  // Only the vertical split is on. Its position 1 keeps one row above the split, and
  // PositionBottom, counted from 0, starts the lower part at the second row.
  xml +=
      R"("><config:config-item config:name="HorizontalSplitMode" config:type="short">0</config:config-item>)"
      R"(<config:config-item config:name="VerticalSplitMode" config:type="short">2</config:config-item>)"
      R"(<config:config-item config:name="HorizontalSplitPosition" config:type="int">0</config:config-item>)"
      R"(<config:config-item config:name="VerticalSplitPosition" config:type="int">1</config:config-item>)"
      R"(<config:config-item config:name="ActiveSplitRange" config:type="short">2</config:config-item>)"
      R"(<config:config-item config:name="PositionTop" config:type="int">0</config:config-item>)"
      R"(<config:config-item config:name="PositionBottom" config:type="int">1</config:config-item>)"
      R"(</config:config-item-map-entry></config:config-item-map-named>)"
      R"(</config:config-item-map-entry></config:config-item-map-indexed>)"
      R"(</config:config-item-set></office:settings></office:document-settings>)"
      "\n";
  return xml;
}

// Defines Default, the parent that both cell styles in content.xml name.
std::string Styles() {
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-styles)";
  xml += kNamespaces;
  xml += R"(><office:styles><style:style style:name="Default" style:family="table-cell"/>)"
         R"(</office:styles></office:document-styles>)"
         "\n";
  return xml;
}

// A column's width for `characters` of the default 10-point font.
std::string ColumnWidth(std::size_t characters) {
  char width[32];
  // Ten characters, for instance, give 0.3 + 0.21 * 10, written as 2.400cm; the 0.3 is there even
  // for a width of zero.
  std::snprintf(width, sizeof width, "%.3fcm", 0.3 + 0.21 * static_cast<double>(characters));
  return width;
}

// ce1 is for the cells of records and ce2, the same in bold, for the header; both take the text
// data style N100.
std::string AutomaticStyles(const SheetContent& content) {
  std::string xml =
      R"(<office:automatic-styles>)"
      R"(<number:text-style style:name="N100"><number:text-content/></number:text-style>)"
      R"(<style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N100"/>)"
      R"(<style:style style:name="ce2" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N100">)"
      R"(<style:text-properties fo:font-weight="bold"/></style:style>)";
  // Style names count from 1 and widths from 0: co1 has widths[0]. WriteContent numbers its
  // columns the same way, and the two loops must agree.
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    xml += R"(<style:style style:name="co)" + std::to_string(i + 1) +
           R"(" style:family="table-column"><style:table-column-properties style:column-width=")" +
           ColumnWidth(content.widths[i]) + R"("/></style:style>)";
  }
  return xml + "</office:automatic-styles>";
}

// Text as a paragraph's content: markup characters escaped, and the spaces that XML
// readers of the format would fold (at the start, after another space, at the end)
// written as <text:s/>.
void AppendParagraphText(std::string& xml, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') {
      std::size_t run = 1;
      while (i + run < text.size() && text[i + run] == ' ') {
        ++run;
      }
      // A run at either edge of the text is marked whole, as a reader would drop it. Inside the
      // text the first space survives as it is, and only the rest need marking: "a   b" has a run
      // of 3, written as one plain space and a mark with a count of 2.
      const bool folded_alone = i == 0 || i + run == text.size();
      const std::size_t marked = folded_alone ? run : run - 1;
      if (!folded_alone) {
        xml += ' ';
      }
      if (marked > 0) {
        xml += marked == 1 ? "<text:s/>" : "<text:s text:c=\"" + std::to_string(marked) + "\"/>";
      }
      // The loop's own increment steps over the last space of the run.
      i += run - 1;
    } else if (c == '&') {
      xml += "&amp;";
    } else if (c == '<') {
      xml += "&lt;";
    } else if (c == '>') {
      xml += "&gt;";
    } else {
      // Quotes can stay as they are, because the text becomes element content and not an
      // attribute's value.
      xml += c;
    }
  }
}

// A cell of the style `style`, or of its column's default style (text) when none is given.
void AppendCell(std::string& xml, std::string_view value, std::string_view style = {}) {
  // An empty cell is still written, or the values after it would move one column to the left.
  if (value.empty()) {
    xml += "<table:table-cell/>";
    return;
  }
  xml += "<table:table-cell ";
  if (!style.empty()) {
    xml += R"(table:style-name=")";
    xml += style;
    xml += R"(" )";
  }
  xml += R"(office:value-type="string"><text:p>)";
  AppendParagraphText(xml, value);
  xml += "</text:p></table:table-cell>";
}

// The size at which WriteContent empties its buffer. It is tested after a whole row, so the buffer
// can pass it by up to one row.
constexpr std::size_t kPieceSize = 1 << 20;

// Serves when WriteContent is left by an exception; it drops the result of fclose, so the normal
// path closes the file itself.
struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

base::Result<void> WriteContent(const SheetContent& content, const std::string& path) {
  std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    return base::Fail("the sheet cannot be written");
  }
  // Once false it stays false: later pieces are skipped, and the failure is reported after the
  // file is closed.
  bool written = true;
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content)";
  xml += kNamespaces;
  xml += ">";
  xml += AutomaticStyles(content);
  xml += R"(<office:body><office:spreadsheet><table:table table:name=")";
  xml += kSheetName;
  xml += R"(">)";
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    // The default cell style is what lets the cells of records go without a style of their own.
    xml += R"(<table:table-column table:style-name="co)" + std::to_string(i + 1) +
           R"(" table:default-cell-style-name="ce1"/>)";
  }
  xml += "<table:table-row>";
  for (const Field& field : kFields) {
    AppendCell(xml, field.name, "ce2");
  }
  xml += "</table:table-row>";
  for (const store::program_info& record : content.records) {
    // A value belongs to its heading by position alone, so the values must come in the order of
    // kFields.
    const FieldValues values = ExportValues(record);
    xml += "<table:table-row>";
    for (const std::string& value : values) {
      AppendCell(xml, value);
    }
    xml += "</table:table-row>";
    if (xml.size() >= kPieceSize) {
      written = written && std::fwrite(xml.data(), 1, xml.size(), file.get()) == xml.size();
      xml.clear();
    }
  }
  xml += "</table:table></office:spreadsheet></office:body></office:document-content>\n";
  // Writes what the loop left over, which for a small sheet is the whole document.
  written = written && std::fwrite(xml.data(), 1, xml.size(), file.get()) == xml.size();
  // fclose stands first so that it runs even after a failed write, and its result counts because
  // buffered bytes may reach the disk only then. release() keeps the deleter from closing the file
  // a second time.
  if (std::fclose(file.release()) != 0 || !written) {
    return base::Fail("the sheet cannot be written");
  }
  return base::Ok();
}

}  // namespace

base::Result<void> WriteOds(const SheetContent& content, const std::string& path) {
  BuiltFile sheet;
  TRY(sheet.Create());
  // The content is complete before the archive is created, so a failure here ends the export
  // before ZipWriter is given `path`.
  TRY(WriteContent(content, sheet.Path()));
  const std::unique_ptr<ZipWriter> archive = TRY(ZipWriter::Create(path));
  const std::string settings = Settings();
  const std::string styles = Styles();
  // The calls run in this order and stop at the first that fails; moving another part ahead of the
  // mimetype would break the format's rule.
  if (!archive->AddBytes("mimetype", kMimeType, true) ||
      !archive->AddBytes("META-INF/manifest.xml", kManifest) ||
      !archive->AddBytes("styles.xml", styles) || !archive->AddBytes("settings.xml", settings) ||
      !archive->AddFile("content.xml", sheet.Path())) {
    return base::Fail("the parts of the spreadsheet cannot be added to its archive");
  }
  // Adding the parts is not enough: the export succeeds only if Finish does.
  return archive->Finish();
}

}  // namespace data_tool
