// The expat wrapper.
#include "data_tool/formats/xml_stream.h"

#include <expat.h>

#include <climits>

namespace data_tool {

namespace {
// Expat puts this between the namespace URI and the local name of each name it expands; a name in
// no namespace comes without it.
constexpr char kNamespaceSeparator = '|';
}

// Searches from the right, so a bar inside the URI does no harm, and a name without a bar comes
// back whole. The result points into `name`.
std::string_view LocalName(std::string_view name) {
  const std::size_t bar = name.rfind(kNamespaceSeparator);
  return bar == std::string_view::npos ? name : name.substr(bar + 1);
}

// Expat keeps this object's address and hands it back to the static handlers as `self`.
XmlStream::XmlStream() : parser_(XML_ParserCreateNS("UTF-8", kNamespaceSeparator)) {
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser_, OnText);
  XML_SetStartDoctypeDeclHandler(parser_, OnDoctype);
}

XmlStream::~XmlStream() {
  XML_ParserFree(parser_);
}

base::Result<void> XmlStream::Feed(std::string_view piece, bool last) {
  if (parser_ == nullptr) {
    return base::Fail("no memory for the XML parser");
  }
  if (!stopped_.ok()) {
    return stopped_;
  }
  while (true) {
    // XML_Parse takes its length as an int, so a huge piece goes in parts, and only the last part
    // may carry the final flag. An empty piece still makes one call, which lets Feed("", true) end
    // the document.
    const std::size_t size = std::min<std::size_t>(piece.size(), INT_MAX / 2);
    const bool final_piece = last && size == piece.size();
    if (XML_Parse(parser_, piece.data(), static_cast<int>(size), final_piece) == XML_STATUS_ERROR) {
      // Stop, called from a handler, also makes XML_Parse report an error; the reader's own
      // message goes before expat's.
      if (!stopped_.ok()) {
        return stopped_;
      }
      return base::Fail("the XML is malformed at line " +
                        std::to_string(XML_GetCurrentLineNumber(parser_)) + " (" +
                        XML_ErrorString(XML_GetErrorCode(parser_)) + ")");
    }
    piece.remove_prefix(size);
    if (piece.empty()) {
      return stopped_;
    }
  }
}

void XmlStream::Stop(std::string message) {
  // The first message wins; later calls change nothing.
  if (stopped_.ok()) {
    stopped_ = base::Fail(std::move(message));
    XML_StopParser(parser_, XML_FALSE);
  }
}

std::optional<std::string_view> XmlStream::Attribute(const char** attributes,
                                                     std::string_view name) {
  for (; attributes[0] != nullptr; attributes += 2) {
    if (LocalName(attributes[0]) == name) {
      // Points into expat's array, so a reader that needs the value after Start returns must copy
      // it.
      return std::string_view(attributes[1]);
    }
  }
  return std::nullopt;
}

void XmlStream::OnStart(void* self, const char* name, const char** attributes) {
  auto* stream = static_cast<XmlStream*>(self);
  // Expat can still deliver some events after XML_StopParser, so each element and text handler
  // checks this before calling the reader.
  if (stream->stopped_.ok()) {
    stream->Start(LocalName(name), attributes);
  }
}

void XmlStream::OnEnd(void* self, const char* name) {
  auto* stream = static_cast<XmlStream*>(self);
  if (stream->stopped_.ok()) {
    stream->End(LocalName(name));
  }
}

void XmlStream::OnText(void* self, const char* text, int length) {
  auto* stream = static_cast<XmlStream*>(self);
  if (stream->stopped_.ok()) {
    stream->Text(std::string_view(text, static_cast<std::size_t>(length)));
  }
}

void XmlStream::OnDoctype(void* self, const char*, const char*, const char*, int) {
  static_cast<XmlStream*>(self)->Stop(
      "the XML declares a document type, which no spreadsheet does");
}

}  // namespace data_tool
