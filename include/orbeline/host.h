/*
 * The substitute host: counted strings, arrays and variants as the library's routines see them,
 * and the table of host operations through which every routine reaches them.
 *
 * A caller of the library makes its strings, arrays and variants here, passes them to routines,
 * and releases what it owns. Every String result of a routine is a new handle owned by the caller
 * (release it with HostStringDestroy).
 */
#ifndef ORBELINE_HOST_H
#define ORBELINE_HOST_H

#include <stddef.h>
#include <stdint.h>

#include "orbeline/export.h"

ORB_EXTERN_C_BEGIN

/* A counted string of 0 to 65,535 bytes of any value. The null handle is the empty string. */
typedef struct OrbHostString* HostString;

/* An array of 1 to 60 dimensions, each with Integer bounds, stored with the first index varying
 * fastest. Elements are numbers, records (fixed-size byte blocks) or strings (HostString handles).
 */
typedef struct OrbHostArray* HostArray;

/* Type codes, shared by variants and array elements. */
enum {
  HOST_TYPE_EMPTY = 0,
  HOST_TYPE_NULL = 1,
  HOST_TYPE_INTEGER = 2,  /* int16_t */
  HOST_TYPE_LONG = 3,     /* int32_t */
  HOST_TYPE_SINGLE = 4,   /* float */
  HOST_TYPE_DOUBLE = 5,   /* double */
  HOST_TYPE_CURRENCY = 6, /* int64_t, amount x 10,000 */
  HOST_TYPE_DATE = 7,     /* double, days since 30 December 1899 */
  HOST_TYPE_STRING = 8,   /* HostString */
  HOST_TYPE_RECORD = 36   /* array elements only: a block of element-size bytes */
};

/* A variant: a type code and an 8-byte value, or a string the variant owns. Zero-filled is Empty.
 * Release one that may hold a string with HostVariantClear. */
typedef struct HostVariant {
  int16_t type;
  int16_t reserved[3];
  union {
    int16_t integer;
    int32_t long_;
    float single;
    double double_;
    int64_t currency;
    double date;
    HostString string;
  } value;
} HostVariant;

/* ---- Strings ---- */

/* The bytes of s and, through length (which may be null), their count. Never null: the empty
 * string gives the address of a zero byte. The bytes may be changed in place, never their count. */
ORB_API char* HostStringDeref(HostString s, uint16_t* length) ORB_NOEXCEPT;
/* A new string holding a copy of length bytes at data; (null, 0) gives the empty string. Null if
 * memory is exhausted. */
ORB_API HostString HostStringCreate(const void* data, uint16_t length) ORB_NOEXCEPT;
/* The same as HostStringCreate; kept apart because the library uses it for strings it releases
 * itself with HostStringDestroy. */
ORB_API HostString HostStringCopyCreate(const void* data, uint16_t length) ORB_NOEXCEPT;
/* Releases s; the null handle is ignored. */
ORB_API void HostStringDestroy(HostString s) ORB_NOEXCEPT;
/* Gives the variable at *variable a copy of length bytes at data, releasing its old value. With
 * length 0xFFFF, data is itself a HostString (its bytes are copied), so a text of exactly 65,535
 * bytes is given as a handle made by HostStringCreate, never by address. (null, 0) empties it.
 * Answers 0, or 1 for a null variable or when memory is exhausted (the variable keeps its old
 * value). */
ORB_API int16_t HostStringAssign(HostString* variable, const void* data,
                                 uint16_t length) ORB_NOEXCEPT;
/* The number of strings made and not yet released, across the process. */
ORB_API int64_t HostStringLiveCount(void) ORB_NOEXCEPT;

/* ---- Arrays ---- */

/* A new zero-filled array. element_type is one of the HOST_TYPE_ codes INTEGER to STRING or
 * RECORD; element_size is used only for RECORD (1 to 65,535). lower and upper hold one bound per
 * dimension. Null when a bound pair is reversed, the shape is not valid, or memory is exhausted. */
ORB_API HostArray HostArrayCreate(int16_t element_type, uint16_t element_size, int16_t dimensions,
                                  const int16_t* lower, const int16_t* upper) ORB_NOEXCEPT;
/* Releases a and the strings it holds; the null handle is ignored. */
ORB_API void HostArrayDestroy(HostArray a) ORB_NOEXCEPT;
/* The number of dimensions; 0 for the null handle. */
ORB_API int16_t HostArrayDimensions(HostArray a) ORB_NOEXCEPT;
/* Dimension (from 1): lower bound in the low word, upper bound in the high word. 0 when the
 * dimension does not exist. */
ORB_API int32_t HostArrayBounds(HostArray a, int16_t dimension) ORB_NOEXCEPT;
/* Bytes per element (sizeof(HostString) for strings); 0 for the null handle. */
ORB_API uint16_t HostArrayElementSize(HostArray a) ORB_NOEXCEPT;
/* The element type code given at creation; 0 for the null handle. */
ORB_API int16_t HostArrayElementType(HostArray a) ORB_NOEXCEPT;
/* The address of the first element of the storage; null for the null handle. */
ORB_API void* HostArrayFirstElement(HostArray a) ORB_NOEXCEPT;
/* The address of the element at count indexes (one per dimension, in order); null when the count
 * differs from the dimensions or an index lies outside its bounds. */
ORB_API void* HostArrayElement(HostArray a, int16_t count, const int16_t* indexes) ORB_NOEXCEPT;

/* ---- Variants ---- */

/* The type code; -1 for a null address. */
ORB_API int16_t HostVariantType(const HostVariant* v) ORB_NOEXCEPT;
/* Copies the value, in its type's form, into the 8-byte area (a String variant gives its handle,
 * still owned by the variant). Answers 0, or -1 for a null address or area, or a variant without
 * a value (Empty, Null or an unknown type). */
ORB_API int16_t HostVariantValue(const HostVariant* v, void* area) ORB_NOEXCEPT;
/* Stores the value at value (of the given type; for STRING the address of a HostString whose
 * bytes are copied) into v, releasing its old string. Answers 0, or 1 for a null variant, an
 * unknown type or exhausted memory (v is then unchanged). */
ORB_API int16_t HostSetVariant(HostVariant* v, int16_t type, const void* value) ORB_NOEXCEPT;
/* Releases the string a variant may hold and makes it Empty. */
ORB_API void HostVariantClear(HostVariant* v) ORB_NOEXCEPT;

/* ---- Formatting ---- */

/* Writes the Integer (type 2) or Long (type 3) at value under picture into out, zero-terminated,
 * using at most size bytes with the terminator. A digit picture: "0" a digit or a leading zero,
 * "#" a digit or nothing, other characters copied; the number's digits fill the digit places from
 * the right and any the places cannot hold stand before the first; a negative value is preceded
 * by "-". A date picture (one holding d, m or y) takes the value as a day count (day 0 is
 * 30 December 1899) and writes "dd"/"d" day, "mm"/"m" month, "yyyy"/"yy" year, other characters
 * copied; years 100 to 9999 only. Answers 0, or 1 on failure (bad type, picture or size, or a
 * text that does not fit). */
ORB_API int16_t HostFormatValue(int16_t type, const void* value, const char* picture, char* out,
                                uint16_t size) ORB_NOEXCEPT;

/* ---- Controls and forms ---- */

/* A control of a form, or the form itself. Controls are made by OrbFormCreate, OrbControlCreate
 * or OrbFormLoad and live until their form is destroyed (OrbFormDestroy). The null handle is no
 * control; the host operations answer it with their failure. */
typedef struct OrbHostControl* HostControl;

/* A property text that a get operation handed out; the caller owns it and frees it with
 * HostStringHandleFree. */
typedef struct OrbHostPropertyString* HostPropertyString;

/* A control's class: its name and its property list, 16-bit identifiers ending with 0. A
 * property's index (what the get and set operations take) is its position in the list. Standard
 * properties have the fixed negative identifiers HOST_PROP_*; properties a class does not know
 * (kept from a form file) have positive identifiers. The model belongs to the control and stays
 * valid while the control lives; its list changes only while the loader builds the form. */
typedef struct HostModel {
  const char* class_name;
  const int16_t* properties;
} HostModel;

/* A property value as the get and set operations carry it: a number (Booleans are -1 and 0; a
 * Single property carries its 32 bits), or for a text property the handle (get) or the
 * zero-terminated text (set). */
typedef union HostPropertyValue {
  int32_t number;
  HostPropertyString string;
  const char* text;
} HostPropertyValue;

enum {
  HOST_PROP_NAME = -1,
  HOST_PROP_INDEX = -2,
  HOST_PROP_BACKCOLOR = -3,
  HOST_PROP_FORECOLOR = -4,
  HOST_PROP_LEFT = -5,
  HOST_PROP_TOP = -6,
  HOST_PROP_WIDTH = -7,
  HOST_PROP_HEIGHT = -8,
  HOST_PROP_ENABLED = -9,
  HOST_PROP_VISIBLE = -11,
  HOST_PROP_CAPTION = -13,
  HOST_PROP_TAG = -26,
  HOST_PROP_VALUE = -27,
  HOST_PROP_TEXT = -28,
  HOST_PROP_DATAFIELD = -42,
  HOST_PROP_HWND = -64
};

/* Relations of HostRelatedControl. */
enum {
  HOST_RELATION_CONTAINER = 0x1000, /* the frame, picture box or form holding the control */
  HOST_RELATION_FORM = 0x1001,      /* the control's form (a form is its own form) */
  HOST_RELATION_NEXT = 0x1003       /* the next control of the form, in the order made */
};

/* Status codes of the property operations (0 is success). */
enum {
  HOST_ERROR_NO_MEMORY = 7,
  HOST_ERROR_NO_CONTROL = 91,
  HOST_ERROR_NOT_AN_ARRAY = 343,
  HOST_ERROR_BAD_VALUE = 380,
  HOST_ERROR_READ_ONLY = 383,
  HOST_ERROR_NO_PROPERTY = 422
};

/* The window of a control; 0 for the null control or when its window was destroyed. */
ORB_API uint16_t HostControlWindow(HostControl control) ORB_NOEXCEPT;
/* The control whose window this is; null when the window belongs to no control. */
ORB_API HostControl HostWindowControl(uint16_t window) ORB_NOEXCEPT;
/* The control's model; null for the null control. */
ORB_API const HostModel* HostControlModel(HostControl control) ORB_NOEXCEPT;
/* The value of the property at index into *value: a number, or for a text property a new
 * HostPropertyString the caller frees. Answers 0, HOST_ERROR_NO_CONTROL, HOST_ERROR_NO_PROPERTY
 * (index outside the list), HOST_ERROR_NOT_AN_ARRAY (the index of a control outside a control
 * array) or HOST_ERROR_NO_MEMORY. */
ORB_API int16_t HostGetControlProperty(HostControl control, int16_t index,
                                       HostPropertyValue* value) ORB_NOEXCEPT;
/* Sets the property at index: value.number, or for a text property value.text (at most 65,535
 * bytes). Answers 0, HOST_ERROR_NO_CONTROL, HOST_ERROR_NO_PROPERTY, HOST_ERROR_READ_ONLY (name,
 * index, window), HOST_ERROR_BAD_VALUE (a null or too long text) or HOST_ERROR_NO_MEMORY. */
ORB_API int16_t HostSetControlProperty(HostControl control, int16_t index,
                                       HostPropertyValue value) ORB_NOEXCEPT;
/* The zero-terminated text of a property string (null for the null handle). */
ORB_API char* HostStringHandleLock(HostPropertyString s) ORB_NOEXCEPT;
ORB_API void HostStringHandleUnlock(HostPropertyString s) ORB_NOEXCEPT;
/* Releases a property string; the null handle is ignored. */
ORB_API void HostStringHandleFree(HostPropertyString s) ORB_NOEXCEPT;
/* Writes the control's zero-terminated name (at most 127 bytes) into area, which holds 128 bytes
 * or more, and answers area; null for the null control or a null area. */
ORB_API char* HostControlName(HostControl control, char* area) ORB_NOEXCEPT;
/* The control in the relation HOST_RELATION_* to control; null when there is none. */
ORB_API HostControl HostRelatedControl(HostControl control, int16_t relation) ORB_NOEXCEPT;

/* ---- The operation table ---- */

/* Every routine of the library reaches the host through the installed table. A test or an
 * embedding program installs a table of its own (often wrapping the default one) to observe the
 * host or to make an operation fail. */
typedef struct HostOperations {
  char* (*StringDeref)(HostString s, uint16_t* length);
  HostString (*StringCreate)(const void* data, uint16_t length);
  HostString (*StringCopyCreate)(const void* data, uint16_t length);
  void (*StringDestroy)(HostString s);
  int16_t (*StringAssign)(HostString* variable, const void* data, uint16_t length);
  int16_t (*ArrayDimensions)(HostArray a);
  int32_t (*ArrayBounds)(HostArray a, int16_t dimension);
  uint16_t (*ArrayElementSize)(HostArray a);
  void* (*ArrayFirstElement)(HostArray a);
  void* (*ArrayElement)(HostArray a, int16_t count, const int16_t* indexes);
  int16_t (*VariantType)(const HostVariant* v);
  int16_t (*VariantValue)(const HostVariant* v, void* area);
  int16_t (*SetVariant)(HostVariant* v, int16_t type, const void* value);
  int16_t (*FormatValue)(int16_t type, const void* value, const char* picture, char* out,
                         uint16_t size);
  /* The element type code of an array (the host's own declarations checked this at the call;
   * routines over numbers use it to refuse an array of strings). */
  int16_t (*ArrayElementType)(HostArray a);
  /* Controls. */
  uint16_t (*ControlWindow)(HostControl control);
  HostControl (*WindowControl)(uint16_t window);
  const HostModel* (*ControlModel)(HostControl control);
  int16_t (*GetControlProperty)(HostControl control, int16_t index, HostPropertyValue* value);
  int16_t (*SetControlProperty)(HostControl control, int16_t index, HostPropertyValue value);
  char* (*StringHandleLock)(HostPropertyString s);
  void (*StringHandleUnlock)(HostPropertyString s);
  void (*StringHandleFree)(HostPropertyString s);
  char* (*ControlName)(HostControl control, char* area);
  HostControl (*RelatedControl)(HostControl control, int16_t relation);
} HostOperations;

/* The built-in substitute host's table. */
ORB_API const HostOperations* HostDefaultOperations(void) ORB_NOEXCEPT;
/* Installs ops (copied) for every later call from any thread; null restores the default. */
ORB_API void HostInstallOperations(const HostOperations* ops) ORB_NOEXCEPT;

/* ---- Forms and controls for embedders ----
 *
 * A program (or a test) builds forms and controls here, or loads them from form description
 * files, then hands the controls and their windows to the routines. Every control has a window
 * of the substitute window system: a form's is a top-level window owned by the program's
 * application window (whose title is the task name); a control's is a child of its container's.
 * Forms and controls belong to the thread that made them (their windows' messages are queued
 * there); any thread may read and set properties. */

/* A new form of class_name (null: "Form"; another class gives a top-level control of that class,
 * such as the design-environment windows) named name (1 to 40 letters, digits or "_", starting
 * with a letter), hidden. Null when the name is not valid or no window can be made. */
ORB_API HostControl OrbFormCreate(const char* class_name, const char* name) ORB_NOEXCEPT;
/* A new control of class_name in container (a form, frame or picture box, or any control of an
 * unknown class), element index (0 to 32,767) of a control array, or not in one (index -1). A
 * class the host does not know makes a generic control. Null when the container is not a
 * control, the class name is empty, the name is not valid, another control of the form has that
 * name outside an array, of another class, or with that index, or no window can be made. */
ORB_API HostControl OrbControlCreate(HostControl container, const char* class_name,
                                     const char* name, int16_t index) ORB_NOEXCEPT;
/* Destroys the form that control belongs to, its controls and their windows. */
ORB_API void OrbFormDestroy(HostControl control) ORB_NOEXCEPT;
/* The number of forms alive (tests check that none is left). */
ORB_API int32_t OrbFormCount(void) ORB_NOEXCEPT;
/* Builds the form a form description file describes; path is a host path when it starts with
 * "/", else a DOS path; only a regular file is read. On success answers the form (shown, as a
 * program's start-up form) and sets *error_line to 0; otherwise answers null, builds nothing and
 * sets *error_line (when not null) to the line at fault, or to -1 when the file cannot be read.
 * OrbFormLoadError then describes the fault. */
ORB_API HostControl OrbFormLoad(const char* path, int32_t* error_line) ORB_NOEXCEPT;
/* The same over length bytes of form text in memory. */
ORB_API HostControl OrbFormLoadText(const char* text, size_t length,
                                    int32_t* error_line) ORB_NOEXCEPT;
/* What the calling thread's last failed load found at fault ("" after a success). */
ORB_API const char* OrbFormLoadError(void) ORB_NOEXCEPT;
/* The control of control's form named name (without regard to case) with that index (-1 for a
 * control outside any array); the form itself for its own name. Null when there is none. */
ORB_API HostControl OrbFormControl(HostControl control, const char* name,
                                   int16_t index) ORB_NOEXCEPT;
/* The index of the property named property (without regard to case) in the control's list, -1
 * when it has none. */
ORB_API int16_t OrbControlPropertyIndex(HostControl control, const char* property) ORB_NOEXCEPT;
/* Kinds of property values. */
enum { HOST_KIND_TEXT = 1, HOST_KIND_NUMBER = 2, HOST_KIND_BOOLEAN = 3, HOST_KIND_SINGLE = 4 };
/* The kind (HOST_KIND_*) of the property at index, and its name copied as OrbControlGetText
 * copies (out may be null); -1 for the null control or an index outside the list. */
ORB_API int16_t OrbControlPropertyInfo(HostControl control, int16_t index, char* name,
                                       int32_t size) ORB_NOEXCEPT;
/* Sets a property by name: a text, or a number (Booleans -1 or 0). Answers the status of
 * HostSetControlProperty (HOST_ERROR_NO_PROPERTY for an unknown name, HOST_ERROR_BAD_VALUE for a
 * number given to a text property or a text to a number property). */
ORB_API int16_t OrbControlSetText(HostControl control, const char* property,
                                  const char* text) ORB_NOEXCEPT;
ORB_API int16_t OrbControlSetNumber(HostControl control, const char* property,
                                    int32_t value) ORB_NOEXCEPT;
/* Copies at most size - 1 bytes of a text property and a terminator into out; answers the whole
 * text's length, or -1 when the control has no such text property. */
ORB_API int32_t OrbControlGetText(HostControl control, const char* property, char* out,
                                  int32_t size) ORB_NOEXCEPT;
/* Reads a number property into *value; answers the status of HostGetControlProperty
 * (HOST_ERROR_BAD_VALUE for a text property). */
ORB_API int16_t OrbControlGetNumber(HostControl control, const char* property,
                                    int32_t* value) ORB_NOEXCEPT;
/* One step of the calling thread's message loop: every message waiting is translated and
 * dispatched to its window. Answers how many were. */
ORB_API int32_t OrbDoEvents(void) ORB_NOEXCEPT;

/* ---- The substitute window system, for embedders ---- */

/* A window procedure: answers a message sent or dispatched to the window. lparam carries a
 * number or an address. */
typedef int32_t (*OrbWindowProc)(void* context, uint16_t window, uint16_t message, uint16_t wparam,
                                 intptr_t lparam);

/* A new window of class_name on the calling thread, titled title (null: ""), a child of parent
 * or, for parent 0, a top-level window owned by owner (0: none); visible when visible is non-zero.
 * A window of class "ListBox" or "ComboBox" keeps a list of items (sorted, without regard to
 * case, when sorted is non-zero). Answers the handle, 0 on failure. */
ORB_API uint16_t OrbWindowCreate(const char* class_name, const char* title, uint16_t parent,
                                 uint16_t owner, int16_t visible, int16_t sorted) ORB_NOEXCEPT;
/* Destroys a window with its children and the windows it owns: 0, or -1 for no window. */
ORB_API int16_t OrbWindowDestroy(uint16_t window) ORB_NOEXCEPT;
/* Gives a window a procedure (null: the system's own handling) called with context. 0 or -1. */
ORB_API int16_t OrbWindowSetProc(uint16_t window, OrbWindowProc proc, void* context) ORB_NOEXCEPT;
/* The system's own answer to a message, for procedures to fall back on. */
ORB_API int32_t OrbDefWindowProc(uint16_t window, uint16_t message, uint16_t wparam,
                                 intptr_t lparam) ORB_NOEXCEPT;
/* Sends (calls the procedure now, on this thread) or posts (queues for the window's thread) a
 * message: the procedure's answer; 0 or -1 for a post. */
ORB_API int32_t OrbSendMessage(uint16_t window, uint16_t message, uint16_t wparam,
                               intptr_t lparam) ORB_NOEXCEPT;
ORB_API int16_t OrbPostMessage(uint16_t window, uint16_t message, uint16_t wparam,
                               intptr_t lparam) ORB_NOEXCEPT;

/* A window's state. */
typedef struct OrbWindowInfo {
  uint16_t parent;
  uint16_t owner;
  int16_t enabled;   /* -1 or 0 */
  int16_t visible;   /* -1 or 0 */
  int16_t minimized; /* -1 or 0 */
  int16_t maximized; /* -1 or 0 */
  int16_t redraw;    /* -1 or 0 */
  int16_t icon_slot; /* place in the icon row from the last arrangement, -1 if none */
} OrbWindowInfo;
/* Fills *info: 0, or -1 for no window. */
ORB_API int16_t OrbWindowGetInfo(uint16_t window, OrbWindowInfo* info) ORB_NOEXCEPT;
/* Copies at most size - 1 bytes of the window's whole title and a terminator; answers the
 * title's length, -1 for no window. */
ORB_API int32_t OrbWindowGetTitle(uint16_t window, char* out, int32_t size) ORB_NOEXCEPT;
/* Applies a show command (0 hide to 9 restore): non-zero when the window was visible. */
ORB_API int16_t OrbShowWindow(uint16_t window, int16_t command) ORB_NOEXCEPT;
/* Makes a top-level window the active one: the window active before (0 on failure). */
ORB_API uint16_t OrbSetActiveWindow(uint16_t window) ORB_NOEXCEPT;
ORB_API uint16_t OrbGetActiveWindow(void) ORB_NOEXCEPT;

/* Loads a module (or gives a loaded one a new file name): its handle, 0 on failure. The running
 * program is loaded from the start under its own name. */
ORB_API uint16_t OrbModuleAdd(const char* name, const char* file_name) ORB_NOEXCEPT;
/* Makes a loaded module the owner of a window class: 0, or -1. */
ORB_API int16_t OrbClassSetModule(const char* class_name, uint16_t module) ORB_NOEXCEPT;

/* The items of a list or combo box window: the count (-1 when the window keeps no list), and
 * item index (from 0) copied as OrbWindowGetTitle copies (its length, -1 when there is none). */
ORB_API int32_t OrbListCount(uint16_t window) ORB_NOEXCEPT;
ORB_API int32_t OrbListItem(uint16_t window, int32_t index, char* out, int32_t size) ORB_NOEXCEPT;
/* The most items the list may hold (1 or more; 1,000,000 unless changed): 0, or -1. */
ORB_API int16_t OrbListSetLimit(uint16_t window, int32_t limit) ORB_NOEXCEPT;

/* The millisecond tick count of the monotonic clock, modulo 2^32. */
ORB_API uint32_t OrbTickCount(void) ORB_NOEXCEPT;

ORB_EXTERN_C_END

#ifdef __cplusplus
#include <string_view>
#include <utility>

namespace orbeline {

/* Owns a host string (a routine's String result, or a variable) and releases it. */
class HostStringOwner {
 public:
  explicit HostStringOwner(HostString s = nullptr) noexcept : s_(s) {}
  /* Bytes beyond 65,535 cannot be held: such a text gives the empty string, never a cut one. */
  explicit HostStringOwner(std::string_view bytes) noexcept
      : s_(bytes.size() > 0xFFFF
               ? nullptr
               : HostStringCreate(bytes.data(), static_cast<uint16_t>(bytes.size()))) {}
  ~HostStringOwner() { HostStringDestroy(s_); }
  HostStringOwner(HostStringOwner&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
  HostStringOwner& operator=(HostStringOwner&& o) noexcept {
    std::swap(s_, o.s_);
    return *this;
  }
  HostStringOwner(const HostStringOwner&) = delete;
  HostStringOwner& operator=(const HostStringOwner&) = delete;

  HostString get() const noexcept { return s_; }
  /* The address of the variable, for routines that take a string by reference. */
  HostString* variable() noexcept { return &s_; }
  std::string_view view() const noexcept {
    uint16_t n = 0;
    const char* p = HostStringDeref(s_, &n);
    return {p, n};
  }

 private:
  HostString s_;
};

}  // namespace orbeline
#endif

#endif
