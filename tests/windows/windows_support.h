// Helpers of the window and control tests: owners of forms and windows, a guard that installs a
// host operation table or a window system, and a fixture that checks that no form is left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orbeline/orbeline.h"
#include "support/fixture.h"
#include "support/host_guards.h"
#include "windows/window_system.h"

namespace orbeline::test {

// Owns a form (and so its controls) and destroys it.
class FormOwner {
 public:
  explicit FormOwner(HostControl form = nullptr) : form_(form) {}
  ~FormOwner() { OrbFormDestroy(form_); }
  FormOwner(const FormOwner&) = delete;
  FormOwner& operator=(const FormOwner&) = delete;
  HostControl get() const { return form_; }
  explicit operator bool() const { return form_ != nullptr; }
  // A control of the form by name and index.
  HostControl operator()(const char* name, std::int16_t index = -1) const {
    return OrbFormControl(form_, name, index);
  }

 private:
  HostControl form_;
};

// Owns a window of the window system and destroys it.
class WindowOwner {
 public:
  explicit WindowOwner(std::uint16_t w = 0) : w_(w) {}
  WindowOwner(const char* class_name, const char* title, std::uint16_t parent = 0,
              std::uint16_t owner = 0, bool visible = true)
      : w_(OrbWindowCreate(class_name, title, parent, owner, visible ? -1 : 0, 0)) {}
  ~WindowOwner() {
    if (w_ != 0) OrbWindowDestroy(w_);
  }
  WindowOwner(const WindowOwner&) = delete;
  WindowOwner& operator=(const WindowOwner&) = delete;
  std::uint16_t get() const { return w_; }
  std::int16_t handle() const { return static_cast<std::int16_t>(w_); }

 private:
  std::uint16_t w_;
};

inline std::string Title(std::uint16_t window) {
  char buffer[70000];
  const std::int32_t n = OrbWindowGetTitle(window, buffer, sizeof buffer);
  return n < 0 ? std::string("<no window>") : std::string(buffer, static_cast<std::size_t>(n));
}

inline OrbWindowInfo Info(std::uint16_t window) {
  OrbWindowInfo info{};
  EXPECT_EQ(OrbWindowGetInfo(window, &info), 0) << "window " << window;
  return info;
}

inline std::string ListItem(std::uint16_t window, std::int32_t index) {
  char buffer[8192];
  const std::int32_t n = OrbListItem(window, index, buffer, sizeof buffer);
  return n < 0 ? std::string("<none>") : std::string(buffer, static_cast<std::size_t>(n));
}

inline std::string Text(HostControl c, const char* property) {
  char buffer[70000];
  const std::int32_t n = OrbControlGetText(c, property, buffer, sizeof buffer);
  return n < 0 ? std::string("<none>") : std::string(buffer, static_cast<std::size_t>(n));
}

inline std::int32_t Number(HostControl c, const char* property) {
  std::int32_t v = 0x5A5A5A5A;
  EXPECT_EQ(OrbControlGetNumber(c, property, &v), 0) << property;
  return v;
}

inline HostControl LoadForm(std::string_view text, std::int32_t* line = nullptr) {
  std::int32_t ignored = 0;
  return OrbFormLoadText(text.data(), text.size(), line != nullptr ? line : &ignored);
}

// The base of every window test: no form and no window made by the test outlives it.
class WindowsTest : public LibraryTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(OrbFormCount(), 0) << "a form was left";
    LibraryTest::TearDown();
  }
};

}  // namespace orbeline::test
