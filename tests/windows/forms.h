// The form description files the tests load.
#pragma once

namespace orbeline::test {

// Several classes, nested frames, control arrays, a class and properties the host does not
// know, and program code after the description.
inline constexpr char kOrdersForm[] = R"(VERSION 2.00
Begin Form Orders
   BackColor       =   &H00C0C0C0&
   Caption         =   "Orders ""2024"""
   ClientHeight    =   4020
   FontSize        =   8.25
   Height          =   4425
   LinkTopic       =   "Form1"
   Tag             =   "main form"
   Begin Label Prompt
      Caption         =   "Please wait"
      Tag             =   "abc"
      Visible         =   0   'False
   End
   Begin TextBox Entry
      DataField       =   "CUSTNAME"
      Text            =   "hello"
   End
   Begin Frame Outer
      Caption         =   "Outer"
      Begin Frame Inner
         Caption         =   "Inner"
         Begin OptionButton Choice
            Caption         =   "First"
            Index           =   0
         End
         Begin OptionButton Choice
            Caption         =   "Second"
            Index           =   1
            Value           =   -1  'True
         End
      End
   End
   Begin CommandButton Buttons
      Caption         =   "Twelve"
      Index           =   12
   End
   Begin CommandButton Buttons
      Caption         =   "Big"
      Index           =   1234
   End
   Begin ListBox Names
   End
   Begin ComboBox Picker
      Text            =   "pick"
   End
   Begin Timer Tick
      Interval        =   500
   End
   Begin Gauge Meter
      Caption         =   "meter"
      Needle          =   45
      Colour          =   &HFF&
      Label           =   "Speed"
      Picture         =   "orders.frx":0012
   End
End
Option Explicit

Sub Form_Load ()
   Begin   ' code is never read
End Sub
)";

inline constexpr char kEditWindowForm[] = R"(VERSION 2.00
Begin OEBDebug Immediate
   Caption         =   "Immediate"
End
)";

// The counterpart with the other class, which CHIDEDEBUGFORM and CUNHIDEDEBUGFORM act on and the
// edit form routines must leave alone. Its caption doubles as the expected window title, so a
// change here has to be made in the test that loads it too.
inline constexpr char kDebugWindowForm[] = R"(VERSION 2.00
Begin OFEDT Watch
   Caption         =   "Watch"
End
)";

}  // namespace orbeline::test
