// A streaming XML parser over expat for the spreadsheet readers: elements by their local
// name (whatever prefix a writer chose for the namespace), text as it comes, and no
// document type declarations, so no entity can expand.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

struct XML_ParserStruct;

namespace data_tool {

class XmlStream {
 public:
  XmlStream();
  virtual ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  // Parses the next piece (`last` for the final one); fails saying what was wrong.
  base::Result<void> Feed(std::string_view piece, bool last);

 protected:
  // `attributes` are pairs of (name, value), names as local names, ending with nullptr.
  virtual void Start(std::string_view name, const char** attributes) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view text) = 0;
  // Stops the parse with a message of the reader's own.
  void Stop(std::string message);

  static std::optional<std::string_view> Attribute(const char** attributes, std::string_view name);

 private:
  static void OnStart(void* self, const char* name, const char** attributes);
  static void OnEnd(void* self, const char* name);
  static void OnText(void* self, const char* text, int length);
  static void OnDoctype(void* self, const char*, const char*, const char*, int);

  XML_ParserStruct* parser_;
  base::Result<void> stopped_;  // a failure once a reader stopped the parse
};

// The part of an expanded name after the namespace ("uri|local" gives "local").
std::string_view LocalName(std::string_view name);

}  // namespace data_tool
