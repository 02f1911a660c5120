/*
 * Reads JSON-like text into JSONObject and JSONArray trees and writes such trees back as text. The
 * deserialize calls go through Entry, which publishes the input in two statics, narrows it to the
 * outermost bracket pair and hands a cursor to Object or Array. These two and Value call one
 * another, advancing that one cursor by reference. A ParseFailure thrown at any nesting level
 * unwinds to Entry, which turns it into an empty result and a stored message. Writing is a
 * separate recursion that doesn't touch the shared parse state.
 */
#include "game/localization/jsonconvert.h"

#include <stdexcept>

#include "engine/core/debug.h"

std::string_view JSONConvert::_charary;
// -1 means nothing is readable, since the parse loops run only while p <= End().
long JSONConvert::_aryend = -1;

namespace {

std::string& LastError() {
  // A function-local static is built on first use, so the message exists however early a caller
  // asks for it.
  static std::string e;
  return e;
}

// A type of its own lets Entry catch parse errors alone; other exceptions pass through to the
// caller.
struct ParseFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool IsSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
bool IsQuote(char c) { return c == '"' || c == '\''; }

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// Every read goes through At(), and every position it is given has been
// checked against _aryend, which always lies inside _charary.
struct JSONParser {
  static std::string_view A() { return JSONConvert::_charary; }
  static long End() { return JSONConvert::_aryend; }
  static char At(long p) { return A()[static_cast<std::size_t>(p)]; }
  static std::string Slice(long from, long to) {  // [from, to)
    return std::string(A().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
  }

  [[noreturn]] static void Fail(const std::string& what, long at) {
    throw ParseFailure(what + " at index " + std::to_string(at));
  }

  // Index of the next `q` after `from` that is not preceded by a backslash;
  // with `needColon`, it must also be directly followed by ':'.
  static long FindClosingQuote(long from, char q, bool needColon) {
    // Starting one past the opening quote keeps At(j - 1) in range. With needColon, the input
    // {"a"b":1} yields the key a"b, because the quote after a is followed by b and is passed over.
    for (long j = from + 1; j <= End(); ++j) {
      if (At(j) != q || At(j - 1) == '\\') continue;
      if (!needColon) return j;
      // The bound is tested first so that At(j + 1) can't read beyond End().
      if (j + 1 <= End() && At(j + 1) == ':') return j;
    }
    return -1;
  }

  // Index of the first of `a` or `b` at or after `from`, or -1.
  static long FindEither(long from, char a, char b) {
    for (long j = from; j <= End(); ++j)
      if (At(j) == a || At(j) == b) return j;
    return -1;
  }

  // The outermost container has depth 1 and Value passes depth + 1 inward, so exactly kMaxDepth
  // levels are accepted. The limit keeps nested input from driving the recursion, and with it the
  // stack, without bound.
  static void CheckDepth(int depth, long at) {
    if (depth > JSONConvert::kMaxDepth) Fail("containers nested deeper than " + std::to_string(JSONConvert::kMaxDepth), at);
  }

  static JSONObject Object(long& p, int depth) {
    CheckDepth(depth, p);
    JSONObject obj;
    while (p <= End()) {
      char c = At(p);
      if (IsSpace(c) || c == ',') {
        ++p;
        continue;
      }
      if (c == '}') {
        ++p;
        return obj;
      }
      std::string key;
      if (IsQuote(c)) {
        long close = FindClosingQuote(p, c, true);
        if (close < 0) Fail("key quote never closed before ':'", p);
        key = Slice(p + 1, close);
        // Steps over the closing quote and the colon that the search has just confirmed. In
        // {"a":"b"} p is 1 and close is 3, so the key is the slice [2, 3) and p becomes 5, the
        // value's opening quote.
        p = close + 2;
      } else {
        long colon = FindEither(p, ':', ':');
        if (colon < 0) Fail("key without ':'", p);
        key = Slice(p, colon);
        p = colon + 1;
      }
      JSONValue value = Value(p, '}', depth);
      // A repeated key keeps its first position but takes the later value.
      obj.Set(key, std::move(value));
    }
    // Reached when the input runs out before this object's own '}'. In {"a":{"b":1} the only '}'
    // closes the inner object, and the outer one still returns with a in it.
    return obj;
  }

  static JSONArray Array(long& p, int depth) {
    CheckDepth(depth, p);
    JSONArray arr;
    while (p <= End()) {
      char c = At(p);
      if (IsSpace(c) || c == ',') {
        ++p;
        continue;
      }
      if (c == ']') {
        ++p;
        return arr;
      }
      arr.Add(Value(p, ']', depth));
    }
    return arr;
  }

  // A value at p (after skipping whitespace); a bare one ends at ',' or `closer`.
  static JSONValue Value(long& p, char closer, int depth) {
    while (p <= End() && IsSpace(At(p))) ++p;
    if (p > End()) Fail("value missing", p);
    char v = At(p);
    if (IsQuote(v)) {
      long close = FindClosingQuote(p, v, false);
      if (close < 0) Fail("text quote never closed", p);
      std::string s = Slice(p + 1, close);
      p = close + 1;
      return JSONValue(std::move(s));
    }
    if (v == '[') {
      ++p;
      return JSONValue(Array(p, depth + 1));
    }
    if (v == '{') {
      ++p;
      return JSONValue(Object(p, depth + 1));
    }
    // The search begins at p itself, so in {a:,b:1} the value of a is an empty text and not an
    // error.
    long stop = FindEither(p, ',', closer);
    if (stop < 0) Fail(std::string("value without a following ',' or '") + closer + "'", p);
    std::string s(TrimEnd(A().substr(static_cast<std::size_t>(p), static_cast<std::size_t>(stop - p))));
    // p stays on the stopping character, so the calling loop either skips the comma or sees its
    // own closer and returns. In {a:1 ,b:2} the slice "1 " has been trimmed to "1" by then.
    p = stop;
    return JSONValue(std::move(s));
  }

  // Finds the outermost open/close pair and parses what lies between.
  template <typename Result, typename ParseFn>
  static std::optional<Result> Entry(std::string_view input, char open, char close, ParseFn parse) {
    LastError().clear();
    JSONConvert::_charary = input;
    long n = static_cast<long>(input.size());
    long e = -1;
    // Pairing the last closer with the first opener drops text around them: for "x {a:1} y", e is
    // 6, s is 2 and parsing starts at 3. Index 0 isn't tried, as no opener could precede a closer
    // there.
    for (long i = n - 1; i >= 1; --i)
      if (input[static_cast<std::size_t>(i)] == close) {
        e = i;
        break;
      }
    std::optional<Result> out;
    if (e < 0) {
      JSONConvert::_aryend = n == 0 ? -1 : 0;
    } else {
      JSONConvert::_aryend = e;
      // If no opener turns up, s stays equal to e and the length test below rejects the input.
      long s = e;
      for (long i = 0; i < e; ++i)
        if (input[static_cast<std::size_t>(i)] == open) {
          s = i;
          break;
        }
      // At least one character must lie between the brackets. Input turned away here logs nothing
      // and leaves lastError() empty, so an empty result alone doesn't signal a parse error.
      if (e >= s + 2) {
        long p = s + 1;
        try {
          out = parse(p);
        } catch (const ParseFailure& f) {
          LastError() = f.what();
          eng::Debug::LogError(std::string("JSONConvert: cannot read the text: ") + f.what());
        }
      }
    }
    JSONConvert::_charary = {};  // never keep a view of the caller's text
    return out;
  }
};

std::optional<JSONObject> JSONConvert::DeserializeObject(std::string_view text) { return DeserializeCharToObject(text); }

std::optional<JSONObject> JSONConvert::DeserializeCharToObject(std::string_view chars) {
  return JSONParser::Entry<JSONObject>(chars, '{', '}', [](long& p) { return JSONParser::Object(p, 1); });
}

std::optional<JSONArray> JSONConvert::DeserializeArray(std::string_view text) { return DeserializeCharsToArray(text); }

std::optional<JSONArray> JSONConvert::DeserializeCharsToArray(std::string_view chars) {
  return JSONParser::Entry<JSONArray>(chars, '[', ']', [](long& p) { return JSONParser::Array(p, 1); });
}

const std::string& JSONConvert::lastError() { return LastError(); }

namespace {
void Quoted(std::string& out, std::string_view s) {
  out += '"';
  out += s;
  out += '"';
}
}  // namespace

std::string JSONConvert::SerializeObject(const JSONObject& o) {
  std::string out = "{";
  for (const auto& [key, x] : o) {
    Quoted(out, key);
    out += ':';
    if (const JSONObject* obj = x.AsObject()) out += SerializeObject(*obj);
    else if (const JSONArray* arr = x.AsArray()) out += SerializeArray(*arr);
    else if (const std::string* s = x.AsText()) Quoted(out, *s);
    else if (x.IsInteger()) out += std::to_string(x.AsInteger());
    else out += "\"\"";
    out += ',';
  }
  // A size above 1 means an entry was written, so the character removed is its trailing comma;
  // with no entries the result is {}.
  if (out.size() > 1) out.pop_back();
  out += '}';
  return out;
}

// Shares a mutual recursion with SerializeObject, each calling the other for nested containers,
// and drops the last comma in the same way.
std::string JSONConvert::SerializeArray(const JSONArray& a) {
  std::string out = "[";
  for (const JSONValue& x : a) {
    if (const JSONObject* obj = x.AsObject()) out += SerializeObject(*obj);
    else if (const JSONArray* arr = x.AsArray()) out += SerializeArray(*arr);
    else if (const std::string* s = x.AsText()) Quoted(out, *s);
    else out += "\"\"";  // integers too: only objects write them bare
    out += ',';
  }
  if (out.size() > 1) out.pop_back();
  out += ']';
  return out;
}
