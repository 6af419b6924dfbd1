#include "syntax.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace orbeline::cli {

// A word, number, string or operator of a line (the parser's working memory keeps them).
struct Token {
  enum class Kind : std::uint8_t { End, Number, String, Ident, Op };
  Kind kind = Kind::End;
  char suffix = 0;
  int column = 0;                    // 1-based start
  std::uint32_t begin = 0, end = 0;  // offsets in the line
  std::string_view text;   // as written (identifier without suffix, operator), in the line
  std::string_view upper;  // identifier in upper case (the arena's, or text when it is so)
  Literal value{};         // Number, String
};

namespace {

// The language's letters are ASCII whatever the locale; the classes of a byte come from one
// table, without a library call.
enum : std::uint8_t {
  kLetter = 1,
  kDigit = 2,
  kUnderscore = 4,
  kBlank = 8,
  kNameSuffix = 16,    // % ! # @ $ after a name
  kNumberFollow = 32,  // . % & ! # @ $ _: what keeps a short number from standing alone
  kOperator = 64,      // an operator or punctuation of one byte
};
constexpr std::array<std::uint8_t, 256> kClasses = [] {
  std::array<std::uint8_t, 256> t{};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] |= kLetter;
  for (int c = 'a'; c <= 'z'; ++c) t[c] |= kLetter;
  for (int c = '0'; c <= '9'; ++c) t[c] |= kDigit;
  t['_'] |= kUnderscore | kNumberFollow;
  t[' '] |= kBlank;
  t['\t'] |= kBlank;
  t['\r'] |= kBlank;
  for (unsigned char c : std::string_view("%!#@$")) t[c] |= kNameSuffix;
  for (unsigned char c : std::string_view(".%&!#@$")) t[c] |= kNumberFollow;
  for (unsigned char c : std::string_view("+-*/\\^&=<>(),;:?!.")) t[c] |= kOperator;
  return t;
}();
bool Is(char c, std::uint8_t classes) {
  return (kClasses[static_cast<unsigned char>(c)] & classes) != 0;
}
bool IsIdentStart(char c) {
  return Is(c, kLetter);
}
bool IsIdentChar(char c) {
  return Is(c, kLetter | kDigit | kUnderscore);
}
// The name in upper case: the spelling itself when it has no small letter, else a copy.
std::string_view Upper(std::string_view s, Arena& arena) {
  std::size_t i = 0;
  while (i < s.size() && !(s[i] >= 'a' && s[i] <= 'z')) ++i;
  if (i == s.size()) return s;
  auto* p = static_cast<char*>(arena.Allocate(s.size(), 1));
  for (std::size_t k = 0; k < s.size(); ++k) {
    char c = s[k];
    p[k] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return {p, s.size()};
}

[[noreturn]] void SyntaxError(const std::string& message, int column) {
  throw LanguageError("syntax error: " + message, column);
}

class Lexer {
 public:
  // line.data()[line.size()] is a zero byte.
  Lexer(std::string_view line, Arena& arena) : line_(line), arena_(arena) {}

  void Run(std::vector<Token>& tokens) {
    tokens.clear();
    bool statement_start = true;
    for (;;) {
      SkipBlanks();
      // Made where it stays: a token built apart and copied in is read back before its
      // narrow stores have landed, which stalls.
      Token& t = tokens.emplace_back();
      t.begin = static_cast<std::uint32_t>(pos_);
      t.column = static_cast<int>(pos_) + 1;
      if (pos_ >= line_.size() || line_[pos_] == '\'') {
        t.kind = Token::Kind::End;
        t.end = t.begin;
        return;
      }
      char c = line_[pos_];
      if (Is(c, kDigit) || (c == '.' && pos_ + 1 < line_.size() && Is(line_[pos_ + 1], kDigit))) {
        LexDecimal(t);
      } else if (c == '&' && pos_ + 1 < line_.size() &&
                 (std::toupper(static_cast<unsigned char>(line_[pos_ + 1])) == 'H' ||
                  std::toupper(static_cast<unsigned char>(line_[pos_ + 1])) == 'O' ||
                  std::isdigit(static_cast<unsigned char>(line_[pos_ + 1]))) &&
                 RadixFollows()) {
        LexRadix(t);
      } else if (c == '"') {
        LexString(t);
      } else if (IsIdentStart(c)) {
        LexIdent(t);
        if (statement_start && t.upper.size() == 3 && std::memcmp(t.upper.data(), "REM", 3) == 0) {
          t.kind = Token::Kind::End;
          t.end = t.begin;
          return;
        }
      } else {
        LexOperator(t);
      }
      t.end = static_cast<std::uint32_t>(pos_);
      statement_start = (t.kind == Token::Kind::Op && t.text[0] == ':') ||
                        (t.kind == Token::Kind::Ident && t.upper.size() == 4 &&
                         (std::memcmp(t.upper.data(), "THEN", 4) == 0 ||
                          std::memcmp(t.upper.data(), "ELSE", 4) == 0));
    }
  }

 private:
  // The line is followed by a zero byte, which is in no class: a scan for a class stops there
  // without a test of the length.
  void SkipBlanks() {
    while (Is(line_.data()[pos_], kBlank)) ++pos_;
  }

  // "&H" or "&O" starts a number only when a digit of that radix follows.
  bool RadixFollows() const {
    char r = static_cast<char>(std::toupper(static_cast<unsigned char>(line_[pos_ + 1])));
    std::size_t p = pos_ + (r == 'H' || r == 'O' ? 2 : 1);
    if (p >= line_.size()) return false;
    char d = static_cast<char>(std::toupper(static_cast<unsigned char>(line_[p])));
    if (r == 'H') return std::isxdigit(static_cast<unsigned char>(d)) != 0;
    return d >= '0' && d <= '7';
  }

  char TakeSuffix(const char* allowed) {
    if (pos_ < line_.size()) {
      for (const char* a = allowed; *a; ++a) {
        if (line_[pos_] == *a) {
          ++pos_;
          return *a;
        }
      }
    }
    return 0;
  }

  void LexDecimal(Token& t) {
    t.kind = Token::Kind::Number;
    std::size_t start = pos_;
    // Most numbers in scripts are a few digits standing alone: an Integer, read here directly.
    {
      std::size_t p = pos_;
      std::int32_t v = 0;
      while (p < line_.size() && p - pos_ < 4 && Is(line_[p], kDigit)) {
        v = v * 10 + (line_[p++] - '0');
      }
      bool alone =
          p > pos_ && (p == line_.size() || !Is(line_[p], kLetter | kDigit | kNumberFollow));
      if (alone) {
        pos_ = p;
        t.value.type = Type::Integer;
        t.value.integer = static_cast<std::int16_t>(v);
        return;
      }
    }
    bool fraction = false;
    while (pos_ < line_.size() && std::isdigit(static_cast<unsigned char>(line_[pos_]))) ++pos_;
    if (pos_ < line_.size() && line_[pos_] == '.') {
      fraction = true;
      ++pos_;
      while (pos_ < line_.size() && std::isdigit(static_cast<unsigned char>(line_[pos_]))) ++pos_;
    }
    if (pos_ < line_.size() &&
        (line_[pos_] == 'E' || line_[pos_] == 'e' || line_[pos_] == 'D' || line_[pos_] == 'd')) {
      std::size_t p = pos_ + 1;
      if (p < line_.size() && (line_[p] == '+' || line_[p] == '-')) ++p;
      if (p < line_.size() && std::isdigit(static_cast<unsigned char>(line_[p]))) {
        fraction = true;
        pos_ = p;
        while (pos_ < line_.size() && std::isdigit(static_cast<unsigned char>(line_[pos_]))) ++pos_;
      }
    }
    std::string digits(line_.substr(start, pos_ - start));
    for (char& d : digits) {
      if (d == 'D' || d == 'd') d = 'E';
    }
    char suffix = TakeSuffix("%&!#@");
    if (suffix == '&' && pos_ < line_.size() && (IsIdentChar(line_[pos_]) || line_[pos_] == '"')) {
      --pos_;  // "1&x" is 1 & x
      suffix = 0;
    }
    double d = std::strtod(digits.c_str(), nullptr);
    int column = t.column;
    Value value;
    switch (suffix) {
      case '%':
        if (fraction) SyntaxError("an Integer literal cannot have a fraction", column);
        value = ConvertTo(Value::OfDouble(d), Type::Integer, column);
        break;
      case '&':
        if (fraction) SyntaxError("a Long literal cannot have a fraction", column);
        value = ConvertTo(Value::OfDouble(d), Type::Long, column);
        break;
      case '!':
        value = ConvertTo(Value::OfDouble(d), Type::Single, column);
        break;
      case '@':
        value = Value::OfCurrency(CurrencyFromDecimal(digits, column));
        break;
      case '#':
        value = Value::OfDouble(d);
        break;
      default:
        if (!fraction && d <= 32767.0)
          value = Value::OfInteger(static_cast<std::int16_t>(d));
        else if (!fraction && d <= 2147483647.0)
          value = Value::OfLong(static_cast<std::int32_t>(d));
        else
          value = Value::OfDouble(d);
    }
    t.value = Literal::Of(value);
  }

  void LexRadix(Token& t) {
    t.kind = Token::Kind::Number;
    ++pos_;  // '&'
    unsigned radix = 8;
    char r = static_cast<char>(std::toupper(static_cast<unsigned char>(line_[pos_])));
    if (r == 'H') {
      radix = 16;
      ++pos_;
    } else if (r == 'O') {
      ++pos_;
    }
    std::uint64_t v = 0;
    bool too_big = false;
    while (pos_ < line_.size()) {
      int c = std::toupper(static_cast<unsigned char>(line_[pos_]));
      unsigned digit;
      if (c >= '0' && c <= '9')
        digit = static_cast<unsigned>(c - '0');
      else if (c >= 'A' && c <= 'F')
        digit = static_cast<unsigned>(c - 'A' + 10);
      else
        break;
      if (digit >= radix) break;
      v = v * radix + digit;
      if (v > 0xFFFFFFFFu) too_big = true, v = 0xFFFFFFFFu + 1;
      ++pos_;
    }
    char suffix = TakeSuffix("%&");
    if (too_big) throw LanguageError("overflow: the number does not fit in a Long", t.column);
    if (suffix == '%' && v > 0xFFFF)
      throw LanguageError("overflow: the number does not fit in an Integer", t.column);
    // As the host reads them, &HFFFF is the Integer -1 and &HFFFFFFFF the Long -1.
    if (suffix != '&' && v <= 0xFFFF) {
      t.value.type = Type::Integer;
      t.value.integer = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    } else {
      t.value.type = Type::Long;
      t.value.long_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
  }

  void LexString(Token& t) {
    t.kind = Token::Kind::String;
    ++pos_;
    // The bytes up to the closing quote stand as written unless a doubled quote is among them.
    std::size_t start = pos_;
    bool doubled = false;
    for (;;) {
      if (pos_ >= line_.size()) SyntaxError("the string has no closing quote", t.column);
      if (line_[pos_++] != '"') continue;
      if (pos_ < line_.size() && line_[pos_] == '"') {
        doubled = true;
        ++pos_;
        continue;
      }
      break;
    }
    std::string_view raw = line_.substr(start, pos_ - 1 - start);
    std::string_view bytes = raw;
    if (doubled) {
      auto* p = static_cast<char*>(arena_.Allocate(raw.size(), 1));
      std::size_t n = 0;
      for (std::size_t i = 0; i < raw.size(); ++i) {
        p[n++] = raw[i];
        if (raw[i] == '"') ++i;  // the second of a pair
      }
      bytes = {p, n};
    }
    if (bytes.size() > kMaxStringLength) {
      throw LanguageError("string too long: " + std::to_string(bytes.size()) +
                              " bytes, a host string holds at most 65,535",
                          t.column);
    }
    t.value = Literal::OfText(bytes);
  }

  void LexIdent(Token& t) {
    t.kind = Token::Kind::Ident;
    std::size_t start = pos_;
    while (IsIdentChar(line_.data()[pos_])) ++pos_;
    t.text = line_.substr(start, pos_ - start);
    t.upper = Upper(t.text, arena_);
    // "Form1!Command1": a ! between two names joins a form to its control; it is no suffix.
    bool bang = pos_ + 1 < line_.size() && line_[pos_] == '!' && IsIdentStart(line_[pos_ + 1]);
    t.suffix = 0;
    if (!bang && pos_ < line_.size() && Is(line_[pos_], kNameSuffix)) t.suffix = line_[pos_++];
    // A trailing & is a Long suffix, unless it joins this name to something that follows.
    if (t.suffix == 0 && pos_ < line_.size() && line_[pos_] == '&') {
      std::size_t p = pos_ + 1;
      bool joins = p < line_.size() && (IsIdentChar(line_[p]) || line_[p] == '"' ||
                                        line_[p] == '(' || line_[p] == '&' || line_[p] == '.');
      if (!joins) {
        t.suffix = '&';
        ++pos_;
      }
    }
  }

  void LexOperator(Token& t) {
    t.kind = Token::Kind::Op;
    char c = line_[pos_++];
    if ((c == '<' || c == '>') && pos_ < line_.size()) {
      char n = line_[pos_];
      if (n == '=' || (c == '<' && n == '>')) {
        t.text = line_.substr(pos_ - 1, 2);
        ++pos_;
        return;
      }
    }
    if (!Is(c, kOperator)) {
      std::string shown =
          (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F)
              ? std::string("\"") + c + "\""
              : "byte " + std::to_string(static_cast<unsigned char>(c));
      SyntaxError("unexpected character " + shown, t.column);
    }
    t.text = line_.substr(pos_ - 1, 1);
  }

  std::string_view line_;
  Arena& arena_;
  std::size_t pos_ = 0;
};

// Whether upper (of length N) is one of words, each compared at a fixed size.
template <std::size_t N, std::size_t M>
bool OneOf(std::string_view upper, const char (&words)[M][N + 1]) {
  for (const auto& w : words) {
    if (std::memcmp(upper.data(), w, N) == 0) return true;
  }
  return false;
}

bool IsReserved(std::string_view upper) {
  // By length, so that a name is compared with the few words as long as it.
  static constexpr char kTwo[][3] = {"TO", "AS", "OR", "IF"};
  static constexpr char kThree[][4] = {"AND", "NOT", "XOR", "MOD", "EQV",
                                       "IMP", "DIM", "LET", "END", "REM"};
  static constexpr char kFour[][5] = {"THEN", "ELSE", "CALL"};
  static constexpr char kFive[][6] = {"PRINT", "ERROR"};
  switch (upper.size()) {
    case 2:
      return OneOf<2>(upper, kTwo);
    case 3:
      return OneOf<3>(upper, kThree);
    case 4:
      return OneOf<4>(upper, kFour);
    case 5:
      return OneOf<5>(upper, kFive);
    default:
      return false;
  }
}

// Lists being built while their items are parsed: one stack per kind of item, shared by every
// list under construction (an inner list is finished before the outer one goes on), so that no
// list of a line takes memory of its own until it is copied, finished, into the arena.
template <class T>
class Building {
 public:
  explicit Building(std::vector<T>& stack) : stack_(stack), base_(stack.size()) {}
  ~Building() { stack_.resize(base_); }
  Building(const Building&) = delete;
  Building& operator=(const Building&) = delete;
  void push_back(T item) { stack_.push_back(item); }
  std::size_t size() const { return stack_.size() - base_; }
  bool empty() const { return size() == 0; }
  List<T> Finish(Arena& arena) const {
    return List<T>(arena, std::span<const T>(stack_.data() + base_, size()));
  }

 private:
  std::vector<T>& stack_;
  std::size_t base_;
};

}  // namespace

struct LineParser::Scratch {
  std::vector<Token> tokens;
  std::vector<ExprPtr> expressions;
  std::vector<Expr::Operator> operators;
  std::vector<StmtPtr> statements;
  std::vector<PrintItem> items;
  std::vector<DimDecl> decls;
  std::vector<DimBound> bounds;
};

namespace {

class Parser {
 public:
  Parser(LineParser::Scratch& scratch, Arena& arena)
      : tokens_(scratch.tokens), scratch_(scratch), arena_(arena) {}

  List<StmtPtr> Line() {
    auto statements = Statements(false);
    if (!AtEnd()) SyntaxError("unexpected \"" + std::string(Peek().text) + "\"", Peek().column);
    return statements;
  }

 private:
  const Token& Peek(std::size_t ahead = 0) const {
    std::size_t i = index_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }
  const Token& Next() {
    const Token& t = tokens_[index_];
    if (index_ + 1 < tokens_.size()) ++index_;
    return t;
  }
  bool AtEnd() const { return Peek().kind == Token::Kind::End; }
  // The words and operators asked about are literals: their lengths are known where they are
  // compared, so a test costs a length check and a short compare.
  template <std::size_t N>
  static bool IsOp(const Token& t, const char (&op)[N]) {
    return t.kind == Token::Kind::Op && t.text.size() == N - 1 &&
           std::memcmp(t.text.data(), op, N - 1) == 0;
  }
  template <std::size_t N>
  static bool IsWord(const Token& t, const char (&word)[N]) {
    return t.kind == Token::Kind::Ident && t.suffix == 0 && t.upper.size() == N - 1 &&
           std::memcmp(t.upper.data(), word, N - 1) == 0;
  }
  bool StatementEnds() const {
    return AtEnd() || IsOp(Peek(), ":") || (in_then_ && IsWord(Peek(), "ELSE"));
  }
  template <std::size_t N>
  void Expect(const char (&op)[N]) {
    if (!IsOp(Peek(), op)) {
      SyntaxError(std::string("expected \"") + op + "\"" + Found(), Peek().column);
    }
    Next();
  }
  std::string Found() const {
    if (AtEnd()) return " at the end of the statement";
    if (Peek().kind == Token::Kind::String) return " before a string";
    if (Peek().kind == Token::Kind::Number) return " before a number";
    return " before \"" + std::string(Peek().text) + "\"";
  }

  ExprPtr NewExpr(Expr::Form form, int column) {
    Expr* e = arena_.New<Expr>();
    e->form = form;
    e->column = column;
    return e;
  }

  List<StmtPtr> Statements(bool then_branch) {
    Building<StmtPtr> out(scratch_.statements);
    bool saved = in_then_;
    in_then_ = then_branch;
    for (;;) {
      while (IsOp(Peek(), ":")) Next();
      if (AtEnd() || (then_branch && IsWord(Peek(), "ELSE"))) break;
      out.push_back(Statement());
      if (!StatementEnds())
        SyntaxError("expected the end of the statement" + Found(), Peek().column);
    }
    in_then_ = saved;
    return out.Finish(arena_);
  }

  StmtPtr Statement() {
    Stmt* s = arena_.New<Stmt>();
    const Token& first = Peek();
    s->column = first.column;
    std::uint32_t begin = first.begin;
    if (IsOp(first, "?") || IsWord(first, "PRINT")) {
      Next();
      s->form = Stmt::Form::Print;
      Building<PrintItem> items(scratch_.items);
      while (!StatementEnds()) {
        PrintItem item;
        if (!IsOp(Peek(), ";") && !IsOp(Peek(), ",")) item.value = Expression();
        if (IsOp(Peek(), ";") || IsOp(Peek(), ","))
          item.separator = Next().text[0];
        else if (!StatementEnds())
          SyntaxError("expected \";\" or \",\" between items" + Found(), Peek().column);
        items.push_back(item);
      }
      s->items = items.Finish(arena_);
    } else if (IsWord(first, "DIM")) {
      Next();
      s->form = Stmt::Form::Dim;
      Building<DimDecl> decls(scratch_.decls);
      do {
        decls.push_back(Declaration());
      } while (IsOp(Peek(), ",") && (Next(), true));
      s->decls = decls.Finish(arena_);
    } else if (IsWord(first, "CALL")) {
      Next();
      s->form = Stmt::Form::Call;
      if (Peek().kind != Token::Kind::Ident || IsReserved(Peek().upper)) {
        SyntaxError("expected the name of a routine after Call", Peek().column);
      }
      s->call = NameOnly();
      if (IsOp(Peek(), "(")) {
        Next();
        Arguments(*s->call);
      }
    } else if (IsWord(first, "LET")) {
      Next();
      s->form = Stmt::Form::Assign;
      Assignment(*s);
    } else if (IsWord(first, "IF")) {
      DepthGuard guard(*this, if_depth_, "the If statements are nested too deeply");
      Next();
      s->form = Stmt::Form::If;
      s->condition = Expression();
      if (!IsWord(Peek(), "THEN")) SyntaxError("expected Then" + Found(), Peek().column);
      Next();
      if (AtEnd() || IsWord(Peek(), "ELSE")) {
        SyntaxError("write the statements after Then on the same line", Peek().column);
      }
      s->then_branch = Statements(true);
      if (IsWord(Peek(), "ELSE")) {
        Next();
        s->else_branch = Statements(in_then_);
      }
    } else if (IsWord(first, "ERROR")) {
      Next();
      s->form = Stmt::Form::Error;
      s->value = Expression();
    } else if (IsWord(first, "END") ||
               ((IsWord(first, "EXIT") || IsWord(first, "QUIT")) && EndsAfter(index_ + 1))) {
      // Exit and Quit alone are End too, as someone leaving the prompt types them.
      Next();
      s->form = Stmt::Form::End;
    } else if (first.kind == Token::Kind::Ident && !IsReserved(first.upper) &&
               (IsOp(Peek(1), "!") || IsOp(Peek(1), "."))) {
      // Form1!Label1.Caption = "text" sets a property.
      s->form = Stmt::Form::Assign;
      s->target = ControlReference(NameOnly());
      if (s->target->control->property.empty()) {
        SyntaxError(
            "give the property to set, as in " + s->target->control->Shown() + ".Caption = ...",
            Peek().column);
      }
      Expect("=");
      s->value = Expression();
    } else if (first.kind == Token::Kind::Ident && !IsReserved(first.upper)) {
      if (IsOp(Peek(1), "=") || (IsOp(Peek(1), "(") && IsOp(AfterParens(index_ + 1), "="))) {
        s->form = Stmt::Form::Assign;
        Assignment(*s);
      } else {
        s->form = Stmt::Form::Call;
        s->call = NameOnly();
        CallStatementArguments(*s->call);
      }
    } else {
      SyntaxError("expected a statement" + Found(), first.column);
    }
    std::uint32_t end = tokens_[index_ > 0 ? index_ - 1 : 0].end;
    if (index_ > 0 && tokens_[index_ - 1].begin >= begin) {
      s->text_begin = begin;
      s->text_length = end > begin ? end - begin : 0;
    }
    return s;
  }

  // Whether the statement ends right before the token at index.
  bool EndsAfter(std::size_t index) const {
    const Token& t = index < tokens_.size() ? tokens_[index] : tokens_.back();
    return t.kind == Token::Kind::End || IsOp(t, ":") || (in_then_ && IsWord(t, "ELSE"));
  }

  // The token after the parenthesis that closes the one at index open.
  const Token& AfterParens(std::size_t open) const {
    int depth = 0;
    for (std::size_t i = open; i < tokens_.size(); ++i) {
      if (IsOp(tokens_[i], "("))
        ++depth;
      else if (IsOp(tokens_[i], ")") && --depth == 0)
        return i + 1 < tokens_.size() ? tokens_[i + 1] : tokens_.back();
      else if (tokens_[i].kind == Token::Kind::End)
        break;
    }
    return tokens_.back();
  }

  // "R (a, b)" with a list in parentheses that ends the statement is the argument list; "R (a)"
  // passes one expression in parentheses (a copy), as the host reads it.
  void CallStatementArguments(Expr& call) {
    if (IsOp(Peek(), "(")) {
      int depth = 0;
      bool comma = false, empty = IsOp(Peek(1), ")");
      std::size_t i = index_;
      for (; i < tokens_.size(); ++i) {
        if (IsOp(tokens_[i], "("))
          ++depth;
        else if (IsOp(tokens_[i], ")") && --depth == 0)
          break;
        else if (depth == 1 && IsOp(tokens_[i], ","))
          comma = true;
        else if (tokens_[i].kind == Token::Kind::End)
          break;
      }
      std::size_t saved = index_;
      index_ = i < tokens_.size() - 1 ? i + 1 : i;
      bool ends = StatementEnds();
      index_ = saved;
      if (ends && (comma || empty)) {
        Next();
        Arguments(call);
        return;
      }
    }
    if (StatementEnds()) return;
    Building<ExprPtr> arguments(scratch_.expressions);
    for (;;) {
      arguments.push_back(Expression());
      if (!IsOp(Peek(), ",")) break;
      Next();
    }
    call.arguments = arguments.Finish(arena_);
  }

  // The arguments up to the closing parenthesis (the opening one taken).
  void Arguments(Expr& call) {
    if (IsOp(Peek(), ")")) {
      Next();
      return;
    }
    Building<ExprPtr> arguments(scratch_.expressions);
    for (;;) {
      arguments.push_back(Expression());
      if (IsOp(Peek(), ",")) {
        Next();
        continue;
      }
      Expect(")");
      call.arguments = arguments.Finish(arena_);
      return;
    }
  }

  void Assignment(Stmt& s) {
    if (Peek().kind != Token::Kind::Ident || IsReserved(Peek().upper)) {
      SyntaxError("expected a variable name" + Found(), Peek().column);
    }
    s.target = NameOnly();
    if (IsOp(Peek(), "(")) {
      Next();
      s.target->form = Expr::Form::Apply;
      Arguments(*s.target);
    }
    Expect("=");
    s.value = Expression();
  }

  ExprPtr NameOnly() {
    const Token& t = Next();
    ExprPtr e = NewExpr(Expr::Form::Name, t.column);
    e->name = t.upper;
    e->spelled = t.text.data();
    e->suffix = t.suffix;
    return e;
  }

  DimDecl Declaration() {
    const Token& t = Peek();
    if (t.kind != Token::Kind::Ident || IsReserved(t.upper)) {
      SyntaxError("expected a variable name after Dim" + Found(), t.column);
    }
    Next();
    DimDecl d;
    d.name = t.upper;
    d.spelling = t.text;
    d.suffix = t.suffix;
    d.column = t.column;
    if (IsOp(Peek(), "(")) {
      Next();
      d.is_array = true;
      Building<DimBound> bounds(scratch_.bounds);
      for (;;) {
        DimBound b;
        b.upper = Expression();
        if (IsWord(Peek(), "TO")) {
          Next();
          b.lower = b.upper;
          b.upper = Expression();
        }
        bounds.push_back(b);
        if (IsOp(Peek(), ",")) {
          Next();
          continue;
        }
        Expect(")");
        break;
      }
      d.bounds = bounds.Finish(arena_);
    }
    if (IsWord(Peek(), "AS")) {
      Next();
      if (Peek().kind != Token::Kind::Ident)
        SyntaxError("expected a type after As" + Found(), Peek().column);
      d.type_column = Peek().column;
      d.type_name = Next().upper;
    }
    return d;
  }

  // Precedence, loosest first: Imp, Eqv, Xor, Or, And, Not, comparisons, &, + -, Mod, \, * /,
  // unary minus, ^. Operators of one level form one chain, applied from the left.
  static constexpr int kNotLevel = 5;

  // The level of the binary operator t (0 the loosest) and its code; -1 when t is none.
  static int LevelOf(const Token& t, Op* op) {
    if (t.kind == Token::Kind::Op) {
      std::string_view x = t.text;
      switch (x[0]) {
        case '=':
          *op = Op::Equal;
          return 6;
        case '<':
          *op = x.size() == 1 ? Op::Less : (x[1] == '>' ? Op::NotEqual : Op::LessEqual);
          return 6;
        case '>':
          *op = x.size() == 1 ? Op::Greater : Op::GreaterEqual;
          return 6;
        case '&':
          *op = Op::Concat;
          return 7;
        case '+':
          *op = Op::Add;
          return 8;
        case '-':
          *op = Op::Subtract;
          return 8;
        case '\\':
          *op = Op::IntDivide;
          return 10;
        case '*':
          *op = Op::Multiply;
          return 11;
        case '/':
          *op = Op::Divide;
          return 11;
        default:
          return -1;
      }
    }
    if (IsWord(t, "IMP")) return *op = Op::Imp, 0;
    if (IsWord(t, "EQV")) return *op = Op::Eqv, 1;
    if (IsWord(t, "XOR")) return *op = Op::Xor, 2;
    if (IsWord(t, "OR")) return *op = Op::Or, 3;
    if (IsWord(t, "AND")) return *op = Op::And, 4;
    if (IsWord(t, "MOD")) return *op = Op::Mod, 9;
    return -1;
  }

  ExprPtr Expression() {
    // Most arguments are one name or literal before a comma or the closing parenthesis: made
    // here at once, as the climb through the levels would make it (with the same nesting count).
    const Token& t = Peek();
    if (t.kind != Token::Kind::Op && t.kind != Token::Kind::End && index_ + 1 < tokens_.size()) {
      const Token& after = tokens_[index_ + 1];
      bool ends = after.kind == Token::Kind::End ||
                  (after.kind == Token::Kind::Op && after.text.size() == 1 &&
                   (after.text[0] == ',' || after.text[0] == ')' || after.text[0] == ':'));
      if (ends) {
        if (t.kind == Token::Kind::Number || t.kind == Token::Kind::String) {
          DepthGuard guard(*this);
          Next();
          ExprPtr e = NewExpr(Expr::Form::Literal, t.column);
          e->literal = t.value;
          return e;
        }
        if (t.kind == Token::Kind::Ident && !IsReserved(t.upper)) {
          DepthGuard guard(*this);
          return NameOnly();
        }
      }
    }
    // An operand that starts with a value (no sign, no Not) is that value's Primary: taken
    // first, then the climb goes on from it.
    if (t.kind == Token::Kind::Number || t.kind == Token::Kind::String ||
        (t.kind == Token::Kind::Ident && !IsReserved(t.upper)))
      return Binary(0, Power(Primary()));
    return Binary(0);
  }

  // An expression of the operators of level min_level and above (precedence climbing).
  // first: the first operand when it is already parsed.
  ExprPtr Binary(int min_level, ExprPtr first = nullptr) {
    ExprPtr left = first ? first : Operand(min_level);
    Op op = Op::None;
    for (;;) {
      const int level = LevelOf(Peek(), &op);
      if (level < min_level) return left;
      ExprPtr chain = NewExpr(Expr::Form::Binary, Peek().column);
      Building<ExprPtr> operands(scratch_.expressions);
      Building<Expr::Operator> ops(scratch_.operators);
      operands.push_back(left);
      while (LevelOf(Peek(), &op) == level) {
        int column = Next().column;
        ops.push_back({op, column});
        operands.push_back(Binary(level + 1));
      }
      chain->arguments = operands.Finish(arena_);
      chain->ops = ops.Finish(arena_);
      left = chain;
    }
  }

  // Not takes in everything from the comparisons on ("Not a = b" is Not (a = b)), and stands
  // only where an operand of And or a looser operator may.
  ExprPtr Operand(int min_level) {
    if (min_level <= kNotLevel && IsWord(Peek(), "NOT")) {
      DepthGuard guard(*this);
      int column = Next().column;
      ExprPtr e = NewExpr(Expr::Form::Unary, column);
      e->op = Op::Not;
      e->left = Binary(kNotLevel);
      return e;
    }
    return Unary();
  }

  // Every rule that calls itself (parentheses, unary operators, Not, If) counts its nesting,
  // so that no line can take the parser, the checker or the interpreter beyond their stacks.
  struct DepthGuard {
    explicit DepthGuard(Parser& p) : parser(p), depth(p.depth_) {
      if (++depth > kMaxNesting)
        SyntaxError("the expression is nested too deeply", parser.Peek().column);
    }
    DepthGuard(Parser& p, int& counter, const char* message) : parser(p), depth(counter) {
      if (++depth > kMaxNesting) SyntaxError(message, parser.Peek().column);
    }
    ~DepthGuard() { --depth; }
    Parser& parser;
    int& depth;
  };

  ExprPtr Unary() {
    if (IsOp(Peek(), "-") || IsOp(Peek(), "+")) {
      DepthGuard guard(*this);
      const Token& t = Next();
      ExprPtr e = NewExpr(Expr::Form::Unary, t.column);
      e->op = t.text == "-" ? Op::Negate : Op::Plus;
      e->left = Unary();
      return e;
    }
    return Power();
  }

  ExprPtr Power() { return Power(Primary()); }

  // The chain of ^ that follows a primary already parsed.
  ExprPtr Power(ExprPtr first) {
    if (!IsOp(Peek(), "^")) return first;
    ExprPtr chain = NewExpr(Expr::Form::Binary, Peek().column);
    Building<ExprPtr> operands(scratch_.expressions);
    Building<Expr::Operator> ops(scratch_.operators);
    operands.push_back(first);
    while (IsOp(Peek(), "^")) {
      int column = Next().column;
      ops.push_back({Op::Power, column});
      if (IsOp(Peek(), "-") || IsOp(Peek(), "+")) {
        DepthGuard guard(*this);
        const Token& t = Next();
        ExprPtr u = NewExpr(Expr::Form::Unary, t.column);
        u->op = t.text == "-" ? Op::Negate : Op::Plus;
        u->left = Primary();
        operands.push_back(u);
      } else {
        operands.push_back(Primary());
      }
    }
    chain->arguments = operands.Finish(arena_);
    chain->ops = ops.Finish(arena_);
    return chain;
  }

  ExprPtr Primary() {
    DepthGuard guard(*this);
    const Token& t = Peek();
    if (t.kind == Token::Kind::Number || t.kind == Token::Kind::String) {
      Next();
      ExprPtr e = NewExpr(Expr::Form::Literal, t.column);
      e->literal = t.value;
      return e;
    }
    if (IsOp(t, "(")) {
      Next();
      ExprPtr e = NewExpr(Expr::Form::Paren, t.column);
      e->left = Expression();
      Expect(")");
      return e;
    }
    if (t.kind == Token::Kind::Ident && !IsReserved(t.upper)) {
      ExprPtr e = NameOnly();
      if (IsOp(Peek(), "!") || IsOp(Peek(), ".")) return ControlReference(e);
      if (IsOp(Peek(), "(")) {
        Next();
        e->form = Expr::Form::Apply;
        Arguments(*e);
      }
      return e;
    }
    SyntaxError("expected a value" + Found(), t.column);
  }

  // Form1!Control1(index).Property(index), the form's name already read into e.
  ExprPtr ControlReference(ExprPtr e) {
    ControlRef* ref = arena_.New<ControlRef>();
    ref->form = e->name;
    ref->form_spelling = e->Spelling();
    if (e->suffix) SyntaxError("a form's name has no type suffix", e->column);
    if (IsOp(Peek(), "!")) {
      Next();
      const Token& c = Peek();
      if (c.kind != Token::Kind::Ident || c.suffix)
        SyntaxError("expected the name of a control after \"!\"" + Found(), c.column);
      ref->control = c.upper;
      ref->control_spelling = c.text;
      Next();
      if (IsOp(Peek(), "(")) {
        Next();
        ref->index = Expression();
        Expect(")");
      }
    }
    if (IsOp(Peek(), ".")) {
      Next();
      const Token& p = Peek();
      if (p.kind != Token::Kind::Ident || p.suffix)
        SyntaxError("expected the name of a property after \".\"" + Found(), p.column);
      ref->property = p.upper;
      ref->property_spelling = p.text;
      ref->property_column = p.column;
      Next();
      if (IsOp(Peek(), "(")) {
        Next();
        ref->property_index = Expression();
        Expect(")");
      }
    }
    e->form = Expr::Form::Control;
    e->control = ref;
    return e;
  }

  const std::vector<Token>& tokens_;
  LineParser::Scratch& scratch_;
  Arena& arena_;
  std::size_t index_ = 0;
  int depth_ = 0;
  int if_depth_ = 0;
  bool in_then_ = false;
};

}  // namespace

// ---- Memory of the trees ----

namespace {

// A line's trees take a few hundred bytes; a script's take many blocks of this size.
constexpr std::size_t kFirstBlock = 4096;
constexpr std::size_t kLargestBlock = 256 * 1024;

}  // namespace

Arena::~Arena() {
  RunCleanups();
  while (blocks_) {
    Block* next = blocks_->next;
    ::operator delete(blocks_);
    blocks_ = next;
  }
}

void Arena::RunCleanups() {
  for (Cleanup* c = cleanups_; c; c = c->next) c->destroy(c->object);
  cleanups_ = nullptr;
}

void* Arena::Grow(std::size_t size, std::size_t alignment) {
  // A new block, twice the last (up to a limit), and large enough for the request.
  std::size_t last = blocks_ ? blocks_->size : kFirstBlock / 2;
  std::size_t block = std::min(last * 2, kLargestBlock);
  if (block < size + alignment + sizeof(Block)) block = size + alignment + sizeof(Block);
  auto* b = static_cast<Block*>(::operator new(block));
  b->next = blocks_;
  b->size = block;
  blocks_ = b;
  next_ = reinterpret_cast<char*>(b) + sizeof(Block);
  end_ = reinterpret_cast<char*>(b) + block;
  return Allocate(size, alignment);
}

std::string_view Arena::Copy(std::string_view bytes) {
  if (bytes.empty()) return {};
  auto* p = static_cast<char*>(Allocate(bytes.size(), 1));
  std::memcpy(p, bytes.data(), bytes.size());
  return {p, bytes.size()};
}

void Arena::Reset() {
  RunCleanups();
  if (!blocks_) return;
  // Keep the oldest block (the smallest, enough for a line): it is the last of the list.
  Block* keep = blocks_;
  while (keep->next) {
    Block* next = keep->next;
    ::operator delete(keep);
    keep = next;
  }
  blocks_ = keep;
  next_ = reinterpret_cast<char*>(keep) + sizeof(Block);
  end_ = reinterpret_cast<char*>(keep) + keep->size;
}

// ---- Literals and operators ----

Literal Literal::Of(const Value& v) {
  Literal l{};
  l.type = v.type;
  l.currency = v.currency;  // the widest member carries whichever the value holds
  return l;
}

Literal Literal::OfText(std::string_view text) {
  Literal l{};
  l.type = Type::String;
  l.length = static_cast<std::uint32_t>(text.size());
  l.bytes = text.data();
  return l;
}

Value Literal::ToValue() const {
  if (type == Type::String) {
    Value v;
    v.type = Type::String;
    v.text.assign(bytes, length);
    return v;
  }
  Value v;
  v.type = type;
  v.currency = currency;
  return v;
}

std::string_view OperatorText(Op op) noexcept {
  switch (op) {
    case Op::None:
      return "";
    case Op::Negate:
    case Op::Subtract:
      return "-";
    case Op::Plus:
    case Op::Add:
      return "+";
    case Op::Not:
      return "NOT";
    case Op::Imp:
      return "IMP";
    case Op::Eqv:
      return "EQV";
    case Op::Xor:
      return "XOR";
    case Op::Or:
      return "OR";
    case Op::And:
      return "AND";
    case Op::Equal:
      return "=";
    case Op::NotEqual:
      return "<>";
    case Op::Less:
      return "<";
    case Op::Greater:
      return ">";
    case Op::LessEqual:
      return "<=";
    case Op::GreaterEqual:
      return ">=";
    case Op::Concat:
      return "&";
    case Op::Mod:
      return "MOD";
    case Op::IntDivide:
      return "\\";
    case Op::Multiply:
      return "*";
    case Op::Divide:
      return "/";
    case Op::Power:
      return "^";
  }
  return "";
}

std::string ControlRef::Shown() const {
  std::string s = form_spelling;
  if (!control.empty()) {
    s += "!" + control_spelling;
    if (index) {
      s += index->form == Expr::Form::Literal && index->literal.IsNumber()
               ? "(" + FormatNumber(index->literal.ToValue()) + ")"
               : "(...)";
    }
  }
  return s;
}

// ---- Parsing ----

LineParser::LineParser() : scratch_(std::make_unique<Scratch>()) {}
LineParser::~LineParser() = default;

List<StmtPtr> LineParser::Parse(std::string_view line, Arena& arena) {
  // The tree's names and texts point into the arena's copy of the line, ended by a zero byte
  // for the lexer's scans.
  auto* copy = static_cast<char*>(arena.Allocate(line.size() + 1, 1));
  if (!line.empty()) std::memcpy(copy, line.data(), line.size());
  copy[line.size()] = '\0';
  Lexer(std::string_view(copy, line.size()), arena).Run(scratch_->tokens);
  return Parser(*scratch_, arena).Line();
}

List<StmtPtr> ParseLine(std::string_view line, Arena& arena) {
  LineParser parser;
  return parser.Parse(line, arena);
}

}  // namespace orbeline::cli
