// Scripts as users bring them: files written on the old system (CR LF line ends, a Ctrl-Z at
// the end) or by a modern editor (a UTF-8 byte-order mark), statements given with -e, and
// standard input. Each line keeps where it came from, so that an error names its source.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbeline::cli {

struct SourceLine {
  std::string text;
  std::string source;  // "tour.bas", "-e 2", or "" when there is nothing to name
  int number = 0;      // from 1, within its source
};

// The lines of a script's text: a leading UTF-8 byte-order mark is dropped, a Ctrl-Z followed by
// nothing but line ends ends the text (as a DOS text file ends), and a CR before each LF goes.
std::vector<SourceLine> SplitScript(std::string_view text, const std::string& source);

// Reads a script file whole. Only a file that can be read as a stream is taken (a regular file,
// a pipe, a terminal); a folder is refused. False with a message in error on failure.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

}  // namespace orbeline::cli
