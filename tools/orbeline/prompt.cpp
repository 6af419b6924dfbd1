#include "prompt.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "session.h"

#ifdef ORBELINE_LIBEDIT
#include <histedit.h>
#include <sys/stat.h>
#endif

namespace orbeline::cli {
namespace {

void Report(Interpreter& interpreter, Interpreter::Outcome outcome) {
  if (outcome == Interpreter::Outcome::Error) std::cerr << interpreter.LastError() << "\n";
}

#ifdef ORBELINE_LIBEDIT

volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) {
  g_interrupted = 1;
}

Interpreter* g_session = nullptr;  // for the completion callback, which libedit calls bare

const char* Prompt(EditLine*) {
  return "> ";
}

// Tab: completes the word before the cursor as far as every candidate agrees; when that adds
// nothing and there are several, lists them.
unsigned char Complete(EditLine* el, int) {
  const LineInfo* info = el_line(el);
  const char* start = info->cursor;
  auto word_char = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' || c == '%' ||
           c == '&' || c == '!' || c == '#' || c == '@';
  };
  while (start > info->buffer && word_char(start[-1])) --start;
  std::string word(start, static_cast<std::size_t>(info->cursor - start));
  if (word.empty() || g_session == nullptr) return CC_ERROR;
  std::vector<std::string> found =
      Completions(word, g_session->Routines(), g_session->VariableNames());
  if (found.empty()) return CC_ERROR;
  std::string common = CommonPrefix(found);
  if (common.size() > word.size() || found.size() == 1) {
    el_deletestr(el, static_cast<int>(word.size()));
    std::string insert = found.size() == 1 ? found[0] : common;
    if (el_insertstr(el, insert.c_str()) != 0) return CC_ERROR;
    return CC_REFRESH;
  }
  std::cout << "\n";
  std::size_t shown = 0;
  for (const std::string& f : found) {
    if (shown++ == 100) {
      std::cout << "... (" << found.size() << " in all)";
      break;
    }
    std::cout << f << "  ";
  }
  std::cout << "\n" << std::flush;
  return CC_REDISPLAY;
}

// The history file's folder is made for the user alone; the history may hold data they typed.
void PrepareHistory(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
}

int EditedSession(Interpreter& interpreter) {
  struct sigaction interrupt {};
  interrupt.sa_handler = OnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  interrupt.sa_flags = 0;  // no restart: the read of the line is interrupted
  struct sigaction previous {};
  sigaction(SIGINT, &interrupt, &previous);

  EditLine* el = el_init("orbeline", stdin, stdout, stderr);
  if (el == nullptr) {
    sigaction(SIGINT, &previous, nullptr);
    return -1;
  }
  HistEvent event;
  History* hist = history_init();
  history(hist, &event, H_SETSIZE, 1000);
  history(hist, &event, H_SETUNIQUE, 1);
  std::string path = HistoryPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!path.empty()) {
    PrepareHistory(path);
    history(hist, &event, H_LOAD, path.c_str());
  }
  el_set(el, EL_EDITOR, "emacs");
  el_set(el, EL_SIGNAL, 1);  // the terminal is put back while a signal is handled
  el_set(el, EL_PROMPT, Prompt);
  el_set(el, EL_HIST, history, hist);
  g_session = &interpreter;
  el_set(el, EL_ADDFN, "orbeline-complete", "Complete a name", Complete);
  el_set(el, EL_BIND, "^I", "orbeline-complete", nullptr);
  el_source(el, nullptr);  // the user's own ~/.editrc, as every libedit program reads it

  std::cout << kGreeting << std::flush;
  int number = 0;
  for (;;) {
    int count = 0;
    g_interrupted = 0;
    const char* text = el_gets(el, &count);
    if (text == nullptr && count < 0 && g_interrupted) {
      std::cout << "^C\n" << std::flush;  // the line is dropped; the next one starts empty
      continue;
    }
    if (text == nullptr || count <= 0) break;  // Ctrl-D, or the end of input
    std::string line(text, static_cast<std::size_t>(count));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos)
      history(hist, &event, H_ENTER, line.c_str());
    auto outcome = interpreter.RunLine(line, ++number);
    Report(interpreter, outcome);
    if (outcome == Interpreter::Outcome::Ended) break;
  }
  if (!path.empty()) {
    history(hist, &event, H_SAVE, path.c_str());
    ::chmod(path.c_str(), 0600);
  }
  g_session = nullptr;
  history_end(hist);
  el_end(el);
  sigaction(SIGINT, &previous, nullptr);
  std::cout << "\n";
  return 0;
}

#endif

int PlainSession(Interpreter& interpreter) {
  std::cout << kGreeting;
  std::string line;
  int number = 0;
  for (;;) {
    std::cout << "> " << std::flush;
    if (!std::getline(std::cin, line)) break;
    auto outcome = interpreter.RunLine(line, ++number);
    Report(interpreter, outcome);
    if (outcome == Interpreter::Outcome::Ended) break;
  }
  std::cout << "\n";
  return 0;
}

}  // namespace

int RunPrompt(Interpreter& interpreter) {
#ifdef ORBELINE_LIBEDIT
  int status = EditedSession(interpreter);
  if (status >= 0) return status;
#endif
  return PlainSession(interpreter);
}

}  // namespace orbeline::cli
