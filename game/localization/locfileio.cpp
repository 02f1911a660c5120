/*
 * Turns the XML text resource into a map from key to texts. Read fetches the resource and passes
 * it to ReadText, which parses it into document_, lets ReadDocument walk the Data elements, and
 * drops the document whether or not that succeeds. Errors leave as LocalizationError, with a line
 * number where an offset is known. The map is returned only when the whole document was accepted,
 * so callers do not see half a table.
 */
#include "game/localization/locfileio.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/core/resources.h"
#include "game/localization/mydictionary.h"

// Only a backslash directly followed by 'n' is changed; a lone backslash, even as the last
// character, is copied as it is. The four characters a\nb come out as three: a, newline, b.
std::string ConvertNewlineSequences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

// All text below the element, as an XML reader's "inner text" gives it.
// Walks without recursion so a deeply nested file cannot exhaust the stack.
std::string InnerText(pugi::xml_node node) {
  // Visits the nodes in document order: down to the first child if there is one, otherwise on to
  // the next sibling, climbing until an ancestor has one. Coming back to `node` ends the walk, so
  // text after the element is not picked up. For <CN>a<b>c</b>d</CN> the result is "acd".
  std::string out;
  pugi::xml_node cur = node.first_child();
  while (cur) {
    if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) out += cur.value();
    if (cur.first_child()) {
      cur = cur.first_child();
      continue;
    }
    while (cur && cur != node && !cur.next_sibling()) cur = cur.parent();
    if (!cur || cur == node) break;
    cur = cur.next_sibling();
  }
  return out;
}

std::string LineOf(std::string_view source, std::ptrdiff_t offset) {
  if (offset < 0 || static_cast<std::size_t>(offset) > source.size()) return "";
  auto line = 1 + std::count(source.begin(), source.begin() + offset, '\n');
  return " (line " + std::to_string(line) + ")";
}

thread_local std::string_view tlsSource;  // the text being read, for line numbers in errors

}  // namespace

MyLocFileIO::MyLocFileIO(std::string resourcePath) : LocFileIO(std::move(resourcePath)) {}
// A copy takes the path only. The parsed document belongs to one reader, and assignment drops the
// target's document because it was read for the old path.
MyLocFileIO::MyLocFileIO(const MyLocFileIO& o) : LocFileIO(o.path) {}
MyLocFileIO& MyLocFileIO::operator=(const MyLocFileIO& o) {
  path = o.path;
  document_.reset();
  return *this;
}
MyLocFileIO::~MyLocFileIO() = default;

namespace {
std::string LoadResource(const std::string& path) {
  std::optional<std::string> text = eng::Resources::LoadText(path);
  if (!text) {
    std::string where = eng::Resources::dataRoot().empty() ? "no data folder is set" : "looked in " + eng::Resources::dataRoot();
    throw LocalizationError("text resource '" + path + "' not found (" + where + ")");
  }
  return std::move(*text);
}
}  // namespace

void MyLocFileIO::LoadDic() { LoadDicFromText(LoadResource(path)); }

void MyLocFileIO::LoadDicFromText(std::string_view xml) {
  auto doc = std::make_unique<pugi::xml_document>();
  pugi::xml_parse_result r = doc->load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
  if (!r) throw LocalizationError("'" + path + "' is not well-formed XML: " + r.description() + LineOf(xml, r.offset));
  // Stored only after a successful parse, so a failed load leaves the earlier document in place.
  document_ = std::move(doc);
}

void MyLocFileIO::UnloadDic() { document_.reset(); }

// The loaded string is a temporary that lives until ReadText returns, which covers every use of
// the view into it.
MyLocFileIO::ItemMap MyLocFileIO::Read() { return ReadText(LoadResource(path)); }

MyLocFileIO::ItemMap MyLocFileIO::ReadText(std::string_view xml) {
  struct SourceScope {
    // tlsSource does not own its text. The scope clears it on return and on a throw, so no view is
    // left pointing at a string that is gone.
    explicit SourceScope(std::string_view s) { tlsSource = s; }
    ~SourceScope() { tlsSource = {}; }
  } scope(xml);
  LoadDicFromText(xml);
  try {
    ItemMap out = ReadDocument();
    UnloadDic();
    return out;
  } catch (...) {
    UnloadDic();
    throw;
  }
}

MyLocFileIO::ItemMap MyLocFileIO::ReadDocument() {
  MyDictionary table;
  pugi::xml_node root = document_->document_element();
  if (std::string_view(root.name()) != "Localizing")
    throw LocalizationError("'" + path + "' has the root element <" + root.name() + ">, expected <Localizing>");

  for (pugi::xml_node data : root.children("Data")) {
    pugi::xml_node uid = data.child("UniqueID");
    if (!uid) throw LocalizationError("'" + path + "': a <Data> element has no <UniqueID>" + LineOf(tlsSource, data.offset_debug()));
    std::string key = ConvertNewlineSequences(InnerText(uid));
    // An empty UniqueID skips the entry, while a missing one throws above.
    if (key.empty()) continue;

    // A missing language can throw after some texts were already replaced; the table is local, so
    // that partial change is lost with it.
    if (MyDictionaryItem* item = table.Find(key)) {
      // A repeated key replaces the earlier texts, every language of them.
      for (MLanguage lang : kAllLanguages) {
        pugi::xml_node el = data.child(ToString(lang));
        if (!el)
          throw LocalizationError("'" + path + "': the repeated key '" + key + "' has no <" + ToString(lang) + "> text" +
                                  LineOf(tlsSource, data.offset_debug()) + "; a repeated key must give every language");
        item->SetExplain(lang, ConvertNewlineSequences(InnerText(el)));
      }
      continue;
    }
    MyDictionaryItem item;
    // A key's first entry may leave languages out; those get no text.
    for (MLanguage lang : kAllLanguages)
      if (pugi::xml_node el = data.child(ToString(lang))) item.AddExplain(lang, ConvertNewlineSequences(InnerText(el)));
    table.AddItem(std::move(key), std::move(item));
  }
  return std::move(table.Dic());
}
