/*
 * The routines on controls, forms and windows, the two list loaders, and the embedder's view of
 * the substitute window system.
 */
#ifndef ORBELINE_WINDOWS_API_H
#define ORBELINE_WINDOWS_API_H

#include <stddef.h>
#include <stdint.h>

#include "orbeline/export.h"
#include "orbeline/host.h"

ORB_EXTERN_C_BEGIN

/* ==== Control and form properties ====
 * The CTL form takes the control; the plain form takes the control's window handle (a window of
 * no control is the null control). A null control, or a control without the property, gives the
 * empty string, -1 (indexes and property positions) or 0 (setters). */

/* The control's window handle; 0 for the null control. */
ORB_API int16_t CGETHWND(HostControl control) ORB_NOEXCEPT;
/* The caption; empty when the class has none or the host cannot read it. */
ORB_API HostString CGETCTLCAPTION(HostControl control) ORB_NOEXCEPT;
ORB_API HostString CGETCAPTION(int16_t window) ORB_NOEXCEPT;
/* The text. */
ORB_API HostString CGETCTLTEXT(HostControl control) ORB_NOEXCEPT;
ORB_API HostString CGETTEXT(int16_t window) ORB_NOEXCEPT;
/* The tag. */
ORB_API HostString CGETCTLTAG(HostControl control) ORB_NOEXCEPT;
ORB_API HostString CGETTAG(int16_t window) ORB_NOEXCEPT;
/* The tag when it is longer than size (signed), else the empty string; never cut. */
ORB_API HostString CGETCTLTAGSIZED(HostControl control, int16_t size) ORB_NOEXCEPT;
ORB_API HostString CGETTAGSIZED(int16_t window, int16_t size) ORB_NOEXCEPT;
/* The data field. */
ORB_API HostString CGETCTLDATAFIELD(HostControl control) ORB_NOEXCEPT;
ORB_API HostString CGETDATAFIELD(int16_t window) ORB_NOEXCEPT;
/* The control's name. */
ORB_API HostString CGETCTLNAME(HostControl control) ORB_NOEXCEPT;
ORB_API HostString CGETNAME(int16_t window) ORB_NOEXCEPT;
/* The class name of the control's model. */
ORB_API HostString CGETCTLCLASS(HostControl control) ORB_NOEXCEPT;
ORB_API HostString CGETCLASS(int16_t window) ORB_NOEXCEPT;
/* The name of the control's container; empty when it has none (a form). */
ORB_API HostString CGETCTLCONTAINER(HostControl control) ORB_NOEXCEPT;
ORB_API HostString CGETCONTAINER(int16_t window) ORB_NOEXCEPT;
/* The name of the control's form. */
ORB_API HostString CGETCTLFORM(HostControl control) ORB_NOEXCEPT;
ORB_API HostString CGETFORM(int16_t window) ORB_NOEXCEPT;
/* The index in the control array; -1 outside any array or when the host cannot read it. */
ORB_API int16_t CGETCTLINDEX(HostControl control) ORB_NOEXCEPT;
ORB_API int16_t CGETINDEX(int16_t window) ORB_NOEXCEPT;
/* The name followed by the index in parentheses ("Command1(3)"), the name alone outside an
 * array; an index of 1000 or more is given whole. */
ORB_API HostString CGETCTLNAMEINDEX(HostControl control) ORB_NOEXCEPT;
ORB_API HostString CGETNAMEINDEX(int16_t window) ORB_NOEXCEPT;
/* Set the caption, text, tag or data field: the host's status (0 done); 0 when the control or
 * the property is missing (nothing is set). */
ORB_API int16_t CSETCTLCAPTION(HostControl control, const char* text) ORB_NOEXCEPT;
ORB_API int16_t CSETCAPTION(int16_t window, const char* text) ORB_NOEXCEPT;
ORB_API int16_t CSETCTLTEXT(HostControl control, const char* text) ORB_NOEXCEPT;
ORB_API int16_t CSETTEXT(int16_t window, const char* text) ORB_NOEXCEPT;
ORB_API int16_t CSETCTLTAG(HostControl control, const char* text) ORB_NOEXCEPT;
ORB_API int16_t CSETTAG(int16_t window, const char* text) ORB_NOEXCEPT;
ORB_API int16_t CSETCTLDATAFIELD(HostControl control, const char* text) ORB_NOEXCEPT;
ORB_API int16_t CSETDATAFIELD(int16_t window, const char* text) ORB_NOEXCEPT;
/* The position of the caption, text or data field in the control's property list; -1 when it
 * has none or for the null control. */
ORB_API int16_t CGETCTLPROPCAPTION(HostControl control) ORB_NOEXCEPT;
ORB_API int16_t CGETCTLPROPTEXT(HostControl control) ORB_NOEXCEPT;
ORB_API int16_t CGETCTLPROPDATAFIELD(HostControl control) ORB_NOEXCEPT;
/* Sets the text property at index (from the three above): the host's status, passed on
 * (HOST_ERROR_NO_PROPERTY for an index outside the list); 0 for the null control. */
ORB_API int16_t CSETCTLPROPSTRING(HostControl control, int16_t index, const char* text) ORB_NOEXCEPT;

/* ==== Forms, windows and tasks ==== */

/* Enable or disable a window: non-zero when it was disabled before (0 for no window). */
ORB_API int16_t CENABLEFORM(int16_t window) ORB_NOEXCEPT;
ORB_API int16_t CDISABLEFORM(int16_t window) ORB_NOEXCEPT;
/* True when the window is enabled. */
ORB_API int16_t CISFORMENABLED(int16_t window) ORB_NOEXCEPT;
/* Makes the control visible and disables its form's window (CENABLEFI: invisible, enabled):
 * the answer of the enabling; 0 for the null control. */
ORB_API int16_t CDISABLEFI(HostControl control) ORB_NOEXCEPT;
ORB_API int16_t CENABLEFI(HostControl control) ORB_NOEXCEPT;
/* Switch a window's redrawing off or on: the window's answer to the message. */
ORB_API int32_t CDISABLEREDRAW(int16_t window) ORB_NOEXCEPT;
ORB_API int32_t CENABLEREDRAW(int16_t window) ORB_NOEXCEPT;
ORB_API int32_t CDISABLECTLREDRAW(HostControl control) ORB_NOEXCEPT;
ORB_API int32_t CENABLECTLREDRAW(HostControl control) ORB_NOEXCEPT;
/* Waits more than milliseconds, dispatching the calling thread's messages meanwhile and using
 * no processor time between them: True, or False at once for a negative count. */
ORB_API int16_t CSLEEP(int32_t milliseconds) ORB_NOEXCEPT;
/* The window of the control after the window's control; 0 when there is none. */
ORB_API int16_t CNEXTHWND(int16_t window) ORB_NOEXCEPT;
/* The title (up to its 255th character) of the window's owner; empty when it has none. */
ORB_API HostString CGETTASKNAME(int16_t window) ORB_NOEXCEPT;
/* Sets the owner's title; an empty title changes nothing. */
ORB_API void CCHANGETASKNAME(int16_t window, const char* title) ORB_NOEXCEPT;
/* The owner's title before the change, then changes it as CCHANGETASKNAME. */
ORB_API HostString CGETCHANGETASKNAME(int16_t window, const char* title) ORB_NOEXCEPT;
/* The file name of the module owning the class of the active window, of a window, or of the
 * loaded module of that name; empty when there is none. */
ORB_API HostString CEXENAMEACTIVEWINDOW(void) ORB_NOEXCEPT;
ORB_API HostString CEXENAMEWINDOW(int16_t window) ORB_NOEXCEPT;
ORB_API HostString CEXENAMETASK(const char* module_name) ORB_NOEXCEPT;
/* The window's class name; empty for no window. */
ORB_API HostString CGETCLASSNAME(int16_t window) ORB_NOEXCEPT;
/* Arranges the minimised top-level windows: the icon row height, 0 when there are none. */
ORB_API int16_t CARRANGEDESKTOPICONS(void) ORB_NOEXCEPT;
/* Over every top-level window of class "OEBDebug": restore and destroy, hide, show without
 * activating; over every one of class "OFEDT": hide, show without activating. True. */
ORB_API int16_t CCLOSEALLEDITFORM(void) ORB_NOEXCEPT;
ORB_API int16_t CHIDEALLEDITFORM(void) ORB_NOEXCEPT;
ORB_API int16_t CUNHIDEALLEDITFORM(void) ORB_NOEXCEPT;
ORB_API int16_t CHIDEDEBUGFORM(void) ORB_NOEXCEPT;
ORB_API int16_t CUNHIDEDEBUGFORM(void) ORB_NOEXCEPT;

/* ==== List loaders (file content operations) ==== */

/* Adds each line of the text file (CR LF read as one line end, Ctrl-Z ending the text; a line
 * of more than 4,095 characters arrives as pieces of 4,095) as an item of the list box (combo
 * box) window: -1 when every line was added, 0 when the window is missing, the name is longer
 * than 127 characters, the file is not a readable regular file, the 32 KB buffer cannot be had,
 * a read fails, or the box answers -1 (error) or -2 (full). */
ORB_API int16_t CFILETOLISTBOX(int16_t window, const char* file_name) ORB_NOEXCEPT;
ORB_API int16_t CFILETOCOMBOBOX(int16_t window, const char* file_name) ORB_NOEXCEPT;

/* ==== The substitute window system, for embedders ==== */

/* A window procedure: answers a message sent or dispatched to the window. lparam carries a
 * number or an address. */
typedef int32_t (*OrbWindowProc)(void* context, uint16_t window, uint16_t message,
                                 uint16_t wparam, intptr_t lparam);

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

#endif
