/*
 * Loads a script file whole and cuts script text into lines that carry their source and number.
 * ReadScriptFile deals with the file and its errors, while SplitScript works on text alone and
 * cannot report a failure.
 */
#include "script.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orbeline::cli {

std::vector<SourceLine> SplitScript(std::string_view text, const std::string& source) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Only closing end-of-file marks are cut: when other text follows the first \x1A, everything
  // stays.
  std::size_t eof = text.find('\x1A');
  if (eof != std::string_view::npos &&
      text.find_first_not_of("\x1A\r\n", eof) == std::string_view::npos) {
    text = text.substr(0, eof);
  }
  std::vector<SourceLine> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a break still counts, and a final break adds no empty line: "A\nB\n"
    // gives two lines, "A\n\nB" three.
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({std::string(line), source, static_cast<int>(lines.size() + 1)});
    start = next;
  }
  return lines;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(status.st_mode)) {
    error = "cannot read " + path + ": it is a folder, not a script";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::ostringstream whole;
  // An empty file sets the fail state of whole, not of in, so it still reads as empty text.
  whole << in.rdbuf();
  if (in.bad()) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  text = whole.str();
  return true;
}

}  // namespace orbeline::cli
