#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/localization/dictionary.h"

namespace pugi {
class xml_document;
}

// A reader of one localization resource.
class LocFileIO {
 public:
  explicit LocFileIO(std::string resourcePath) : path(std::move(resourcePath)) {}
  virtual ~LocFileIO() = default;
  virtual void LoadDic() = 0;
  virtual void UnloadDic() = 0;

  std::string path;
};

// Reads the XML table:
//   <Localizing>
//     <Data><UniqueID>GOOD!</UniqueID><CN>...</CN><EN>GOOD!</EN></Data>
//   </Localizing>
// Every key and text has its two-character "\n" sequences turned into
// newlines. A later Data element with a key seen before replaces the texts
// and must then carry every language.
//
// A missing resource, broken XML, a Data element without UniqueID or a
// repeated key without every language throws LocalizationError; the message
// says what and where.
class MyLocFileIO : public LocFileIO {
 public:
  using ItemMap = LocalizeDictionary<MyDictionaryItem>::Map;

  explicit MyLocFileIO(std::string resourcePath);
  MyLocFileIO(const MyLocFileIO& o);
  MyLocFileIO& operator=(const MyLocFileIO& o);
  ~MyLocFileIO() override;

  // Loads the resource at `path` and reads it; the document is dropped after.
  ItemMap Read();
  // The same for XML text already in memory.
  ItemMap ReadText(std::string_view xml);

  void LoadDic() override;
  void LoadDicFromText(std::string_view xml);
  void UnloadDic() override;
  // The parsed document while reading, else null.
  const pugi::xml_document* document() const { return document_.get(); }

 private:
  ItemMap ReadDocument();
  std::unique_ptr<pugi::xml_document> document_;
};

// The two-character sequence backslash + 'n' becomes a newline.
std::string ConvertNewlineSequences(std::string_view text);
