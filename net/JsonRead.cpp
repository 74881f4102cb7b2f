/*
 * Parses text with a strict jsoncpp reader whose nesting limit is the caller's, and turns any
 * exception the reader throws into a plain false.
 */
#include "net/JsonRead.h"

#include <json/reader.h>

#include <exception>
#include <memory>
#include <string>

namespace vr {

bool ReadJson(std::string_view text, Json::Value* out, int maxDepth) {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder.settings_["stackLimit"] = maxDepth;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  try {
    // The error text is discarded, so callers learn only true or false.
    return reader->parse(text.data(), text.data() + text.size(), out, &errors);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vr
