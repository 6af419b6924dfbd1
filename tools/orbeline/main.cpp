// orbeline: an immediate window over every routine of the library.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter.h"
#include "orbeline/environment.h"
#include "orbeline/orbeline.h"
#include "prompt.h"
#include "routine.h"
#include "script.h"

namespace {

using orbeline::cli::Interpreter;

constexpr const char* kUsage =
#include "usage.inc"
    ;

void PrintVersion() {
  // Reads the bytes through the handle and copies them escaped before destroying it, since the
  // pointer belongs to the host string.
  auto text = [](HostString s) {
    std::uint16_t length = 0;
    const char* bytes = HostStringDeref(s, &length);
    std::string out = orbeline::cli::EscapeBytes(std::string_view(bytes, length));
    HostStringDestroy(s);
    return out;
  };
  std::cout << "orbeline "
            << orbeline::cli::FormatNumber(orbeline::cli::Value::OfSingle(CGETVERSION())) << "\n"
            << "date format     " << text(CGETDATEFORMAT()) << "\n"
            << "hour format     " << text(CGETHOURFORMAT()) << "\n"
            << "date separator  " << text(CGETDATESEPARATOR()) << "\n"
            << "time separator  " << text(CGETTIMESEPARATOR()) << "\n"
            << "list separator  " << text(CGETLISTSEPARATOR()) << "\n"
#ifdef ORBELINE_LIBEDIT
            << "line editing    libedit (history, completion)\n";
#else
            << "line editing    none (plain lines at the prompt)\n";
#endif
}

// Takes ownership of the handle: the bytes are copied out, then the string is destroyed, so the
// caller must not use it again. A null pointer from the host gives an empty string.
std::string Take(HostString s) {
  std::uint16_t length = 0;
  const char* bytes = HostStringDeref(s, &length);
  std::string out(bytes ? bytes : "", bytes ? length : 0);
  HostStringDestroy(s);
  return out;
}

// The host folder a DOS path resolves to; "" when it does not.
std::string Resolve(const std::string& dos_path) {
  char out[4096];
  // A negative result means the path did not resolve.
  return OrbResolvePath(dos_path.c_str(), out, sizeof out) >= 0 ? out : "";
}

// What the settings file held that could not be taken, one line each on standard error; the
// program goes on with the defaults for those.
void ReportSettingsWarnings() {
  // The first call passes no buffer and only asks for the length; the second fills a buffer with
  // one byte more for the terminator, which the resize then drops.
  int length = OrbEnvironmentWarnings(nullptr, 0);
  if (length <= 0) return;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  OrbEnvironmentWarnings(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) std::cerr << "orbeline: settings: " << line << "\n";
  }
}

// The DOS world the routines see: the drives and their folders, the current drive and
// directories, the Windows and system directories, and whether WIN.INI is there.
void PrintEnvironment() {
  const char* settings = std::getenv("ORBELINE_SETTINGS");
  // A variable set to an empty text is shown as not set.
  std::cout << "settings file      "
            << (settings && *settings ? settings : "(none: ORBELINE_SETTINGS is not set)") << "\n";
  std::cout << "drives\n";
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string root = std::string(1, letter) + ":\\";
    std::string folder = Resolve(root);
    // Letters whose root resolves to no folder are left out of the list.
    if (folder.empty()) continue;
    std::cout << "  " << letter << ":  " << folder << "  current directory "
              << Take(CGETDRIVECURRENTDIR(root.c_str())) << "\n";
  }
  std::cout << "current drive      " << Take(CGETCURRENTDRIVE()) << ":\n";
  const std::string windows = Take(CGETWINDOWSDIRECTORY());
  const std::string system = Take(CGETSYSTEMDIRECTORY());
  // Gives the note after a DOS directory: not on a mapped drive, mapped but missing on the host,
  // or the host folder itself. A plain file at that path also counts as missing.
  auto folder = [](const std::string& dos) {
    std::string host = Resolve(dos);
    struct stat st {};
    if (host.empty()) return std::string("  (not on a mapped drive)");
    if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "  (" + host + ", missing)";
    return "  (" + host + ")";
  };
  std::cout << "windows directory  " << windows << folder(windows) << "\n";
  std::cout << "system directory   " << system << folder(system) << "\n";
  std::string ini =
      Resolve(windows + (windows.empty() || windows.back() == '\\' ? "" : "\\") + "WIN.INI");
  struct stat st {};
  bool found = !ini.empty() && ::stat(ini.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  std::cout << "WIN.INI            "
            << (found ? "found: " + ini : "not found (every entry is missing; the defaults apply)")
            << "\n";
}

std::string ReadAll(std::istream& in) {
  std::ostringstream whole;
  whole << in.rdbuf();
  return whole.str();
}

// Maps the outcome to the exit status: an error prints its message and gives 1, while both a
// normal finish and End give 0. Bad usage and unreadable files give 2 in main.
int Finish(Interpreter::Outcome outcome, const Interpreter& interpreter) {
  if (outcome == Interpreter::Outcome::Error) {
    std::cerr << "orbeline: " << interpreter.LastError() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Runs before the options are read, so the warnings appear whatever was asked for; they go to
  // standard error and stay out of JSON output.
  ReportSettingsWarnings();
  orbeline::cli::Options options;
  std::vector<std::string> texts, forms;
  bool environment = false;
  std::string script;
  bool have_script = false;
  bool list = false;
  std::string pattern, help_on;
  // This loop mostly records what was asked, and the work follows below in a fixed order, so
  // options such as --json count wherever they stand. Only --version, --help without a name and
  // usage errors end the program from here.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-e") {
      if (i + 1 >= argc) {
        std::cerr << "orbeline: -e needs a text\n";
        return 2;
      }
      texts.push_back(argv[++i]);
    } else if (a == "--form") {
      if (i + 1 >= argc) {
        std::cerr << "orbeline: --form needs the name of a form file\n";
        return 2;
      }
      forms.push_back(argv[++i]);
    } else if (a == "--environment") {
      environment = true;
    } else if (a == "--json") {
      options.json = true;
    } else if (a == "--raw") {
      options.raw = true;
    } else if (a == "--list") {
      list = true;
      // The next argument is taken as the pattern unless it starts with a dash, so in "--list
      // --json" the pattern stays empty and every routine is listed.
      if (i + 1 < argc && argv[i + 1][0] != '-') pattern = argv[++i];
    } else if (a == "--version") {
      PrintVersion();
      return 0;
    } else if (a == "--help" || a == "-h") {
      if (i + 1 < argc && argv[i + 1][0] != '-') {
        // Help on a name needs the catalog, so it is only noted here and answered once the
        // interpreter exists.
        help_on = argv[++i];
      } else {
        std::cout << kUsage;
        return 0;
      }
    } else if (a == "-" || a.empty() || a[0] != '-') {
      // A lone dash also lands here and stands for standard input as the script.
      if (have_script) {
        std::cerr << "orbeline: give one script only\n";
        return 2;
      }
      script = a;
      have_script = true;
    } else {
      std::cerr << "orbeline: unknown option " << a << " (see --help)\n";
      return 2;
    }
  }

  // The options are copied in here, so they must be complete by this point.
  Interpreter interpreter(orbeline::cli::LibraryRoutines(), std::cout, options,
                          orbeline::cli::LibraryDocs(), orbeline::cli::LibraryFamilyNotes());
  const orbeline::cli::Catalog& catalog = interpreter.Routines();
  // From here the first request that applies wins: help, environment, list, -e texts, script file,
  // standard input, then the prompt.
  if (!help_on.empty()) {
    std::cout << catalog.HelpText(help_on);
    return 0;
  }
  if (environment) {
    PrintEnvironment();
    return 0;
  }
  // Forms load before any statement runs, so scripts and the prompt can both use them; the first
  // that fails ends the program.
  for (const std::string& form : forms) {
    std::string error;
    if (!interpreter.LoadForm(form, error)) {
      std::cerr << "orbeline: --form: " << error << "\n";
      return 2;
    }
  }
  if (list) {
    auto found = pattern.empty() ? catalog.Matching("*") : catalog.Matching(pattern);
    if (options.json) {
      std::cout << catalog.Json(found);
    } else {
      for (const auto* r : found) std::cout << catalog.Signature(*r) << "\n";
    }
    // With --json an empty result is still an answer and exits with 0; as text it is reported as
    // an error.
    if (found.empty() && !options.json) {
      std::cerr << "orbeline: no routine matches " << pattern << "\n";
      return 1;
    }
    return 0;
  }
  if (!texts.empty()) {
    // The -e texts are one script; with several, a message names the -e its line came from.
    std::vector<orbeline::cli::SourceLine> lines;
    // All parts join into one list before running, so a syntax error in the second -e keeps the
    // first from running too. With two texts, the second is named "-e 2".
    for (std::size_t k = 0; k < texts.size(); ++k) {
      auto part = orbeline::cli::SplitScript(texts[k],
                                             texts.size() > 1 ? "-e " + std::to_string(k + 1) : "");
      lines.insert(lines.end(), part.begin(), part.end());
    }
    return Finish(interpreter.RunScript(lines), interpreter);
  }
  if (have_script && script != "-") {
    std::string text, error;
    if (!orbeline::cli::ReadScriptFile(script, text, error)) {
      std::cerr << "orbeline: " << error << "\n";
      return 2;
    }
    return Finish(interpreter.RunScript(orbeline::cli::SplitScript(text, script)), interpreter);
  }
  // Piped input is run as a script even without the dash. It is read to its end first, because
  // RunScript parses every line before running any.
  if (have_script || !isatty(STDIN_FILENO)) {
    return Finish(interpreter.RunScript(orbeline::cli::SplitScript(ReadAll(std::cin), "")),
                  interpreter);
  }

  // Reached only when no script or text was given and standard input is a terminal.
  return orbeline::cli::RunPrompt(interpreter);
}
