/*
 * Parse walks the text from one '<' to the next and hands each candidate tag to ApplyTag, which
 * updates a running Style. Text between tags becomes runs stamped with the Style in force at that
 * point. Whatever ApplyTag refuses stays in the output as written, so no input makes parsing fail,
 * and a tag left open holds to the end of the text. Strip joins the texts of the same runs and so
 * drops exactly the tags Parse honours.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {

namespace {
struct Named {
  const char* name;
  Color color;
};
// Names must be lower case, because ParseColor lowers its input before comparing.
const Named kNames[] = {
    {"black", {0, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"maroon", {0.5f, 0, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},
    {"olive", {0.5f, 0.5f, 0, 1}},
    {"teal", {0, 0.5f, 0.5f, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}},
    {"darkblue", {0, 0, 0.627f, 1}},
    {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Removes one pair of matching quotes; mismatched ones stay. The size test keeps a lone quote from
// counting as both ends.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Colours and sizes are stacks, so a closing tag restores the enclosing value. Bold and italic are
// depths: after two <b> tags, one </b> still leaves the text bold.
struct Style {
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0, italic = 0;
};

// Applies a tag to the style; false when the text is not a tag we know (it then shows as written).
bool ApplyTag(std::string_view tag, Style& st) {
  std::string t = Lower(tag);
  if (t == "b") return ++st.bold, true;
  // A closing tag with nothing open is refused, so it shows as text and the depth never goes
  // negative.
  if (t == "/b") return st.bold > 0 ? (--st.bold, true) : false;
  if (t == "i") return ++st.italic, true;
  if (t == "/i") return st.italic > 0 ? (--st.italic, true) : false;
  if (t == "/color") return st.colors.empty() ? false : (st.colors.pop_back(), true);
  if (t == "/size") return st.sizes.empty() ? false : (st.sizes.pop_back(), true);
  if (t.rfind("color=", 0) == 0) {
    Color c;
    if (!RichText::ParseColor(Unquote(tag.substr(6)), c)) return false;
    st.colors.push_back(c);
    return true;
  }
  if (t.rfind("size=", 0) == 0) {
    std::string v(Unquote(tag.substr(5)));
    char* end = nullptr;
    float s = std::strtof(v.c_str(), &end);
    // The end check refuses trailing characters such as "12px"; !(s > 0) also catches NaN, and the
    // upper limit catches infinity.
    if (v.empty() || !end || *end != '\0' || !(s > 0) || s > 1000) return false;
    st.sizes.push_back(s);
    return true;
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool RichText::ParseColor(std::string_view v, Color& out) {
  if (v.empty()) return false;
  if (v[0] == '#') {
    std::string_view h = v.substr(1);
    for (char c : h)
      if (HexDigit(c) < 0) return false;
    auto ch = [&](int i, int n) {
      // A single digit is doubled: 8 gives 8 * 17 = 136, the same as "88".
      int x = n == 1 ? HexDigit(h[static_cast<size_t>(i)]) * 17
                     : HexDigit(h[static_cast<size_t>(i)]) * 16 + HexDigit(h[static_cast<size_t>(i) + 1]);
      return static_cast<float>(x) / 255.0f;
    };
    if (h.size() == 3 || h.size() == 4) {
      out = Color(ch(0, 1), ch(1, 1), ch(2, 1), h.size() == 4 ? ch(3, 1) : 1.0f);
      return true;
    }
    if (h.size() == 6 || h.size() == 8) {
      out = Color(ch(0, 2), ch(2, 2), ch(4, 2), h.size() == 8 ? ch(6, 2) : 1.0f);
      return true;
    }
    return false;
  }
  std::string name = Lower(v);
  for (const auto& n : kNames)
    if (name == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

std::vector<RichText::Run> RichText::Parse(std::string_view text) {
  std::vector<Run> runs;
  Style st;
  auto append = [&](std::string_view s) {
    if (s.empty()) return;
    Run r;
    r.hasColor = !st.colors.empty();
    if (r.hasColor) r.color = st.colors.back();
    r.size = st.sizes.empty() ? 0 : st.sizes.back();
    r.bold = st.bold > 0;
    r.italic = st.italic > 0;
    // Merging is needed because a literal '<' is appended on its own: "a<b" arrives as "a", "<"
    // and "b" but yields one run.
    if (!runs.empty()) {
      Run& last = runs.back();
      if (last.hasColor == r.hasColor && (!r.hasColor || last.color == r.color) && last.size == r.size &&
          last.bold == r.bold && last.italic == r.italic) {
        last.text += s;
        return;
      }
    }
    r.text = std::string(s);
    runs.push_back(std::move(r));
  };
  size_t i = 0;
  while (i < text.size()) {
    size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) {
      append(text.substr(i));
      break;
    }
    append(text.substr(i, lt - i));
    size_t gt = text.find('>', lt + 1);
    size_t nextLt = text.find('<', lt + 1);
    // A second '<' before the '>' makes the first one literal, so in "1 < 2 <b>x" the bold tag
    // still works. ApplyTag must stay last in the condition, since it changes the style.
    if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt) ||
        !ApplyTag(text.substr(lt + 1, gt - lt - 1), st)) {
      append(text.substr(lt, 1));
      i = lt + 1;
      continue;
    }
    i = gt + 1;
  }
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  for (const Run& r : Parse(text)) out += r.text;
  return out;
}

}  // namespace engine
