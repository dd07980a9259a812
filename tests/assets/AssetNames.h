#pragma once

// What the game's sources load: the "img/..." and "sounds/..." names in their string literals,
// the names the result screen builds from a record's status, and the sizes the sources draw
// pictures at. Also the art list, art/images.tsv.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace lumidor::test {

inline std::filesystem::path assetDir() { return LUMIDOR_ASSET_DIR; }
inline std::filesystem::path sourceRoot() {
  return std::filesystem::path(LUMIDOR_TEST_DIR).parent_path();
}

inline std::string readSource(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A C++ source split into its code with comments blanked out (a name in a comment loads
/// nothing; line breaks stay) and the contents of its double-quoted string literals.
struct Tokens {
  std::string code;
  std::vector<std::string> literals;
};

inline Tokens tokens(const std::string& src) {
  Tokens t;
  t.code.reserve(src.size());
  const auto at = [&](size_t i) { return i < src.size() ? src[i] : '\0'; };
  const auto identChar = [&](size_t i) {
    return i > 0 && (std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_');
  };
  size_t i = 0;
  while (i < src.size()) {
    const char c = src[i];
    if (c == '/' && at(i + 1) == '/') {
      while (i < src.size() && src[i] != '\n') ++i;
    } else if (c == '/' && at(i + 1) == '*') {
      for (i += 2; i < src.size() && !(src[i] == '*' && at(i + 1) == '/'); ++i) {
        if (src[i] == '\n') t.code += '\n';
      }
      i += 2;
      t.code += ' ';
    } else if (c == '"' && i > 0 && src[i - 1] == 'R' && src.find('(', i) != std::string::npos) {
      // A raw literal: R"delim( ... )delim"
      const size_t open = src.find('(', i);
      const std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
      const size_t stop = src.find(close, open);
      const size_t last = stop == std::string::npos ? src.size() : stop + close.size();
      t.literals.push_back(src.substr(open + 1, std::min(stop, src.size()) - open - 1));
      t.code += src.substr(i, last - i);
      i = last;
    } else if (c == '"' || (c == '\'' && !identChar(i))) {  // not a digit separator: 1'000
      std::string text;
      t.code += src[i++];
      while (i < src.size() && src[i] != c && src[i] != '\n') {
        if (src[i] == '\\' && i + 1 < src.size()) t.code += src[i++];
        text += src[i];
        t.code += src[i++];
      }
      if (i < src.size()) t.code += src[i++];
      if (c == '"') t.literals.push_back(std::move(text));
    } else {
      t.code += src[i++];
    }
  }
  return t;
}

inline bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
inline bool endsWith(const std::string& s, const std::string& e) {
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

/// A size some source creates a picture at, with literal numbers ("img/x.png", 16, 16).
struct DrawSize {
  std::string name, where;
  double w = 0, h = 0;
};

/// Every asset name the game's sources load, each with the first source naming it.
struct GameNames {
  std::map<std::string, std::string> images, sounds;
  std::vector<DrawSize> drawSizes;
};

/// Scans src/game (*.cpp and *.h). A bare "img/" literal means a name is put together at run
/// time (the result screen: "img/" + the record's status); the bare "*.png" literals of the
/// game (the statuses "happy.png" and "angry.png") are then counted as loaded under "img/".
inline GameNames scanGameSources() {
  namespace fs = std::filesystem;
  const fs::path root = sourceRoot();
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(root / "src" / "game")) {
    const auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());

  GameNames names;
  std::vector<std::string> builders;
  std::map<std::string, std::string> bare;
  const std::regex sized(R"re("(img/[^"]+\.png)"\s*,\s*([0-9.]+)f?\s*,\s*([0-9.]+)f?)re");
  for (const fs::path& file : files) {
    const std::string rel = fs::relative(file, root).generic_string();
    const Tokens src = tokens(readSource(file));
    // The level file reader loads no picture of its own: its "img/" and ".png" only check the
    // shape of the names a level file gives.
    const bool checksNames = startsWith(rel, "src/game/levelFiles/");
    for (const std::string& s : src.literals) {
      if (startsWith(s, "img/") && endsWith(s, ".png")) names.images.emplace(s, rel);
      if (startsWith(s, "sounds/") && endsWith(s, ".ogg")) names.sounds.emplace(s, rel);
      if (checksNames) continue;
      if (s == "img/") builders.push_back(rel);
      if (endsWith(s, ".png") && s.find('/') == std::string::npos) bare.emplace(s, rel);
    }
    for (std::sregex_iterator m(src.code.begin(), src.code.end(), sized), end; m != end; ++m) {
      names.drawSizes.push_back({(*m)[1], rel, std::stod((*m)[2]), std::stod((*m)[3])});
    }
  }
  if (!builders.empty()) {
    for (const auto& [file, where] : bare) {
      names.images.emplace("img/" + file, where + " (put together in " + builders.front() + ")");
    }
  }
  return names;
}

/// One row of art/images.tsv.
struct ArtRow {
  std::string name;
  int widthPt = 0, heightPt = 0;
  std::string notes;
};

/// The rows of art/images.tsv (name, width_pt, height_pt, description, drawn_scale, notes).
inline std::vector<ArtRow> artList() {
  std::istringstream in(readSource(sourceRoot() / "art" / "images.tsv"));
  std::vector<ArtRow> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> cols;
    std::string col;
    std::istringstream fields(line);
    while (std::getline(fields, col, '\t')) cols.push_back(col);
    ArtRow row;
    row.name = cols.at(0);
    row.widthPt = std::stoi(cols.at(1));
    row.heightPt = std::stoi(cols.at(2));
    if (cols.size() > 5) row.notes = cols[5];
    rows.push_back(std::move(row));
  }
  return rows;
}

inline std::optional<ArtRow> artRow(const std::vector<ArtRow>& rows, const std::string& name) {
  for (const ArtRow& r : rows) {
    if (r.name == name) return r;
  }
  return std::nullopt;
}

}  // namespace lumidor::test
